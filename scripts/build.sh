#!/usr/bin/env bash
# Configures and builds one variant of the tree.
#   scripts/build.sh [plain|asan|tsan]   (default plain; build folder build/<variant>)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
variant=${1:-plain}
case "$variant" in
  plain) opts=() ;;
  asan)  opts=(-DORVEX_SANITIZE=ON) ;;
  tsan)  opts=(-DORVEX_TSAN=ON) ;;
  *) echo "unknown variant: $variant" >&2; exit 2 ;;
esac
dir="$top/build/$variant"
jobs=${ORVEX_JOBS:-$(nproc)}
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_INSTALL_PREFIX="$top/build/prefix" "${opts[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
