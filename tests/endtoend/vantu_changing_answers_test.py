#!/usr/bin/python3
"""A service whose answers disagree with each other across the calls of one statement, and cancels
that land between those calls, through unixODBC and iODBC against the stand-in:
- a poll, a jobs.get or a later page that changes its mind about the job, its rows or its count,
  and a script's child that its list names done but whose results are not complete yet: the rows the
  service meant, or the rows before a clear error; never another job's rows or count, never an empty
  result in their place;
- SQLCancel from a second thread, and the statement's query time-out, while jobs.insert is in flight:
  the call ends with HY008 (HYT00), the job that the insert made is cancelled on the service, no
  thread of the call is left and the statement runs again.

    vantu_changing_answers_test.py <driver library> <messages folder> [check name...]
"""
import ctypes
import os
import re
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

DSN = "vantuchanging"
QUERY_ROUTE = {"service": "corvanta", "method": "POST", "path_regex": r"/corvanta/v2/projects/[^/]+/queries"}
RESULTS_ROUTE = {"service": "corvanta", "method": "GET", "path_regex": r"/corvanta/v2/projects/[^/]+/queries/.+"}
INSERT_ROUTE = {"service": "corvanta", "method": "POST", "path_regex": r"/corvanta/v2/projects/[^/]+/jobs"}
FIELDS = [v.field("c", "STRING")]
SQL_ATTR_QUERY_TIMEOUT = 0


def page(rows, token=None, total=None, first=True, complete=True, job="jx"):
    """A page of job "jx" (or the job named) of one STRING column; rows None leaves out rows and schema."""
    doc = v.result_page(None if rows is None else FIELDS,
                        None if rows is None else [{"f": [{"v": cell}]} for cell in rows], token, total, first)
    doc["jobComplete"] = complete
    doc["jobReference"]["jobId"] = job
    return doc


def first(answer):
    return dict(QUERY_ROUTE, answers=[{"json": answer}])


def later(token, answer):
    return dict(RESULTS_ROUTE, query_regex="pageToken=%s(&|$)" % token, answers=[{"json": answer, "repeat": 20}])


def polled(answer):
    return dict(RESULTS_ROUTE, query_regex="timeoutMs=10000", answers=[{"json": answer}])


RUNNING = page(None, complete=False)
CHILD_RUNNING = dict(RESULTS_ROUTE, path_regex=r"/corvanta/v2/projects/[^/]+/queries/script_job_.*",
                     answers=[{"json": {"kind": "queryResults", "jobComplete": False}}])
JOBS_GET = {"service": "corvanta", "method": "GET", "path_regex": r"/corvanta/v2/projects/[^/]+/jobs/[^/]+"}
OTHER_JOB = {"jobReference": {"projectId": "p", "jobId": "other"}, "status": {"state": "DONE"},
             "configuration": {"query": {"destinationTable": {"projectId": "p", "datasetId": "ds1", "tableId": "people"}}},
             "statistics": {"query": {"statementType": "DELETE", "numDmlAffectedRows": "7"}}}
ENDED_EARLY = "a page of the service held no rows and no next page"
# The statement of each road: its rows ("rows"), the first column of each of a script's results
# ("script"), or a DML statement's SQLRowCount ("count", jobs.get asked for it).
ROADS = {"rows": "SELECT c FROM t", "script": "SELECT 1 AS a; SELECT 2 AS b",
         "count": "DELETE FROM ds1.people WHERE id = 999 /* standin:no_dml_count */"}
# name, road, scenarios, what is read, the end: None (the rows end cleanly) or (SQLSTATE, a piece of its text).
CASES = [
    ("a later page that is no longer complete", "rows",
     [first(page(["a", "b"], "t1", 3)), later("t1", page(None, complete=False))],
     ["a", "b"], ("HY000", "The result ended after 2 of its 3 rows: " + ENDED_EARLY)),
    ("a count that shrinks on a later page", "rows",
     [first(page(["a", "b"], "t1", 5)), later("t1", page(["c"], None, 3, False))],
     ["a", "b", "c"], ("HY000", "The result ended after 3 of its 5 rows")),
    ("an empty page with a token", "rows", [first(page(["a", "b"], "t1", 3)), later("t1", page([], "t2", 3, False)),
                                            later("t2", page(["c"], None, 3, False))], ["a", "b", "c"], None),
    ("a poll that completes, then a later page that is running", "rows",
     [first(RUNNING), polled(page(["a"], "t1", 2, False)), later("t1", page(None, complete=False))],
     ["a"], ("HY000", "The result ended after 1 of its 2 rows")),
    ("a poll answered for another job", "rows", [first(RUNNING), polled(page(["z"], None, 1, False, job="other"))],
     [], ("HY000", "The service answered for job other when asked about job jx.")),
    # The script's list names its children done; the first child's results are not complete yet.
    ("a script's child whose results are not complete yet", "script", [CHILD_RUNNING], [["1"], ["2"]], None),
    ("a script's child whose table is another job's", "script", [dict(JOBS_GET, answers=[{"json": OTHER_JOB}])], [],
     ("HY000", "The service answered for job other when asked about job script_job_")),
    ("a row count of another job", "count", [dict(JOBS_GET, answers=[{"json": OTHER_JOB}])], [],
     ("HY000", "The service answered for job other when asked about job ")),
]


def read(c, road):
    """What the road's statement gives (as CASES has it) and its end."""
    results, end = [], None
    odbc = v.Odbc(v.connection_string(c.run, DSN, **dict(v.PAGE_ROAD, RowsFetchedPerBlock=3)))
    try:
        odbc.execute(ROADS[road])
        if road == "count":
            results.append([odbc.statement.row_count()])
        while road != "count":
            results.append([])
            while odbc.fetch():
                results[-1].append(odbc.get(1, v.SQL_C_CHAR).decode("utf-8"))
            if odbc.statement.more_results() == v.SQL_NO_DATA:
                break
    except v.OdbcError as e:
        end = (e.state, e.text)
    finally:
        odbc.close()
    return (results if road == "script" else (results or [[]])[0]), end


def check_answers_that_disagree(c):
    for name, road, scenarios, want_rows, want_end in CASES:
        c.run.admin("/scenarios/clear", {})
        for scenario in scenarios:
            c.run.scenario(**scenario)
        rows, end = read(c, road)
        ended = end is None if want_end is None else (end is not None and end[0] == want_end[0] and want_end[1] in end[1])
        c.expect(ended and rows == want_rows, "%s: read %r then %r, expected %r then %r" % (name, rows, end, want_rows,
                                                                                         want_end))
    c.run.admin("/scenarios/clear", {})


def threads():
    return len(os.listdir("/proc/self/task"))


SCRIPT = "SELECT 1 AS a; SELECT 2 AS b /* standin:polls=100000 */"
PARAMETERIZED = "SELECT id FROM ds1.people WHERE id > ? /* standin:polls=100000 */"


def check_cancel_during_jobs_insert(c):
    """The insert's answer is held after the stand-in made the job; SQLCancel from another thread (or
    the time-out) ends the call, and the driver cancels that job on the service."""
    iodbc = v.DriverManager("libiodbc.so.2")
    managers = [("unixODBC", c.dm, "DSN=" + DSN), ("iODBC", iodbc, v.connection_string(c.run, driver=sys.argv[1]))]

    def prepared(st):
        st.bind(1, v.SQL_C_SBIGINT, v.SQL_BIGINT, ctypes.c_int64(0), 0)
        st.prepare(PARAMETERIZED)

    calls = [("a script's SQLExecDirect", None, lambda st: st.exec_direct(SCRIPT)),
             ("a prepared SQLExecute with a parameter", prepared, lambda st: st.execute())]
    for (manager, dm, text), (call_name, before, call), how in [(m, k, h) for m in managers for k in calls
                                                                for h in ("cancel", "timeout")]:
        what = "%s, %s, %s" % (manager, call_name, how)
        cn = dm.connect(text)
        st = cn.statement()
        gate = "insert-" + re.sub(r"\W", "-", what)
        try:
            if before:
                before(st)
            if how == "timeout":
                st.set_attr(SQL_ATTR_QUERY_TIMEOUT, ctypes.c_void_p(1))
            c.run.scenario(**dict(INSERT_ROUTE, answers=[{"pass": True, "hold": gate}]))
            mark = c.run.mark()
            before_threads = threads()
            outcome = {}

            def run():
                try:
                    call(st)
                except v.OdbcError as e:
                    outcome["error"] = e

            worker = threading.Thread(target=run, daemon=True)
            worker.start()
            if how == "cancel":
                c.run.wait_journal(mark, "request", count=1, timeout=20)
                time.sleep(0.3)
                st.dm.lib.SQLCancel(st.h)
            worker.join(20)
            err = outcome.get("error")
            c.expect(not worker.is_alive() and err is not None and err.state == ("HY008" if how == "cancel" else "HYT00"),
                     "%s: the call ended with %r" % (what, err))
            inserts = v.journal_requests(c.run, mark, "POST", suffix="/jobs")
            job = v.body(inserts[0]).get("jobReference", {}).get("jobId") if inserts else None
            c.expect(len(inserts) == 1 and job, "%s: one jobs.insert naming its job: %r" % (what, inserts))
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline and not v.journal_requests(c.run, mark, "POST", suffix="/jobs/%s/cancel" % job):
                time.sleep(0.05)
            cancels = v.journal_requests(c.run, mark, "POST", suffix="/jobs/%s/cancel" % job)
            c.expect(len(cancels) == 1, "%s: jobs.cancel of the inserted job %s sent %d times" % (what, job, len(cancels)))
            c.run.admin("/gate", {"name": gate, "open": True})
            c.run.admin("/scenarios/clear", {})
            st.dm.lib.SQLFreeStmt(st.h, v.SQL_CLOSE)
            st.set_attr(SQL_ATTR_QUERY_TIMEOUT, ctypes.c_void_p(0))
            c.expect(threads() <= before_threads, "%s: %d threads after the call, %d before" % (what, threads(),
                                                                                             before_threads))
            st.dm.lib.SQLFreeStmt(st.h, v.SQL_RESET_PARAMS)
            st.exec_direct("SELECT id FROM ds1.people WHERE id = 1")
            c.expect(st.fetch_all() == [("1",)], "%s: the statement runs after it" % what)
        except v.OdbcError as e:
            c.expect(False, "%s: %s" % (what, e))
        finally:
            c.run.admin("/gate", {"name": gate, "open": True})
            c.run.admin("/scenarios/clear", {})
            st.close()
            cn.close()
    iodbc.close()


class Context(v.Checks):
    def __init__(self, run):
        v.Checks.__init__(self)
        self.run = run
        self.dm = v.DriverManager()


def main():
    v.run_checks([check_answers_that_disagree, check_cancel_during_jobs_insert], DSN,
                 lambda run, setup, pyodbc: Context(run), sys.argv[3:])


if __name__ == "__main__":
    main()
