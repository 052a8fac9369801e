#!/usr/bin/python3
"""An unresponsive or faulty service through the warehouse driver and unixODBC (pyodbc): a silent or
failing token endpoint, a stalled jobs.query, pages cut or reset, an endpoint that never answers. Each
call ends in bounded time with a clear error, or succeeds after the driver sent the request again; a
cancel from another thread ends the exchange in flight.

    vantu_limits_test.py <driver library> <messages folder>
"""
import ctypes
import json
import os
import re
import subprocess
import sys
import threading
import time

import vantu_dm as v

DSN = "vantulimits"
SAI = "SAI_Email=t@p.test;SAI_Scopes=b,a;SAI_Lifetime=600"
QUERY_ROUTE = {"service": "corvanta", "method": "POST", "path_regex": r"/corvanta/v2/projects/[^/]+/queries"}
PAGE_ROUTE = {"service": "corvanta", "method": "GET", "path_regex": r"/corvanta/v2/projects/[^/]+/queries/.+"}
INSERT_ROUTE = {"service": "corvanta", "method": "POST", "path_regex": r"/corvanta/v2/projects/[^/]+/jobs"}
JOBS_LIST_ROUTE = {"service": "corvanta", "method": "GET", "path_regex": r"/corvanta/v2/projects/[^/]+/jobs"}
JOB_ROUTE = {"service": "corvanta", "method": "GET", "path_regex": r"/corvanta/v2/projects/[^/]+/jobs/.+"}
TABLE_ROUTE = {"service": "corvanta", "method": "GET", "path_regex": r".*/tables/people"}
TOKEN_ROUTE = {"service": "iam", "method": "POST", "path_regex": r".*:generateAccessToken"}
SILENT_MS = 30000
SQL_ATTR_LOGIN_TIMEOUT = 103


class Context(v.Checks):
    def __init__(self, run, pyodbc):
        self.run = run
        self.pyodbc = pyodbc
        v.Checks.__init__(self)

    def connect(self, extra="", timeout=0):
        return self.pyodbc.connect("DSN=%s%s" % (DSN, (";" + extra) if extra else ""), autocommit=True,
                                   timeout=timeout)

    def scenario(self, route, *answers):
        self.run.scenario(answers=list(answers), **route)

    def failure(self, call):
        """(error or None, seconds) of a call."""
        start = time.monotonic()
        try:
            call()
            return None, time.monotonic() - start
        except self.pyodbc.Error as e:
            return e, time.monotonic() - start


def state_of(error):
    return error.args[0] if error and error.args else ""


def in_thread(c, call):
    """Starts call() on a thread of its own: (the thread, a dict that gets the pyodbc error the call
    ended with under "error" and the time it ended under "end")."""
    outcome = {}

    def run():
        try:
            call()
        except c.pyodbc.Error as e:
            outcome["error"] = e
        outcome["end"] = time.monotonic()

    worker = threading.Thread(target=run, daemon=True)
    worker.start()
    return worker, outcome


def wait_for_request(c, mark, method, **where):
    """Waits up to 30 s for the stand-in's journal to show a request since mark (v.journal_requests)."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and not v.journal_requests(c.run, mark, method, **where):
        time.sleep(0.02)


def check_cancel_ends_a_stalled_query(c):
    """cursor.cancel() from another thread while jobs.query waits for an answer that never comes."""
    c.scenario(QUERY_ROUTE, {"delay_ms": SILENT_MS})
    with c.connect() as cn:
        cur = cn.cursor()
        mark = c.run.mark()
        worker, outcome = in_thread(c, lambda: cur.execute("SELECT id FROM ds1.people"))
        wait_for_request(c, mark, "POST", suffix="/queries")
        start = time.monotonic()
        cur.cancel()
        returned = time.monotonic() - start
        worker.join(20)
        c.expect(not worker.is_alive(), "the cancelled execution returned")
        c.expect(returned < 1.0, "SQLCancel returned at once: %.2f s" % returned)
        err = outcome.get("error")
        c.expect(state_of(err) == "HY008", "the execution ended with HY008: %r" % err)
        c.expect(outcome.get("end", 1e9) - start < 5, "the exchange ended soon after the cancel")
        c.run.admin("/scenarios/clear", {})
        c.expect([r[0] for r in cur.execute("SELECT id FROM ds1.people WHERE id = 1")] == [1],
                 "the statement runs after the cancel")


def cancel_while_waiting(c, cur, call, ready):
    """Runs call() on another thread, waits until ready() holds, then cancels the statement: (error the
    call ended with, seconds from the cancel to the call's end, seconds SQLCancel took)."""
    worker, outcome = in_thread(c, call)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and not ready() and worker.is_alive():
        time.sleep(0.02)
    # The call is then inside its wait.
    time.sleep(0.3)
    start = time.monotonic()
    cur.cancel()
    returned = time.monotonic() - start
    worker.join(20)
    if worker.is_alive():
        # The statement cannot be used while the call is still inside it.
        v.fail("the cancelled call did not return: %s" % "; ".join(c.errors))
    return outcome.get("error"), outcome.get("end", 1e9) - start, returned


def check_cancel_ends_a_waiting_fetch(c):
    """cursor.cancel() from another thread while a fetch waits for the service: for the next page,
    which does not come, for the rest of a page that stops in the middle of its rows, and while the
    execution polls a job that does not complete. The call ends with HY008 well within a second, and
    the statement then runs again and gives every row."""
    keys = "RowsFetchedPerBlock=100;HTAPI_ActivationThreshold=%d" % v.PAGE_ROAD["HTAPI_ActivationThreshold"]
    cases = [
        # name, scenario of the page route (None: the job is polled), rows fetched before the wait
        ("a page that never comes", {"delay_ms": SILENT_MS}, 100),
        ("a page that stops in its rows", {"pass": True, "chunked": 3000, "chunk_delay_ms": SILENT_MS}, 100),
        ("a job that does not complete", None, 0),
    ]
    for name, answer, before in cases:
        with c.connect(keys) as cn:
            cur = cn.cursor()
            mark = c.run.mark()
            if answer is None:
                call = lambda: cur.execute("SELECT id FROM ds1.people /* standin:polls=100000 */")  # noqa: E731
                ready = lambda: v.journal_requests(c.run, mark, "GET", contains="/queries/")  # noqa: E731
            else:
                # The first page comes with the query's answer; the second one is held.
                c.scenario(PAGE_ROUTE, answer)
                cur.execute("SELECT * FROM generated.rows_450")
                c.expect(len(cur.fetchmany(before)) == before, "%s: the first page's rows" % name)
                call = lambda: cur.fetchmany(200)  # noqa: E731
                ready = lambda: v.journal_requests(c.run, mark, "GET", contains="/queries/")  # noqa: E731
            err, took, returned = cancel_while_waiting(c, cur, call, ready)
            print("  %s: %s %.2f s after the cancel" % (name, state_of(err), took))
            c.expect(state_of(err) == "HY008", "%s: the call ended with HY008: %r" % (name, err))
            c.expect(took < 1.0, "%s: the call ended %.2f s after the cancel" % (name, took))
            c.expect(returned < 1.0, "%s: SQLCancel took %.2f s" % (name, returned))
            c.run.admin("/scenarios/clear", {})
            # The same statement runs again.
            ids = [r[0] for r in cur.execute("SELECT * FROM generated.rows_450").fetchall()]
            c.expect(ids == list(range(450)), "%s: the statement after the cancel: %d rows" % (name, len(ids)))


SQL_FETCH_NEXT = 1


def fetch_by(statement, how):
    """One move of the cursor by SQLFetch, SQLFetchScroll or SQLExtendedFetch: its return code."""
    lib = statement.dm.lib
    if how == "SQLFetch":
        return lib.SQLFetch(statement.h)
    if how == "SQLFetchScroll":
        return lib.SQLFetchScroll(statement.h, SQL_FETCH_NEXT, 0)
    rows, status = v.SQLULEN(), (ctypes.c_ushort * 1)()
    return lib.SQLExtendedFetch(statement.h, SQL_FETCH_NEXT, 0, ctypes.byref(rows), status)


def connect_through(c, manager, keys):
    """The manager and a connection through it: unixODBC by the run's DSN, iODBC by the driver's path, with
    the given keys."""
    if manager == "unixODBC":
        dm = v.DriverManager()
        text = "DSN=%s;%s" % (DSN, ";".join("%s=%s" % kv for kv in keys.items()))
    else:
        dm = v.DriverManager("libiodbc.so.2")
        setting = dict(v.standin_keys(c.run), **keys)
        text = "DRIVER=%s;%s" % (sys.argv[1], ";".join("%s=%s" % kv for kv in setting.items()))
    return dm, dm.connect(text)


def check_cancel_closes_the_cursor(c):
    """Through the driver managers' C interface (ctypes), a cancel closes the cursor as the manager
    takes it: after a fetch that waits for the next page and is cancelled from another thread (HY008),
    and after a cancel while no call runs. The statement then runs again at once and gives every row:
    unixODBC takes the cursor for closed and passes SQLExecDirect or SQLExecute straight on; iODBC
    still sees it after a cancelled fetch, and the SQLCloseCursor it wants first succeeds."""
    keys = {"RowsFetchedPerBlock": 100, "HTAPI_ActivationThreshold": v.PAGE_ROAD["HTAPI_ActivationThreshold"]}
    # manager, fetch function, prepared, a fetch waits (else the cancel comes between two calls)
    cases = [("unixODBC", how, False, True) for how in ("SQLFetch", "SQLFetchScroll", "SQLExtendedFetch")]
    cases += [("unixODBC", "SQLFetch", True, True), ("unixODBC", "SQLFetch", False, False),
              ("unixODBC", "SQLFetch", True, False), ("iODBC", "SQLFetch", False, True),
              ("iODBC", "SQLFetch", True, False)]
    for manager, how, prepared, waiting in cases:
        name = "%s, %s%s, %s" % (manager, "prepared, " if prepared else "", how,
                                 "a waiting fetch cancelled" if waiting else "a cancel between calls")
        c.run.admin("/scenarios/clear", {})
        dm, cn = connect_through(c, manager, keys)
        st = cn.statement()
        sql = "SELECT * FROM generated.rows_450"
        if prepared:
            st.prepare(sql)
        run = st.execute if prepared else (lambda: st.exec_direct(sql))  # noqa: E731
        try:
            # The first page comes with the query's answer; the second one is held.
            c.scenario(PAGE_ROUTE, {"delay_ms": SILENT_MS})
            mark = c.run.mark()
            run()
            fetched = sum(fetch_by(st, how) == v.SQL_SUCCESS for _ in range(100))
            c.expect(fetched == 100, "%s: the first page's rows: %d" % (name, fetched))
            if waiting:
                outcome = {}

                def fetch():
                    outcome["rc"] = fetch_by(st, how)
                    outcome["states"] = [d[0] for d in dm.diag(v.SQL_HANDLE_STMT, st.h)]

                worker = threading.Thread(target=fetch, daemon=True)
                worker.start()
                wait_for_request(c, mark, "GET", contains="/queries/")
                # The fetch is then inside its wait.
                time.sleep(0.3)
                c.expect(st.dm.lib.SQLCancel(st.h) == v.SQL_SUCCESS, "%s: SQLCancel" % name)
                worker.join(20)
                if worker.is_alive():
                    v.fail("%s: the cancelled fetch did not return" % name)
                c.expect(outcome.get("rc") == v.SQL_ERROR and outcome.get("states", [""])[0] == "HY008",
                         "%s: the fetch ended with %r" % (name, outcome))
            else:
                c.expect(st.dm.lib.SQLCancel(st.h) == v.SQL_SUCCESS, "%s: SQLCancel" % name)
            c.run.admin("/scenarios/clear", {})
            if manager == "iODBC" and waiting:
                st.call("SQLCloseCursor")
            run()
            rows = st.fetch_all()
            c.expect([int(r[0]) for r in rows] == list(range(450)),
                     "%s: the statement after the cancel: %d rows" % (name, len(rows)))
        except v.OdbcError as e:
            c.expect(False, "%s: %s" % (name, e))
        finally:
            st.close()
            cn.close()
            dm.close()


SQL_STILL_EXECUTING = 2
SQL_ATTR_ASYNC_ENABLE, SQL_ASYNC_ENABLE_ON = 4, 1


def poll(call):
    """Calls an asynchronous function again until it no longer returns SQL_STILL_EXECUTING: its code."""
    deadline = time.monotonic() + 60
    while True:
        rc = call()
        if rc != SQL_STILL_EXECUTING or time.monotonic() > deadline:
            return rc
        time.sleep(0.02)


def check_asynchronous_cancel(c):
    """Asynchronous execution through the driver managers' C interface (ctypes), cancelled from the same
    thread while the call returns SQL_STILL_EXECUTING: the call, polled on, ends with HY008, and the
    statement then runs again at once and gives every row. So for an execution that waits for its job and
    for a fetch that waits for the next page (through iODBC, which then takes the cursor for closed). A
    cancel that comes after the execution ended leaves the poll its result: success, and every row.
    (A waiting fetch through unixODBC is left out: unixODBC lets only a fetch that succeeds follow a
    cancelled one, and the cancel ends the reading of the result.)"""
    keys = {"RowsFetchedPerBlock": 100, "HTAPI_ActivationThreshold": v.PAGE_ROAD["HTAPI_ActivationThreshold"]}
    sql = b"SELECT * FROM generated.rows_450"
    # manager, what runs when the cancel comes
    cases = [(m, w) for m in ("unixODBC", "iODBC") for w in ("a waiting execution", "an ended execution")]
    cases += [("iODBC", "a waiting fetch")]
    for manager, what in cases:
        name = "%s, %s" % (manager, what)
        c.run.admin("/scenarios/clear", {})
        dm, cn = connect_through(c, manager, keys)
        st = cn.statement()
        lib = dm.lib

        def states():
            return [d[0] for d in dm.diag(v.SQL_HANDLE_STMT, st.h)]

        def rows():
            """The ids of every row, each call polled."""
            ids = []
            buf, ind = ctypes.create_string_buffer(64), v.SQLLEN()
            while poll(lambda: lib.SQLFetch(st.h)) == v.SQL_SUCCESS:
                lib.SQLGetData(st.h, 1, v.SQL_C_CHAR, buf, 64, ctypes.byref(ind))
                ids.append(int(buf.value))
            return ids

        try:
            st.set_attr(SQL_ATTR_ASYNC_ENABLE, ctypes.c_void_p(SQL_ASYNC_ENABLE_ON))
            mark = c.run.mark()
            if what == "a waiting execution":
                waiting = b"SELECT id FROM ds1.people /* standin:polls=100000 */"
                call = lambda: lib.SQLExecDirect(st.h, waiting, v.SQL_NTS)  # noqa: E731
                ready = lambda: v.journal_requests(c.run, mark, "GET", contains="/queries/")  # noqa: E731
            elif what == "an ended execution":
                call = lambda: lib.SQLExecDirect(st.h, sql, v.SQL_NTS)  # noqa: E731
                ready = lambda: v.journal_requests(c.run, mark, "POST", suffix="/queries")  # noqa: E731
            else:
                # The first page comes with the query's answer; the second one is held.
                c.scenario(PAGE_ROUTE, {"delay_ms": SILENT_MS})
                c.expect(poll(lambda: lib.SQLExecDirect(st.h, sql, v.SQL_NTS)) == v.SQL_SUCCESS, "%s: the execution"
                         % name)
                fetched = sum(poll(lambda: lib.SQLFetch(st.h)) == v.SQL_SUCCESS for _ in range(100))
                c.expect(fetched == 100, "%s: the first page's rows: %d" % (name, fetched))
                call = lambda: lib.SQLFetch(st.h)  # noqa: E731
                ready = lambda: v.journal_requests(c.run, mark, "GET", contains="/queries/")  # noqa: E731
            c.expect(call() == SQL_STILL_EXECUTING, "%s: the call runs asynchronously" % name)
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline and not ready():
                time.sleep(0.02)
            # The call is then inside its wait, or has ended and waits for the poll.
            time.sleep(1.0 if what == "an ended execution" else 0.3)
            c.expect(lib.SQLCancel(st.h) == v.SQL_SUCCESS, "%s: SQLCancel: %r" % (name, states()))
            rc = poll(call)
            outcome = (rc, states())
            c.run.admin("/scenarios/clear", {})
            if what == "an ended execution":
                c.expect(rc == v.SQL_SUCCESS, "%s: the poll after the cancel: %r" % (name, outcome))
            else:
                c.expect(rc == v.SQL_ERROR and outcome[1][:1] == ["HY008"], "%s: the call ended with %r"
                         % (name, outcome))
                rc = poll(lambda: lib.SQLExecDirect(st.h, sql, v.SQL_NTS))
                c.expect(rc == v.SQL_SUCCESS, "%s: the execution after the cancel: %r" % (name, states()))
            ids = rows()
            c.expect(ids == list(range(450)), "%s: the rows after the cancel: %d %r" % (name, len(ids), states()))
            if manager == "iODBC":
                # unixODBC (2.3.11) keeps a statement whose asynchronous fetch ended with SQL_NO_DATA
                # as still executing, and refuses SQLCloseCursor.
                c.expect(lib.SQLCloseCursor(st.h) == v.SQL_SUCCESS, "%s: SQLCloseCursor: %r" % (name, states()))
        except v.OdbcError as e:
            c.expect(False, "%s: %s" % (name, e))
        finally:
            st.close()
            cn.close()
            dm.close()


def check_stall_ends_near_its_setting(c):
    """A page whose answer stops for longer than StallTimeout: the transfer is given up about when the
    setting says, not seconds later, and the page is asked for again."""
    keys = "StallTimeout=2;RowsFetchedPerBlock=100;HTAPI_ActivationThreshold=%d" % v.PAGE_ROAD["HTAPI_ActivationThreshold"]
    with c.connect(keys) as cn:
        cur = cn.cursor()
        mark = c.run.mark()
        # The first page comes with the query's answer; the second one stops after its first rows.
        c.scenario(PAGE_ROUTE, {"pass": True, "chunked": 3000, "chunk_delay_ms": SILENT_MS})
        start = time.monotonic()
        ids = [r[0] for r in cur.execute("SELECT * FROM generated.rows_450").fetchall()]
        took = time.monotonic() - start
    print("  the rows with a 2 s stall came after %.2f s" % took)
    c.expect(ids == list(range(450)), "stall: the rows with a stalled page: %d" % len(ids))
    c.expect(took < 4.5, "stall: a transfer stalled for 2 s was given up after %.1f s" % took)
    gets = v.journal_requests(c.run, mark, "GET", contains="/queries/")
    c.expect(len(gets) >= 2, "stall: the stalled page was asked for again: %d reads" % len(gets))
    c.run.admin("/scenarios/clear", {})


def check_query_timeout(c):
    c.scenario(QUERY_ROUTE, {"delay_ms": SILENT_MS})
    with c.connect() as cn:
        cn.timeout = 1
        err, took = c.failure(lambda: cn.cursor().execute("SELECT id FROM ds1.people"))
    c.expect(state_of(err) == "HYT00" and "SQL_ATTR_QUERY_TIMEOUT" in str(err), "query time-out: %r" % err)
    c.expect(took < 10, "the query time-out took %.1f s" % took)
    c.run.admin("/scenarios/clear", {})


def check_the_wait_for_the_connection_counts(c):
    """Two cursors of one connection in a session, whose statements run in turn, the first's query
    held by the service: the second's execute or catalog call, which waits for its turn meanwhile,
    ends with HYT00 once its query timeout of 1 s has passed, and with HY008 at once when it is
    cancelled, sending nothing; after the first is cancelled both run normally."""
    calls = [("execute", lambda cur: cur.execute("SELECT id FROM ds1.people WHERE id = 1")),
             ("tables", lambda cur: cur.tables(table="people", schema="ds1"))]
    for label, call in calls:
        c.scenario(QUERY_ROUTE, {"delay_ms": SILENT_MS})
        with c.connect("EnableSession=1") as cn:
            # pyodbc gives a cursor the connection's timeout when it makes it (and sets the
            # connection's own time-out too, which must not apply while the first query is held).
            cn.timeout = 1
            timed = cn.cursor()
            cn.timeout = 0
            first = cn.cursor()
            waiting = cn.cursor()
            mark = c.run.mark()
            holder, held = in_thread(c, lambda: first.execute("SELECT id FROM ds1.people"))
            wait_for_request(c, mark, "POST", suffix="/queries")
            sent = len(c.run.journal(mark))
            err, took = c.failure(lambda: call(timed))
            c.expect(state_of(err) == "HYT00" and "SQL_ATTR_QUERY_TIMEOUT" in str(err),
                     "%s: the wait for the connection timed out: %r" % (label, err))
            c.expect(0.9 < took < 3, "%s: the time-out of 1 s came after %.2f s" % (label, took))
            err, ended, returned = cancel_while_waiting(c, waiting, lambda: call(waiting), lambda: True)
            c.expect(state_of(err) == "HY008", "%s: the cancel ended the wait: %r" % (label, err))
            c.expect(ended < 1 and returned < 1, "%s: the cancelled wait ended after %.2f s" % (label, ended))
            c.expect(holder.is_alive(), "%s: the first query was still held" % label)
            c.expect(len(c.run.journal(mark)) == sent, "%s: the waiting calls sent nothing" % label)
            first.cancel()
            holder.join(20)
            c.expect(not holder.is_alive() and state_of(held.get("error")) == "HY008",
                     "%s: the first query was cancelled: %r" % (label, held.get("error")))
            c.run.admin("/scenarios/clear", {})
            for cur in (first, timed, waiting):
                c.expect([r[0] for r in cur.execute("SELECT id FROM ds1.people WHERE id = 1")] == [1],
                         "%s: each cursor runs afterwards" % label)
            call(timed).fetchall()


def check_stall_names_the_endpoint(c):
    c.scenario(QUERY_ROUTE, {"delay_ms": SILENT_MS})
    with c.connect("StallTimeout=1") as cn:
        err, took = c.failure(lambda: cn.cursor().execute("SELECT id FROM ds1.people"))
    c.expect(state_of(err) == "HYT01" and "stalled" in str(err) and "/queries" in str(err),
             "a stalled jobs.query: %r" % err)
    c.expect(took < 10, "the stall took %.1f s to detect" % took)
    c.run.admin("/scenarios/clear", {})


def check_connect_time_out_names_the_endpoint(c):
    silent = c.run.info["silent"]
    err, took = c.failure(lambda: c.connect("ConnectTimeout=1;" + silent["connection"]).cursor().execute("SELECT 1"))
    c.expect(state_of(err) == "HYT01" and ("127.0.0.1" in str(err) or "localhost" in str(err))
             and str(silent["port"]) in str(err), "an endpoint that never answers: %r" % err)
    c.expect(took < 10, "the connect time-out took %.1f s" % took)


def check_pages_cut_or_reset_are_read_again(c):
    """One page cut mid-way, one reset: every row arrives, and each page was asked for again."""
    with c.connect("RowsFetchedPerBlock=100;HTAPI_ActivationThreshold=%d" % v.PAGE_ROAD["HTAPI_ActivationThreshold"]) as cn:
        mark = c.run.mark()
        c.scenario(PAGE_ROUTE, {"pass": True, "cut_after": 500}, {"reset": True})
        rows = cn.cursor().execute("SELECT * FROM generated.rows_450").fetchall()
    c.expect(len(rows) == 450, "every row after a cut page and a reset: %d" % len(rows))
    gets = v.journal_requests(c.run, mark, "GET", contains="/queries/")
    # Four pages after the first, and the two reads that failed.
    c.expect(len(gets) == 6, "the failed page reads were sent again: %d reads" % len(gets))
    c.run.admin("/scenarios/clear", {})


def check_a_malformed_page_is_an_error(c):
    """A page whose JSON breaks in the middle of its rows on every read, as it streams in: the fetch
    ends in a general error that names what is wrong, not in fewer rows."""
    with c.connect("RowsFetchedPerBlock=100;HTAPI_ActivationThreshold=%d" % v.PAGE_ROAD["HTAPI_ActivationThreshold"]) as cn:
        # A control byte is malformed wherever it stands in JSON text; every read of the page has
        # it (how often the page is read again depends on where the parse was when it broke).
        c.scenario(PAGE_ROUTE, {"pass": True, "insert_at": 2000, "insert": "\u0001", "repeat": 50})
        rows = []
        err, _ = c.failure(lambda: rows.extend(cn.cursor().execute("SELECT * FROM generated.rows_450").fetchall()))
    c.expect(state_of(err) == "HY000" and "JSON" in str(err), "a malformed page: %d rows, %r" % (len(rows), err))
    c.run.admin("/scenarios/clear", {})


def check_an_unreadable_catalog_answer_is_sent_again_a_few_times(c):
    """A tables.get answered 200 with a body that breaks off is sent again after back-off waits, also
    without a time budget: a later good answer gives the columns, and one that never comes ends after
    the fifth try with an error that names the JSON fault."""
    unreadable = {"status": 200, "body": '{"schema":{"fields":[{"name":'}
    with c.connect("Timeout=0") as cn:
        for repeat, fails in ((2, False), (5000, True)):
            c.scenario(TABLE_ROUTE, dict(unreadable, repeat=repeat))
            mark = c.run.mark()
            names = []
            err, took = c.failure(lambda: names.extend(
                r.column_name for r in cn.cursor().columns(table="people", schema="ds1").fetchall()))
            sent = [e for e in v.journal_requests(c.run, mark, "GET") if re.fullmatch(TABLE_ROUTE["path_regex"], e["path"])]
            c.run.admin("/scenarios/clear", {})
            if fails:
                c.expect(state_of(err) == "HY000" and "JSON" in str(err) and len(sent) == 5 and took > 3,
                         "an answer that stays unreadable: %r, %d requests in %.1f s" % (err, len(sent), took))
            else:
                c.expect(err is None and "id" in names and len(sent) == 3 and took > 0.6,
                         "two unreadable answers, then a good one: %r %r, %d requests in %.1f s" %
                         (err, names, len(sent), took))


def check_an_empty_last_page_short_of_the_total_is_an_error(c):
    """A page answered without rows and without a next page's token while the result's count says more
    rows follow: the rows before it arrive, then a general error names how many of how many came."""
    empty_pages = (
        {"kind": "queryResults", "jobComplete": True, "totalRows": "450"},
        {"kind": "queryResults", "jobComplete": False},
        {},
    )
    for page in empty_pages:
        with c.connect("RowsFetchedPerBlock=100;HTAPI_ActivationThreshold=%d" % v.PAGE_ROAD["HTAPI_ActivationThreshold"]) as cn:
            c.scenario(PAGE_ROUTE, {"pass": True}, {"status": 200, "json": page})
            cursor = cn.cursor().execute("SELECT * FROM generated.rows_450")
            ids = []
            err, _ = c.failure(lambda: ids.extend(row[0] for row in iter(cursor.fetchone, None)))
        c.expect(ids == list(range(200)) and state_of(err) == "HY000" and "200 of its 450 rows" in str(err),
                 "an empty page %r after 200 rows: %d rows, %r" % (page, len(ids), err))
        c.run.admin("/scenarios/clear", {})


def result_page(kind, first, last, token, total=12):
    """A page of rows first to last - 1 of a two-column result of the job "jx"; kind "query" for the
    jobs.query answer."""
    page = {"kind": kind, "jobComplete": True, "totalRows": str(total),
            "jobReference": {"projectId": "p", "jobId": "jx", "location": "US"},
            "schema": {"fields": [{"name": "id", "type": "INTEGER"}, {"name": "s", "type": "STRING"}]},
            "rows": [{"f": [{"v": str(i)}, {"v": "r%d" % i}]} for i in range(first, last)]}
    if token:
        page["pageToken"] = token
    return page


# pages after the first (rows 0 to 2, token t1): the token asked with, the rows, the next token
REPEATED_TOKENS = [
    ("a page whose token is its own", [("t1", 3, 6, "t1")]),
    ("a page whose token goes back to an earlier page", [("t1", 3, 6, "t2"), ("t2", 6, 9, "t1")]),
]


PAGE_ROAD = v.PAGE_ROAD["HTAPI_ActivationThreshold"]


def check_a_page_token_that_comes_again_is_an_error(c):
    """A page token the result already followed: the rows up to it arrive once, then a general error,
    instead of the same rows again and again."""
    for name, pages in REPEATED_TOKENS:
        c.run.admin("/scenarios/clear", {})
        c.scenario(QUERY_ROUTE, {"json": result_page("query", 0, 3, "t1")})
        for asked, first, last, token in pages:
            c.scenario(dict(PAGE_ROUTE, query_regex="pageToken=%s(&|$)" % asked),
                       {"json": result_page("queryResults", first, last, token), "repeat": 5})
        with c.connect("RowsFetchedPerBlock=3;HTAPI_ActivationThreshold=%d" % PAGE_ROAD) as cn:
            cursor = cn.cursor().execute("SELECT id, s FROM ds1.paged")
            ids = []
            err, _ = c.failure(lambda: ids.extend(row[0] for row in iter(cursor.fetchone, None)))
        c.expect(ids == list(range(pages[-1][2])) and state_of(err) == "HY000" and "already followed" in str(err),
                 "%s: %r, then %r" % (name, ids, err))
    c.run.admin("/scenarios/clear", {})


# what fails, the route answered 503 on every try, the statement, the tries (a page is asked for twice); the
# connection reads pages of 10 rows
SERVER_ERROR_CASES = [
    ("the poll of a running job", PAGE_ROUTE, "/* standin:polls=1 */ SELECT * FROM generated.rows_50", 5),
    ("the list of a script's jobs", JOBS_LIST_ROUTE, "SELECT 1 AS a; SELECT 2 AS b", 5),
    ("a script's job", JOB_ROUTE, "SELECT 1 AS a; SELECT 2 AS b", 5),
    ("the job of a row count", JOB_ROUTE, "UPDATE ds2.limits SET v = 1 WHERE id > 0 /* standin:no_dml_count */", 5),
    ("a later page", dict(PAGE_ROUTE, query_regex="pageToken"), "SELECT * FROM generated.rows_50", 2),
]


def check_server_errors_past_the_retries_are_errors(c):
    """A route that answers 503 on every try: once the retries are spent the statement fails with the
    status and the service's message, never as a finished job without rows or results."""
    busy = {"status": 503, "repeat": 30, "json": {"error": {"code": 503, "message": "Backend busy", "errors": [
        {"reason": "backendError", "message": "Backend busy"}]}}}
    keys = "RowsFetchedPerBlock=10;HTAPI_ActivationThreshold=%d" % v.PAGE_ROAD["HTAPI_ActivationThreshold"]
    with c.connect(keys) as cn:
        cn.cursor().execute("CREATE TABLE ds2.limits (id INT64, v INT64)")
        cn.cursor().execute("INSERT INTO ds2.limits VALUES (1, 0), (2, 0)")
        for name, route, sql, tries in SERVER_ERROR_CASES:
            c.run.admin("/scenarios/clear", {})
            c.scenario(route, busy)
            mark = c.run.mark()
            got = []

            def run():
                cur = cn.cursor().execute(sql)
                while True:
                    got.append(len(cur.fetchall()) if cur.description else cur.rowcount)
                    if not cur.nextset():
                        break
            err, _ = c.failure(run)
            refused = [e for e in v.journal_requests(c.run, mark) if e["status"] == 503]
            c.expect(state_of(err) == "HY000" and "HTTP status 503" in str(err) and "Backend busy" in str(err),
                     "%s answered 503 every time: %r, then %r" % (name, got, err))
            c.expect(len(refused) == tries, "%s was asked %d times" % (name, len(refused)))
    c.run.admin("/scenarios/clear", {})


# route, statement (its INSERT adds the row 7), the answers of the route, the member of the request
# that names what the service ran
SENT_AGAIN = [
    (INSERT_ROUTE, "INSERT INTO ds2.once VALUES (7); SELECT COUNT(*) AS n FROM ds2.once", [200, 409], "jobReference"),
    (QUERY_ROUTE, "INSERT INTO ds2.once VALUES (7)", [200, 200], "requestId"),
]


# How the first answer is lost: a body that is not JSON (the driver sends the request again), or a
# reset before any answer on the connection the statement before used (the HTTP library sends the
# request again on a new connection by itself). The service ran the first try either way.
LOST_ANSWERS = [
    ("an unreadable answer", {"pass": True, "insert_at": 0, "insert": "x"}),
    ("a reset of a reused connection", {"pass": True, "reset": True}),
]


def check_a_request_sent_again_after_a_lost_answer_runs_once(c):
    """A jobs.insert or jobs.query whose answer is lost is sent again, with the same job id or request
    id: the service refuses the job id as taken (409), or answers with the job the request id
    started, and the statement goes on with the job the first try made: it runs once."""
    with c.connect() as cn:
        cn.cursor().execute("CREATE TABLE ds2.once (id INT64)")
        for loss, answer in LOST_ANSWERS:
            for route, sql, statuses, member in SENT_AGAIN:
                cn.cursor().execute("DELETE FROM ds2.once WHERE id > 0")
                c.scenario(route, answer)
                mark = c.run.mark()
                err, _ = c.failure(lambda: cn.cursor().execute(sql))
                sent = [e for e in v.journal_requests(c.run, mark, "POST")
                        if re.fullmatch(route["path_regex"], e["path"])]
                c.run.admin("/scenarios/clear", {})
                rows = [r[0] for r in cn.cursor().execute("SELECT id FROM ds2.once").fetchall()]
                c.expect(err is None and [e["status"] for e in sent] == statuses and
                         len({json.dumps(v.body(e).get(member)) for e in sent}) == 1,
                         "%s after %s: %r, answers %r" % (sql, loss, err, [e["status"] for e in sent]))
                c.expect(rows == [7], "%s after %s ran once: %r" % (sql, loss, rows))


def check_token_requests(c):
    # One 503 and one reset on the token route: the connect retries and succeeds.
    c.scenario(TOKEN_ROUTE, {"status": 503, "json": {"error": "backendError"}}, {"reset": True})
    err, _ = c.failure(lambda: c.connect(SAI).cursor().execute("SELECT 1").fetchall())
    c.expect(err is None, "the token request was retried after a 503 and a reset: %r" % err)
    # A token route that keeps failing: the error names the endpoint and the status.
    c.scenario(TOKEN_ROUTE, {"status": 503, "body": "unavailable", "repeat": 10})
    err, _ = c.failure(lambda: c.connect(SAI))
    c.expect(err is not None and "generateAccessToken" in str(err) and "503" in str(err),
             "a failing token endpoint: %r" % err)
    c.run.admin("/scenarios/clear", {})
    # A token endpoint that stalls until the retry time is spent: the stall is the error, not a status.
    # Both limits are a second, so either may end the last try first: the transfer's own time-out
    # is as good an error.
    c.scenario(TOKEN_ROUTE, {"delay_ms": SILENT_MS, "repeat": 10})
    err, _ = c.failure(lambda: c.connect("StallTimeout=1;Timeout=1;" + SAI))
    c.expect(state_of(err) == "HYT01" and ("stalled" in str(err) or "timed out" in str(err)) and
             "generateAccessToken" in str(err), "a stalled token endpoint: %r" % err)
    c.run.admin("/scenarios/clear", {})
    # A silent token endpoint under a short Timeout: each try ends by the time budget, not by StallTimeout.
    c.scenario(TOKEN_ROUTE, {"delay_ms": SILENT_MS, "repeat": 10})
    err, took = c.failure(lambda: c.connect("Timeout=2;" + SAI))
    c.expect(err is not None and "generateAccessToken" in str(err) and "timed out" in str(err) and took < 10,
             "a silent token endpoint under Timeout=2: %r after %.1f s" % (err, took))
    c.run.admin("/scenarios/clear", {})
    # A silent token endpoint and SQL_ATTR_LOGIN_TIMEOUT: HYT00 in time.
    # The driver manager's own calls: pyodbc connects again without the time-out after a failure.
    c.scenario(TOKEN_ROUTE, {"delay_ms": SILENT_MS})
    dm = v.DriverManager()
    dbc = dm.alloc(v.SQL_HANDLE_DBC, dm.env)
    dm.lib.SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, ctypes.c_void_p(2), 0)
    start = time.monotonic()
    rc = dm.lib.SQLDriverConnect(dbc, None, ("DSN=%s;%s" % (DSN, SAI)).encode(), v.SQL_NTS, None, 0, None,
                                 v.SQL_DRIVER_NOPROMPT)
    took = time.monotonic() - start
    records = dm.diag(v.SQL_HANDLE_DBC, dbc)
    c.expect(rc == v.SQL_ERROR and records and records[0][0] == "HYT00" and "SQL_ATTR_LOGIN_TIMEOUT" in records[0][2],
             "login time-out: %r %r" % (rc, records))
    c.expect(took < 10, "the login time-out took %.1f s" % took)
    dm.lib.SQLFreeHandle(v.SQL_HANDLE_DBC, dbc)
    dm.close()
    c.run.admin("/scenarios/clear", {})


# Connects, then limits its own address space to what it uses and the room given (MB), and lists the
# catalogs: the answer's length header claims far more than that room.
LIMITED_CHILD = r"""
import resource, sys, pyodbc
pyodbc.pooling = False
cn = pyodbc.connect(sys.argv[1], autocommit=True)
used = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
limit = used + int(sys.argv[2]) * (1 << 20)
resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
try:
    print([r[0] for r in cn.cursor().tables(catalog="%", schema="", table="").fetchall()])
except pyodbc.Error as e:
    print("error: %s" % e)
"""


def check_a_length_beyond_the_memory_is_not_reserved(c):
    """An answer whose length header claims more than the process can hold, sent in chunks as it really is:
    the answer is read as it comes."""
    if "san" in os.environ.get("LD_PRELOAD", ""):
        print("  skipped: a sanitizer runtime reserves address space of its own")
        return
    c.scenario({"service": "corvanta", "method": "GET", "path": "/corvanta/v2/projects"},
               {"chunked": 64, "headers": [["Content-Length", "1000000000"]],
                "json": {"projects": [{"id": "p", "projectReference": {"projectId": "p"}}]}})
    done = subprocess.run([sys.executable, "-c", LIMITED_CHILD, "DSN=%s" % DSN, "300"], capture_output=True,
                          text=True, timeout=120)
    c.run.admin("/scenarios/clear", {})
    c.expect(done.stdout.strip() == "['p']", "a claimed length beyond the memory: %r %r" % (done.stdout, done.stderr[-500:]))


CHECKS = [check_cancel_ends_a_stalled_query, check_cancel_ends_a_waiting_fetch, check_cancel_closes_the_cursor,
          check_asynchronous_cancel,
          check_stall_ends_near_its_setting,
          check_query_timeout, check_the_wait_for_the_connection_counts, check_stall_names_the_endpoint,
          check_connect_time_out_names_the_endpoint, check_pages_cut_or_reset_are_read_again,
          check_a_malformed_page_is_an_error, check_an_unreadable_catalog_answer_is_sent_again_a_few_times,
          check_an_empty_last_page_short_of_the_total_is_an_error,
          check_a_page_token_that_comes_again_is_an_error, check_server_errors_past_the_retries_are_errors,
          check_a_request_sent_again_after_a_lost_answer_runs_once, check_token_requests,
          check_a_length_beyond_the_memory_is_not_reserved]


def main():
    v.run_checks(CHECKS, DSN, lambda run, setup, pyodbc: Context(run, pyodbc), sys.argv[3:])


if __name__ == "__main__":
    main()
