#!/usr/bin/env bash
# Configures and builds one variant of the tree, or the targets named.
#   scripts/build.sh [plain|asan|tsan] [target...]   (default plain; build folder build/<variant>)
# ORVEX_BUILD_ROOT moves the build folders (default build/); ORVEX_TOOLCHAIN names a CMake
# toolchain file to build with; ORVEX_CMAKE_ARGS adds CMake arguments. The plain variant keeps line
# tables only; ORVEX_CMAKE_ARGS=-DORVEX_DEBUG_INFO=full gives it full debug information.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
variant=${1:-plain}
[ $# -gt 0 ] && shift
targets=()
for t in "$@"; do targets+=(--target "$t"); done
case "$variant" in
  plain) opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_TEST_WHOLE_PROGRAMS=OFF) ;;
  # The sanitizer variants build no benchmarks and compile at -O1 with line tables only; the
  # AddressSanitizer variant runs every test program whole, once, where a process start costs most.
  # It is built with clang and holds the fuzz targets too (scripts/fuzz.sh), over the same libraries.
  asan)  opts=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug
               -DORVEX_SANITIZE=ON -DORVEX_FUZZ=ON -DORVEX_BUILD_BENCH=OFF -DORVEX_TEST_WHOLE_PROGRAMS=ON) ;;
  tsan)  opts=(-DCMAKE_BUILD_TYPE=Debug -DORVEX_TSAN=ON -DORVEX_BUILD_BENCH=OFF -DORVEX_TEST_WHOLE_PROGRAMS=OFF) ;;
  *) echo "unknown variant: $variant" >&2; exit 2 ;;
esac
if [ -n "${ORVEX_CMAKE_ARGS:-}" ]; then
  read -r -a extra <<< "$ORVEX_CMAKE_ARGS"
  opts+=("${extra[@]}")
fi
if [ -n "${ORVEX_TOOLCHAIN:-}" ]; then
  opts+=(-DCMAKE_TOOLCHAIN_FILE="$ORVEX_TOOLCHAIN")
fi
out=${ORVEX_BUILD_ROOT:-$top/build}
dir="$out/$variant"
jobs=${ORVEX_JOBS:-$(nproc)}
cmake -S "$top" -B "$dir" -G Ninja \
      -DCMAKE_INSTALL_PREFIX="$out/prefix" "${opts[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "${targets[@]}"
