#!/usr/bin/env bash
# The ThreadSanitizer stage: builds the threaded test programs in the tsan variant (only those) and
# runs their threaded tests, each program once in one process. Any report fails the stage: a race,
# a lock-order inversion, a thread leak; so does a skip that .ci/skips/tsan.txt does not allow.
#   scripts/tsan.sh            (ORVEX_JOBS programs at a time; build folder build/tsan)
#   scripts/tsan.sh --build    (only builds them, as .ci/run does beside the earlier tests)
# ORVEX_BUILD_ROOT moves the build folder (default build/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_only=0
if [ "${1:-}" = --build ]; then build_only=1; fi
out=${ORVEX_BUILD_ROOT:-$top/build}
dir="$out/tsan"
jobs=${ORVEX_JOBS:-$(nproc)}
# program and the gtest filter of its threaded tests: the thread pool, the sync primitives and the
# objects shared between threads; the promises and futures; the memory budget; statement dispatch,
# cancel and concurrent use; the conversion workers; the paging fetcher, its parsers and cell
# conversion, the body's follower, the checks of external accounts on several threads, and the
# stand-in roads that page, list catalogs and cancel, and the cancel of a catalog call.
selection=(
  "test_qeltools ThreadTest.*:FileLock.*:StrUtilThreadVar.*:ToolsNames.*:ToolsUuid.*:TraceLifecycle.*"
  "test_support ThreadPool*:ThreadTest.*:ConditionVariableTest.*:SemaphoreTest.*:CriticalSectionTest.*:RWLockTest.*:ThreadSafeLazyTest.*:TrackedMallocWrapperBlocks.*:TextFileLock.*:StepHookTest.*:DMCharacteristicsTest.*:ErrorExceptionWhat.*:SqlCDataTest.*:*/SettingsFileTest.*:FileHandler.*:SharedPtr.*:WideStringConverterTest.*:*ODBCStringConverterTest.*"
  "test_driversupport PromiseFuture.*:DSLoggerTest.*"
  "test_dsi MemoryBudget*:BudgetFixture.*:StatementMemoryContextTest.*:DSIEnvironmentTest.*:SharedSingletonManagerTest.*:DSIDriverSingletonCache.*:DSIMessageSourceFiles.*:SqlToCBulkFactory.*:DSIFileLoggerTest.*:UnicodeCollation.*"
  "test_odbc_handles ChildHandles.*"
  "test_odbc_descriptor CopyDescriptors.*"
  "test_odbc_settings DiagManagerTest.*"
  "test_odbc_output ConversionWorkers.*"
  "test_odbc_statement Cancel*:Concurrency.*:NeedData.*:Lifecycle.*:Routes/*"
  "test_odbc_interface ConcurrencyTest.*:AsyncExecutionTest.*"
  "test_vantu Paging*:JsonSkimmer.ABodyFollowed*:RestScenario.*:AuthStandin.*:Auth2Standin.*:Auth2Threads.*:JobsAnswers.*:JobsStandIn.*:QueryStandIn.*:CatalogStandIn.*:CatalogControl.*:ODBCEscaper.*-QueryStandIn.LargeResultIsReadThroughTheStorageReadPath:PagingRoomsAhead.*"
)
# The storage read road is left out (after the "-" of its filter): its RPC library, TLS included,
# runs its own threads in uninstrumented libraries whose locking the sanitizer cannot see, so every
# run reports the library's own copies and frees as races between its threads. So is the test of
# rooms for pages past the read-ahead bytes: it moves a page of more than 16 MB, which the
# instrumented page road takes minutes to read, and what it checks is the order of requests.
programs=()
for entry in "${selection[@]}"; do programs+=("${entry%% *}"); done
# Each program is built from the test sources of its threaded tests only (and the sources without
# tests: helpers, environments, listeners).
folder_of() {
  case "$1" in
    test_qeltools) echo qel-tools ;;
    test_odbc_*) echo "odbc/${1#test_odbc_}" ;;
    *) echo "${1#test_}" ;;
  esac
}
picks=()
for entry in "${selection[@]}"; do
  name=${entry%% *}
  picks+=("$name=$(folder_of "$name")" "${entry#* }")
done
mkdir -p "$dir"
/usr/bin/python3 "$top/scripts/test-sources.py" "$top/tests" "${picks[@]}" > "$dir/test-sources.new"
cmp -s "$dir/test-sources.new" "$dir/test-sources.txt" || mv "$dir/test-sources.new" "$dir/test-sources.txt"
rm -f "$dir/test-sources.new"
ORVEX_CMAKE_ARGS="${ORVEX_CMAKE_ARGS:-} -DORVEX_TEST_SOURCES=$dir/test-sources.txt" \
  "$top/scripts/build.sh" tsan "${programs[@]}"
[ "$build_only" = 1 ] && exit 0
rm -rf "$dir/tsan-xml"
mkdir -p "$dir/tests/tmp" "$dir/tsan-logs" "$dir/tsan-xml"
# Every pattern must still name a test: a suite renamed away does not leave the stage quietly.
for entry in "${selection[@]}"; do
  name=${entry%% *}
  tests=$("$dir/tests/$name" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
  filter=${entry#* }
  IFS=: read -r -a patterns <<< "${filter%%-*}"
  for pattern in "${patterns[@]}"; do
    found=0
    while read -r test; do
      # shellcheck disable=SC2053
      if [[ $test == $pattern ]]; then found=1; break; fi
    done <<< "$tests"
    if [ "$found" = 0 ]; then
      echo "tsan: $name has no test matching $pattern" >&2
      exit 1
    fi
  done
done
# Nothing is suppressed: the statements through unixODBC's manager run watched too.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 report_signal_unsafe=0"
run_program() {
  local name=$1 filter=$2 rc=0
  ORVEX_TEST_TMP="$dir/tests/tmp" "$dir/tests/$name" --gtest_filter="$filter" --gtest_brief=1 \
    --gtest_death_test_style=threadsafe --gtest_output="xml:$dir/tsan-xml/$name.xml" \
    > "$dir/tsan-logs/$name.log" 2>&1 || rc=$?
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
"$top/scripts/check-skips.py" - "$dir/tsan-xml" "$top/.ci/skips/tsan.txt" || failed=1
exit "$failed"
