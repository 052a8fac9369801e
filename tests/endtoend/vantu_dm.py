"""Shared pieces of the warehouse-driver tests through unixODBC: a private odbcinst.ini, odbc.ini and
driver configuration, the stand-in of the service and the connection strings that reach it, and a thin
ctypes layer over the driver manager (libodbc) for the calls that pyodbc does not offer (SQLNumParams,
SQLDescribeParam, SQLNativeSql, SQLBindParameter and SQLGetData with any C type).

The environment of a run is set in this process by Setup.apply(): load unixODBC (DriverManager, Odbc,
pyodbc) only after it."""
import ctypes
import ctypes.util
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.abspath(os.path.join(HERE, "..", ".."))
SERVICE = os.path.join(TOP, "tests", "service")
sys.path.insert(0, SERVICE)

import client  # noqa: E402  (the stand-in's own test client)

DRIVER_NAME = "Corvanta"
PROXY_VARIABLES = ("HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy", "no_proxy")


def fail(message):
    print("FAIL: " + message)
    sys.stdout.flush()
    sys.exit(1)


class Setup:
    """A run folder (a new one unless given) with odbcinst.ini, odbc.ini (one DSN of the given keys) and
    the driver configuration: the messages folder, LogLevel and LogPath (the folder's logs/) unless
    log_level is None, then the driver keys; env() is the environment that points unixODBC and the
    driver at them."""

    def __init__(self, driver, messages, dsn="vantu", keys=None, log_level=0, driver_keys=None, folder=None,
                 prefix="orvex-vantu-"):
        if not os.path.isfile(driver):
            fail("the driver library is missing: " + driver)
        self.folder = folder or tempfile.mkdtemp(prefix=prefix)
        self.logs = os.path.join(self.folder, "logs")
        os.mkdir(self.logs)
        self.dsn = dsn
        with open(os.path.join(self.folder, "odbcinst.ini"), "w") as f:
            f.write("[%s]\nDescription = Warehouse driver\nDriver = %s\nThreading = 0\n" % (DRIVER_NAME, driver))
        with open(os.path.join(self.folder, "odbc.ini"), "w") as f:
            f.write("[%s]\nDriver = %s\n" % (dsn, DRIVER_NAME))
            for k, v in (keys or {}).items():
                f.write("%s = %s\n" % (k, v))
        config = "[Driver]\nERRORMESSAGESPATH=%s\n" % messages
        if log_level is not None:
            config += "LogLevel=%d\nLogPath=%s\n" % (log_level, self.logs)
        config += "".join("%s=%s\n" % kv for kv in sorted((driver_keys or {}).items()))
        for name in ("orvex.ini", "orvex.yondarcorvantaodbc.ini"):
            with open(os.path.join(self.folder, name), "w") as f:
                f.write(config)

    def env(self):
        env = {k: v for k, v in os.environ.items() if k not in PROXY_VARIABLES}
        env.update({"HOME": self.folder, "ODBCSYSINI": self.folder, "ODBCINSTINI": "odbcinst.ini",
                    "ODBCINI": os.path.join(self.folder, "odbc.ini"),
                    "ORVEXINI": os.path.join(self.folder, "orvex.ini"),
                    "ORVEXYONDARCORVANTAODBCINI": os.path.join(self.folder, "orvex.yondarcorvantaodbc.ini")})
        return env

    def apply(self):
        """Makes this process use the set-up (before the driver manager is loaded)."""
        env = self.env()
        os.environ.clear()
        os.environ.update(env)

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)



def run_in_group(argv, env, timeout, started=None):
    """Runs a program in a process group of its own, so that a child that hangs ends with it; its
    status and its output (stdout and stderr), with "(hung: killed)" when the time ran out. started,
    when given, is called with the process once it runs."""
    program = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               start_new_session=True)
    try:
        if started:
            started(program)
        out, _ = program.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(program.pid, signal.SIGKILL)
        out, _ = program.communicate()
        out += b"\n(hung: killed)"
    return program.returncode, out.decode("utf-8", "replace")

def start_standin(time_limit=600):
    universe = "default" if os.environ.get("ORVEX_STANDIN_NETNS") == "1" else "other"
    return client.Run(universe=universe, time_limit=time_limit, max_requests=20000)


def main(cases, check, failures, dsn="vantu", driver_keys=None, time_limit=600):
    """The body of a test program <driver library> <messages folder>: the stand-in, the set-up applied to
    this process, each case given the run (an OdbcError fails its check); exits 1 when a check failed."""
    driver, messages = sys.argv[1], sys.argv[2]
    run = start_standin(time_limit=time_limit)
    setup = None
    try:
        setup = Setup(driver, messages, dsn, driver_keys=driver_keys)
        setup.apply()
        for case in cases:
            try:
                case(run)
            except OdbcError as e:
                check(False, "%s: %s" % (case.__name__, e))
    finally:
        run.stop()
        if setup:
            setup.remove()
    if failures:
        fail("%d checks failed" % len(failures))
    print("PASS")


class Checks:
    """The expectations a run of checks (run_checks) found not met, in errors."""

    def __init__(self):
        self.errors = []

    def expect(self, condition, message):
        if not condition:
            self.errors.append(message)
            print("  not as expected: " + message)
        return condition


def run_checks(checks, dsn, make_context, chosen=()):
    """The body of a test program <driver library> <messages folder>: the stand-in, a DSN of its keys
    applied to this process and pyodbc loaded; each check (only the chosen ones when any is named, with
    or without its "check_" prefix) is given make_context(run, setup, pyodbc), whose errors list
    collects the failures (an exception fails only its own check); exits 1 when a check failed."""
    import traceback
    driver, messages = sys.argv[1], sys.argv[2]
    run = start_standin()
    setup = None
    try:
        setup = Setup(driver, messages, dsn, standin_keys(run))
        setup.apply()
        import pyodbc
        pyodbc.pooling = False
        c = make_context(run, setup, pyodbc)
        for check in checks:
            if chosen and check.__name__ not in chosen and check.__name__[len("check_"):] not in chosen:
                continue
            print(check.__name__)
            try:
                check(c)
            except Exception:  # noqa: BLE001  (one broken check must not hide the others)
                c.errors.append("%s raised:\n%s" % (check.__name__, traceback.format_exc()))
                print(c.errors[-1])
        if c.errors:
            fail("%d checks failed:\n  %s" % (len(c.errors), "\n  ".join(c.errors)))
    finally:
        run.stop()
        if setup:
            setup.remove()
    print("PASS")


def standin_keys(run):
    """DSN keys that connect to the stand-in with its service-account key file."""
    keys = {"Catalog": "p", "OAuthMechanism": "0", "KeyFilePath": run.info["fixtures"]["service_account"]}
    for part in run.info["connection"].split(";"):
        name, _, value = part.partition("=")
        keys[name] = value
    return keys


def field(name, type_, mode="NULLABLE", **extra):
    """A field of a table the stand-in is given, in the service's schema form."""
    return dict({"name": name, "type": type_, "mode": mode}, **extra)


def result_page(fields, rows, token=None, total=None, first=True):
    """A page of the job "jx" as the service writes it (the query's answer when first), its rows
    already in the service's form; fields, rows, total and token each left out when None."""
    doc = {"kind": "query" if first else "queryResults", "jobComplete": True,
           "jobReference": {"projectId": "p", "jobId": "jx", "location": "US"}}
    if fields is not None:
        doc["schema"] = {"fields": fields}
    if total is not None:
        doc["totalRows"] = str(total)
    if rows is not None:
        doc["rows"] = rows
    if token:
        doc["pageToken"] = token
    return doc


# A result goes down the storage read path when it holds more rows than its first page times this
# ratio (HTAPI_ActivationThreshold): with this one it never does, and stays on the page road.
PAGE_ROAD = {"HTAPI_ActivationThreshold": 4294967295}
# With this one every result of more than one page goes down the storage read path.
STORAGE_ROAD = {"HTAPI_ActivationThreshold": 1}


def in_default_universe(argv):
    """Runs this program again inside the stand-in's private namespace, where the service's own host
    names resolve (gRPC resolves names itself, the *.localhost names of another universe nowhere);
    returns its exit code, or None when this is that run."""
    if os.environ.get("ORVEX_STANDIN_NETNS") == "1":
        return None
    import subprocess
    return subprocess.call(["/usr/bin/python3", os.path.join(SERVICE, "standin.py"), "netns", "--",
                            "/usr/bin/python3", os.path.abspath(argv[0])] + argv[1:])


def connection_string(run, dsn=None, driver=None, **keys):
    """Connects to the stand-in with its service-account key file, through the DSN when one is named, else
    through the driver library's path when one is given (as iODBC takes it), else through the driver's
    name; the given keys follow."""
    head = ("DSN=%s" % dsn) if dsn else ("DRIVER=%s" % driver) if driver else ("Driver={%s}" % DRIVER_NAME)
    text = "%s;Catalog=p;OAuthMechanism=0;KeyFile=%s;%s" % (head, run.info["fixtures"]["service_account"],
                                                             run.info["connection"])
    return text + "".join(";%s=%s" % kv for kv in keys.items())


# --- the driver manager through ctypes ----------------------------------------------------------

SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_NO_DATA, SQL_ERROR = 0, 1, 100, -1
SQL_NEED_DATA, SQL_DATA_AT_EXEC = 99, -2
SQL_HANDLE_ENV, SQL_HANDLE_DBC, SQL_HANDLE_STMT, SQL_HANDLE_DESC = 1, 2, 3, 4
SQL_ATTR_ODBC_VERSION, SQL_OV_ODBC3 = 200, 3
SQL_NTS = -3
SQL_NULL_DATA, SQL_NO_TOTAL, SQL_DEFAULT_PARAM = -1, -4, -5
SQL_DRIVER_NOPROMPT = 0
SQL_DIAG_ROW_NUMBER, SQL_DIAG_COLUMN_NUMBER = -1248, -1247
SQL_PARAM_INPUT, SQL_PARAM_INPUT_OUTPUT, SQL_PARAM_OUTPUT = 1, 2, 4
SQL_RESET_PARAMS, SQL_CLOSE = 3, 0
SQL_ATTR_APP_PARAM_DESC = 10011
SQL_ATTR_PARAMSET_SIZE, SQL_ATTR_PARAM_STATUS_PTR, SQL_ATTR_PARAMS_PROCESSED_PTR = 22, 20, 21
SQL_DESC_PRECISION, SQL_DESC_SCALE, SQL_DESC_TYPE, SQL_DESC_DATA_PTR = 1005, 1006, 1002, 1010

# C types and SQL types used by the tests
SQL_C_CHAR, SQL_C_WCHAR, SQL_C_SLONG, SQL_C_ULONG, SQL_C_SSHORT, SQL_C_USHORT = 1, -8, -16, -18, -15, -17
SQL_C_STINYINT, SQL_C_UTINYINT, SQL_C_SBIGINT, SQL_C_UBIGINT = -26, -28, -25, -27
SQL_C_DOUBLE, SQL_C_FLOAT, SQL_C_BIT, SQL_C_BINARY, SQL_C_NUMERIC = 8, 7, -7, -2, 2
SQL_C_TYPE_DATE, SQL_C_TYPE_TIME, SQL_C_TYPE_TIMESTAMP, SQL_C_GUID = 91, 92, 93, -11
SQL_C_INTERVAL_DAY = 103
SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR, SQL_WVARCHAR, SQL_INTEGER, SQL_SMALLINT, SQL_TINYINT = 1, 12, -1, -9, 4, 5, -6
SQL_BIGINT, SQL_DOUBLE, SQL_REAL, SQL_BIT, SQL_VARBINARY, SQL_NUMERIC, SQL_DECIMAL = -5, 8, 7, -7, -3, 2, 3
SQL_TYPE_DATE, SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP, SQL_GUID, SQL_INTERVAL_DAY = 91, 92, 93, -11, 103


class DATE_STRUCT(ctypes.Structure):
    _fields_ = [("year", ctypes.c_short), ("month", ctypes.c_ushort), ("day", ctypes.c_ushort)]


class TIME_STRUCT(ctypes.Structure):
    _fields_ = [("hour", ctypes.c_ushort), ("minute", ctypes.c_ushort), ("second", ctypes.c_ushort)]


class TIMESTAMP_STRUCT(ctypes.Structure):
    _fields_ = [("year", ctypes.c_short), ("month", ctypes.c_ushort), ("day", ctypes.c_ushort),
                ("hour", ctypes.c_ushort), ("minute", ctypes.c_ushort), ("second", ctypes.c_ushort),
                ("fraction", ctypes.c_uint)]


class NUMERIC_STRUCT(ctypes.Structure):
    _fields_ = [("precision", ctypes.c_ubyte), ("scale", ctypes.c_byte), ("sign", ctypes.c_ubyte),
                ("val", ctypes.c_ubyte * 16)]


class GUID_STRUCT(ctypes.Structure):
    _fields_ = [("d1", ctypes.c_uint), ("d2", ctypes.c_ushort), ("d3", ctypes.c_ushort),
                ("d4", ctypes.c_ubyte * 8)]


class INTERVAL_STRUCT(ctypes.Structure):
    # interval_type, interval_sign, then the day-second member of the union (the larger one)
    _fields_ = [("type", ctypes.c_int), ("sign", ctypes.c_short),
                ("day", ctypes.c_uint), ("hour", ctypes.c_uint), ("minute", ctypes.c_uint),
                ("second", ctypes.c_uint), ("fraction", ctypes.c_uint)]


class OdbcError(Exception):
    def __init__(self, function, records):
        self.function = function
        self.records = records  # [(state, native, text)]
        self.state = records[0][0] if records else ""
        self.text = records[0][2] if records else ""
        super().__init__("%s: %s" % (function, records))


SQLLEN = ctypes.c_ssize_t
SQLULEN = ctypes.c_size_t


class DriverManager:
    """A few ODBC calls on libodbc, or on the library given (the driver itself, loaded without a
    driver manager); every failing call raises OdbcError with its diagnostics."""

    def __init__(self, library=None):
        self.lib = ctypes.CDLL(library or ctypes.util.find_library("odbc") or "libodbc.so.2")
        h = ctypes.c_void_p
        sig = {
            "SQLAllocHandle": [ctypes.c_short, h, ctypes.POINTER(h)],
            "SQLFreeHandle": [ctypes.c_short, h],
            "SQLSetEnvAttr": [h, ctypes.c_int, h, ctypes.c_int],
            "SQLDriverConnect": [h, h, ctypes.c_char_p, ctypes.c_short, ctypes.c_char_p, ctypes.c_short,
                                 ctypes.POINTER(ctypes.c_short), ctypes.c_ushort],
            "SQLDisconnect": [h],
            "SQLGetDiagRec": [ctypes.c_short, h, ctypes.c_short, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int),
                              ctypes.c_char_p, ctypes.c_short, ctypes.POINTER(ctypes.c_short)],
            "SQLGetDiagField": [ctypes.c_short, h, ctypes.c_short, ctypes.c_short, h, ctypes.c_short,
                                ctypes.POINTER(ctypes.c_short)],
            "SQLPrepare": [h, ctypes.c_char_p, ctypes.c_int],
            "SQLExecute": [h],
            "SQLExecDirect": [h, ctypes.c_char_p, ctypes.c_int],
            "SQLNumParams": [h, ctypes.POINTER(ctypes.c_short)],
            "SQLDescribeParam": [h, ctypes.c_ushort, ctypes.POINTER(ctypes.c_short), ctypes.POINTER(SQLULEN),
                                 ctypes.POINTER(ctypes.c_short), ctypes.POINTER(ctypes.c_short)],
            "SQLBindParameter": [h, ctypes.c_ushort, ctypes.c_short, ctypes.c_short, ctypes.c_short, SQLULEN,
                                 ctypes.c_short, h, SQLLEN, ctypes.POINTER(SQLLEN)],
            "SQLFreeStmt": [h, ctypes.c_ushort],
            "SQLFetch": [h],
            "SQLFetchScroll": [h, ctypes.c_short, SQLLEN],
            "SQLBindCol": [h, ctypes.c_ushort, ctypes.c_short, h, SQLLEN, h],
            "SQLCloseCursor": [h],
            "SQLGetData": [h, ctypes.c_ushort, ctypes.c_short, h, SQLLEN, ctypes.POINTER(SQLLEN)],
            "SQLNumResultCols": [h, ctypes.POINTER(ctypes.c_short)],
            "SQLColAttribute": [h, ctypes.c_ushort, ctypes.c_ushort, h, ctypes.c_short, ctypes.POINTER(ctypes.c_short),
                                ctypes.POINTER(SQLLEN)],
            "SQLDescribeCol": [h, ctypes.c_ushort, ctypes.c_char_p, ctypes.c_short, ctypes.POINTER(ctypes.c_short),
                               ctypes.POINTER(ctypes.c_short), ctypes.POINTER(SQLULEN), ctypes.POINTER(ctypes.c_short),
                               ctypes.POINTER(ctypes.c_short)],
            "SQLNativeSql": [h, ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_int,
                             ctypes.POINTER(ctypes.c_int)],
            "SQLGetStmtAttr": [h, ctypes.c_int, h, ctypes.c_int, ctypes.POINTER(ctypes.c_int)],
            "SQLSetStmtAttr": [h, ctypes.c_int, h, ctypes.c_int],
            "SQLSetDescField": [h, ctypes.c_short, ctypes.c_short, h, ctypes.c_int],
            "SQLRowCount": [h, ctypes.POINTER(SQLLEN)],
            "SQLMoreResults": [h],
            "SQLCancel": [h],
            "SQLParamData": [h, ctypes.POINTER(h)],
            "SQLPutData": [h, h, SQLLEN],
            "SQLGetInfo": [h, ctypes.c_ushort, h, ctypes.c_short, ctypes.POINTER(ctypes.c_short)],
        }
        for name, args in sig.items():
            fn = getattr(self.lib, name)
            fn.argtypes = args
            fn.restype = ctypes.c_short
        self.env = self.alloc(SQL_HANDLE_ENV, None)
        self.check(self.lib.SQLSetEnvAttr(self.env, SQL_ATTR_ODBC_VERSION, ctypes.c_void_p(SQL_OV_ODBC3), 0),
                   SQL_HANDLE_ENV, self.env, "SQLSetEnvAttr")

    def alloc(self, kind, parent):
        out = ctypes.c_void_p()
        rc = self.lib.SQLAllocHandle(kind, parent, ctypes.byref(out))
        if rc not in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
            raise OdbcError("SQLAllocHandle", self.diag(SQL_HANDLE_DBC if kind == SQL_HANDLE_STMT else kind,
                                                        parent))
        return out

    def diag(self, kind, handle, most=19, cells=False):
        """(state, native, text) of each record, with (row, column) after them when cells is set."""
        records = []
        for i in range(1, most + 1):
            state = ctypes.create_string_buffer(6)
            native = ctypes.c_int()
            text = ctypes.create_string_buffer(4096)
            size = ctypes.c_short()
            rc = self.lib.SQLGetDiagRec(kind, handle, i, state, ctypes.byref(native), text, 4096, ctypes.byref(size))
            if rc not in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
                break
            record = (state.value.decode(), native.value, text.value.decode("utf-8", "replace"))
            if cells:
                row, column = SQLLEN(), ctypes.c_int()
                self.lib.SQLGetDiagField(kind, handle, i, SQL_DIAG_ROW_NUMBER, ctypes.byref(row), 0, None)
                self.lib.SQLGetDiagField(kind, handle, i, SQL_DIAG_COLUMN_NUMBER, ctypes.byref(column), 0, None)
                record += (row.value, column.value)
            records.append(record)
        return records

    def check(self, rc, kind, handle, function):
        if rc in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_NO_DATA):
            return rc
        raise OdbcError(function, self.diag(kind, handle) or [("rc%d" % rc, 0, "")])

    def connect(self, text):
        dbc = self.alloc(SQL_HANDLE_DBC, self.env)
        out = ctypes.create_string_buffer(4096)
        size = ctypes.c_short()
        self.check(self.lib.SQLDriverConnect(dbc, None, text.encode(), SQL_NTS, out, 4096, ctypes.byref(size),
                                             SQL_DRIVER_NOPROMPT), SQL_HANDLE_DBC, dbc, "SQLDriverConnect")
        return Connection(self, dbc)

    def close(self):
        self.lib.SQLFreeHandle(SQL_HANDLE_ENV, self.env)


class Connection:
    def __init__(self, dm, dbc):
        self.dm = dm
        self.dbc = dbc

    def statement(self):
        return Statement(self.dm, self.dm.alloc(SQL_HANDLE_STMT, self.dbc))

    def native_sql(self, text):
        out = ctypes.create_string_buffer(65536)
        size = ctypes.c_int()
        self.dm.check(self.dm.lib.SQLNativeSql(self.dbc, text.encode(), SQL_NTS, out, 65536, ctypes.byref(size)),
                      SQL_HANDLE_DBC, self.dbc, "SQLNativeSql")
        return out.value.decode("utf-8")

    def get_info(self, code, kind):
        """SQLGetInfo as text ("s"), unsigned 16-bit ("h"), unsigned 32-bit ("i") or a handle ("p")."""
        buf = {"s": lambda: ctypes.create_string_buffer(1024), "h": ctypes.c_ushort, "i": ctypes.c_uint,
               "p": ctypes.c_void_p}[kind]()
        size = ctypes.c_short()
        self.dm.check(self.dm.lib.SQLGetInfo(self.dbc, code, ctypes.cast(ctypes.byref(buf), ctypes.c_void_p),
                                             ctypes.sizeof(buf), ctypes.byref(size)),
                      SQL_HANDLE_DBC, self.dbc, "SQLGetInfo")
        return buf.value.decode("utf-8") if kind == "s" else buf.value

    def close(self):
        self.dm.lib.SQLDisconnect(self.dbc)
        self.dm.lib.SQLFreeHandle(SQL_HANDLE_DBC, self.dbc)


class Statement:
    def __init__(self, dm, stmt):
        self.dm = dm
        self.h = stmt
        self.keep = []  # buffers bound to the statement

    def call(self, name, *args):
        return self.dm.check(getattr(self.dm.lib, name)(self.h, *args), SQL_HANDLE_STMT, self.h, name)

    def prepare(self, sql):
        self.call("SQLPrepare", sql.encode(), SQL_NTS)

    def execute(self):
        return self.call("SQLExecute")

    def exec_direct(self, sql):
        return self.call("SQLExecDirect", sql.encode(), SQL_NTS)

    def num_params(self):
        n = ctypes.c_short()
        self.call("SQLNumParams", ctypes.byref(n))
        return n.value

    def describe_param(self, number):
        t, nullable, digits = ctypes.c_short(), ctypes.c_short(), ctypes.c_short()
        size = SQLULEN()
        self.call("SQLDescribeParam", number, ctypes.byref(t), ctypes.byref(size), ctypes.byref(digits),
                  ctypes.byref(nullable))
        return t.value, size.value, digits.value, nullable.value

    def reset(self):
        self.dm.lib.SQLFreeStmt(self.h, SQL_CLOSE)
        self.dm.lib.SQLFreeStmt(self.h, SQL_RESET_PARAMS)
        self.keep = []

    def bind(self, number, c_type, sql_type, buffer, length, size=0, digits=0):
        """Binds an input parameter; buffer is a ctypes object (or None), length its indicator."""
        ind = SQLLEN(length)
        self.keep += [buffer, ind]
        ptr = ctypes.cast(ctypes.byref(buffer), ctypes.c_void_p) if buffer is not None else None
        width = ctypes.sizeof(buffer) if buffer is not None else 0
        self.call("SQLBindParameter", number, SQL_PARAM_INPUT, c_type, sql_type, size, digits, ptr, width,
                  ctypes.byref(ind))
        return buffer

    def set_attr(self, attribute, value):
        self.call("SQLSetStmtAttr", attribute, value, 0)

    def set_apd_field(self, number, field, value):
        desc = ctypes.c_void_p()
        self.call("SQLGetStmtAttr", SQL_ATTR_APP_PARAM_DESC, ctypes.byref(desc), 0, None)
        self.dm.check(self.dm.lib.SQLSetDescField(desc, number, field, value, 0), SQL_HANDLE_DESC, desc,
                      "SQLSetDescField")

    def num_result_cols(self):
        n = ctypes.c_short()
        self.call("SQLNumResultCols", ctypes.byref(n))
        return n.value

    def describe_col(self, number, sizes=False):
        """(name, SQL type) of a result column; with sizes (name, SQL type, column size, decimal digits)."""
        name = ctypes.create_string_buffer(256)
        length, sql_type, digits, nullable = ctypes.c_short(), ctypes.c_short(), ctypes.c_short(), ctypes.c_short()
        size = SQLULEN()
        self.call("SQLDescribeCol", number, name, 256, ctypes.byref(length), ctypes.byref(sql_type), ctypes.byref(size),
                  ctypes.byref(digits), ctypes.byref(nullable))
        described = (name.value.decode("utf-8"), sql_type.value)
        return described + (size.value, digits.value) if sizes else described

    def row_count(self):
        n = SQLLEN()
        self.call("SQLRowCount", ctypes.byref(n))
        return n.value

    def more_results(self):
        return self.call("SQLMoreResults")

    def fetch_all(self):
        """Every row as texts (None for NULL)."""
        cols = ctypes.c_short()
        self.call("SQLNumResultCols", ctypes.byref(cols))
        rows = []
        while self.call("SQLFetch") != SQL_NO_DATA:
            row = []
            for c in range(1, cols.value + 1):
                buf = ctypes.create_string_buffer(65536)
                ind = SQLLEN()
                self.call("SQLGetData", c, SQL_C_CHAR, buf, 65536, ctypes.byref(ind))
                row.append(None if ind.value == SQL_NULL_DATA else buf.value.decode("utf-8"))
            rows.append(tuple(row))
        return rows

    def cancel(self):
        return self.call("SQLCancel")

    def close(self):
        self.dm.lib.SQLFreeHandle(SQL_HANDLE_STMT, self.h)


class Odbc:
    """One connection and one statement: SQLGetData with exactly the C type a test names."""

    def __init__(self, connection_string, library=None):
        self.dm = DriverManager(library)
        self.connection = self.dm.connect(connection_string)
        self.statement = self.connection.statement()

    def execute(self, sql):
        self.statement.exec_direct(sql)

    def fetch(self):
        """True for a row, False at the end; an error raises OdbcError."""
        return self.statement.call("SQLFetch") != SQL_NO_DATA

    def close_cursor(self):
        self.statement.call("SQLCloseCursor")

    def close_cursor_if_open(self):
        self.dm.lib.SQLFreeStmt(self.statement.h, SQL_CLOSE)  # no error without a cursor

    def get(self, column, c_type, size=64):
        """The cell as the C type: None for NULL, bytes for SQL_C_CHAR/SQL_C_BINARY (read in parts
        of a buffer of the size), str for SQL_C_WCHAR, else the value (int, float, structure)."""
        fixed = {SQL_C_BIT: ctypes.c_ubyte, SQL_C_SBIGINT: ctypes.c_longlong, SQL_C_DOUBLE: ctypes.c_double,
                 SQL_C_TYPE_DATE: DATE_STRUCT, SQL_C_TYPE_TIME: TIME_STRUCT, SQL_C_TYPE_TIMESTAMP: TIMESTAMP_STRUCT,
                 SQL_C_NUMERIC: NUMERIC_STRUCT}
        indicator = SQLLEN()
        if c_type in fixed:
            value = fixed[c_type]()
            self.statement.call("SQLGetData", column, c_type, ctypes.byref(value), ctypes.sizeof(value),
                                ctypes.byref(indicator))
            if indicator.value == SQL_NULL_DATA:
                return None
            return value.value if hasattr(value, "value") else value
        unit = 2 if c_type == SQL_C_WCHAR else 1
        terminator = 0 if c_type == SQL_C_BINARY else unit
        data = b""
        while True:
            buffer = ctypes.create_string_buffer(size)
            rc = self.statement.call("SQLGetData", column, c_type, buffer, size, ctypes.byref(indicator))
            if rc == SQL_NO_DATA:
                break
            if indicator.value == SQL_NULL_DATA:
                return None
            if rc == SQL_SUCCESS_WITH_INFO and (indicator.value == SQL_NO_TOTAL or indicator.value >= size -
                                                terminator):
                data += buffer.raw[:size - terminator]
                continue
            data += buffer.raw[:indicator.value]
            break
        return data.decode("utf-16-le") if c_type == SQL_C_WCHAR else data

    def close(self):
        self.statement.close()
        self.connection.close()
        self.dm.close()


def journal_requests(run, since, method=None, suffix=None, contains=None, prefix=None):
    """The stand-in's requests after mark `since`, filtered by method, path start and ending, and path text."""
    out = []
    for e in run.journal(since):
        path = e.get("path") or ""
        if method and e.get("method") != method:
            continue
        if prefix and not path.startswith(prefix):
            continue
        if suffix and not path.endswith(suffix):
            continue
        if contains and contains not in path:
            continue
        out.append(e)
    return out


def body(entry):
    text = entry.get("body") or ""
    return json.loads(text) if text else {}
