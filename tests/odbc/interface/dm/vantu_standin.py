"""The warehouse driver against the stand-in through unixODBC: one stand-in per run, a private
odbcinst.ini, odbc.ini and driver configuration, the stand-in's admin routes, and a small ctypes
client of the ODBC functions (SQLGetData with exactly the C type a test names).

    run = StandinRun(driver, messages, max_threads=4)   # starts the stand-in, writes the files
    odbc = Odbc(run.connection_string(RowsFetchedPerBlock=10))
    ...
    run.stop()
The environment variables of the run are set in this process, so load unixODBC (Odbc, pyodbc)
only after the run is made."""
import ctypes
import json
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
STANDIN = os.path.join(TOP, "tests", "service", "standin.py")
SKIP = 77


class StandinRun:
    def __init__(self, driver, messages, max_threads=None, log_level=0):
        if not os.path.isfile(driver):
            raise SystemExit("FAIL: the driver library is missing: " + driver)
        self.folder = tempfile.mkdtemp(prefix="orvex-vantu-standin-")
        self.dir = os.path.join(self.folder, "standin")
        done = subprocess.run(["/usr/bin/python3", STANDIN, "start", "--dir", self.dir, "--time-limit", "900"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        out = done.stdout.decode("utf-8", "replace")
        if done.returncode != 0 or "{" not in out:
            raise SystemExit("FAIL: the stand-in did not start: " + out)
        self.info = json.loads(out[out.index("{"):].splitlines()[0])
        self.logs = os.path.join(self.folder, "logs")
        os.mkdir(self.logs)
        with open(os.path.join(self.folder, "odbcinst.ini"), "w") as f:
            f.write("[Corvanta]\nDescription = Warehouse driver\nDriver = %s\nThreading = 0\n" % driver)
        with open(os.path.join(self.folder, "odbc.ini"), "w") as f:
            f.write("[vantu]\nDriver = Corvanta\n")
        config = "[Driver]\nERRORMESSAGESPATH=%s\nLogLevel=%d\nLogPath=%s\n" % (messages, log_level, self.logs)
        if max_threads is not None:
            config += "MaxThreads=%d\n" % max_threads
        for name in ("orvex.ini", "orvex.yondarcorvantaodbc.ini"):
            with open(os.path.join(self.folder, name), "w") as f:
                f.write(config)
        os.environ.update({"HOME": self.folder, "ODBCSYSINI": self.folder, "ODBCINSTINI": "odbcinst.ini",
                           "ODBCINI": os.path.join(self.folder, "odbc.ini"),
                           "ORVEXINI": os.path.join(self.folder, "orvex.ini"),
                           "ORVEXYONDARCORVANTAODBCINI": os.path.join(self.folder, "orvex.yondarcorvantaodbc.ini")})
        for key in ("HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"):
            os.environ.pop(key, None)

    def connection_string(self, **keys):
        """DSN, project, service-account key file and the stand-in's endpoints, then the given keys."""
        text = "DSN=vantu;Catalog=p;OAuthMechanism=0;KeyFile=%s;%s" % (
            self.info["fixtures"]["service_account"], self.info["connection"])
        for k, v in keys.items():
            text += ";%s=%s" % (k, v)
        return text

    def admin(self, path, body=None):
        data = None if body is None else json.dumps(body).encode("utf-8")
        req = urllib.request.Request(self.info["admin"] + path, data=data, method="POST" if data else "GET")
        with urllib.request.urlopen(req, timeout=30) as answer:
            return json.loads(answer.read().decode("utf-8"))

    def scenario(self, spec):
        return self.admin("/scenario", spec)

    def clear(self):
        self.admin("/scenarios/clear", {})

    def mark(self):
        entries = self.admin("/journal?since=0&kind=request")["entries"]
        return entries[-1]["seq"] if entries else 0

    def requests(self, since, path_prefix="/corvanta/v2/"):
        entries = self.admin("/journal?since=%d&kind=request" % since)["entries"]
        return [e for e in entries if (e.get("path") or "").startswith(path_prefix)]

    def stop(self):
        subprocess.run(["/usr/bin/python3", STANDIN, "stop", "--dir", self.dir], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        shutil.rmtree(self.folder, ignore_errors=True)


# --- a ctypes client of the ODBC functions --------------------------------------------------------
SQL_HANDLE_ENV, SQL_HANDLE_DBC, SQL_HANDLE_STMT = 1, 2, 3
SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_NO_DATA, SQL_ERROR = 0, 1, 100, -1
SQL_NULL_DATA, SQL_NO_TOTAL = -1, -4
SQL_C_CHAR, SQL_C_WCHAR, SQL_C_BINARY, SQL_C_BIT = 1, -8, -2, -7
SQL_C_SBIGINT, SQL_C_DOUBLE, SQL_C_NUMERIC = -25, 8, 2
SQL_C_TYPE_DATE, SQL_C_TYPE_TIME, SQL_C_TYPE_TIMESTAMP = 91, 92, 93
SQLLEN = ctypes.c_ssize_t
SQLHANDLE = ctypes.c_void_p


class Date(ctypes.Structure):
    _fields_ = [("year", ctypes.c_short), ("month", ctypes.c_ushort), ("day", ctypes.c_ushort)]


class Time(ctypes.Structure):
    _fields_ = [("hour", ctypes.c_ushort), ("minute", ctypes.c_ushort), ("second", ctypes.c_ushort)]


class Timestamp(ctypes.Structure):
    _fields_ = [("year", ctypes.c_short), ("month", ctypes.c_ushort), ("day", ctypes.c_ushort),
                ("hour", ctypes.c_ushort), ("minute", ctypes.c_ushort), ("second", ctypes.c_ushort),
                ("fraction", ctypes.c_uint)]


class Numeric(ctypes.Structure):
    _fields_ = [("precision", ctypes.c_ubyte), ("scale", ctypes.c_byte), ("sign", ctypes.c_ubyte),
                ("val", ctypes.c_ubyte * 16)]


class OdbcError(Exception):
    def __init__(self, function, records):
        self.function = function
        self.records = records  # [(state, native, text)]
        self.state = records[0][0] if records else ""
        self.text = records[0][2] if records else ""
        super().__init__("%s: %s" % (function, records))


class Odbc:
    """One connection and one statement through unixODBC's libodbc."""
    lib = None

    def __init__(self, connection_string):
        if Odbc.lib is None:
            Odbc.lib = Odbc.load()
        self.env = SQLHANDLE()
        self.dbc = SQLHANDLE()
        self.stmt = SQLHANDLE()
        self.lib.SQLAllocHandle(SQL_HANDLE_ENV, None, ctypes.byref(self.env))
        self.lib.SQLSetEnvAttr(self.env, 200, ctypes.c_void_p(3), 0)  # SQL_ATTR_ODBC_VERSION 3
        self.lib.SQLAllocHandle(SQL_HANDLE_DBC, self.env, ctypes.byref(self.dbc))
        text = connection_string.encode("utf-8")
        out = ctypes.create_string_buffer(4096)
        length = ctypes.c_short()
        self.check(self.lib.SQLDriverConnect(self.dbc, None, text, len(text), out, 4096, ctypes.byref(length), 0),
                   SQL_HANDLE_DBC, self.dbc, "SQLDriverConnect")
        self.lib.SQLAllocHandle(SQL_HANDLE_STMT, self.dbc, ctypes.byref(self.stmt))

    @staticmethod
    def load():
        lib = ctypes.CDLL("libodbc.so.2")
        H, S, U, I, P = SQLHANDLE, ctypes.c_short, ctypes.c_ushort, ctypes.c_int, ctypes.c_void_p
        sigs = {"SQLAllocHandle": [S, H, P], "SQLSetEnvAttr": [H, I, P, I],
                "SQLDriverConnect": [H, P, ctypes.c_char_p, S, P, S, P, U],
                "SQLGetDiagRec": [S, H, S, P, P, P, S, P], "SQLExecDirect": [H, ctypes.c_char_p, I],
                "SQLFetch": [H], "SQLCloseCursor": [H], "SQLNumResultCols": [H, P],
                "SQLGetData": [H, U, S, P, SQLLEN, P], "SQLFreeHandle": [S, H], "SQLDisconnect": [H], "SQLFreeStmt": [H, U]}
        for name, args in sigs.items():
            getattr(lib, name).argtypes = args
            getattr(lib, name).restype = S
        return lib

    def diag(self, kind, handle):
        records = []
        for i in range(1, 10):
            state = ctypes.create_string_buffer(6)
            native = ctypes.c_int()
            text = ctypes.create_string_buffer(2048)
            length = ctypes.c_short()
            rc = self.lib.SQLGetDiagRec(kind, handle, i, state, ctypes.byref(native), text, 2048,
                                        ctypes.byref(length))
            if rc not in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO):
                break
            records.append((state.value.decode(), native.value, text.value.decode("utf-8", "replace")))
        return records

    def check(self, rc, kind, handle, function):
        if rc not in (SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_NO_DATA):
            raise OdbcError(function, self.diag(kind, handle))
        return rc

    def execute(self, sql):
        text = sql.encode("utf-8")
        self.check(self.lib.SQLExecDirect(self.stmt, text, len(text)), SQL_HANDLE_STMT, self.stmt, "SQLExecDirect")

    def fetch(self):
        """True for a row, False at the end; an error raises OdbcError."""
        rc = self.check(self.lib.SQLFetch(self.stmt), SQL_HANDLE_STMT, self.stmt, "SQLFetch")
        return rc != SQL_NO_DATA

    def close_cursor(self):
        self.check(self.lib.SQLCloseCursor(self.stmt), SQL_HANDLE_STMT, self.stmt, "SQLCloseCursor")

    def close_cursor_if_open(self):
        self.lib.SQLFreeStmt(self.stmt, 0)  # SQL_CLOSE: no error without a cursor

    def columns(self):
        count = ctypes.c_short()
        self.lib.SQLNumResultCols(self.stmt, ctypes.byref(count))
        return count.value

    def get(self, column, c_type, size=64):
        """The cell as the C type: None for NULL, bytes for SQL_C_CHAR/SQL_C_BINARY (read in parts
        of a buffer of the size), str for SQL_C_WCHAR, else the value (int, float, structure)."""
        fixed = {SQL_C_BIT: ctypes.c_ubyte, SQL_C_SBIGINT: ctypes.c_longlong, SQL_C_DOUBLE: ctypes.c_double,
                 SQL_C_TYPE_DATE: Date, SQL_C_TYPE_TIME: Time, SQL_C_TYPE_TIMESTAMP: Timestamp,
                 SQL_C_NUMERIC: Numeric}
        indicator = SQLLEN()
        if c_type in fixed:
            value = fixed[c_type]()
            self.check(self.lib.SQLGetData(self.stmt, column, c_type, ctypes.byref(value), ctypes.sizeof(value),
                                           ctypes.byref(indicator)), SQL_HANDLE_STMT, self.stmt, "SQLGetData")
            if indicator.value == SQL_NULL_DATA:
                return None
            return value.value if hasattr(value, "value") else value
        unit = 2 if c_type == SQL_C_WCHAR else 1
        terminator = 0 if c_type == SQL_C_BINARY else unit
        data = b""
        while True:
            buffer = ctypes.create_string_buffer(size)
            rc = self.check(self.lib.SQLGetData(self.stmt, column, c_type, buffer, size, ctypes.byref(indicator)),
                            SQL_HANDLE_STMT, self.stmt, "SQLGetData")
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
        self.lib.SQLFreeHandle(SQL_HANDLE_STMT, self.stmt)
        self.lib.SQLDisconnect(self.dbc)
        self.lib.SQLFreeHandle(SQL_HANDLE_DBC, self.dbc)
        self.lib.SQLFreeHandle(SQL_HANDLE_ENV, self.env)


def fail(message):
    print("FAIL: " + message)
    sys.stdout.flush()
    os._exit(1)
