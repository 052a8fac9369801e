#!/usr/bin/python3
"""A connection's life through unixODBC against the stand-in: a disconnect while another thread's
call still runs on one of the connection's statements waits for that call, and the statement's
handle is invalid afterwards.

    vantu_connection_test.py <driver library> <messages folder> [check...]
"""
import ctypes
import threading
import time

import vantu_dm as v

DSN = "vantuconnection"
PREPARE = b"SELECT id, name FROM ds1.people WHERE id = ?"


class Context:
    def __init__(self, run):
        self.run = run
        self.errors = []

    def expect(self, condition, message):
        if not condition:
            self.errors.append(message)
            print("  not as expected: " + message)
        return condition

    def connect(self, extra=""):
        dm = v.DriverManager()
        return dm, dm.connect("DSN=%s%s" % (DSN, extra))


def check_disconnect_during_prepare(c):
    # The prepare's dry run waits at the service; the statement holds no cursor, so the disconnect
    # frees it at once unless it waits for the prepare.
    dm, cn = c.connect()
    lib = dm.lib
    st = cn.statement()
    c.run.scenario(service="corvanta", method="POST", path_prefix="/corvanta/v2/projects/p/jobs",
                   answers=[{"pass": True, "delay_ms": 1500}])
    since = c.run.mark()
    prepared = {}

    def prepare():
        prepared["rc"] = lib.SQLPrepare(st.h, PREPARE, v.SQL_NTS)

    worker = threading.Thread(target=prepare)
    worker.start()
    c.run.wait_journal(since, "request", timeout=10)
    time.sleep(0.2)
    rc = lib.SQLDisconnect(cn.dbc)
    worker.join(30)
    c.expect(rc == v.SQL_SUCCESS, "the disconnect succeeds: %d %s" % (rc, dm.diag(v.SQL_HANDLE_DBC, cn.dbc)))
    c.expect(prepared.get("rc") == v.SQL_SUCCESS, "the prepare ends as it would have: %r" % prepared)
    count = ctypes.c_short()
    rc = lib.SQLNumResultCols(st.h, ctypes.byref(count))
    c.expect(rc == -2, "the statement went with the connection: SQLNumResultCols gives %d" % rc)
    lib.SQLFreeHandle(v.SQL_HANDLE_DBC, cn.dbc)
    dm.close()


CHECKS = [check_disconnect_during_prepare]


def main():
    import sys
    chosen = [a for a in sys.argv[3:] if not a.startswith("--")]
    v.run_checks(CHECKS, DSN, lambda run, setup, pyodbc: Context(run), chosen)


if __name__ == "__main__":
    main()
