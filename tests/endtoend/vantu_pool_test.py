#!/usr/bin/python3
"""Connections that unixODBC pools (Pooling=Yes, CPTimeout, an ODBC 3.80 application) against the
stand-in: a user who disconnects with statements still allocated (which SQLDisconnect frees) gives the
connection back to the pool, and the next user of that same driver connection gets it as a fresh one:
its own session without the temporary table, the default row limit, autocommit on and no row of the
transaction the first user left open.

    vantu_pool_test.py <driver library> <messages folder>
"""
import ctypes
import os
import sys

import vantu_dm as v

DSN = "vantupool"
SQL_ATTR_MAX_ROWS, SQL_ATTR_AUTOCOMMIT, SQL_DRIVER_HDBC = 1, 102, 3
PEOPLE = "SELECT id FROM ds1.people ORDER BY id"

# (case, autocommit off, what the first user's statement is left doing)
CASES = [("statement left idle", False, None),
         ("cursor left open", False, PEOPLE),
         ("transaction left open", True, "INSERT INTO ds2.pooled_left VALUES (1)")]


def driver_hdbc(cn):
    """The driver's own connection handle: the same one for a connection the pool hands out again."""
    return cn.get_info(SQL_DRIVER_HDBC, "p")


def connect_attr(cn, attribute):
    value = ctypes.c_uint(7)
    cn.dm.check(cn.dm.lib.SQLGetConnectAttr(cn.dbc, attribute, ctypes.byref(value), 4, None),
                v.SQL_HANDLE_DBC, cn.dbc, "SQLGetConnectAttr")
    return value.value


def rows(cn, sql):
    st = cn.statement()
    try:
        st.exec_direct(sql)
        return st.fetch_all()
    except v.OdbcError as e:
        return e.state + " " + e.text
    finally:
        st.close()


def pooled_use(dm, text, case, manual, left, everyone, check):
    """The first user leaves the case's state behind; the next user of the pooled connection checks it."""
    lib = dm.lib
    cn = dm.connect(text)
    first = driver_hdbc(cn)
    if manual:
        lib.SQLSetConnectAttr(cn.dbc, SQL_ATTR_AUTOCOMMIT, ctypes.c_void_p(0), 0)
    lib.SQLSetConnectAttr(cn.dbc, SQL_ATTR_MAX_ROWS, ctypes.c_void_p(2), 0)
    st = cn.statement()
    kept = "kept%d" % CASES.index((case, manual, left))
    st.exec_direct("CREATE TEMP TABLE %s AS SELECT 5 AS x" % kept)
    st.call("SQLFreeStmt", v.SQL_CLOSE)
    if left:
        st.exec_direct(left)
    # Disconnected with the statement still allocated: SQLDisconnect frees it.
    rc = lib.SQLDisconnect(cn.dbc)
    check(rc == v.SQL_SUCCESS, "%s: SQLDisconnect: %d %s" % (case, rc, dm.diag(v.SQL_HANDLE_DBC, cn.dbc)))
    lib.SQLFreeHandle(v.SQL_HANDLE_DBC, cn.dbc)
    cn = dm.connect(text)
    check(driver_hdbc(cn) == first, "%s: the pool hands out the same driver connection" % case)
    seen = rows(cn, "SELECT x FROM " + kept)
    check(isinstance(seen, str) and kept in seen, "%s: the next user's session has no table %s: %r" %
          (case, kept, seen))
    check(rows(cn, PEOPLE) == everyone, "%s: the next user's query has every row" % case)
    check(connect_attr(cn, SQL_ATTR_AUTOCOMMIT) == 1, "%s: autocommit is on for the next user" % case)
    check(rows(cn, "SELECT id FROM ds2.pooled_left") == [], "%s: no row of the open transaction stays" % case)
    cn.close()


def main():
    driver, messages = sys.argv[1], sys.argv[2]
    run = v.start_standin(time_limit=300)
    setup = None
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)
            print("  not as expected: " + message)

    try:
        setup = v.Setup(driver, messages, DSN, v.standin_keys(run))
        ini = os.path.join(setup.folder, "odbcinst.ini")
        with open(ini) as f:
            entry = f.read()
        with open(ini, "w") as f:
            f.write("[ODBC]\nPooling = Yes\n\n%sCPTimeout = 120\n" % entry)
        setup.apply()
        v.SQL_OV_ODBC3 = 380  # unixODBC resets the pooled connections of ODBC 3.80 applications
        dm = v.DriverManager()
        lib = dm.lib
        lib.SQLSetConnectAttr.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        lib.SQLGetConnectAttr.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int,
                                          ctypes.c_void_p]
        lib.SQLSetConnectAttr.restype = lib.SQLGetConnectAttr.restype = ctypes.c_short
        text = "DSN=%s;EnableSession=1" % DSN
        cn = dm.connect(text)
        everyone = rows(cn, PEOPLE)
        check(isinstance(everyone, list) and len(everyone) > 2, "the table has more rows than the limit: %r" % everyone)
        st = cn.statement()
        st.exec_direct("CREATE TABLE ds2.pooled_left (id INT64)")
        st.close()
        cn.close()
        for case, manual, left in CASES:
            print(case)
            try:
                pooled_use(dm, text, case, manual, left, everyone, check)
            except v.OdbcError as e:
                check(False, "%s: %s" % (case, e))
        dm.close()
    finally:
        run.stop()
        if setup:
            setup.remove()
    if failures:
        v.fail("%d checks failed" % len(failures))
    print("PASS")


if __name__ == "__main__":
    main()
