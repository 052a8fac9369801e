#!/usr/bin/env bash
# The ThreadSanitizer stage: builds the threaded test programs in the tsan variant (only those) and
# runs their threaded tests, each program once in one process. Any report fails the stage: a race,
# a lock-order inversion, a thread leak.
#   scripts/tsan.sh            (ORVEX_JOBS programs at a time; build folder build/tsan)
# ORVEX_BUILD_ROOT moves the build folder (default build/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${ORVEX_BUILD_ROOT:-$top/build}
dir="$out/tsan"
jobs=${ORVEX_JOBS:-$(nproc)}
# program and the gtest filter of its threaded tests: the thread pool and the sync primitives; the
# promises and futures; the paging fetcher, its parsers and cell conversion, and the stand-in roads
# that page; statement dispatch, cancel and concurrent use.
selection=(
  "test_support ThreadPool*:ThreadTest.*:ConditionVariableTest.*:SemaphoreTest.*:CriticalSection*:RWLockTest.*:ThreadSafeLazyTest.*:TrackedMallocWrapperBlocks.*:TextFileLock.*"
  "test_driversupport PromiseFuture.*"
  "test_vantu Paging*:RestScenario.*:JobsStandIn.*:QueryStandIn.*"
  "test_odbc_statement Cancel*:Concurrency.*:DSIStatement*"
)
programs=()
for entry in "${selection[@]}"; do programs+=("${entry%% *}"); done
"$top/scripts/build.sh" tsan "${programs[@]}"
mkdir -p "$dir/tests/tmp" "$dir/tsan-logs"
# unixODBC's manager is not instrumented: what it calls is not watched (cmake/tsan-suppressions.txt).
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 report_signal_unsafe=0 suppressions=$top/cmake/tsan-suppressions.txt"
run_program() {
  local name=$1 filter=$2 rc=0
  ORVEX_TEST_TMP="$dir/tests/tmp" "$dir/tests/$name" --gtest_filter="$filter" --gtest_brief=1 \
    --gtest_death_test_style=threadsafe > "$dir/tsan-logs/$name.log" 2>&1 || rc=$?
  echo "$rc" > "$dir/tsan-logs/$name.rc"
}
running=0
for entry in "${selection[@]}"; do
  run_program "${entry%% *}" "${entry#* }" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
done
wait
failed=0
for entry in "${selection[@]}"; do
  name=${entry%% *}
  rc=$(cat "$dir/tsan-logs/$name.rc")
  if [ "$rc" != 0 ] || grep -q "WARNING: ThreadSanitizer" "$dir/tsan-logs/$name.log"; then
    echo "tsan: $name failed (exit $rc); the end of its log:" >&2
    tail -n 60 "$dir/tsan-logs/$name.log" >&2
    failed=1
  else
    echo "tsan: $name passed"
  fi
done
exit "$failed"
