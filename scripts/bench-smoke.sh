#!/usr/bin/env bash
# Runs every benchmark program of the plain build once, briefly, so that none rots: each at its
# small size (ORVEX_BENCH_SMOKE, bench/BenchSize.h) and shortest run, with its own checks (a
# benchmark that ends with an error fails the step). No timing is judged; full runs stay by hand.
#   scripts/bench-smoke.sh      (ORVEX_BUILD_ROOT moves the build folder, default build/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${ORVEX_BUILD_ROOT:-$top/build}
dir="$out/plain/bench"
mkdir -p "$dir/smoke"
failed=0
found=0
# The storage read path's benchmarks need the stand-in's private namespace, where gRPC resolves its
# names; without one they take pages only.
standin="$top/tests/service/standin.py"
netns=()
if /usr/bin/python3 "$standin" netns -- true > /dev/null 2>&1; then
  netns=(/usr/bin/python3 "$standin" netns --)
fi
for program in "$dir"/bench_*; do
  [ -x "$program" ] || continue
  found=$((found + 1))
  name=$(basename "$program")
  log="$dir/smoke/$name.log"
  rc=0
  start=$(date +%s)
  case "$name" in
    # Driven by their script: the peer fetch (which also runs the SAX baseline) over few rows.
    bench_peer_fetch)
      ORVEX_TEST_TMP="$dir/smoke" /usr/bin/python3 "$top/bench/peer_fetch.py" "$out/plain" --rows 3000 --page 1000 \
        --sax --token-first > "$log" 2>&1 || rc=$? ;;
    bench_sax_pages) echo "run by bench_peer_fetch's script" > "$log" ;;
    *)
      prefix=()
      if [ "$name" = bench_vantu_fetch ]; then prefix=("${netns[@]}"); fi
      ORVEX_TEST_TMP="$dir/smoke" ORVEX_BENCH_SMOKE=1 "${prefix[@]}" "$program" --benchmark_min_time=0.000001 \
        > "$log" 2>&1 || rc=$? ;;
  esac
  if [ "$rc" != 0 ] || grep -q "ERROR OCCURRED" "$log"; then
    echo "bench smoke: $name failed (exit $rc); the end of its log:" >&2
    tail -n 30 "$log" >&2
    failed=1
  fi
  echo "bench smoke: $name $(( $(date +%s) - start )) s"
done
if [ "$found" = 0 ]; then
  echo "bench smoke: no benchmark programs under $dir" >&2
  exit 1
fi
echo "bench smoke: $found programs"
exit "$failed"
