#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz in the sanitizer variant's tree (clang,
# AddressSanitizer and UndefinedBehaviorSanitizer; scripts/build.sh asan), and runs each for a
# time on a copy of its seed corpus.
#   scripts/fuzz.sh [seconds per target] [target...]   (default 30 s, every target)
# Inputs are at most 4096 bytes; a target's source may give it other libFuzzer options on a line
# "// Fuzzing: -max_len=65536" (a page of rows needs more room).
# ORVEX_BUILD_ROOT moves the build folder (default build/, the folder build/asan).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
[ $# -gt 0 ] && shift
out=${ORVEX_BUILD_ROOT:-$top/build}
dir="$out/asan"
jobs=${ORVEX_JOBS:-$(nproc)}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$top"/tests/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
"$top/scripts/build.sh" asan "${targets[@]/#/fuzz_}"
# Up to ORVEX_JOBS targets at a time: each run is single-threaded.
run_target() {
  local t=$1 work="$dir/corpus/$1" rc=0 options
  mkdir -p "$work"
  cp -n "$top/tests/fuzz/corpus/$t"/* "$work"/ 2>/dev/null || true
  read -r -a options <<< "$(sed -n 's|^// Fuzzing: ||p' "$top/tests/fuzz/$t.cpp")"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1 \
    "$dir/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 "${options[@]}" -print_final_stats=1 \
    -artifact_prefix="$dir/fuzz_$t-" "$work" > "$dir/fuzz_$t.log" 2>&1 || rc=$?
  echo "$rc" > "$dir/fuzz_$t.rc"
}
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$(( running - 1 )); fi
  echo "== fuzz $t: $seconds s"
  rm -f "$dir/fuzz_$t.rc"
  run_target "$t" &
  running=$(( running + 1 ))
done
wait
failed=0
for t in "${targets[@]}"; do
  if [ "$(cat "$dir/fuzz_$t.rc" 2>/dev/null)" != 0 ]; then
    echo "== fuzz $t failed:"; tail -50 "$dir/fuzz_$t.log"; failed=1
  else
    grep -E 'stat::number_of_executed_units' "$dir/fuzz_$t.log" | sed "s/^/$t: /" || true
  fi
done
exit "$failed"
