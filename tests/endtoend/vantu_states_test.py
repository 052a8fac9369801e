#!/usr/bin/python3
"""The statement states of the warehouse driver against the stand-in, walked like the ODBC state
transition tables: every statement function of TABLE called in every state from S1 to S10 on a new
statement, its return code or SQLSTATE and the state it leaves. Once with the driver loaded directly
(no driver manager: the driver keeps the states itself) and once through unixODBC, whose own answers
(MANAGER) replace the driver's where the manager decides before it calls the driver. The states a
failure leaves (FAILURES), the calls refused while an asynchronous execution runs (ASYNC) and the
states an end of transaction leaves (TRANSACTIONS) follow.

    vantu_states_test.py <driver library> <messages folder>
"""
import ctypes
import sys
import threading
import time

import vantu_dm as v

SQLLEN, SQLULEN = v.SQLLEN, v.SQLULEN
P = ctypes.POINTER
H = ctypes.c_void_p
SIGNATURES = {
    "SQLExtendedFetch": [H, ctypes.c_ushort, SQLLEN, P(SQLULEN), P(ctypes.c_ushort)],
    "SQLSetPos": [H, SQLULEN, ctypes.c_ushort, ctypes.c_ushort],
    "SQLColAttribute": [H, ctypes.c_ushort, ctypes.c_ushort, H, ctypes.c_short, P(ctypes.c_short), P(SQLLEN)],
    "SQLTables": [H] + [ctypes.c_char_p, ctypes.c_short] * 4,
    "SQLGetCursorName": [H, ctypes.c_char_p, ctypes.c_short, P(ctypes.c_short)],
    "SQLSetCursorName": [H, ctypes.c_char_p, ctypes.c_short],
    "SQLSetConnectAttr": [H, ctypes.c_int, H, ctypes.c_int],
}
RETURNS = {0: "ok", 1: "info", 2: "still", 99: "need", 100: "nodata"}

SELECT = b"SELECT id, name FROM ds1.people ORDER BY id"
UPDATE = b"UPDATE ds1.people SET name = name WHERE id = 0"
WAITING = b"SELECT id FROM ds1.people /* standin:polls=100000 */"
DENIED = {"status": 403, "json": {"error": {"code": 403, "message": "Access Denied: Table p:ds1.people",
                                            "errors": [{"reason": "accessDenied", "message": "Denied"}]}}}
QUERIES = {"service": "corvanta", "method": "POST", "path_regex": r"/corvanta/v2/projects/p/queries"}

# Columns: the state each call starts in. A "p" marks a statement prepared by SQLPrepare (the others
# come from SQLExecDirect); S2 is a prepared update, S3 a prepared query, S8-S10 a prepared query with
# one parameter sent at execution (S8 executed, S9 its parameter asked for, S10 part of it sent).
STATES = ["S1", "S2", "S3", "S4", "S4p", "S5", "S5p", "S6", "S6p", "S7", "S8", "S9", "S10"]

# A cell is the outcome (ok, nodata, need, or the SQLSTATE of SQL_ERROR), then ">" and the state the
# call leaves when it is another. A row of one cell is that cell in every state.
C = "24000"
TABLE = {
    #                  S1        S2          S3          S4          S4p         S5          S5p         S6          S6p         S7          S8          S9          S10
    "SQLPrepare":     ["ok>S3",  "ok>S3",    "ok",       "ok>S3",    "ok>S3",    C,          C,          C,          C,          C,          "HY010",    "HY010",    "HY010"],
    "SQLPrepare update": ["ok>S2", "ok",     "ok>S2",    "ok>S2",    "ok>S2",    C,          C,          C,          C,          C,          "HY010",    "HY010",    "HY010"],
    "SQLExecDirect":  ["ok>S5",  "ok>S5",    "ok>S5",    "ok>S5",    "ok>S5",    C,          C,          C,          C,          C,          "HY010",    "HY010",    "HY010"],
    "SQLExecDirect update": ["nodata>S4", "nodata>S4", "nodata>S4", "nodata", "nodata>S4", C, C,        C,          C,          C,          "HY010",    "HY010",    "HY010"],
    "SQLExecute":     ["HY010",  "nodata>S4", "ok>S5",   "HY010",    "nodata",   "HY010",    C,          "HY010",    C,          "HY010",    "HY010",    "HY010",    "HY010"],
    "SQLFetch":       ["HY010",  "HY010",    "HY010",    C,          C,          "ok>S6",    "ok>S6",    "ok",       "ok",       "HY010",    "HY010",    "HY010",    "HY010"],
    "SQLFetchScroll": ["HY010",  "HY010",    "HY010",    C,          C,          "ok>S6",    "ok>S6",    "ok",       "ok",       "HY010",    "HY010",    "HY010",    "HY010"],
    "SQLExtendedFetch": ["HY010", "HY010",   "HY010",    C,          C,          "ok>S7",    "ok>S7",    "HY010",    "HY010",    "ok",       "HY010",    "HY010",    "HY010"],
    "SQLGetData":     ["HY010",  "HY010",    "HY010",    C,          C,          C,          C,          "ok",       "ok",       "ok",       "HY010",    "HY010",    "HY010"],
    # A forward-only cursor positions no row.
    "SQLSetPos":      ["HY010",  "HY010",    "HY010",    C,          C,          C,          C,          "HY109",    "HY109",    "HY109",    "HY010",    "HY010",    "HY010"],
    "SQLMoreResults": ["nodata", "nodata",   "nodata",   "nodata>S1", "nodata>S2", "nodata>S1", "nodata>S3", "nodata>S1", "nodata>S3", "nodata>S1", "HY010", "HY010",  "HY010"],
    "SQLNumResultCols": ["HY010", "ok",      "ok",       "ok",       "ok",       "ok",       "ok",       "ok",       "ok",       "ok",       "HY010",    "HY010",    "HY010"],
    # S4 answers 24000 where the tables have 07005: there is no cursor to describe.
    "SQLDescribeCol": ["HY010",  "07005",    "ok",       C,          C,          "ok",       "ok",       "ok",       "ok",       "ok",       "HY010",    "HY010",    "HY010"],
    "SQLColAttribute": ["HY010", "07005",    "ok",       "07005",    "07005",    "ok",       "ok",       "ok",       "ok",       "ok",       "HY010",    "HY010",    "HY010"],
    "SQLColAttribute count": ["HY010", "ok", "ok",       "ok",       "ok",       "ok",       "ok",       "ok",       "ok",       "ok",       "HY010",    "HY010",    "HY010"],
    "SQLRowCount":    ["HY010",  "HY010",    "HY010",    "ok",       "ok",       "ok",       "ok",       "ok",       "ok",       "ok",       "HY010",    "HY010",    "HY010"],
    "SQLCloseCursor": [C,        C,          C,          C,          C,          "ok>S1",    "ok>S3",    "ok>S1",    "ok>S3",    "ok>S1",    "HY010",    "HY010",    "HY010"],
    "SQLFreeStmt close": ["ok",  "ok",       "ok",       "ok>S1",    "ok>S2",    "ok>S1",    "ok>S3",    "ok>S1",    "ok>S3",    "ok>S1",    "HY010",    "HY010",    "HY010"],
    "SQLFreeStmt unbind": ["ok"] * 10 + ["HY010"] * 3,
    "SQLFreeStmt reset params": ["ok"] * 10 + ["HY010"] * 3,
    # With no call running a cancel closes a cursor, as the driver managers take it; it ends need data.
    "SQLCancel":      ["ok",     "ok",       "ok",       "ok",       "ok",       "ok>S1",    "ok>S3",    "ok>S1",    "ok>S3",    "ok>S1",    "ok>S3",    "ok>S3",    "ok>S3"],
    "SQLParamData":   ["HY010"] * 10 + ["need>S9", "HY010", "ok>S5"],
    "SQLPutData":     ["HY010"] * 11 + ["ok>S10", "ok"],
    "SQLNumParams":   ["HY010",  "ok",       "ok",       "ok",       "ok",       "ok",       "ok",       "ok",       "ok",       "ok",       "HY010",    "HY010",    "HY010"],
    "SQLDescribeParam": ["HY010", "07009",   "07009",    "HY010",    "HY010",    "HY010",    "HY010",    "HY010",    "HY010",    "HY010",    "HY010",    "HY010",    "HY010"],
    "SQLBindParameter": ["ok"] * 10 + ["HY010"] * 3,
    "SQLBindCol":     ["ok"] * 10 + ["HY010"] * 3,
    "row number":     [C] * 7 + ["ok", "ok", "ok", "HY010", "HY010", "HY010"],
    "cursor type":    ["ok",     "HY011",    "HY011",    C,          C,          C,          C,          C,          C,          C,          "HY011",    "HY011",    "HY011"],
    "row array size": ["ok"] * 10 + ["HY010"] * 3,
    "SQLTables":      ["ok>S5",  "ok>S5",    "ok>S5",    "ok>S5",    "ok>S5",    C,          C,          C,          C,          C,          "HY010",    "HY010",    "HY010"],
    "SQLGetCursorName": ["ok"],
    "SQLSetCursorName": ["ok",   "ok",       "ok",       C,          C,          C,          C,          C,          C,          C,          "HY010",    "HY010",    "HY010"],
    # The statement's connection while the statement needs data.
    "SQLSetConnectAttr": ["ok"] * 10 + ["HY010"] * 3,
}

# unixODBC's own answers, and the states that it then keeps (it takes a cancel, a failed prepare or a
# failed catalog function for the end of the cursor, and lets no call reach the driver that its own
# tables refuse).
MANAGER = {
    # unixODBC takes the driver's refusal for a failed execution of a prepared statement (S2) and
    # keeps S2 after a cancel, while the driver keeps its S4: the manager's and the driver's answers
    # to the calls that follow then mix, and the cells are left out.
    ("SQLExecute", "S4"): None, ("SQLCancel", "S4p"): None,
    ("SQLPrepare", "S5"): "24000>S1", ("SQLPrepare", "S5p"): "24000>S1", ("SQLPrepare update", "S5"): "24000>S1",
    ("SQLPrepare update", "S5p"): "24000>S1", ("SQLTables", "S5"): "24000>S1", ("SQLTables", "S5p"): "24000>S1",
    ("SQLExecute", "S5"): "HY010>S3", ("SQLExecute", "S5p"): "24000>S3",
    ("SQLDescribeCol", "S4"): "HY010", ("SQLDescribeCol", "S4p"): "HY010",
    ("SQLColAttribute", "S4"): C, ("SQLColAttribute", "S4p"): C,
    ("SQLColAttribute count", "S4"): C, ("SQLColAttribute count", "S4p"): C,
    ("SQLCancel", "S4"): "ok>S1",
    ("SQLSetPos", "S6"): "IM001", ("SQLSetPos", "S6p"): "IM001", ("SQLSetPos", "S7"): "IM001",
    ("SQLGetCursorName", "S8"): "HY010", ("SQLGetCursorName", "S9"): "HY010", ("SQLGetCursorName", "S10"): "HY010",
}

# (what, calls from a new statement, the last call's outcome and the state it leaves)
FAILURES = [
    ("a prepared query whose execution fails stays prepared", ["prepare", "deny", "SQLExecute"], "42000>S3"),
    ("a prepared update whose execution fails stays prepared", ["prepare update", "deny", "SQLExecute"], "42000>S2"),
    ("an executed update whose execution fails is prepared again",
     ["prepare update", "SQLExecute", "deny", "SQLExecute"], "42000>S2"),
    ("a query closed and failing again stays prepared", ["prepare", "SQLExecute", "SQLCloseCursor", "deny",
                                                         "SQLExecute"], "42000>S3"),
    ("a direct execution that fails ends the prepared query", ["prepare", "deny", "SQLExecDirect"], "42000>S1"),
    ("a failed prepare ends the prepared query", ["prepare", "prepare bad"], "42000>S1"),
    ("a prepare without text keeps the prepared query", ["prepare", "prepare null"], "HY009>S3"),
    ("a prepare without text keeps the executed update", ["SQLExecDirect update", "prepare null"], "HY009>S4"),
    ("the results of a script one by one", ["script", "SQLMoreResults", "SQLFetch", "SQLMoreResults"], "nodata>S1"),
    ("a direct execution that needs data ends with a cancel", ["bind at execution", "execute direct at execution",
                                                               "SQLCancel"], "ok>S1"),
    ("a direct execution runs after its data", ["bind at execution", "execute direct at execution",
                                                "SQLParamData", "SQLPutData", "SQLParamData"], "ok>S5"),
]

# The end of a transaction in a session closes the cursors (SQL_CB_CLOSE): (calls, the last one's
# outcome and the state it leaves).
TRANSACTIONS = [
    (["autocommit off", "prepare", "SQLExecute", "SQLFetch", "commit"], "ok>S3"),
    (["autocommit off", "prepare", "SQLExecute", "rollback"], "ok>S3"),
    (["autocommit off", "SQLExecDirect", "SQLFetch", "commit"], "ok>S1"),
]

# Calls refused while an asynchronous execution runs (S11); the manager answers HY010 itself.
ASYNC = ["SQLPrepare", "SQLExecute", "SQLFetch", "SQLFetchScroll", "SQLMoreResults",
         "SQLNumResultCols", "SQLDescribeCol", "SQLColAttribute", "SQLParamData", "SQLPutData", "SQLNumParams",
         "SQLTables"]
# Calls the driver serves without its dispatcher, made while an asynchronous execution is pending:
# refused at once without a record of the driver's own (the statement shows what its run posted so
# far), so that the poll that collects the run still reports the run's records (HY008 after a
# cancel, 42000 of a failed statement).
ASYNC_DIRECT = ["row number", "cursor type", "row array size", "SQLBindParameter", "SQLBindCol", "SQLRowCount",
                "SQLGetCursorName", "SQLSetCursorName", "SQLCloseCursor", "SQLFreeStmt close", "SQLFreeStmt unbind",
                "SQLFreeStmt reset params", "SQLExtendedFetch"]
# (what the execution is doing when the call comes, its statement, the first record after the
# refused call, the first record of the poll)
ASYNC_DIRECT_WHEN = [("running", WAITING, "error", "HY008"), ("ended", b"SELEC 1", "42000", "42000")]


class Probe:
    """One connection to the stand-in, through the manager or (given the library) to the driver itself."""

    def __init__(self, run, library, **keys):
        self.run = run
        self.dm = v.DriverManager(library)
        self.lib = self.dm.lib
        for name, args in SIGNATURES.items():
            function = getattr(self.lib, name)
            function.argtypes = args
            function.restype = ctypes.c_short
        self.cn = self.dm.connect(v.connection_string(run, **keys))
        self.keep = []
        self.calls = self.make_calls()

    def outcome(self, rc, kind, handle):
        if rc == v.SQL_ERROR:
            records = self.dm.diag(kind, handle)
            return records[0][0] if records else "error"
        return RETURNS.get(rc, "rc%d" % rc)

    def make_calls(self):
        """Each call by its name: a function of the statement that returns the outcome."""
        lib = self.lib
        count, rows, number = ctypes.c_short(), SQLLEN(), SQLLEN()
        text, indicator = ctypes.create_string_buffer(256), SQLLEN()
        fetched, statuses = SQLULEN(), (ctypes.c_ushort * 1)()
        token, value = ctypes.c_void_p(), SQLULEN()
        length, sql_type, digits, nullable, size = (ctypes.c_short(), ctypes.c_short(), ctypes.c_short(),
                                                    ctypes.c_short(), SQLULEN())
        at_execution, tag = SQLLEN(v.SQL_DATA_AT_EXEC), ctypes.c_int(7)
        self.count = count
        self.keep += [count, rows, number, text, indicator, fetched, statuses, token, value, length, sql_type,
                      digits, nullable, size, at_execution, tag]

        def on(name, *args):
            return lambda st: self.outcome(getattr(lib, name)(st, *args), v.SQL_HANDLE_STMT, st)

        def on_connection(name, *args):
            return lambda st: self.outcome(getattr(lib, name)(self.cn.dbc, *args), v.SQL_HANDLE_DBC, self.cn.dbc)

        def deny(st):
            self.run.scenario(answers=[DENIED], **QUERIES)
            return "ok"

        def cursor_name(st):
            return on("SQLSetCursorName", b"c%d" % (st.value % 1000000), v.SQL_NTS)(st)

        return {
            "SQLPrepare": on("SQLPrepare", SELECT, v.SQL_NTS),
            "SQLPrepare update": on("SQLPrepare", UPDATE, v.SQL_NTS),
            "SQLExecDirect": on("SQLExecDirect", SELECT, v.SQL_NTS),
            "SQLExecDirect update": on("SQLExecDirect", UPDATE, v.SQL_NTS),
            "SQLExecute": on("SQLExecute"),
            "SQLFetch": on("SQLFetch"),
            "SQLFetchScroll": on("SQLFetchScroll", 1, 0),
            "SQLExtendedFetch": on("SQLExtendedFetch", 1, 0, ctypes.byref(fetched), statuses),
            "SQLGetData": on("SQLGetData", 1, v.SQL_C_CHAR, text, 256, ctypes.byref(indicator)),
            "SQLSetPos": on("SQLSetPos", 1, 0, 0),  # SQL_POSITION, SQL_LOCK_NO_CHANGE
            "SQLMoreResults": on("SQLMoreResults"),
            "SQLNumResultCols": on("SQLNumResultCols", ctypes.byref(count)),
            "SQLDescribeCol": on("SQLDescribeCol", 1, text, 256, ctypes.byref(length), ctypes.byref(sql_type),
                                 ctypes.byref(size), ctypes.byref(digits), ctypes.byref(nullable)),
            "SQLColAttribute": on("SQLColAttribute", 1, 1011, text, 256, ctypes.byref(length), ctypes.byref(number)),
            "SQLColAttribute count": on("SQLColAttribute", 1, 1001, None, 0, None, ctypes.byref(number)),
            "SQLRowCount": on("SQLRowCount", ctypes.byref(rows)),
            "SQLCloseCursor": on("SQLCloseCursor"),
            "SQLFreeStmt close": on("SQLFreeStmt", v.SQL_CLOSE),
            "SQLFreeStmt unbind": on("SQLFreeStmt", 2),
            "SQLFreeStmt reset params": on("SQLFreeStmt", v.SQL_RESET_PARAMS),
            "SQLCancel": on("SQLCancel"),
            "SQLParamData": on("SQLParamData", ctypes.byref(token)),
            "SQLPutData": on("SQLPutData", text, 1),
            "SQLNumParams": on("SQLNumParams", ctypes.byref(count)),
            "SQLDescribeParam": on("SQLDescribeParam", 1, ctypes.byref(sql_type), ctypes.byref(size),
                                   ctypes.byref(digits), ctypes.byref(nullable)),
            "SQLBindParameter": on("SQLBindParameter", 1, v.SQL_PARAM_INPUT, v.SQL_C_CHAR, v.SQL_VARCHAR, 10, 0, text,
                                   256, ctypes.byref(indicator)),
            "SQLBindCol": on("SQLBindCol", 1, v.SQL_C_CHAR, text, 256, ctypes.byref(indicator)),
            "row number": on("SQLGetStmtAttr", 14, ctypes.byref(value), 0, None),
            "cursor type": on("SQLSetStmtAttr", 6, ctypes.c_void_p(0), 0),  # SQL_CURSOR_FORWARD_ONLY
            "row array size": on("SQLSetStmtAttr", 27, ctypes.c_void_p(1), 0),
            "SQLTables": on("SQLTables", None, 0, None, 0, None, 0, None, 0),
            "SQLGetCursorName": on("SQLGetCursorName", text, 256, ctypes.byref(length)),
            "SQLSetCursorName": cursor_name,
            "SQLSetConnectAttr": on_connection("SQLSetConnectAttr", 113, ctypes.c_void_p(30), 0),  # CONNECTION_TIMEOUT
            # the steps of FAILURES and of the states
            "prepare": on("SQLPrepare", SELECT, v.SQL_NTS),
            "prepare update": on("SQLPrepare", UPDATE, v.SQL_NTS),
            "prepare bad": on("SQLPrepare", b"SELEC 1", v.SQL_NTS),
            "prepare null": on("SQLPrepare", None, v.SQL_NTS),
            "prepare parameter": on("SQLPrepare", b"SELECT ? AS v", v.SQL_NTS),
            "script": on("SQLExecDirect", b"SELECT 1 AS a; SELECT 2 AS b, 3 AS c", v.SQL_NTS),
            "bind at execution": on("SQLBindParameter", 1, v.SQL_PARAM_INPUT, v.SQL_C_CHAR, v.SQL_VARCHAR, 10, 0,
                                    ctypes.byref(tag), 0, ctypes.byref(at_execution)),
            "execute direct at execution": on("SQLExecDirect", b"SELECT ? AS v", v.SQL_NTS),
            "deny": deny,
            "autocommit off": on_connection("SQLSetConnectAttr", 102, ctypes.c_void_p(0), 0),
            "commit": lambda st: self.outcome(lib.SQLEndTran(v.SQL_HANDLE_DBC, self.cn.dbc, 0), v.SQL_HANDLE_DBC,
                                              self.cn.dbc),
            "rollback": lambda st: self.outcome(lib.SQLEndTran(v.SQL_HANDLE_DBC, self.cn.dbc, 1), v.SQL_HANDLE_DBC,
                                                self.cn.dbc),
        }

    def state_of(self, st):
        """The statement's state as its answers show it, asked by calls that leave it: SQLNumResultCols
        (HY010 in S1 and S8-S10), SQLMoreResults (SQL_NO_DATA in S1), SQLParamData (S8 asks for the
        parameter, S9 refuses, S10 executes), SQLRowCount (HY010 in S2 and S3), SQLDescribeCol (07005 in
        S2), the column count (none in S4), SQLExtendedFetch (HY010 in S6; in S5 and S7 it moves on)."""
        calls = self.calls
        if calls["SQLNumResultCols"](st) != "ok":
            if calls["SQLMoreResults"](st) == "nodata":
                return "S1"
            return {"need": "S8", "HY010": "S9", "ok": "S10"}.get(calls["SQLParamData"](st), "need data?")
        columns = self.count.value
        if calls["SQLRowCount"](st) != "ok":
            described = calls["SQLDescribeCol"](st)
            return {"07005": "S2", "ok": "S3"}.get(described, "S3 with columns %d: %s" % (columns, described))
        if columns == 0:
            return "S4"
        positioned = calls["row number"](st) == "ok"
        moved = calls["SQLExtendedFetch"](st)
        if moved == "HY010":
            return "S6"
        return "S7" if positioned or moved == "nodata" else "S5"

    def enter(self, st, state):
        """Brings a new statement to a state of STATES."""
        steps = {
            "S1": [], "S2": ["prepare update"], "S3": ["prepare"], "S4": ["SQLExecDirect update"],
            "S4p": ["prepare update", "SQLExecute"], "S5": ["SQLExecDirect"], "S5p": ["prepare", "SQLExecute"],
            "S6": ["SQLExecDirect", "SQLFetch"], "S6p": ["prepare", "SQLExecute", "SQLFetch"],
            "S7": ["SQLExecDirect", "SQLExtendedFetch"],
            "S8": ["prepare parameter", "bind at execution", "SQLExecute"],
            "S9": ["prepare parameter", "bind at execution", "SQLExecute", "SQLParamData"],
            "S10": ["prepare parameter", "bind at execution", "SQLExecute", "SQLParamData", "SQLPutData"],
        }[state]
        for step in steps:
            got = self.calls[step](st)
            if got not in ("ok", "nodata", "need"):
                raise RuntimeError("%s: %s gave %s" % (state, step, got))

    def statement(self):
        return self.dm.alloc(v.SQL_HANDLE_STMT, self.cn.dbc)

    def free(self, st):
        # A cancel first ends need data: unixODBC refuses SQLSetConnectAttr for good once a statement
        # is freed in it.
        self.lib.SQLCancel(st)
        self.lib.SQLFreeHandle(v.SQL_HANDLE_STMT, st)

    def close(self):
        self.cn.close()
        self.dm.close()


def expected(cell, state):
    """(outcome, next state) of a cell of TABLE for a call in the state."""
    outcome, _, after = cell.partition(">")
    return outcome, after or state.rstrip("p")


def check_table(probe, manager, errors):
    for call, cells in TABLE.items():
        cells = cells * len(STATES) if len(cells) == 1 else cells
        assert len(cells) == len(STATES), call
        for state, cell in zip(STATES, cells):
            if manager:
                cell = MANAGER.get((call, state), cell)
                if cell is None:
                    continue
            st = probe.statement()
            try:
                probe.enter(st, state)
                got = (probe.calls[call](st), probe.state_of(st))
            finally:
                probe.free(st)
            if got != expected(cell, state):
                errors.append("%s in %s: %s, then %s; expected %s" % (call, state, got[0], got[1], cell))


def run_steps(probe, steps, what, cell, errors):
    """Runs the steps on a new statement of the probe; the last one's outcome and the state it leaves
    must be the cell's."""
    st = probe.statement()
    try:
        for step in steps:
            got = probe.calls[step](st)
        got = (got, probe.state_of(st))
    finally:
        probe.run.admin("/scenarios/clear", {})
        probe.free(st)
    if got != expected(cell, ""):
        errors.append("%s: %s, then %s; expected %s" % (what, got[0], got[1], cell))


def check_failures(probe, errors):
    for what, steps, cell in FAILURES:
        run_steps(probe, steps, what, cell, errors)


def check_transactions(run, library, errors):
    for steps, cell in TRANSACTIONS:
        probe = Probe(run, library, EnableSession=1)
        try:
            run_steps(probe, steps, ", ".join(steps), cell, errors)
        finally:
            probe.close()


def call_cancel_collect(probe, st, sql, call):
    """Makes the call on another thread while the asynchronous execution of sql is pending, cancels,
    and polls the execution until it ends: the call's answer and the execution's outcome."""
    answers = []
    worker = threading.Thread(target=lambda: answers.append(probe.calls[call](st)))
    worker.start()
    worker.join(10)
    refused = answers[0] if answers else "still waiting"
    probe.lib.SQLCancel(st)
    worker.join(60)
    deadline = time.monotonic() + 60
    while True:
        rc = probe.lib.SQLExecDirect(st, sql, v.SQL_NTS)
        if rc != 2 or time.monotonic() > deadline:
            break
        time.sleep(0.02)
    return refused, probe.outcome(rc, v.SQL_HANDLE_STMT, st)


def check_async(probe, manager, errors):
    """Each call while an asynchronous execution waits for its job: refused at once (HY010 from the
    manager; the driver refuses it without a record of its own). A cancel then ends the execution with
    HY008 and the statement is in S1."""
    for call in ASYNC:
        st = probe.statement()
        try:
            probe.lib.SQLSetStmtAttr(st, 4, ctypes.c_void_p(1), 0)  # SQL_ATTR_ASYNC_ENABLE
            started = probe.outcome(probe.lib.SQLExecDirect(st, WAITING, v.SQL_NTS), v.SQL_HANDLE_STMT, st)
            refused, ended = call_cancel_collect(probe, st, WAITING, call)
            probe.lib.SQLSetStmtAttr(st, 4, ctypes.c_void_p(0), 0)
            got = (started, refused, ended, probe.state_of(st))
        finally:
            probe.free(st)
        want = ("still", "HY010" if manager else got[1], "HY008", "S1")
        if got != want or got[1] not in ("HY010", "error"):
            errors.append("%s while executing asynchronously: %r; expected %r" % (call, got, want))


def check_async_direct(probe, manager, errors):
    for when, sql, seen, collected in ASYNC_DIRECT_WHEN:
        for call in ASYNC_DIRECT:
            st = probe.statement()
            try:
                probe.lib.SQLSetStmtAttr(st, 4, ctypes.c_void_p(1), 0)  # SQL_ATTR_ASYNC_ENABLE
                mark = probe.run.mark()
                started = probe.outcome(probe.lib.SQLExecDirect(st, sql, v.SQL_NTS), v.SQL_HANDLE_STMT, st)
                # The query is at the service (and, once answered, its run has ended).
                probe.run.wait_journal(mark, "request", timeout=10)
                time.sleep(0.3 if when == "running" else 1.0)
                refused, ended = call_cancel_collect(probe, st, sql, call)
                got = (started, refused, ended)
            finally:
                probe.free(st)
            want = ("still", "HY010" if manager else seen, collected)
            if got != want:
                errors.append("%s while an asynchronous execution is pending (%s): %r; expected %r"
                              % (call, when, got, want))


def main():
    driver, messages = sys.argv[1], sys.argv[2]
    run = v.start_standin()
    setup = v.Setup(driver, messages, "vantu", v.standin_keys(run))
    setup.apply()
    errors = []
    try:
        for manager in (False, True):
            name = "through unixODBC" if manager else "loaded directly"
            print(name)
            found = []
            probe = Probe(run, None if manager else driver)
            try:
                check_table(probe, manager, found)
                check_failures(probe, found)
                check_async(probe, manager, found)
                check_async_direct(probe, manager, found)
            finally:
                probe.close()
            check_transactions(run, None if manager else driver, found)
            for e in found:
                print("  not as expected: " + e)
            errors += ["%s: %s" % (name, e) for e in found]
    finally:
        run.stop()
        setup.remove()
    if errors:
        v.fail("%d cells not as expected" % len(errors))
    print("PASS")


if __name__ == "__main__":
    main()
