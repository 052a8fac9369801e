#!/usr/bin/python3
"""A call on one thread that ends or frees what another thread's fetch loop reads, against the
stand-in, with handle validation on (EnableODBCHandleValidation), so that the loop's calls after a
free are answered SQL_INVALID_HANDLE: a disconnect, a release of the statement or of the connected
connection (the driver loaded directly), a cursor close, a cancel and a rollback (in a session), each at a drawn
moment of the read. The fetching thread ends within a bound, every call returns a code its function
may give, a failure on a handle that still exists leaves a record, the other call succeeds, a freed
handle is invalid afterwards and a statement that is left runs its next query. Through unixODBC
(Threading = 0) only the calls that leave the handles in place race. With --storage the results come
over the storage read path, in the stand-in's namespace (the default universe).

    vantu_races_test.py <driver library> <messages folder> [--storage]
"""
import ctypes
import os
import random
import sys
import threading
import time

import vantu_dm as v

H = ctypes.c_void_p
DSN = "vanturaces"
STORAGE = "--storage" in sys.argv
QUERY = b"SELECT * FROM generated.rows_20000_seed_3"
BOUND = 60  # seconds the fetching thread may take after the other call
DELAYS = [0, 0.001, 0.01, 0.05, 0.2]
ROUNDS = 4
# (the other call, through unixODBC)
CASES = [
    ("disconnect", False), ("free statement", False), ("free connection", False), ("close", False),
    ("cancel", False), ("rollback", False), ("close", True), ("cancel", True),
]
FREES = {"disconnect", "free statement", "free connection"}
SQL_ATTR_AUTOCOMMIT, SQL_ROLLBACK = 102, 1


def fetch_loop(dm, st, out):
    """SQLFetch and SQLGetData of two columns until a call does not succeed; what that call gave."""
    lib = dm.lib
    buf = ctypes.create_string_buffer(256)
    ind = v.SQLLEN()
    rows = 0
    while True:
        rc = lib.SQLFetch(st)
        if rc not in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO):
            out.update(call="SQLFetch", rc=rc, rows=rows)
            break
        rows += 1
        for column in (1, 2):
            rc = lib.SQLGetData(st, column, v.SQL_C_CHAR, buf, 256, ctypes.byref(ind))
            if rc not in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO):
                out.update(call="SQLGetData", rc=rc, rows=rows)
                break
        if "rc" in out:
            break
    if out["rc"] == v.SQL_ERROR:
        out["records"] = dm.diag(v.SQL_HANDLE_STMT, st)


def one_round(c, dm, text, action, rng):
    lib = dm.lib
    # A transaction needs a session of the service.
    cn = dm.connect(text + (";EnableSession=1" if action == "rollback" else ""))
    st = dm.alloc(v.SQL_HANDLE_STMT, cn.dbc)
    what = "%s through %s" % (action, "unixODBC" if dm.manager else "the driver")
    if action == "rollback":
        c.expect(lib.SQLSetConnectAttr(cn.dbc, SQL_ATTR_AUTOCOMMIT, H(0), 0) == v.SQL_SUCCESS,
                 "%s: autocommit off" % what)
    rc = lib.SQLExecDirect(st, QUERY, v.SQL_NTS)
    c.expect(rc == v.SQL_SUCCESS, "%s: the query runs: %d %s" % (what, rc, dm.diag(v.SQL_HANDLE_STMT, st)))
    out = {}
    reader = threading.Thread(target=fetch_loop, args=(dm, st, out), daemon=True)
    reader.start()
    time.sleep(rng.choice(DELAYS))
    if action == "disconnect":
        rc, kind, handle = lib.SQLDisconnect(cn.dbc), v.SQL_HANDLE_DBC, cn.dbc
    elif action == "free statement":
        rc, kind, handle = lib.SQLFreeHandle(v.SQL_HANDLE_STMT, st), v.SQL_HANDLE_STMT, st
    elif action == "free connection":
        rc, kind, handle = lib.SQLFreeHandle(v.SQL_HANDLE_DBC, cn.dbc), v.SQL_HANDLE_DBC, cn.dbc
    elif action == "close":
        rc, kind, handle = lib.SQLFreeStmt(st, v.SQL_CLOSE), v.SQL_HANDLE_STMT, st
    elif action == "cancel":
        rc, kind, handle = lib.SQLCancel(st), v.SQL_HANDLE_STMT, st
    else:
        rc, kind, handle = lib.SQLEndTran(v.SQL_HANDLE_DBC, cn.dbc, SQL_ROLLBACK), v.SQL_HANDLE_DBC, cn.dbc
    records = dm.diag(kind, handle) if rc != v.SQL_SUCCESS and action not in FREES else []
    reader.join(BOUND)
    print("  %s after %s: %s" % (what, out.get("rows"), {k: out.get(k) for k in ("call", "rc", "records")}))
    if reader.is_alive():
        c.expect(False, "%s: the fetch loop still runs %d s after the other call" % (what, BOUND))
        return
    c.expect(rc == v.SQL_SUCCESS, "%s: the other call gives %d %s" % (what, rc, records))
    gone = action in FREES
    allowed = {v.SQL_NO_DATA, v.SQL_ERROR} | ({-2} if gone else set())
    c.expect(out.get("rc") in allowed, "%s: the fetch loop ended with %s" % (what, out))
    if out.get("rc") == v.SQL_ERROR and not gone:
        states = [r[0] for r in out.get("records", [])]
        c.expect(len(states) > 0 and all(len(s) == 5 for s in states),
                 "%s: a failed %s leaves a record: %s" % (what, out.get("call"), out))
    if gone:
        count = ctypes.c_short()
        c.expect(lib.SQLNumResultCols(st, ctypes.byref(count)) == -2,
                 "%s: the statement is invalid afterwards" % what)
    else:
        lib.SQLFreeStmt(st, v.SQL_CLOSE)
        stmt = v.Statement(dm, st)
        stmt.exec_direct("SELECT 7 AS seven")
        c.expect(stmt.fetch_all() == [("7",)], "%s: the statement runs its next query" % what)
        lib.SQLFreeHandle(v.SQL_HANDLE_STMT, st)
        if action == "rollback":
            lib.SQLEndTran(v.SQL_HANDLE_DBC, cn.dbc, SQL_ROLLBACK)
    if action != "free connection":
        if action != "disconnect":
            c.expect(lib.SQLDisconnect(cn.dbc) == v.SQL_SUCCESS, "%s: the connection disconnects" % what)
        c.expect(lib.SQLFreeHandle(v.SQL_HANDLE_DBC, cn.dbc) == v.SQL_SUCCESS, "%s: the connection goes" % what)


def main():
    if STORAGE:
        status = v.in_default_universe(sys.argv)
        if status is not None:
            sys.exit(status)
    driver, messages = sys.argv[1], sys.argv[2]
    keys = dict(v.STORAGE_ROAD, RowsFetchedPerBlock=100, UnsupportedHTAPIFallback=0) if STORAGE else v.PAGE_ROAD
    run = v.start_standin()
    setup = v.Setup(driver, messages, DSN, dict(v.standin_keys(run), **keys), log_level=None,
                    driver_keys={"EnableODBCHandleValidation": 1})
    setup.apply()
    c = v.Checks()
    rng = random.Random(7)
    try:
        for manager in (False, True):
            dm = v.DriverManager(None if manager else driver)
            dm.manager = manager
            for name in ("SQLSetConnectAttr", "SQLEndTran"):
                getattr(dm.lib, name).restype = ctypes.c_short
            dm.lib.SQLSetConnectAttr.argtypes = [H, ctypes.c_int, H, ctypes.c_int]
            dm.lib.SQLEndTran.argtypes = [ctypes.c_short, H, ctypes.c_short]
            text = "DSN=" + DSN if manager else v.connection_string(run, **keys)
            for action, through in CASES:
                if through == manager:
                    for _ in range(ROUNDS):
                        one_round(c, dm, text, action, rng)
            dm.close()
        if STORAGE:
            streams = [e for e in run.journal(0, "grpc") if e.get("method") == "ReadRows"]
            c.expect(streams, "the results came over the storage read path")
    finally:
        run.stop()
        setup.remove()
    for e in c.errors:
        print("not as expected: " + e)
    if c.errors:
        v.fail("%d checks failed" % len(c.errors))
    print("PASS")


if __name__ == "__main__":
    main()
