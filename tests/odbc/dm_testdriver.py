"""The test driver through unixODBC (libodbc) or iODBC (libiodbc): a private driver-manager set-up
(odbcinst.ini, odbc.ini, the driver configuration and the fixture, named in this process's
environment), a ctypes connection with statement helpers and diagnostics that carry their row and
column numbers, and the run of a script's cases.

    run(cases) reads <driver library> <messages folder> <fixture file> from the command line.
"""
import ctypes
import ctypes.util
import os
import shutil
import sys
import tempfile

SQLLEN = ctypes.c_ssize_t
SQLULEN = ctypes.c_size_t
SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_NEED_DATA, SQL_NO_DATA, SQL_ERROR = 0, 1, 99, 100, -1
SQL_HANDLE_ENV, SQL_HANDLE_DBC, SQL_HANDLE_STMT = 1, 2, 3
SQL_C_CHAR, SQL_C_WCHAR = 1, -8
SQL_NTS, SQL_NULL_DATA, SQL_DATA_AT_EXEC, SQL_NO_TOTAL = -3, -1, -2, -4
SQL_PARAM_INPUT, SQL_PARAM_INPUT_OUTPUT, SQL_PARAM_OUTPUT = 1, 2, 4
SQL_DIAG_ROW_NUMBER, SQL_DIAG_COLUMN_NUMBER = -1248, -1247
CONNECTION_STRING = "DSN=orvextest;UID=u;PWD=p"


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def pointer_to(value):
    return ctypes.cast(ctypes.pointer(value), ctypes.c_void_p)


class Odbc:
    LIBRARY = "libodbc.so.2"

    def __init__(self, connection_string, version=3):
        """A connection of an application of the ODBC version (SQL_ATTR_ODBC_VERSION)."""
        self.lib = ctypes.CDLL(self.LIBRARY)
        # SQLRETURN is 16 bits wide; iODBC leaves the upper bits of the register undefined.
        for name in ("SQLAllocHandle", "SQLSetEnvAttr", "SQLDriverConnect", "SQLGetDiagRec", "SQLGetDiagField",
                     "SQLSetStmtAttr", "SQLExecDirect", "SQLBindCol", "SQLBindParameter", "SQLFetch",
                     "SQLFetchScroll", "SQLGetData", "SQLNumResultCols", "SQLPutData", "SQLParamData",
                     "SQLFreeHandle", "SQLDescribeCol", "SQLGetInfo", "SQLSetConnectAttr"):
            getattr(self.lib, name).restype = ctypes.c_short
        self.lib.SQLBindParameter.argtypes = [ctypes.c_void_p, ctypes.c_ushort, ctypes.c_short, ctypes.c_short,
                                              ctypes.c_short, SQLULEN, ctypes.c_short, ctypes.c_void_p, SQLLEN,
                                              ctypes.c_void_p]
        self.lib.SQLPutData.argtypes = [ctypes.c_void_p, ctypes.c_void_p, SQLLEN]
        self.lib.SQLParamData.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_void_p)]
        self.lib.SQLSetStmtAttr.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        self.lib.SQLExecDirect.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.SQLGetData.argtypes = [ctypes.c_void_p, ctypes.c_ushort, ctypes.c_short, ctypes.c_void_p, SQLLEN,
                                        ctypes.POINTER(SQLLEN)]
        self.env = ctypes.c_void_p()
        self.dbc = ctypes.c_void_p()
        self.check(self.lib.SQLAllocHandle(SQL_HANDLE_ENV, None, ctypes.byref(self.env)), "env")
        self.lib.SQLSetEnvAttr(self.env, 200, ctypes.c_void_p(version), 0)
        self.check(self.lib.SQLAllocHandle(SQL_HANDLE_DBC, self.env, ctypes.byref(self.dbc)), "dbc")
        text = connection_string.encode()
        rc = self.lib.SQLDriverConnect(self.dbc, None, text, len(text), None, 0, None, 0)
        if rc not in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
            raise AssertionError("connect: %s" % self.diags(SQL_HANDLE_DBC, self.dbc))

    @staticmethod
    def check(rc, what):
        if rc not in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
            raise AssertionError("%s returned %d" % (what, rc))

    def diags(self, kind, handle):
        """(SQLSTATE, row, column, text) of every diagnostic record."""
        out = []
        for i in range(1, 100000):
            state = ctypes.create_string_buffer(6)
            native = ctypes.c_int()
            text = ctypes.create_string_buffer(512)
            length = ctypes.c_short()
            if self.lib.SQLGetDiagRec(kind, handle, i, state, ctypes.byref(native), text, 512,
                                      ctypes.byref(length)) != SQL_SUCCESS:
                break
            row = SQLLEN()
            column = ctypes.c_int()
            self.lib.SQLGetDiagField(kind, handle, i, SQL_DIAG_ROW_NUMBER, ctypes.byref(row), 0, None)
            self.lib.SQLGetDiagField(kind, handle, i, SQL_DIAG_COLUMN_NUMBER, ctypes.byref(column), 0, None)
            out.append((state.value.decode(), row.value, column.value, text.value.decode("utf-8", "replace")))
        return out

    def statement(self, attributes=()):
        stmt = ctypes.c_void_p()
        self.check(self.lib.SQLAllocHandle(SQL_HANDLE_STMT, self.dbc, ctypes.byref(stmt)), "stmt")
        for attribute, value in attributes:
            self.check(self.lib.SQLSetStmtAttr(stmt, attribute, value, 0), "SQLSetStmtAttr %d" % attribute)
        return stmt

    def query(self, sql, attributes=()):
        """A statement with the attributes on which sql ran with SQL_SUCCESS."""
        stmt = self.statement(attributes)
        rc = self.execute(stmt, sql)
        if rc != SQL_SUCCESS:
            raise AssertionError("%s: %d %s" % (sql, rc, self.diags(SQL_HANDLE_STMT, stmt)))
        return stmt

    def bind(self, stmt, number, direction, c_type, sql_type, size, buffer, buffer_length, indicator):
        rc = self.lib.SQLBindParameter(stmt, number, direction, c_type, sql_type, size, 0,
                                       ctypes.cast(buffer, ctypes.c_void_p) if buffer is not None else None,
                                       buffer_length,
                                       ctypes.cast(indicator, ctypes.c_void_p) if indicator is not None else None)
        self.check(rc, "SQLBindParameter %d: %s" % (number, self.diags(SQL_HANDLE_STMT, stmt)))

    def execute(self, stmt, sql):
        return self.lib.SQLExecDirect(stmt, sql.encode(), SQL_NTS)

    def rows(self, stmt):
        """Every row of the current result as text (SQL_C_CHAR), None for NULL."""
        columns = ctypes.c_short()
        self.check(self.lib.SQLNumResultCols(stmt, ctypes.byref(columns)), "SQLNumResultCols")
        out = []
        while True:
            rc = self.lib.SQLFetch(stmt)
            if rc == SQL_NO_DATA:
                return out
            self.check(rc, "SQLFetch: %s" % self.diags(SQL_HANDLE_STMT, stmt))
            row = []
            for column in range(1, columns.value + 1):
                buffer = ctypes.create_string_buffer(300000)
                length = SQLLEN()
                self.check(self.lib.SQLGetData(stmt, column, SQL_C_CHAR, buffer, len(buffer), ctypes.byref(length)),
                           "SQLGetData")
                row.append(None if length.value == SQL_NULL_DATA else buffer.value.decode())
            out.append(tuple(row))

    def free(self, stmt):
        self.lib.SQLFreeHandle(SQL_HANDLE_STMT, stmt)


class IOdbc(Odbc):
    """The same through iODBC, whose wide characters are 4 bytes."""
    LIBRARY = "libiodbc.so.2"


def run(cases, connect=Odbc, errors=(AssertionError,), prefix="orvex-testdriver-dm-", settings=()):
    """Makes a private driver-manager set-up in a new folder (arguments: driver, messages folder,
    fixture; settings are further (key, value) lines of the driver configuration), connects with
    connect(connection string) and runs each case with the connection; a case fails by raising one
    of errors. The exit code: 0, or 1 when a case failed."""
    driver, messages, fixture = [os.path.abspath(a) for a in sys.argv[1:4]]
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        with open(os.path.join(folder, "odbcinst.ini"), "w") as f:
            f.write("[OrvexTest]\nDriver = %s\nThreading = 0\n" % driver)
        with open(os.path.join(folder, "odbc.ini"), "w") as f:
            f.write("[orvextest]\nDriver = OrvexTest\n")
        iodbc = isinstance(connect, type) and issubclass(connect, IOdbc)
        with open(os.path.join(folder, "orvex.ini"), "w") as f:
            # Loaded by ctypes, iODBC is not found by the driver's probe of the process: the setting
            # names it.
            f.write("[Driver]\nERRORMESSAGESPATH=%s\n%s" % (messages, "OverrideDM=iODBC\n" if iodbc else ""))
            for key, value in settings:
                f.write("%s=%s\n" % (key, value))
        os.environ.update({"HOME": folder, "ORVEXINI": os.path.join(folder, "orvex.ini"),
                           "ORVEX_TEST_FIXTURE": fixture, "ODBCINI": os.path.join(folder, "odbc.ini")})
        if iodbc:
            os.environ.pop("ODBCSYSINI", None)
            os.environ["ODBCINSTINI"] = os.path.join(folder, "odbcinst.ini")
        else:
            os.environ.update({"ODBCSYSINI": folder, "ODBCINSTINI": "odbcinst.ini"})
        connection = connect(CONNECTION_STRING)
        failed = 0
        for case in cases:
            try:
                case(connection)
                print("ok " + case.__name__)
            except errors as e:
                failed += 1
                print("FAIL %s: %s" % (case.__name__, e))
        return 1 if failed else 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)
