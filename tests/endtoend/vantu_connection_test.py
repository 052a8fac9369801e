#!/usr/bin/python3
"""A connection's life through unixODBC against the stand-in:
- a disconnect while another thread's call still runs on one of the connection's statements waits
  for that call, and the statement's handle is invalid afterwards;
- while one statement's execution waits for its job, synchronous or asynchronous, through unixODBC
  or with the driver loaded directly, the connection answers SQLGetInfo and SQLGetConnectAttr and
  another statement runs its query; in a session the other query waits for its turn; a commit
  waits for the running execution; the execution that the last SQLParamData completes runs beside
  the other statements too, and in turn with them in a session or with autocommit off, where a
  cancel of it while it waits for its turn ends it with HY008;
- SQL_ATTR_RESET_CONNECTION gives a used connection back as a fresh one of the same connection
  string shows it, in both SQL dialects, its statements included, and in a new session; an open
  transaction is rolled back in its session first, also when unixODBC's pool hands the connection on;
- the attributes answer alike in the ANSI and the wide forms, with the SQLSTATEs of their refusals;
- a text attribute reports its length in bytes of the form it is read in, with a buffer or without;
- a file that SAVEFILE names holds no secret given in the clear and connects with the key file given again.

    vantu_connection_test.py <driver library> <messages folder> [check...]
"""
import ctypes
import os
import shutil
import sys
import tempfile
import threading
import time

import vantu_dm as v

DSN = "vantuconnection"
PREPARE = b"SELECT id, name FROM ds1.people WHERE id = ?"
SQL_ATTR_QUERY_TIMEOUT, SQL_ATTR_MAX_ROWS, SQL_ATTR_ASYNC_ENABLE = 0, 1, 4
SQL_ATTR_ACCESS_MODE, SQL_ATTR_AUTOCOMMIT, SQL_ATTR_CURRENT_CATALOG = 101, 102, 109
SQL_ATTR_RESET_CONNECTION, SQL_ATTR_METADATA_ID = 116, 10014
# SQLGetInfo items the connection answers from its own properties: text ("s"), 32-bit ("i").
INFO = [(16, "s", "SQL_DATABASE_NAME"), (25, "s", "SQL_DATA_SOURCE_READ_ONLY"), (29, "s", "SQL_IDENTIFIER_QUOTE_CHAR"),
        (42, "s", "SQL_CATALOG_TERM"), (39, "s", "SQL_SCHEMA_TERM"), (17, "s", "SQL_DBMS_NAME"),
        (13, "s", "SQL_SERVER_NAME"), (49, "i", "SQL_NUMERIC_FUNCTIONS"), (50, "i", "SQL_STRING_FUNCTIONS"),
        (52, "i", "SQL_TIMEDATE_FUNCTIONS"), (110, "i", "SQL_TIMEDATE_DIFF_INTERVALS"),
        (48, "i", "SQL_CONVERT_FUNCTIONS"), (56, "i", "SQL_CONVERT_INTEGER"), (46, "i", "SQL_TXN_CAPABLE"),
        (26, "i", "SQL_DEFAULT_TXN_ISOLATION")]


class Context(v.Checks):
    def __init__(self, run):
        self.run = run
        v.Checks.__init__(self)

    def connect(self, extra=""):
        dm = v.DriverManager()
        lib = dm.lib
        lib.SQLSetConnectAttr.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        lib.SQLGetConnectAttr.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int,
                                          ctypes.POINTER(ctypes.c_int)]
        lib.SQLTables.argtypes = [ctypes.c_void_p] + [ctypes.c_char_p, ctypes.c_short] * 4
        lib.SQLSetConnectAttr.restype = lib.SQLGetConnectAttr.restype = lib.SQLTables.restype = ctypes.c_short
        return dm, dm.connect("DSN=%s%s" % (DSN, extra))


def set_attr(dm, cn, attribute, value):
    """SQLSetConnectAttr of a number, or of a text (SQL_NTS); the return code and the records."""
    if isinstance(value, str):
        text = ctypes.create_string_buffer(value.encode())
        rc = dm.lib.SQLSetConnectAttr(cn.dbc, attribute, ctypes.cast(text, ctypes.c_void_p), v.SQL_NTS)
    else:
        rc = dm.lib.SQLSetConnectAttr(cn.dbc, attribute, ctypes.c_void_p(value), 0)
    return rc, dm.diag(v.SQL_HANDLE_DBC, cn.dbc) if rc != v.SQL_SUCCESS else []


def get_attr(dm, cn, attribute, text=False):
    """SQLGetConnectAttr as a number or a text, or the SQLSTATE of its refusal."""
    buf = ctypes.create_string_buffer(256) if text else v.SQLULEN()
    rc = dm.lib.SQLGetConnectAttr(cn.dbc, attribute, ctypes.byref(buf), 256 if text else 0, None)
    if rc not in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO):
        return "refused " + "".join(r[0] for r in dm.diag(v.SQL_HANDLE_DBC, cn.dbc))
    return buf.value.decode() if text else buf.value


def snapshot(dm, cn):
    """What an application sees of a connection: attributes, information items, a statement's own
    attributes, the rows of a query and the tables of the current catalog."""
    seen = {"catalog": get_attr(dm, cn, SQL_ATTR_CURRENT_CATALOG, text=True)}
    for name, attribute in (("metadata id", SQL_ATTR_METADATA_ID), ("access mode", SQL_ATTR_ACCESS_MODE),
                            ("autocommit", SQL_ATTR_AUTOCOMMIT), ("async", SQL_ATTR_ASYNC_ENABLE),
                            ("max rows", SQL_ATTR_MAX_ROWS), ("query timeout", SQL_ATTR_QUERY_TIMEOUT)):
        seen[name] = get_attr(dm, cn, attribute)
    for code, kind, name in INFO:
        seen[name] = cn.get_info(code, kind)
    st = cn.statement()
    for name, attribute in (("statement max rows", SQL_ATTR_MAX_ROWS), ("statement async", SQL_ATTR_ASYNC_ENABLE),
                            ("statement timeout", SQL_ATTR_QUERY_TIMEOUT)):
        value = v.SQLULEN()
        st.call("SQLGetStmtAttr", attribute, ctypes.byref(value), 0, None)
        seen[name] = value.value
    # An asynchronous statement answers SQL_STILL_EXECUTING first; it is polled to its end.
    query = b"SELECT id FROM ds1.people ORDER BY id"
    rc = seen["execute"] = dm.lib.SQLExecDirect(st.h, query, v.SQL_NTS)
    while rc == 2:
        time.sleep(0.05)
        rc = dm.lib.SQLExecDirect(st.h, query, v.SQL_NTS)
    try:
        seen["rows"] = st.fetch_all()
        st.call("SQLCloseCursor")
        st.call("SQLTables", None, 0, None, 0, None, 0, None, 0)
        seen["tables"] = [row[:3] for row in st.fetch_all()]
    except v.OdbcError as e:
        seen["failure"] = e.records
    st.close()
    return seen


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


WAITING = b"SELECT id FROM ds1.people /* standin:polls=100000 */"
SQL_COMMIT, SQL_STILL_EXECUTING = 0, 2
# (what, the driver loaded directly, the first statement asynchronous, connection keys, the second
# statement's query waits for the first's end)
BESIDE = [
    ("a synchronous execution through unixODBC", False, False, "", False),
    ("an asynchronous execution through unixODBC", False, True, "", False),
    ("a synchronous execution, the driver loaded directly", True, False, "", False),
    ("an asynchronous execution, the driver loaded directly", True, True, "", False),
    ("a synchronous execution in a session", False, False, ";EnableSession=1", True),
    ("an asynchronous execution in a session, the driver loaded directly", True, True, ";EnableSession=1", True),
]


def in_thread(box, name, call):
    """Runs call on a thread of its own; its result, or the OdbcError it raised, goes to box[name]."""
    def body():
        try:
            box[name] = call()
        except v.OdbcError as e:
            box[name] = e

    worker = threading.Thread(target=body, daemon=True)
    worker.start()
    return worker


def check_calls_beside_a_running_execution(c):
    for what, direct, asynchronous, keys, in_turn in BESIDE:
        dm = v.DriverManager(sys.argv[1] if direct else None)
        lib = dm.lib
        lib.SQLEndTran.argtypes = [ctypes.c_short, ctypes.c_void_p, ctypes.c_short]
        lib.SQLEndTran.restype = ctypes.c_short
        lib.SQLGetConnectAttr.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int,
                                          ctypes.POINTER(ctypes.c_int)]
        lib.SQLGetConnectAttr.restype = ctypes.c_short
        cn = dm.connect((v.connection_string(c.run) if direct else "DSN=" + DSN) + keys)
        first, second = cn.statement(), cn.statement()
        box, workers = {}, {}
        since = c.run.mark()
        if asynchronous:
            lib.SQLSetStmtAttr(first.h, SQL_ATTR_ASYNC_ENABLE, ctypes.c_void_p(1), 0)
            started = lib.SQLExecDirect(first.h, WAITING, v.SQL_NTS)
            c.expect(started == SQL_STILL_EXECUTING, "%s starts: %d" % (what, started))
        else:
            workers["first"] = in_thread(box, "first", lambda: lib.SQLExecDirect(first.h, WAITING, v.SQL_NTS))
        # The job is posted and polled at least once: the execution waits for the service.
        c.run.wait_journal(since, "request", count=2, timeout=10)
        workers["info"] = in_thread(box, "info", lambda: cn.get_info(17, "s"))  # SQL_DBMS_NAME
        workers["attribute"] = in_thread(box, "attribute", lambda: get_attr(dm, cn, SQL_ATTR_AUTOCOMMIT))
        workers["second"] = in_thread(box, "second", lambda: (
            second.exec_direct("SELECT id FROM ds1.people ORDER BY id"), second.fetch_all())[1])
        for name in ("info", "attribute"):
            workers[name].join(30)
        workers["second"].join(1 if in_turn else 30)
        if not (asynchronous or in_turn):
            # After the other query: the commit closes cursors. unixODBC itself refuses a commit
            # while a statement of the connection runs asynchronously.
            workers["commit"] = in_thread(box, "commit", lambda: lib.SQLEndTran(v.SQL_HANDLE_DBC, cn.dbc,
                                                                                SQL_COMMIT))
            workers["commit"].join(1)
        c.expect(isinstance(box.get("info"), str) and box["info"] != "",
                 "%s: SQLGetInfo answers meanwhile: %r" % (what, box.get("info")))
        c.expect(box.get("attribute") == 1, "%s: SQLGetConnectAttr answers meanwhile: %r" % (what, box.get("attribute")))
        if in_turn:
            c.expect(workers["second"].is_alive(), "%s: the other query waits for its turn: %r" % (what, box.get("second")))
        else:
            c.expect(isinstance(box.get("second"), list) and len(box["second"]) > 0,
                     "%s: the other statement's query runs meanwhile: %r" % (what, box.get("second")))
        if "commit" in workers:
            c.expect(workers["commit"].is_alive(), "%s: the commit waits for the execution: %r" % (what, box.get("commit")))
        lib.SQLCancel(first.h)
        if asynchronous:
            deadline = time.monotonic() + 30
            rc = SQL_STILL_EXECUTING
            while rc == SQL_STILL_EXECUTING and time.monotonic() < deadline:
                time.sleep(0.02)
                rc = lib.SQLExecDirect(first.h, WAITING, v.SQL_NTS)
        else:
            workers["first"].join(30)
            rc = box.get("first")
        states = [r[0] for r in dm.diag(v.SQL_HANDLE_STMT, first.h)]
        c.expect(rc == v.SQL_ERROR and states[:1] == ["HY008"], "%s: the cancel ends it: %r %r" % (what, rc, states))
        for name in ("second", "commit"):
            if name in workers:
                workers[name].join(30)
        c.expect(isinstance(box.get("second"), list) and len(box["second"]) > 0,
                 "%s: the other query runs in the end: %r" % (what, box.get("second")))
        if "commit" in workers:
            c.expect(box.get("commit") == v.SQL_SUCCESS, "%s: the commit ends: %r" % (what, box.get("commit")))
        first.close()
        second.close()
        cn.close()
        dm.close()


# (the driver loaded directly, connection keys, autocommit, the other statement's query waits for the
# first's end)
AT_EXECUTION = [(False, "", True, False), (True, "", True, False), (False, ";EnableSession=1", True, True),
                (True, ";EnableSession=1", True, True), (False, "", False, True)]


def check_data_at_execution_takes_its_turn(c):
    """The execution that the last SQLParamData completes runs beside the connection's other
    statements, or in turn with them in a session."""
    for direct, keys, autocommit, in_turn in AT_EXECUTION:
        what = "%s%s%s" % ("the driver loaded directly" if direct else "through unixODBC", keys,
                           "" if autocommit else ", autocommit off")
        dm = v.DriverManager(sys.argv[1] if direct else None)
        cn = dm.connect((v.connection_string(c.run) if direct else "DSN=" + DSN) + keys)
        if not autocommit:
            c.expect(set_attr(dm, cn, SQL_ATTR_AUTOCOMMIT, 0)[0] == v.SQL_SUCCESS, "%s: autocommit off" % what)
        first, second = cn.statement(), cn.statement()
        first.prepare("SELECT ? AS v")
        first.bind(1, v.SQL_C_CHAR, v.SQL_VARCHAR, ctypes.c_char(), v.SQL_DATA_AT_EXEC, size=100)
        token = ctypes.c_void_p()
        c.expect(dm.lib.SQLExecute(first.h) == v.SQL_NEED_DATA and
                 dm.lib.SQLParamData(first.h, ctypes.byref(token)) == v.SQL_NEED_DATA, "%s: data asked" % what)
        dm.lib.SQLPutData(first.h, ctypes.cast(ctypes.c_char_p(b"piece"), ctypes.c_void_p), 5)
        gate = "at-execution-%d" % len(c.run.journal())
        c.run.scenario(service="corvanta", method="POST", path_regex=r".*/jobs",
                       answers=[{"pass": True, "hold": gate}])
        since = c.run.mark()
        box = {}
        workers = [in_thread(box, "first", lambda: dm.lib.SQLParamData(first.h, ctypes.byref(token)))]
        c.run.wait_journal(since, "request", count=1, timeout=10)
        workers.append(in_thread(box, "second", lambda: (
            second.exec_direct("SELECT 7 AS seven"), second.fetch_all())[1]))
        workers[1].join(1 if in_turn else 30)
        c.expect(workers[1].is_alive() == in_turn, "%s: the other query %s: %r" % (
            what, "waits for its turn" if in_turn else "runs meanwhile", box.get("second")))
        c.run.admin("/gate", {"name": gate, "open": True})
        for worker in workers:
            worker.join(30)
        c.expect(box.get("first") == v.SQL_SUCCESS and first.fetch_all() == [("piece",)],
                 "%s: the execution ends: %r %r" % (what, box.get("first"), dm.diag(v.SQL_HANDLE_STMT, first.h)))
        c.expect(box.get("second") == [("7",)], "%s: the other query ends: %r" % (what, box.get("second")))
        if not autocommit:
            set_attr(dm, cn, SQL_ATTR_AUTOCOMMIT, 1)
        first.close()
        second.close()
        cn.close()
        dm.close()


def check_cancel_of_data_at_execution_waiting_its_turn(c):
    """In a session, SQLCancel of a last SQLParamData that waits for another statement's query ends
    it with HY008 at once; the statement then executes again."""
    dm = v.DriverManager()
    cn = dm.connect("DSN=%s;EnableSession=1" % DSN)
    first, second = cn.statement(), cn.statement()
    lib = dm.lib
    token = ctypes.c_void_p()

    def ask(piece):
        c.expect(lib.SQLExecute(first.h) == v.SQL_NEED_DATA and
                 lib.SQLParamData(first.h, ctypes.byref(token)) == v.SQL_NEED_DATA, "data asked")
        lib.SQLPutData(first.h, ctypes.cast(ctypes.c_char_p(piece), ctypes.c_void_p), len(piece))

    first.prepare("SELECT ? AS v")
    first.bind(1, v.SQL_C_CHAR, v.SQL_VARCHAR, ctypes.c_char(), v.SQL_DATA_AT_EXEC, size=100)
    ask(b"cancelled")
    gate = "turn-%d" % len(c.run.journal())
    c.run.scenario(service="corvanta", method="POST", path_regex=r".*/queries", answers=[{"pass": True, "hold": gate}])
    since = c.run.mark()
    box = {}
    other = in_thread(box, "second", lambda: (second.exec_direct("SELECT 7 AS seven"), second.fetch_all())[1])
    c.run.wait_journal(since, "request", count=1, timeout=10)
    waiting = in_thread(box, "first", lambda: lib.SQLParamData(first.h, ctypes.byref(token)))
    waiting.join(0.5)
    c.expect(waiting.is_alive(), "the last SQLParamData waits for its turn: %r" % box.get("first"))
    lib.SQLCancel(first.h)
    waiting.join(1)
    states = [r[0] for r in dm.diag(v.SQL_HANDLE_STMT, first.h)]
    c.expect(box.get("first") == v.SQL_ERROR and states[:1] == ["HY008"],
             "the cancel ends the waiting SQLParamData: %r %r" % (box.get("first"), states))
    c.run.admin("/gate", {"name": gate, "open": True})
    other.join(30)
    c.expect(box.get("second") == [("7",)], "the other query ends: %r" % box.get("second"))
    ask(b"again")
    rc = lib.SQLParamData(first.h, ctypes.byref(token))
    c.expect(rc == v.SQL_SUCCESS and first.fetch_all() == [("again",)], "the statement executes again: %d" % rc)
    first.close()
    second.close()
    cn.close()
    dm.close()


def sessions_sent(run, since):
    """The session of each job posted after the mark: "new" when it asks for one, else its id."""
    out = []
    for entry in v.journal_requests(run, since, method="POST"):
        sent = v.body(entry)
        config = sent.get("configuration", {}).get("query", sent)
        ids = [p.get("value") for p in config.get("connectionProperties", []) if p.get("key") == "session_id"]
        out.append("new" if config.get("createSession") else (ids[0] if ids else None))
    return out


def check_reset_leaves_the_session(c):
    dm, cn = c.connect(";EnableSession=1")
    st = cn.statement()
    st.exec_direct("CREATE TEMP TABLE kept AS SELECT 42 AS x")
    st.call("SQLFreeStmt", v.SQL_CLOSE)
    since = c.run.mark()
    st.exec_direct("SELECT x FROM kept")
    c.expect(st.fetch_all() == [("42",)], "the session holds the temporary table")
    before = sessions_sent(c.run, since)
    st.close()
    rc, records = set_attr(dm, cn, SQL_ATTR_RESET_CONNECTION, 1)
    c.expect(rc == v.SQL_SUCCESS, "the reset succeeds: %d %s" % (rc, records))
    st = cn.statement()
    since = c.run.mark()
    try:
        st.exec_direct("SELECT x FROM kept")
        c.expect(False, "after the reset the temporary table is gone: %r" % (st.fetch_all(),))
    except v.OdbcError as e:
        c.expect("kept" in e.text, "the table is not found: %s" % e)
    after = sessions_sent(c.run, since)
    c.expect(len(before) == 1 and before[0] not in (None, "new") and before[0] not in after,
             "the job after the reset leaves the session %r: %r" % (before, after))
    st.call("SQLFreeStmt", v.SQL_CLOSE)
    st.exec_direct("SELECT 1")
    c.expect(st.fetch_all() == [("1",)], "the connection runs queries after the reset")
    st.close()
    cn.close()
    dm.close()


def transaction_jobs(run, since):
    """(statement text, session) of each job posted after the mark; the session is "new" when the job asks
    for one."""
    out = []
    for entry in v.journal_requests(run, since, method="POST"):
        sent = v.body(entry)
        config = sent.get("configuration", {}).get("query", sent)
        ids = [p.get("value") for p in config.get("connectionProperties", []) if p.get("key") == "session_id"]
        out.append((config.get("query"), "new" if config.get("createSession") else (ids[0] if ids else None)))
    return out


# (case, the statement of the open transaction, whether the service refuses its rollback)
RESET_TRANSACTIONS = [("rolled back", "INSERT INTO ds2.reset_open VALUES (1)", False),
                      ("rollback refused", "SELECT 1", True)]


def check_reset_ends_the_open_transaction(c):
    """SQL_ATTR_RESET_CONNECTION on a connection whose transaction is open rolls it back in its session
    before the session is dropped; when the service refuses that rollback its error comes as a warning.
    Either way the connection comes back without a transaction: SQLEndTran sends nothing, the next manual
    transaction begins anew, and SQLDisconnect succeeds."""
    dm, cn = c.connect(";EnableSession=1")
    st = cn.statement()
    st.exec_direct("CREATE TABLE ds2.reset_open (id INT64)")
    st.close()
    cn.close()
    lib = dm.lib
    lib.SQLEndTran.argtypes = [ctypes.c_short, ctypes.c_void_p, ctypes.c_short]
    lib.SQLEndTran.restype = ctypes.c_short
    for case, statement, refused in RESET_TRANSACTIONS:
        cn = dm.connect("DSN=%s;EnableSession=1" % DSN)
        c.expect(set_attr(dm, cn, SQL_ATTR_AUTOCOMMIT, 0)[0] == v.SQL_SUCCESS, "%s: autocommit off" % case)
        st = cn.statement()
        since = c.run.mark()
        st.exec_direct(statement)
        st.close()
        session = next((s for _, s in transaction_jobs(c.run, since) if s not in (None, "new")), None)
        if refused:
            c.run.scenario(service="corvanta", method="POST", path="/corvanta/v2/projects/p/jobs", answers=[
                {"status": 400, "json": {"error": {"code": 400, "message": "The rollback is refused here",
                                                   "errors": [{"reason": "invalid"}]}}}])
        since = c.run.mark()
        rc, records = set_attr(dm, cn, SQL_ATTR_RESET_CONNECTION, 1)
        if refused:
            c.expect(rc == v.SQL_SUCCESS_WITH_INFO and [r[0] for r in records] == ["01000"] and
                     "The rollback is refused here" in records[0][2],
                     "%s: the reset warns of the refused rollback: %d %s" % (case, rc, records))
        else:
            c.expect(rc == v.SQL_SUCCESS, "%s: the reset succeeds: %d %s" % (case, rc, records))
        sent = transaction_jobs(c.run, since)
        c.expect(sent == [("rollback transaction;", session)] and session is not None,
                 "%s: the reset rolls back in the transaction's session %r: %r" % (case, session, sent))
        c.expect(get_attr(dm, cn, SQL_ATTR_AUTOCOMMIT) == 1, "%s: autocommit is on after the reset" % case)
        since = c.run.mark()
        rc = lib.SQLEndTran(v.SQL_HANDLE_DBC, cn.dbc, 1)
        c.expect(rc == v.SQL_SUCCESS and transaction_jobs(c.run, since) == [],
                 "%s: SQLEndTran after the reset has nothing to end: %d %s %r" %
                 (case, rc, dm.diag(v.SQL_HANDLE_DBC, cn.dbc), transaction_jobs(c.run, since)))
        set_attr(dm, cn, SQL_ATTR_AUTOCOMMIT, 0)
        st = cn.statement()
        since = c.run.mark()
        st.exec_direct("INSERT INTO ds2.reset_open VALUES (2)")
        st.close()
        rc = lib.SQLEndTran(v.SQL_HANDLE_DBC, cn.dbc, 1)
        sent = transaction_jobs(c.run, since)
        c.expect(rc == v.SQL_SUCCESS and [s[0] for s in sent] == [
            "begin transaction;", "INSERT INTO ds2.reset_open VALUES (2)", "rollback transaction;"] and
                 session not in [s[1] for s in sent],
                 "%s: the next transaction begins anew in another session: %d %r" % (case, rc, sent))
        rc = lib.SQLDisconnect(cn.dbc)
        c.expect(rc == v.SQL_SUCCESS, "%s: SQLDisconnect after the reset: %d %s" %
                 (case, rc, dm.diag(v.SQL_HANDLE_DBC, cn.dbc)))
        lib.SQLFreeHandle(v.SQL_HANDLE_DBC, cn.dbc)
    c.run.admin("/scenarios/clear", {})
    cn = dm.connect("DSN=%s" % DSN)
    st = cn.statement()
    st.exec_direct("SELECT id FROM ds2.reset_open")
    c.expect(st.fetch_all() == [], "no row of the rolled back transactions stays")
    st.close()
    cn.close()
    dm.close()


POOLED = r'''
import ctypes, json, sys
sys.path.insert(0, sys.argv[1])
import vantu_dm as v
v.SQL_OV_ODBC3 = 380  # the driver manager resets pooled connections of ODBC 3.80 applications
text = sys.argv[2]
dm = v.DriverManager()
lib = dm.lib
lib.SQLSetConnectAttr.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
lib.SQLGetConnectAttr.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p]
lib.SQLEndTran.argtypes = [ctypes.c_short, ctypes.c_void_p, ctypes.c_short]
lib.SQLSetConnectAttr.restype = lib.SQLGetConnectAttr.restype = lib.SQLEndTran.restype = ctypes.c_short
out = {}
cn = dm.connect(text)
lib.SQLSetConnectAttr(cn.dbc, 102, ctypes.c_void_p(0), 0)
st = cn.statement()
st.exec_direct("INSERT INTO ds2.pooled VALUES (1)")
st.close()
out["disconnect"] = lib.SQLDisconnect(cn.dbc)
lib.SQLFreeHandle(v.SQL_HANDLE_DBC, cn.dbc)
cn = dm.connect(text)
value = ctypes.c_uint(7)
lib.SQLGetConnectAttr(cn.dbc, 102, ctypes.byref(value), 4, None)
out["autocommit"] = value.value
out["endtran"] = lib.SQLEndTran(v.SQL_HANDLE_DBC, cn.dbc, 1)
st = cn.statement()
st.exec_direct("SELECT id FROM ds2.pooled")
out["rows"] = st.fetch_all()
st.close()
out["last disconnect"] = lib.SQLDisconnect(cn.dbc)
print(json.dumps(out))
'''


def check_pooled_connection_comes_back_fresh(c):
    """Through unixODBC's connection pool (Pooling=Yes, an ODBC 3.80 application): a connection given
    back with its transaction open is handed to the next connect with that transaction rolled back in
    its session, autocommit on and a session of its own, and the row the transaction wrote is gone."""
    import json
    import subprocess
    dm, cn = c.connect()
    st = cn.statement()
    st.exec_direct("CREATE TABLE ds2.pooled (id INT64)")
    st.close()
    cn.close()
    dm.close()
    folder = tempfile.mkdtemp(prefix="orvex-pool-")
    try:
        with open(os.path.join(os.environ["ODBCSYSINI"], os.environ["ODBCINSTINI"])) as f:
            driver = f.read()
        with open(os.path.join(folder, "odbcinst.ini"), "w") as f:
            f.write("[ODBC]\nPooling = Yes\n\n%sCPTimeout = 60\n" % driver)
        env = dict(os.environ, ODBCSYSINI=folder)
        since = c.run.mark()
        done = subprocess.run(["/usr/bin/python3", "-c", POOLED, os.path.dirname(os.path.abspath(__file__)),
                               "DSN=%s;EnableSession=1" % DSN], env=env, capture_output=True, text=True, timeout=300)
        lines = done.stdout.strip().splitlines()
        got = json.loads(lines[-1]) if done.returncode == 0 and lines else {}
        c.expect(got == {"disconnect": 0, "autocommit": 1, "endtran": 0, "rows": [], "last disconnect": 0},
                 "the pooled connection's second user: %r %s" % (got, done.stderr[-2000:]))
        sent = transaction_jobs(c.run, since)
        texts = [s[0] for s in sent]
        c.expect(texts == ["begin transaction;", "INSERT INTO ds2.pooled VALUES (1)", "rollback transaction;",
                           "SELECT id FROM ds2.pooled"],
                 "the jobs of the two users of one pooled connection: %r" % sent)
        if len(sent) == 4:
            c.expect(sent[0][1] == "new" and sent[1][1] == sent[2][1] not in (None, "new") and sent[3][1] == "new",
                     "the rollback runs in the first user's session, the second user's job in a new one: %r" % sent)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def attribute_call(dm, cn, wide, op, attribute, value):
    """The SQLSTATE of one SQLSetConnectAttr or SQLGetConnectAttr in either form ("" on success)."""
    lib = dm.lib
    name = ("SQLSetConnectAttr" if op == "set" else "SQLGetConnectAttr") + ("W" if wide else "")
    fn = getattr(lib, name)
    fn.restype = ctypes.c_short
    if op == "set":
        fn.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        rc = fn(cn.dbc, attribute, ctypes.c_void_p(value), 0)
    else:
        fn.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
        out = v.SQLULEN()
        rc = fn(cn.dbc, attribute, ctypes.byref(out), 0, None)
    records = dm.diag(v.SQL_HANDLE_DBC, cn.dbc) if rc != v.SQL_SUCCESS else []
    return records[0][0] if records else ("" if rc == v.SQL_SUCCESS else "rc%d" % rc)


def check_attribute_refusals(c):
    dm, cn = c.connect()
    cases = [
        # (operation, attribute, value, SQLSTATE)
        ("get", 1207, 0, "HYC00"),           # SQL_ATTR_ENLIST_IN_DTC
        ("set", 1207, 1, "HYC00"),
        ("get", 1208, 0, "HYC00"),           # SQL_ATTR_ENLIST_IN_XA
        ("set", 1208, 1, "HYC00"),
        ("get", 9999, 0, "HY092"),
        ("set", 9999, 1, "HY092"),
        ("set", 1209, 1, "HY092"),           # SQL_ATTR_CONNECTION_DEAD, read-only
        ("get", 1209, 0, ""),
        ("get", SQL_ATTR_RESET_CONNECTION, 0, "HY092"),
        ("set", SQL_ATTR_AUTOCOMMIT, 2, "HY024"),
        ("set", SQL_ATTR_ACCESS_MODE, 5, "HY024"),
        ("set", SQL_ATTR_METADATA_ID, 2, "HY024"),
        ("set", 108, 3, "HY024"),            # SQL_ATTR_TXN_ISOLATION: no such level
        ("set", 108, 2, "01S02"),            # read committed: serializable stays
        ("set", 112, 8192, "HY011"),         # SQL_ATTR_PACKET_SIZE once connected
    ]
    for wide in (False, True):
        for op, attribute, value, state in cases:
            got = attribute_call(dm, cn, wide, op, attribute, value)
            c.expect(got == state, "%s %d (%s form): %r, not %r" % (op, attribute, "wide" if wide else "ANSI", got,
                                                                     state))
    cn.close()
    dm.close()


def check_text_attribute_lengths(c):
    dm, cn = c.connect()
    lib = dm.lib
    for name, fn in (("SQLGetConnectAttr", lib.SQLGetConnectAttr), ("SQLGetConnectAttrW", lib.SQLGetConnectAttrW),
                     ("SQLSetConnectAttrW", lib.SQLSetConnectAttrW)):
        fn.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int] + \
            ([ctypes.POINTER(ctypes.c_int)] if name.startswith("SQLGet") else [])
        fn.restype = ctypes.c_short
    for catalog in ("beta-proj", "gr\u00fc\u00dfe-\u20ac-\U0001f600"):
        wide = catalog.encode("utf-16-le")
        given = ctypes.create_string_buffer(wide + b"\0\0", len(wide) + 2)
        rc = lib.SQLSetConnectAttrW(cn.dbc, SQL_ATTR_CURRENT_CATALOG, ctypes.cast(given, ctypes.c_void_p), len(wide))
        c.expect(rc == v.SQL_SUCCESS, "%r is set: %d %s" % (catalog, rc, dm.diag(v.SQL_HANDLE_DBC, cn.dbc)))
        for form, fn, encoded, unit in (("ANSI", lib.SQLGetConnectAttr, catalog.encode("utf-8"), 1),
                                        ("wide", lib.SQLGetConnectAttrW, wide, 2)):
            length = ctypes.c_int(-9)
            rc = fn(cn.dbc, SQL_ATTR_CURRENT_CATALOG, None, 0, ctypes.byref(length))
            c.expect((rc, length.value) == (v.SQL_SUCCESS, len(encoded)),
                     "%s %r without a buffer: %d, length %d, not %d" % (form, catalog, rc, length.value, len(encoded)))
            for size in (len(encoded) + unit, unit + unit):
                out = ctypes.create_string_buffer(size)
                length = ctypes.c_int(-9)
                rc = fn(cn.dbc, SQL_ATTR_CURRENT_CATALOG, out, size, ctypes.byref(length))
                fits = size > len(encoded)
                c.expect(rc == (v.SQL_SUCCESS if fits else v.SQL_SUCCESS_WITH_INFO) and length.value == len(encoded),
                         "%s %r in %d bytes: %d, length %d" % (form, catalog, size, rc, length.value))
                if fits:
                    c.expect(out.raw[:len(encoded)] == encoded, "%s %r reads back %r" % (form, catalog, out.raw))
            for size in (-1, v.SQL_NTS):
                out = ctypes.create_string_buffer(64)
                rc = fn(cn.dbc, SQL_ATTR_CURRENT_CATALOG, out, size, None)
                records = dm.diag(v.SQL_HANDLE_DBC, cn.dbc)
                c.expect(rc == v.SQL_ERROR and [r[0] for r in records] == ["HY090"],
                         "%s %r with the buffer length %d: %d %s" % (form, catalog, size, rc, records))
    cn.close()
    dm.close()


def check_reset_connection(c):
    for dialect in ("1", "0"):
        extra = ";SQLDialect=" + dialect
        dm, cn = c.connect(extra)
        fresh = snapshot(dm, cn)
        changes = [(SQL_ATTR_CURRENT_CATALOG, "beta-proj"), (SQL_ATTR_METADATA_ID, 1), (SQL_ATTR_ACCESS_MODE, 1),
                   (SQL_ATTR_MAX_ROWS, 2), (SQL_ATTR_QUERY_TIMEOUT, 33), (SQL_ATTR_ASYNC_ENABLE, 1)]
        for attribute, value in changes:
            rc, records = set_attr(dm, cn, attribute, value)
            c.expect(rc == v.SQL_SUCCESS, "dialect %s: setting %d: %d %s" % (dialect, attribute, rc, records))
        rc, records = set_attr(dm, cn, SQL_ATTR_RESET_CONNECTION, 1)
        c.expect(rc == v.SQL_SUCCESS, "dialect %s: the reset succeeds without a warning: %d %s" % (dialect, rc, records))
        after = snapshot(dm, cn)
        for key in fresh:
            c.expect(after.get(key) == fresh[key], "dialect %s: after the reset %s is %r, on a fresh connection %r" %
                     (dialect, key, after.get(key), fresh[key]))
        cn.close()
        dm.close()


def completed(dm, text):
    """SQLDriverConnect of the text through unixODBC: the return code, the completed string, the records."""
    dbc = dm.alloc(v.SQL_HANDLE_DBC, dm.env)
    out = ctypes.create_string_buffer(8192)
    size = ctypes.c_short()
    rc = dm.lib.SQLDriverConnect(dbc, None, text.encode(), v.SQL_NTS, out, 8192, ctypes.byref(size),
                                 v.SQL_DRIVER_NOPROMPT)
    records = dm.diag(v.SQL_HANDLE_DBC, dbc)
    dm.lib.SQLDisconnect(dbc)
    dm.lib.SQLFreeHandle(v.SQL_HANDLE_DBC, dbc)
    return rc, out.value.decode(), records


def check_saved_file_holds_no_secret_in_the_clear(c):
    """The driver manager writes the completed connection string into the file SAVEFILE names: the
    secrets given in the clear stay out of it, their encrypted forms and the other keys stay in, and
    the saved file with the key file given again connects. Without SAVEFILE the completed string
    keeps every secret, so that it connects again as it is."""
    folder = tempfile.mkdtemp(prefix="orvex-savefile-")
    try:
        saved = os.path.join(folder, "saved.dsn")
        clear = {"ProxyPwd": "Pp-clear-71", "ClientSecret": "Cs-clear-72", "RefreshToken": "Rt-clear-73"}
        key_file = c.run.info["fixtures"]["service_account"]
        text = v.connection_string(c.run, ClientId_Enc="00aa11", **clear)
        dm = v.DriverManager()
        rc, out, records = completed(dm, text + ";SAVEFILE=" + saved)
        c.expect(rc == v.SQL_SUCCESS, "the connect with SAVEFILE: %d %s" % (rc, records))
        body = open(saved, encoding="utf-8").read() if os.path.exists(saved) else ""
        for name, value in list(clear.items()) + [("KeyFile", key_file)]:
            c.expect(value not in body and value not in out, "%s is saved in the clear:\n%s" % (name, body))
        for name in ("Catalog", "OAuthMechanism", "PrivateServiceConnectUris", "TrustedCerts", "ClientId_Enc"):
            c.expect(name + "=" in body, "%s is not saved:\n%s" % (name, body))
        rc, _, records = completed(dm, "FILEDSN=%s;KeyFile=%s" % (saved, key_file))
        c.expect(rc == v.SQL_SUCCESS, "the saved file with the key file: %d %s" % (rc, records))
        rc, out, records = completed(dm, text)
        c.expect(rc == v.SQL_SUCCESS and all(value in out for value in clear.values()) and key_file in out,
                 "without SAVEFILE the completed string keeps the secrets: %d %s %s" % (rc, out, records))
        rc, _, records = completed(dm, out)
        c.expect(rc == v.SQL_SUCCESS, "the completed string connects again: %d %s" % (rc, records))
        dm.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


CHECKS = [check_disconnect_during_prepare, check_calls_beside_a_running_execution, check_data_at_execution_takes_its_turn,
          check_cancel_of_data_at_execution_waiting_its_turn, check_reset_connection,
          check_reset_leaves_the_session, check_reset_ends_the_open_transaction,
          check_pooled_connection_comes_back_fresh, check_attribute_refusals,
          check_text_attribute_lengths, check_saved_file_holds_no_secret_in_the_clear]


def main():
    import sys
    chosen = [a for a in sys.argv[3:] if not a.startswith("--")]
    v.run_checks(CHECKS, DSN, lambda run, setup, pyodbc: Context(run), chosen)


if __name__ == "__main__":
    main()
