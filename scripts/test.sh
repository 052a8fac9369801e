#!/usr/bin/env bash
# Runs every test: installs what is missing, builds the plain and the sanitizer variants and runs
# the whole suite under each.
#   scripts/test.sh [variant...]   (default: plain asan)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
variants=("$@")
[ ${#variants[@]} -gt 0 ] || variants=(plain asan)
jobs=${ORVEX_JOBS:-$(nproc)}
for v in "${variants[@]}"; do
  start=$(date +%s)
  echo "== $v: build"
  "$top/scripts/build.sh" "$v"
  echo "== $v: test"
  ctest --test-dir "$top/build/$v" -j "$jobs" --output-on-failure --timeout 600
  echo "== $v: $(( $(date +%s) - start )) s"
done
