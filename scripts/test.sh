#!/usr/bin/env bash
# Runs every test: installs what is missing, builds the plain and the sanitizer variants and runs
# the whole suite under each.
#   scripts/test.sh [variant...] [-- ctest argument...]   (default: plain asan)
# ORVEX_JOBS sets the build's parallel jobs (default: all processors), ORVEX_TEST_JOBS the tests'.
# ORVEX_BUILD_ROOT moves the build folders (default build/); ORVEX_PREBUILT=1 skips the build
# (the variants were built elsewhere, as scripts/i386.sh does).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
variants=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  variants+=("$1"); shift
done
[ $# -gt 0 ] && shift
[ ${#variants[@]} -gt 0 ] || variants=(plain asan)
out=${ORVEX_BUILD_ROOT:-$top/build}
jobs=${ORVEX_JOBS:-$(nproc)}
for v in "${variants[@]}"; do
  start=$(date +%s)
  if [ "${ORVEX_PREBUILT:-}" != 1 ]; then
    echo "== $v: build"
    "$top/scripts/build.sh" "$v"
  fi
  # One test a process spends much of its time starting and waiting on the stand-in, sockets and
  # timers: twice as many tests as processors keep them busy. The sanitizer variant's whole
  # programs wait less but take more memory: two more than processors (on two processors a third
  # less time than one a processor). ORVEX_TEST_JOBS sets another number.
  case "$v" in
    asan) test_jobs=${ORVEX_TEST_JOBS:-$(( jobs + 2 ))} ;;
    *) test_jobs=${ORVEX_TEST_JOBS:-$(( 2 * jobs ))} ;;
  esac
  echo "== $v: test"
  ctest --test-dir "$out/$v" -j "$test_jobs" --output-on-failure --timeout 600 --output-junit "$out/$v/ctest-junit.xml" "$@"
  # A skip outside the stage's allowlist fails it (ORVEX_SKIP_STAGE names the list, default the variant).
  "$top/scripts/check-skips.py" "$out/$v/ctest-junit.xml" "$out/$v/gtest-xml" \
    "$top/.ci/skips/${ORVEX_SKIP_STAGE:-$v}.txt"
  echo "== $v: $(( $(date +%s) - start )) s"
done
# Fuzz smoke step: every libFuzzer target briefly (ORVEX_FUZZ_SECONDS each, default 15; 0 skips).
fuzzSeconds=${ORVEX_FUZZ_SECONDS:-15}
if [ "${ORVEX_PREBUILT:-}" != 1 ] && [ "$fuzzSeconds" != 0 ]; then
  start=$(date +%s)
  echo "== fuzz smoke: ${fuzzSeconds} s per target"
  "$top/scripts/fuzz.sh" "$fuzzSeconds"
  echo "== fuzz smoke: $(( $(date +%s) - start )) s"
fi
