#!/usr/bin/python3
"""What the driver says of itself through SQLGetFunctions and SQLGetInfo against what it does, through
unixODBC and iODBC against the stand-in:
- every function that SQLGetFunctions names answers a plain call without IM001 or HYC00, and the
  ODBC 3 bitmap names the same ODBC 3 functions as the answers for one function;
- every information type of the ODBC 3.8 headers answers with the size of its kind (16-bit, 32-bit or
  text), the ANSI and the wide text agree, and a number that names no type fails;
- a text answer that the buffer cannot hold is cut with its terminator inside the buffer, nothing is
  written past it, and the call warns 01004 with the whole length, in both forms;
- SQLGetData reads any column in any order beside a bound column as SQL_GETDATA_EXTENSIONS says;
- a name as long as its SQL_MAX_*_NAME_LEN is taken by the catalog functions, one longer is HY090.

    vantu_info_test.py <driver library> <messages folder>
"""
import ctypes
import sys

import vantu_dm as v

failures = []
H, S, U, CHARS = ctypes.c_void_p, ctypes.c_short, ctypes.c_ushort, ctypes.c_char_p
ERRORS_OF_A_MISSING_FUNCTION = ("IM001", "HYC00")
PEOPLE = b"SELECT id, name, score FROM ds1.people ORDER BY id"

# Information types by kind (ODBC 3.8 headers). Left out: the handles (3, 4, 5, 76, 135), which need
# handles of the application and are answered by the driver managers, and SQL_DATA_SOURCE_NAME,
# SQL_ODBC_VER and SQL_DM_VER, which the driver managers answer themselves.
TEXT = [6, 7, 11, 13, 14, 16, 17, 18, 19, 20, 21, 25, 27, 29, 36, 37, 38, 39, 40, 41, 42, 45, 47, 73, 77, 87, 89, 90,
        94, 103, 111, 113, 10000, 10002, 10003, 10004]
SHORT = [0, 1, 9, 12, 15, 22, 23, 24, 28, 30, 31, 32, 33, 34, 35, 46, 74, 75, 84, 85, 88, 93, 97, 98, 99, 100, 101, 106,
         107, 114, 116, 10005]
LONG = [n for n in list(range(174)) + [10001] + list(range(10021, 10026))
        if n not in TEXT + SHORT + [2, 3, 4, 5, 10, 76, 135, 171]]
# Answered by unixODBC itself, which writes them whole whatever the buffer's length.
UNIXODBC_OWN = [10000]
UNKNOWN = [174, 179, 189, 190, 1750, 9999, 10006, 10020, 10026]
SQL_MAX_COLUMN_NAME_LEN, SQL_MAX_SCHEMA_NAME_LEN, SQL_MAX_CATALOG_NAME_LEN, SQL_MAX_TABLE_NAME_LEN = 30, 32, 34, 35
SQL_GETDATA_EXTENSIONS, SQL_GD_ANY_COLUMN, SQL_GD_ANY_ORDER, SQL_GD_BOUND = 81, 1, 2, 8
SQL_API_ODBC3_ALL_FUNCTIONS = 999
# Function numbers of the ODBC headers (SQL_API_ALL_FUNCTIONS, 0, and 999 ask for a whole table).
FUNCTION_NUMBERS = list(range(1, 25)) + list(range(40, 74)) + list(range(1001, 1013)) + [1014] + list(range(1016, 1023))
# The ODBC 2 functions that the ODBC 3 bitmap leaves to the functions replacing them.
ODBC2_ONLY = {1, 2, 3, 10, 14, 15, 22, 23, 42, 46, 50, 51, 64}


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def managers(run):
    """(name, library, connection string, bytes of a wide character) of each driver manager."""
    iodbc = v.connection_string(run, driver=sys.argv[1])
    return (("unixODBC", None, v.connection_string(run, dsn="vantu"), 2), ("iODBC", "libiodbc.so.2", iodbc, 4))


def declare(lib, name, *args):
    fn = getattr(lib, name, None)
    if fn is not None:
        fn.argtypes = list(args)
        fn.restype = S
    return fn


class Probe:
    """One connection through a driver manager, a statement on it, and the calls the checks make."""

    def __init__(self, manager, library, text, unit):
        self.manager, self.unit = manager, unit
        self.dm = v.DriverManager(library)
        self.lib = self.dm.lib
        declare(self.lib, "SQLGetInfoW", H, U, H, S, ctypes.POINTER(S))
        declare(self.lib, "SQLGetFunctions", H, U, H)
        self.cn = self.dm.connect(text)
        self.dbc = self.cn.dbc
        self.st = self.cn.statement()
        self.h = self.st.h
        self.keep = []

    def records(self, kind, handle):
        return [r[0] for r in self.dm.diag(kind, handle)]

    def info(self, code, wide, size=512, fill=b"\xaa"):
        """(return code, length, buffer bytes, states) of one SQLGetInfo."""
        buf = ctypes.create_string_buffer(fill * (size + 16), size + 16)
        length = S(-99)
        fn = self.lib.SQLGetInfoW if wide else self.lib.SQLGetInfo
        rc = fn(self.dbc, code, buf, size, ctypes.byref(length))
        return rc, length.value, buf.raw, self.records(v.SQL_HANDLE_DBC, self.dbc) if rc else []

    def text(self, code, wide):
        rc, length, raw, _ = self.info(code, wide)
        return raw[:length].decode(("utf-16-le" if self.unit == 2 else "utf-32-le") if wide else "utf-8")

    def close(self):
        self.st.close()
        self.cn.close()
        self.dm.close()


# --- one plain call of each function --------------------------------------------------------------

def on_result(p, call):
    """A call on the statement while it holds the rows of PEOPLE."""
    p.lib.SQLFreeStmt(p.h, v.SQL_CLOSE)
    p.lib.SQLExecDirect(p.h, PEOPLE, v.SQL_NTS)
    return call()


def catalog(p, name, *texts):
    args = []
    for t in texts:
        args += [t, v.SQL_NTS if t is not None else 0]
    declare(p.lib, name, H, *([CHARS, S] * len(texts)))
    p.lib.SQLFreeStmt(p.h, v.SQL_CLOSE)
    return getattr(p.lib, name)(p.h, *args)


def special_columns(p):
    declare(p.lib, "SQLSpecialColumns", H, U, CHARS, S, CHARS, S, CHARS, S, U, U)
    p.lib.SQLFreeStmt(p.h, v.SQL_CLOSE)
    return p.lib.SQLSpecialColumns(p.h, 1, b"p", v.SQL_NTS, b"ds1", v.SQL_NTS, b"people", v.SQL_NTS, 0, 1)


def statistics(p):
    declare(p.lib, "SQLStatistics", H, CHARS, S, CHARS, S, CHARS, S, U, U)
    p.lib.SQLFreeStmt(p.h, v.SQL_CLOSE)
    return p.lib.SQLStatistics(p.h, b"p", v.SQL_NTS, b"ds1", v.SQL_NTS, b"people", v.SQL_NTS, 1, 0)


def buffers(p, *objects):
    """References to the objects, kept alive for the calls that write through them."""
    p.keep += objects
    return [ctypes.byref(o) for o in objects]


def ptr(p, value):
    """The object as an untyped pointer, kept alive."""
    p.keep.append(value)
    return ctypes.cast(ctypes.pointer(value), H)


def statement_pointer(p, attribute):
    """The descriptor handle of one of the statement's descriptor attributes."""
    value = H()
    p.lib.SQLGetStmtAttr(p.h, attribute, ctypes.byref(value), 0, None)
    return value


def text_out(p, name, *head):
    """Calls name(*head, buffer, 256, &length) on a fresh buffer."""
    buf = ctypes.create_string_buffer(256)
    length = S()
    p.keep += [buf, length]
    return getattr(p.lib, name)(*(head + (buf, 256, ctypes.byref(length))))


def browse(p):
    dbc = p.dm.alloc(v.SQL_HANDLE_DBC, p.dm.env)
    out = ctypes.create_string_buffer(4096)
    length = S()
    declare(p.lib, "SQLBrowseConnect", H, CHARS, S, CHARS, S, ctypes.POINTER(S))
    text = p.browse_text.encode()
    rc = p.lib.SQLBrowseConnect(dbc, text, v.SQL_NTS, out, 4096, ctypes.byref(length))
    records = p.records(v.SQL_HANDLE_DBC, dbc) if rc else []
    if rc in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO):
        p.lib.SQLDisconnect(dbc)
    p.lib.SQLFreeHandle(v.SQL_HANDLE_DBC, dbc)
    return rc, records


def descriptor(p):
    if not hasattr(p, "desc"):
        p.desc = p.dm.alloc(v.SQL_HANDLE_DESC, p.dbc)
    return p.desc


def done(*_):
    """SQL_SUCCESS after calls of vantu_dm, which raise OdbcError when they fail."""
    return v.SQL_SUCCESS


def run_call(p, kind, call):
    """The return code and the SQLSTATEs of one call, on a statement of its own."""
    p.st.close()
    p.st = p.cn.statement()
    p.h = p.st.h
    rc = call(p)
    if isinstance(rc, tuple):
        return rc
    handle = {v.SQL_HANDLE_ENV: p.dm.env, v.SQL_HANDLE_DBC: p.dbc, v.SQL_HANDLE_STMT: p.h,
              v.SQL_HANDLE_DESC: getattr(p, "desc", None)}[kind]
    return rc, p.records(kind, handle) if rc not in (v.SQL_SUCCESS, v.SQL_NO_DATA) else []


ULEN, LEN = v.SQLULEN, v.SQLLEN
ENV, DBC, STMT, DESC = v.SQL_HANDLE_ENV, v.SQL_HANDLE_DBC, v.SQL_HANDLE_STMT, v.SQL_HANDLE_DESC
# function number: (name, handle the diagnostics are on, the call)
CALLS = {
    1: ("SQLAllocConnect", ENV, lambda p: p.lib.SQLFreeHandle(DBC, p.dm.alloc(DBC, p.dm.env))),
    2: ("SQLAllocEnv", ENV, lambda p: p.lib.SQLFreeHandle(ENV, p.dm.alloc(ENV, None))),
    3: ("SQLAllocStmt", DBC, lambda p: p.lib.SQLFreeHandle(STMT, p.dm.alloc(STMT, p.dbc))),
    4: ("SQLBindCol", STMT, lambda p: p.lib.SQLBindCol(p.h, 1, v.SQL_C_SLONG, ptr(p, ctypes.c_int()), 4, None)),
    5: ("SQLCancel", STMT, lambda p: p.lib.SQLCancel(p.h)),
    6: ("SQLColAttribute", STMT, lambda p: on_result(p, lambda: p.lib.SQLColAttribute(
        p.h, 1, 2, None, 0, None, *buffers(p, LEN())))),
    7: ("SQLConnect", DBC, None),  # the connect of each Probe
    8: ("SQLDescribeCol", STMT, lambda p: on_result(p, lambda: done(p.st.describe_col(1)))),
    9: ("SQLDisconnect", DBC, None),  # the close of each Probe
    10: ("SQLError", STMT, lambda p: declare(p.lib, "SQLError", H, H, H, CHARS, ctypes.POINTER(ctypes.c_int), CHARS, S,
                                             ctypes.POINTER(S))(None, None, p.h, ctypes.create_string_buffer(6),
                                                                *buffers(p, ctypes.c_int()),
                                                                ctypes.create_string_buffer(256), 256,
                                                                *buffers(p, S()))),
    11: ("SQLExecDirect", STMT, lambda p: on_result(p, lambda: 0)),
    12: ("SQLExecute", STMT, lambda p: p.lib.SQLFreeStmt(p.h, v.SQL_CLOSE) or p.lib.SQLPrepare(p.h, PEOPLE, v.SQL_NTS)
                                       or p.lib.SQLExecute(p.h)),
    13: ("SQLFetch", STMT, lambda p: on_result(p, lambda: p.lib.SQLFetch(p.h))),
    14: ("SQLFreeConnect", DBC, lambda p: declare(p.lib, "SQLFreeConnect", H)(p.dm.alloc(DBC, p.dm.env))),
    15: ("SQLFreeEnv", ENV, lambda p: declare(p.lib, "SQLFreeEnv", H)(p.dm.alloc(ENV, None))),
    16: ("SQLFreeStmt", STMT, lambda p: p.lib.SQLFreeStmt(p.h, v.SQL_CLOSE)),
    # iODBC refuses to read the name the driver makes up (S1015): the statement's own name is read.
    17: ("SQLGetCursorName", STMT, lambda p: declare(p.lib, "SQLGetCursorName", H, CHARS, S, ctypes.POINTER(S)) and
         CALLS[21][2](p) or text_out(p, "SQLGetCursorName", p.h)),
    18: ("SQLNumResultCols", STMT, lambda p: on_result(p, lambda: p.lib.SQLNumResultCols(p.h, *buffers(p, S())))),
    19: ("SQLPrepare", STMT, lambda p: p.lib.SQLFreeStmt(p.h, v.SQL_CLOSE) or p.lib.SQLPrepare(p.h, PEOPLE, v.SQL_NTS)),
    20: ("SQLRowCount", STMT, lambda p: on_result(p, lambda: p.lib.SQLRowCount(p.h, *buffers(p, LEN())))),
    21: ("SQLSetCursorName", STMT, lambda p: declare(p.lib, "SQLSetCursorName", H, CHARS, S)(p.h, b"named", v.SQL_NTS)),
    22: ("SQLSetParam", STMT, lambda p: declare(p.lib, "SQLSetParam", H, U, S, S, ULEN, S, H, ctypes.POINTER(LEN))(
        p.h, 1, v.SQL_C_SLONG, v.SQL_INTEGER, 10, 0, ptr(p, ctypes.c_int(1)), *buffers(p, LEN(4)))),
    23: ("SQLTransact", DBC, lambda p: declare(p.lib, "SQLTransact", H, H, U)(None, p.dbc, 0)),
    40: ("SQLColumns", STMT, lambda p: catalog(p, "SQLColumns", b"p", b"ds1", b"people", b"%")),
    41: ("SQLDriverConnect", DBC, None),  # the connect of each Probe
    42: ("SQLGetConnectOption", DBC, lambda p: declare(p.lib, "SQLGetConnectOption", H, U, H)(
        p.dbc, 102, *buffers(p, ULEN()))),
    43: ("SQLGetData", STMT, lambda p: on_result(p, lambda: p.lib.SQLFetch(p.h) or p.lib.SQLGetData(
        p.h, 1, v.SQL_C_SLONG, ptr(p, ctypes.c_int()), 4, None))),
    44: ("SQLGetFunctions", DBC, lambda p: p.lib.SQLGetFunctions(p.dbc, 1, ptr(p, U()))),
    45: ("SQLGetInfo", DBC, lambda p: p.info(17, False)[0]),
    46: ("SQLGetStmtOption", STMT, lambda p: declare(p.lib, "SQLGetStmtOption", H, U, H)(p.h, 0, *buffers(p, ULEN()))),
    47: ("SQLGetTypeInfo", STMT, lambda p: p.lib.SQLFreeStmt(p.h, v.SQL_CLOSE) or declare(
        p.lib, "SQLGetTypeInfo", H, S)(p.h, 0)),
    48: ("SQLParamData", STMT, None),  # with SQLPutData below
    49: ("SQLPutData", STMT, lambda p: data_at_execution(p)),
    50: ("SQLSetConnectOption", DBC, lambda p: declare(p.lib, "SQLSetConnectOption", H, U, ULEN)(p.dbc, 102, 1)),
    51: ("SQLSetStmtOption", STMT, lambda p: declare(p.lib, "SQLSetStmtOption", H, U, ULEN)(p.h, 0, 5)),
    52: ("SQLSpecialColumns", STMT, special_columns),
    53: ("SQLStatistics", STMT, statistics),
    54: ("SQLTables", STMT, lambda p: catalog(p, "SQLTables", b"p", b"ds1", b"%", None)),
    55: ("SQLBrowseConnect", DBC, browse),
    56: ("SQLColumnPrivileges", STMT, lambda p: catalog(p, "SQLColumnPrivileges", b"p", b"ds1", b"people", b"%")),
    57: ("SQLDataSources", ENV, lambda p: declare(p.lib, "SQLDataSources", H, U, CHARS, S, ctypes.POINTER(S), CHARS, S,
                                                  ctypes.POINTER(S))(p.dm.env, 2, ctypes.create_string_buffer(256), 256,
                                                                     *buffers(p, S()), ctypes.create_string_buffer(256),
                                                                     256, *buffers(p, S()))),
    58: ("SQLDescribeParam", STMT, lambda p: done(p.st.prepare("SELECT id FROM ds1.people WHERE id = ?"),
                                                      p.st.describe_param(1))),
    59: ("SQLExtendedFetch", STMT, lambda p: on_result(p, lambda: declare(
        p.lib, "SQLExtendedFetch", H, U, LEN, ctypes.POINTER(ULEN), ctypes.POINTER(U))(p.h, 1, 0, *buffers(
            p, ULEN(), U())))),
    60: ("SQLForeignKeys", STMT, lambda p: catalog(p, "SQLForeignKeys", b"p", b"ds1", b"people", None, None, None)),
    61: ("SQLMoreResults", STMT, lambda p: on_result(p, lambda: p.lib.SQLMoreResults(p.h))),
    62: ("SQLNativeSql", DBC, lambda p: done(p.cn.native_sql("SELECT {fn UCASE('a')}"))),
    63: ("SQLNumParams", STMT, lambda p: done(p.st.prepare("SELECT id FROM ds1.people WHERE id = ?"),
                                                   p.st.num_params())),
    64: ("SQLParamOptions", STMT, lambda p: declare(p.lib, "SQLParamOptions", H, ULEN, ctypes.POINTER(ULEN))(
        p.h, 1, *buffers(p, ULEN()))),
    65: ("SQLPrimaryKeys", STMT, lambda p: catalog(p, "SQLPrimaryKeys", b"p", b"ds1", b"people")),
    66: ("SQLProcedureColumns", STMT, lambda p: catalog(p, "SQLProcedureColumns", b"p", b"ds1", b"%", b"%")),
    67: ("SQLProcedures", STMT, lambda p: catalog(p, "SQLProcedures", b"p", b"ds1", b"%")),
    70: ("SQLTablePrivileges", STMT, lambda p: catalog(p, "SQLTablePrivileges", b"p", b"ds1", b"%")),
    71: ("SQLDrivers", ENV, lambda p: declare(p.lib, "SQLDrivers", H, U, CHARS, S, ctypes.POINTER(S), CHARS, S,
                                              ctypes.POINTER(S))(p.dm.env, 2, ctypes.create_string_buffer(256), 256,
                                                                 *buffers(p, S()), ctypes.create_string_buffer(4096),
                                                                 4096, *buffers(p, S()))),
    69: ("SQLSetScrollOptions", STMT, lambda p: declare(p.lib, "SQLSetScrollOptions", H, U, LEN, U)(p.h, 1, 0, 1)),
    72: ("SQLBindParameter", STMT, lambda p: done(p.st.bind(1, v.SQL_C_SLONG, v.SQL_INTEGER, ctypes.c_int(1), 4))),
    73: ("SQLAllocHandleStd", DBC, lambda p: declare(p.lib, "SQLAllocHandleStd", S, H, ctypes.POINTER(H))(
        STMT, p.dbc, *buffers(p, H()))),
    1001: ("SQLAllocHandle", DBC, lambda p: p.lib.SQLFreeHandle(STMT, p.dm.alloc(STMT, p.dbc))),
    1002: ("SQLBindParam", STMT, lambda p: declare(p.lib, "SQLBindParam", H, U, S, S, ULEN, S, H, ctypes.POINTER(LEN))(
        p.h, 1, v.SQL_C_SLONG, v.SQL_INTEGER, 10, 0, ptr(p, ctypes.c_int(1)), *buffers(p, LEN(4)))),
    1003: ("SQLCloseCursor", STMT, lambda p: on_result(p, lambda: p.lib.SQLCloseCursor(p.h))),
    1004: ("SQLCopyDesc", DESC, lambda p: declare(p.lib, "SQLCopyDesc", H, H)(
        statement_pointer(p, 10010), descriptor(p))),
    1005: ("SQLEndTran", DBC, lambda p: declare(p.lib, "SQLEndTran", S, H, S)(DBC, p.dbc, 0)),
    1006: ("SQLFreeHandle", DBC, lambda p: p.lib.SQLFreeHandle(STMT, p.dm.alloc(STMT, p.dbc))),
    1007: ("SQLGetConnectAttr", DBC, lambda p: declare(p.lib, "SQLGetConnectAttr", H, ctypes.c_int, H, ctypes.c_int,
                                                      ctypes.POINTER(ctypes.c_int))(
        p.dbc, 102, ptr(p, ULEN()), 0, None)),
    1008: ("SQLGetDescField", DESC, lambda p: declare(p.lib, "SQLGetDescField", H, S, S, H, ctypes.c_int,
                                                      ctypes.POINTER(ctypes.c_int))(
        descriptor(p), 0, 1001, ptr(p, S()), 0, None)),
    1009: ("SQLGetDescRec", DESC, lambda p: on_result(p, lambda: declare(
        p.lib, "SQLGetDescRec", H, S, CHARS, S, *([ctypes.POINTER(S)] * 3 + [ctypes.POINTER(LEN)] +
                                                 [ctypes.POINTER(S)] * 3))(
        statement_pointer(p, 10012), 1, ctypes.create_string_buffer(128), 128,
        *buffers(p, S(), S(), S(), LEN(), S(), S(), S())))),
    1010: ("SQLGetDiagField", DBC, lambda p: p.lib.SQLGetDiagField(DBC, p.dbc, 0, 2, ptr(p, ctypes.c_int()), 0, None)),
    1011: ("SQLGetDiagRec", DBC, lambda p: done(p.dm.diag(DBC, p.dbc))),
    1012: ("SQLGetEnvAttr", ENV, lambda p: declare(p.lib, "SQLGetEnvAttr", H, ctypes.c_int, H, ctypes.c_int,
                                                  ctypes.POINTER(ctypes.c_int))(
        p.dm.env, 200, ptr(p, ctypes.c_int()), 0, None)),
    1014: ("SQLGetStmtAttr", STMT, lambda p: p.lib.SQLGetStmtAttr(p.h, 0, ptr(p, ULEN()), 0, None)),
    1016: ("SQLSetConnectAttr", DBC, lambda p: declare(p.lib, "SQLSetConnectAttr", H, ctypes.c_int, H, ctypes.c_int)(
        p.dbc, 102, H(1), 0)),
    1017: ("SQLSetDescField", DESC, lambda p: declare(p.lib, "SQLSetDescField", H, S, S, H, ctypes.c_int)(
        descriptor(p), 1, 1002, H(v.SQL_C_SLONG), 0)),
    1018: ("SQLSetDescRec", DESC, lambda p: declare(
        p.lib, "SQLSetDescRec", H, S, S, S, LEN, S, S, H, ctypes.POINTER(LEN), ctypes.POINTER(LEN))(
        descriptor(p), 1, v.SQL_C_SLONG, 0, 4, 0, 0, ptr(p, ctypes.c_int()), *buffers(p, LEN(), LEN()))),
    1019: ("SQLSetEnvAttr", ENV, lambda p: set_env_attr(p)),
    1020: ("SQLSetStmtAttr", STMT, lambda p: p.lib.SQLSetStmtAttr(p.h, 0, H(5), 0)),
    1021: ("SQLFetchScroll", STMT, lambda p: on_result(p, lambda: p.lib.SQLFetchScroll(p.h, 1, 0))),
}


def set_env_attr(p):
    """SQL_ATTR_ODBC_VERSION on an environment of its own (iODBC refuses changes to one with connections)."""
    env = p.dm.alloc(ENV, None)
    rc = p.lib.SQLSetEnvAttr(env, 200, H(3), 0)
    records = p.records(ENV, env) if rc else []
    p.lib.SQLFreeHandle(ENV, env)
    return rc, records


def data_at_execution(p):
    """A parameter sent at execution: SQLParamData asks for it, SQLPutData gives it, SQLParamData runs."""
    p.st.reset()
    value = ctypes.c_int(1)
    indicator = LEN(v.SQL_DATA_AT_EXEC)
    p.keep += [value, indicator]
    p.lib.SQLBindParameter(p.h, 1, v.SQL_PARAM_INPUT, v.SQL_C_SLONG, v.SQL_INTEGER, 10, 0,
                           ctypes.cast(ctypes.byref(value), H), 4, ctypes.byref(indicator))
    rc = p.lib.SQLExecDirect(p.h, b"SELECT id FROM ds1.people WHERE id = ?", v.SQL_NTS)
    token = H()
    if rc == v.SQL_NEED_DATA:
        rc = p.lib.SQLParamData(p.h, ctypes.byref(token))
    if rc == v.SQL_NEED_DATA:
        rc = p.lib.SQLPutData(p.h, ctypes.cast(ctypes.byref(value), H), 4)
        if rc == v.SQL_SUCCESS:
            rc = p.lib.SQLParamData(p.h, ctypes.byref(token))
    p.st.reset()
    return rc


def claimed(p):
    """The function numbers answered SQL_TRUE one at a time, and those of the ODBC 3 bitmap."""
    one = []
    for number in FUNCTION_NUMBERS:
        answer = U(7)
        rc = p.lib.SQLGetFunctions(p.dbc, number, ctypes.cast(ctypes.byref(answer), H))
        if rc == v.SQL_ERROR and p.records(v.SQL_HANDLE_DBC, p.dbc) == ["HY095"]:
            continue  # a number the driver manager does not know
        check(rc == v.SQL_SUCCESS and answer.value in (0, 1),
              "%s: SQLGetFunctions(%d) answers %d, %d" % (p.manager, number, rc, answer.value))
        if answer.value == 1:
            one.append(number)
    bitmap = (U * 250)()
    rc = p.lib.SQLGetFunctions(p.dbc, SQL_API_ODBC3_ALL_FUNCTIONS, bitmap)
    check(rc == v.SQL_SUCCESS, "%s: SQLGetFunctions(SQL_API_ODBC3_ALL_FUNCTIONS) answers %d" % (p.manager, rc))
    return one, [n for n in range(4000) if bitmap[n >> 4] & (1 << (n & 15))]


def claimed_functions_work(run):
    for manager, library, text, unit in managers(run):
        p = Probe(manager, library, text, unit)
        p.browse_text = text
        try:
            one, bitmap = claimed(p)
            check(sorted(set(one) - ODBC2_ONLY) == sorted(set(bitmap) - ODBC2_ONLY),
                  "%s: the ODBC 3 bitmap %s and the one-function answers %s differ" % (manager, bitmap, one))
            check(len(one) > 40, "%s: %d functions named" % (manager, len(one)))
            for number in one:
                if number == 1022 and getattr(p.lib, "SQLCancelHandle", None) is None:
                    continue  # the driver manager has no entry for it
                if number not in CALLS:
                    check(False, "%s: function %d is named and the test has no call of it" % (manager, number))
                    continue
                name, kind, call = CALLS[number]
                if call is None:
                    continue
                try:
                    rc, states = run_call(p, kind, call)
                except v.OdbcError as e:
                    rc, states = v.SQL_ERROR, [r[0] for r in e.records]
                check(rc in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO, v.SQL_NO_DATA) and
                      not set(states) & set(ERRORS_OF_A_MISSING_FUNCTION),
                      "%s: %s (%d) is named, a plain call gives %d %s" % (manager, name, number, rc, states))
        finally:
            p.close()


# --- SQLGetInfo ------------------------------------------------------------------------------------

def information_kinds(run):
    for manager, library, text, unit in managers(run):
        p = Probe(manager, library, text, unit)
        try:
            for codes, size in ((SHORT, 2), (LONG, 4)):
                for code in codes:
                    for wide in (False, True):
                        rc, length, raw, states = p.info(code, wide)
                        check(rc == v.SQL_SUCCESS and length == size and raw[size:size + 16] == b"\xaa" * 16,
                              "%s: SQLGetInfo%s(%d) gives %d, length %d, %s, writes %r" % (
                                  manager, "W" if wide else "", code, rc, length, states, raw[:size + 4]))
            for code in TEXT:
                narrow, wide = p.info(code, False), p.info(code, True)
                for form, (rc, length, raw, states), width in (("", narrow, 1), ("W", wide, unit)):
                    check(rc == v.SQL_SUCCESS and length % width == 0 and raw[length:length + width] == b"\0" * width,
                          "%s: SQLGetInfo%s(%d) gives %d, length %d, %s, %r" % (manager, form, code, rc, length,
                                                                               states, raw[:length + 8]))
                if narrow[0] == wide[0] == v.SQL_SUCCESS and not (manager == "unixODBC" and code in UNIXODBC_OWN):
                    check(p.text(code, False) == p.text(code, True),
                          "%s: SQLGetInfo(%d) %r, SQLGetInfoW %r" % (manager, code, p.text(code, False),
                                                                    p.text(code, True)))
            for code in UNKNOWN:
                for wide in (False, True):
                    rc, length, raw, states = p.info(code, wide)
                    check(rc == v.SQL_ERROR and states[:1] in (["HY096"], ["HY000"], ["HYC00"]),
                          "%s: SQLGetInfo%s(%d), no information type, gives %d %s" % (
                              manager, "W" if wide else "", code, rc, states))
        finally:
            p.close()


def cut_text_answers(run):
    """Each text answer in every buffer shorter than it, then one that holds it."""
    for manager, library, text, unit in managers(run):
        p = Probe(manager, library, text, unit)
        try:
            for code in TEXT:
                if manager == "unixODBC" and code in UNIXODBC_OWN:
                    continue
                for wide, width in ((False, 1), (True, unit)):
                    whole = p.text(code, wide).encode(("utf-16-le" if unit == 2 else "utf-32-le") if wide else "utf-8")
                    for size in range(0, len(whole) + 2 * width):
                        if manager == "iODBC" and not wide and size < 4:
                            # iODBC asks the wide form for as many bytes, too few for a terminator, and
                            # then reads its own buffer past its end.
                            continue
                        rc, length, raw, states = p.info(code, wide, size)
                        what = "%s: SQLGetInfo%s(%d) of %r in %d bytes" % (manager, "W" if wide else "", code, whole,
                                                                           size)
                        check(raw[size:] == b"\xaa" * 16, "%s writes past the buffer: %r" % (what, raw[:size + 16]))
                        # iODBC makes the ANSI answer of the wide one: the length of what it kept, a warning
                        # of its own beside the driver's.
                        converted = manager == "iODBC" and not wide
                        check(length == len(whole) or converted, "%s gives the length %d" % (what, length))
                        if size >= len(whole) + width:
                            check(rc == v.SQL_SUCCESS and raw[:len(whole) + width] == whole + b"\0" * width,
                                  "%s gives %d %s %r" % (what, rc, states, raw[:size]))
                            continue
                        warned = states == ["01004"] or converted and "01004" in states
                        check(rc == v.SQL_SUCCESS_WITH_INFO and warned, "%s gives %d %s" % (what, rc, states))
                        kept = (size // width - 1) * width
                        if kept >= 0:
                            check(raw[:kept + width] == whole[:kept] + b"\0" * width,
                                  "%s holds %r" % (what, raw[:size]))
        finally:
            p.close()


# --- claims that a call can check ------------------------------------------------------------------

def data_in_any_order(run):
    """Bound column 2, then SQLGetData of columns 3, 1 and 3 again, on each row."""
    for manager, library, text, unit in managers(run):
        p = Probe(manager, library, text, unit)
        try:
            rc, length, raw, states = p.info(SQL_GETDATA_EXTENSIONS, False)
            mask = int.from_bytes(raw[:4], "little")
            p.st.exec_direct(PEOPLE.decode())
            rows = p.st.fetch_all()
            p.st.reset()
            check(len(rows) >= 3, "%s: %d rows" % (manager, len(rows)))
            if mask & (SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND) != 11:
                continue
            name, indicator = ctypes.create_string_buffer(64), LEN()
            p.st.exec_direct(PEOPLE.decode())
            p.st.call("SQLBindCol", 2, v.SQL_C_CHAR, ctypes.cast(name, H), 64, ctypes.cast(ctypes.byref(indicator), H))
            for want in rows:
                p.st.call("SQLFetch")
                got = {}
                for column in (3, 1, 3):
                    cell, size = ctypes.create_string_buffer(64), LEN()
                    rc = p.lib.SQLGetData(p.h, column, v.SQL_C_CHAR, cell, 64, ctypes.byref(size))
                    got.setdefault(column, []).append(
                        (rc, None if size.value == v.SQL_NULL_DATA else cell.value.decode()))
                expected = {1: [(0, want[0])], 3: [(0, want[2]), (0, want[2])]}
                check(got == expected and name.value.decode() == want[1],
                      "%s: SQL_GETDATA_EXTENSIONS %d, row %r reads %r beside %r" % (manager, mask, want, got,
                                                                                    name.value))
            p.st.reset()
        finally:
            p.close()


def names_at_their_limits(run):
    # information type, catalog function, the position of the name among its arguments
    cases = [(SQL_MAX_CATALOG_NAME_LEN, "SQLTables", 0), (SQL_MAX_SCHEMA_NAME_LEN, "SQLTables", 1),
             (SQL_MAX_TABLE_NAME_LEN, "SQLColumns", 2), (SQL_MAX_COLUMN_NAME_LEN, "SQLColumns", 3),
             (SQL_MAX_TABLE_NAME_LEN, "SQLPrimaryKeys", 2)]
    given = {"SQLTables": [b"p", b"ds1", b"%", None], "SQLColumns": [b"p", b"ds1", b"people", b"%"],
             "SQLPrimaryKeys": [b"p", b"ds1", b"people"]}
    for manager, library, text, unit in managers(run):
        p = Probe(manager, library, text, unit)
        try:
            for code, function, position in cases:
                rc, length, raw, states = p.info(code, False)
                limit = int.from_bytes(raw[:2], "little")
                check(limit > 0, "%s: SQLGetInfo(%d) names no limit" % (manager, code))
                for size, states_wanted in ((limit, []), (limit + 1, ["HY090"])):
                    args = list(given[function])
                    args[position] = b"n" * size
                    rc = catalog(p, function, *args)
                    states = p.records(v.SQL_HANDLE_STMT, p.h) if rc else []
                    check(states == states_wanted and rc == (v.SQL_ERROR if states_wanted else v.SQL_SUCCESS),
                          "%s: %s with a name of %d characters (the limit %d): %d %s" % (
                              manager, function, size, limit, rc, states))
        finally:
            p.close()


def main():
    v.main([claimed_functions_work, information_kinds, cut_text_answers, data_in_any_order, names_at_their_limits],
           check, failures)


if __name__ == "__main__":
    main()
