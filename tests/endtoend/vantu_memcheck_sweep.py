#!/usr/bin/python3
"""The client of the memcheck sweep: one part of the driver's interface through unixODBC, driven by
ctypes, run under valgrind by vantu_memcheck_sweep_test.py. Failing calls are expected in places;
the part ends with status 0 unless a call that should succeed fails.

    vantu_memcheck_sweep.py <part>      (environment: SWEEP_INFO, the stand-in's start line; SWEEP_DSN)
"""
import ctypes
import json
import os
import sys
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

INFO = json.loads(os.environ.get("SWEEP_INFO", "{}"))
DSN = os.environ.get("SWEEP_DSN", "vantumc")
OPENER = urllib.request.build_opener(urllib.request.ProxyHandler({}))
h = ctypes.c_void_p
problems = []


def admin(path, body=None):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(INFO["admin"] + path, data=data, method="GET" if data is None else "POST")
    with OPENER.open(request, timeout=10) as r:
        return json.loads(r.read().decode())


def wide(text):
    raw = (text + "\0").encode("utf-16-le")
    return ctypes.create_string_buffer(raw, len(raw))


def expect(condition, message):
    if not condition:
        problems.append(message)
        print("unexpected: " + message)


class Client:
    def __init__(self):
        self.dm = v.DriverManager()
        self.lib = self.dm.lib
        for name in ("SQLExecDirectW", "SQLPrepareW", "SQLDriverConnectW", "SQLTablesW", "SQLColumnsW",
                     "SQLPrimaryKeysW", "SQLForeignKeysW", "SQLProceduresW", "SQLProcedureColumnsW",
                     "SQLStatisticsW", "SQLSpecialColumnsW", "SQLGetTypeInfoW", "SQLGetInfoW", "SQLColAttributeW",
                     "SQLGetDiagRecW", "SQLTables", "SQLColumns", "SQLPrimaryKeys", "SQLForeignKeys",
                     "SQLProcedures", "SQLProcedureColumns", "SQLStatistics", "SQLSpecialColumns",
                     "SQLGetTypeInfo", "SQLDescribeColW", "SQLGetDiagFieldW", "SQLConnect", "SQLConnectW"):
            getattr(self.lib, name).restype = ctypes.c_short
        self.lib.SQLColAttributeW.argtypes = [h, ctypes.c_ushort, ctypes.c_ushort, h, ctypes.c_short,
                                              ctypes.POINTER(ctypes.c_short), ctypes.POINTER(v.SQLLEN)]
        self.lib.SQLGetInfoW.argtypes = [h, ctypes.c_ushort, h, ctypes.c_short, ctypes.POINTER(ctypes.c_short)]

    def connect(self, text, wide_form=False):
        dbc = self.dm.alloc(v.SQL_HANDLE_DBC, self.dm.env)
        out = ctypes.create_string_buffer(4096)
        size = ctypes.c_short()
        if wide_form:
            rc = self.lib.SQLDriverConnectW(dbc, None, wide(text), ctypes.c_short(v.SQL_NTS), out,
                                            ctypes.c_short(2048), ctypes.byref(size), ctypes.c_ushort(0))
        else:
            rc = self.lib.SQLDriverConnect(dbc, None, text.encode(), v.SQL_NTS, out, 4096, ctypes.byref(size), 0)
        self.dm.check(rc, v.SQL_HANDLE_DBC, dbc, "SQLDriverConnect")
        return v.Connection(self.dm, dbc)

    def diag_all(self, kind, handle):
        """Every record and field of the handle's diagnostics, narrow and wide."""
        out = []
        for i in range(1, 6):
            state = ctypes.create_string_buffer(12)
            native = ctypes.c_int()
            text = ctypes.create_string_buffer(1024)
            size = ctypes.c_short()
            rc = self.lib.SQLGetDiagRecW(ctypes.c_short(kind), handle, ctypes.c_short(i), state,
                                         ctypes.byref(native), text, ctypes.c_short(512), ctypes.byref(size))
            if rc not in (0, 1):
                break
            # A text cut short by a small buffer.
            small = ctypes.create_string_buffer(8)
            self.lib.SQLGetDiagRec(kind, handle, i, state, ctypes.byref(native), small, 8, ctypes.byref(size))
            out.append(self.dm.diag(kind, handle)[i - 1] if i <= len(self.dm.diag(kind, handle)) else None)
            for field in (-1249, -1248, -1247, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2):
                buf = ctypes.create_string_buffer(512)
                length = ctypes.c_short()
                self.lib.SQLGetDiagFieldW(ctypes.c_short(kind), handle, ctypes.c_short(i), ctypes.c_short(field),
                                          buf, ctypes.c_short(512), ctypes.byref(length))
                self.lib.SQLGetDiagField(kind, handle, i, field, ctypes.cast(buf, h), 512, ctypes.byref(length))
        for field in (1, 2, 3, 4, 7):  # header fields
            buf = ctypes.create_string_buffer(512)
            length = ctypes.c_short()
            self.lib.SQLGetDiagField(kind, handle, 0, field, ctypes.cast(buf, h), 512, ctypes.byref(length))
        return out


def query_rows(connection, sql):
    s = connection.statement()
    s.exec_direct(sql)
    rows = s.fetch_all()
    s.close()
    return rows


# --- connect --------------------------------------------------------------------------------------
def part_connect(c):
    fx = INFO["fixtures"]
    tail = INFO["connection"]
    sa = open(fx["service_account"]).read()
    strings = [
        ("DSN", "DSN=%s" % DSN, {}),
        ("DSN wide", "DSN=%s" % DSN, {"wide": True}),
        ("service account path", "Driver={Corvanta};Catalog=p;OAuthMechanism=0;KeyFile=%s;%s"
         % (fx["service_account"], tail), {}),
        ("service account JSON", "Driver={Corvanta};Catalog=p;OAuthMechanism=0;KeyFile={%s};%s"
         % (json.dumps(json.loads(sa), separators=(",", ":")).replace("}", "}}"), tail), {}),
        ("user account", "Driver={Corvanta};Catalog=p;OAuthMechanism=1;ClientId=cid;ClientSecret=cs;"
         "RefreshToken=rt;%s" % tail, {"user": True}),
        ("application default, file", "Driver={Corvanta};Catalog=p;OAuthMechanism=3;%s" % tail,
         {"env": {"YONDAR_APPLICATION_CREDENTIALS": fx["service_account"]}}),
        ("application default, metadata", "Driver={Corvanta};Catalog=p;OAuthMechanism=3;%s" % tail,
         {"env": {"YCE_METADATA_HOST": INFO["metadata"], "HOME": fx["empty_home"]}}),
        ("external account", "Driver={Corvanta};Catalog=p;OAuthMechanism=4;KeyFile=%s;%s"
         % (fx["external_account_file"], tail), {}),
        ("external account, impersonated", "Driver={Corvanta};Catalog=p;OAuthMechanism=4;KeyFile=%s;%s"
         % (fx["external_account_impersonated"], tail), {}),
        ("service account, impersonated", "Driver={Corvanta};Catalog=p;OAuthMechanism=0;KeyFile=%s;"
         "SAI_Email=t@p.test;%s" % (fx["service_account"], tail), {}),
        ("proxy", "Driver={Corvanta};Catalog=p;OAuthMechanism=0;KeyFile=%s;%s;%s"
         % (fx["service_account"], tail, INFO["proxy"]["connection"]), {}),
    ]
    if "external_account_url" in fx:
        strings.append(("external account, URL", "Driver={Corvanta};Catalog=p;OAuthMechanism=4;KeyFile=%s;%s"
                        % (fx["external_account_url"], tail), {}))
    user = None
    for name, text, opts in strings:
        saved = {}
        for k, val in opts.get("env", {}).items():
            saved[k] = os.environ.get(k)
            os.environ[k] = val
        if opts.get("user"):
            user = {"client_id": "cid", "client_secret": "cs", "refresh_token": "rt"}
            admin("/auth/register", {"user": user})
        try:
            cn = c.connect(text, opts.get("wide", False))
            rows = query_rows(cn, "SELECT id, name FROM ds1.people ORDER BY id")
            expect(len(rows) == 5, "%s: %r" % (name, rows))
            cn.close()
        except v.OdbcError as e:
            expect(False, "%s: %s" % (name, e))
        for k, val in saved.items():
            if val is None:
                del os.environ[k]
            else:
                os.environ[k] = val
    # Refused connects: bad key file, unknown key, no project, refused TLS.
    refused = [
        "Driver={Corvanta};Catalog=p;OAuthMechanism=0;KeyFile=%s;%s" % (fx["not_json"], tail),
        "Driver={Corvanta};Catalog=p;OAuthMechanism=0;KeyFile=%s;%s" % (fx["service_account_p12"], tail),
        "Driver={Corvanta};Catalog=p;OAuthMechanism=9;%s" % tail,
        "Driver={Corvanta};OAuthMechanism=0;KeyFile=%s;%s" % (fx["service_account"], tail),
        "Driver={Corvanta};Catalog=p;OAuthMechanism=1;ClientId=x;ClientSecret=y;%s" % tail,
        "Driver={Corvanta};Catalog=p;OAuthMechanism=0;KeyFile=%s;%s" % (fx["service_account"],
                                                                      INFO["negative"]["self_signed"]["connection"]),
        "Driver={Corvanta};Catalog=p;OAuthMechanism=0;KeyFile=%s;%s;Timeout=2" % (
            fx["service_account"], INFO["refused"]["connection"]),
        "Driver={Corvanta};Catalog=p;OAuthMechanism=0;KeyFile=%s;%s;Timeout=1" % (
            fx["service_account"], INFO["silent"]["connection"]),
        "Driver={Corvanta};Catalog=p;{bad",
    ]
    for text in refused:
        dbc = c.dm.alloc(v.SQL_HANDLE_DBC, c.dm.env)
        out = ctypes.create_string_buffer(64)
        size = ctypes.c_short()
        rc = c.lib.SQLDriverConnect(dbc, None, text.encode(), v.SQL_NTS, out, 64, ctypes.byref(size), 0)
        c.diag_all(v.SQL_HANDLE_DBC, dbc)
        if rc in (0, 1):
            c.lib.SQLDisconnect(dbc)
        c.lib.SQLFreeHandle(v.SQL_HANDLE_DBC, dbc)
    # SQLConnect by DSN, narrow and wide.
    for wide_form in (False, True):
        dbc = c.dm.alloc(v.SQL_HANDLE_DBC, c.dm.env)
        if wide_form:
            rc = c.lib.SQLConnectW(dbc, wide(DSN), ctypes.c_short(v.SQL_NTS), None, ctypes.c_short(0), None,
                                   ctypes.c_short(0))
        else:
            rc = c.lib.SQLConnect(dbc, DSN.encode(), ctypes.c_short(v.SQL_NTS), None, ctypes.c_short(0), None,
                                  ctypes.c_short(0))
        expect(rc in (0, 1), "SQLConnect (wide %s): %d %s" % (wide_form, rc, c.dm.diag(v.SQL_HANDLE_DBC, dbc)))
        c.lib.SQLDisconnect(dbc)
        c.lib.SQLFreeHandle(v.SQL_HANDLE_DBC, dbc)


# --- parameters -----------------------------------------------------------------------------------
def parameter_cases():
    ts = v.TIMESTAMP_STRUCT(2024, 2, 29, 12, 34, 56, 123456000)
    numeric = v.NUMERIC_STRUCT(10, 2, 1)
    numeric.val[0] = 0x39
    numeric.val[1] = 0x30  # 12345 -> 123.45
    guid = v.GUID_STRUCT(0x12345678, 0x9abc, 0xdef0)
    interval = v.INTERVAL_STRUCT(3, 0, 1, 2, 3, 4, 0)
    wtext = wide("\u00e9t\u00e9 \U0001F600")
    return [
        ("CHAR", v.SQL_C_CHAR, v.SQL_VARCHAR, ctypes.create_string_buffer(b"abc'\\\"d"), v.SQL_NTS),
        ("CHAR sized", v.SQL_C_CHAR, v.SQL_VARCHAR, ctypes.create_string_buffer(b"abcdef"), 3),
        ("WCHAR", v.SQL_C_WCHAR, v.SQL_WVARCHAR, wtext, v.SQL_NTS),
        ("WCHAR odd", v.SQL_C_WCHAR, v.SQL_WVARCHAR, wtext, 3),
        ("SLONG", v.SQL_C_SLONG, v.SQL_INTEGER, ctypes.c_int(-2147483648), 0),
        ("ULONG", v.SQL_C_ULONG, v.SQL_BIGINT, ctypes.c_uint(4294967295), 0),
        ("SSHORT", v.SQL_C_SSHORT, v.SQL_SMALLINT, ctypes.c_short(-32768), 0),
        ("USHORT", v.SQL_C_USHORT, v.SQL_INTEGER, ctypes.c_ushort(65535), 0),
        ("STINYINT", v.SQL_C_STINYINT, v.SQL_TINYINT, ctypes.c_byte(-128), 0),
        ("UTINYINT", v.SQL_C_UTINYINT, v.SQL_TINYINT, ctypes.c_ubyte(255), 0),
        ("SBIGINT", v.SQL_C_SBIGINT, v.SQL_BIGINT, ctypes.c_longlong(-9223372036854775808), 0),
        ("UBIGINT", v.SQL_C_UBIGINT, v.SQL_BIGINT, ctypes.c_ulonglong(18446744073709551615), 0),
        ("DOUBLE", v.SQL_C_DOUBLE, v.SQL_DOUBLE, ctypes.c_double(0.1), 0),
        ("DOUBLE nan", v.SQL_C_DOUBLE, v.SQL_DOUBLE, ctypes.c_double(float("nan")), 0),
        ("FLOAT", v.SQL_C_FLOAT, v.SQL_REAL, ctypes.c_float(1.5), 0),
        ("BIT", v.SQL_C_BIT, v.SQL_BIT, ctypes.c_ubyte(1), 0),
        ("BINARY", v.SQL_C_BINARY, v.SQL_VARBINARY, ctypes.create_string_buffer(b"\x00\x01\xff", 3), 3),
        ("NUMERIC", v.SQL_C_NUMERIC, v.SQL_NUMERIC, numeric, 0),
        ("DATE", v.SQL_C_TYPE_DATE, v.SQL_TYPE_DATE, v.DATE_STRUCT(2024, 2, 29), 0),
        ("TIME", v.SQL_C_TYPE_TIME, v.SQL_TYPE_TIME, v.TIME_STRUCT(23, 59, 59), 0),
        ("TIMESTAMP", v.SQL_C_TYPE_TIMESTAMP, v.SQL_TYPE_TIMESTAMP, ts, 0),
        ("GUID", v.SQL_C_GUID, v.SQL_GUID, guid, 0),
        ("INTERVAL_DAY_TO_SECOND", 110, 110, interval, 0),
        ("INTERVAL_DAY", v.SQL_C_INTERVAL_DAY, v.SQL_INTERVAL_DAY, v.INTERVAL_STRUCT(3, 1, 5), 0),
        ("DEFAULT", 99, v.SQL_INTEGER, ctypes.c_int(7), 0),
        ("NULL", v.SQL_C_SLONG, v.SQL_INTEGER, ctypes.c_int(0), v.SQL_NULL_DATA),
        ("CHAR as INTEGER", v.SQL_C_CHAR, v.SQL_INTEGER, ctypes.create_string_buffer(b"12x"), v.SQL_NTS),
        ("CHAR as DATE", v.SQL_C_CHAR, v.SQL_TYPE_DATE, ctypes.create_string_buffer(b"2024-13-01"), v.SQL_NTS),
        ("CHAR as NUMERIC", v.SQL_C_CHAR, v.SQL_NUMERIC, ctypes.create_string_buffer(b"-1.25e3"), v.SQL_NTS),
        ("WCHAR as TIMESTAMP", v.SQL_C_WCHAR, v.SQL_TYPE_TIMESTAMP, wide("2024-02-29 01:02:03.5"), v.SQL_NTS),
        ("BINARY as CHAR", v.SQL_C_BINARY, v.SQL_VARCHAR, ctypes.create_string_buffer(b"\xc3\xa9\xff", 3), 3),
        ("TIMESTAMP as DATE", v.SQL_C_TYPE_TIMESTAMP, v.SQL_TYPE_DATE, v.TIMESTAMP_STRUCT(2024, 2, 29, 1, 0, 0, 0), 0),
        ("DOUBLE as INTEGER", v.SQL_C_DOUBLE, v.SQL_INTEGER, ctypes.c_double(1e30), 0),
    ]


def part_params(c):
    cn = c.connect("DSN=" + DSN)
    s = cn.statement()
    for name, c_type, sql_type, buffer, length in parameter_cases():
        for prepared in (True, False):
            s.reset()
            try:
                if prepared:
                    s.prepare("SELECT ? AS p")
                s.bind(1, c_type, sql_type, buffer, length, size=20, digits=2)
                if prepared:
                    s.num_params()
                    try:
                        s.describe_param(1)
                    except v.OdbcError:
                        pass
                    s.execute()
                else:
                    s.exec_direct("SELECT ? AS p")
                s.fetch_all()
            except v.OdbcError as e:
                c.diag_all(v.SQL_HANDLE_STMT, s.h)
                print("%s (prepared %s): %s" % (name, prepared, e.state))
    # Data at execution, in parts.
    s.reset()
    s.prepare("SELECT ? AS p, ? AS q")
    token1, token2 = ctypes.c_void_p(1), ctypes.c_void_p(2)
    ind1, ind2 = v.SQLLEN(v.SQL_DATA_AT_EXEC), v.SQLLEN(-100)
    s.call("SQLBindParameter", 1, v.SQL_PARAM_INPUT, v.SQL_C_CHAR, v.SQL_VARCHAR, 100, 0, token1, 0, ctypes.byref(ind1))
    s.call("SQLBindParameter", 2, v.SQL_PARAM_INPUT, v.SQL_C_BINARY, v.SQL_VARBINARY, 100, 0, token2, 0,
           ctypes.byref(ind2))
    rc = c.lib.SQLExecute(s.h)
    while rc == v.SQL_NEED_DATA:
        which = ctypes.c_void_p()
        rc = c.lib.SQLParamData(s.h, ctypes.byref(which))
        if rc == v.SQL_NEED_DATA:
            for part in (b"ab", b"\xc3", b"\xa9z"):
                c.lib.SQLPutData(s.h, ctypes.cast(ctypes.create_string_buffer(part, len(part)), h), len(part))
    expect(rc in (0, 1), "data at execution: %d %s" % (rc, c.dm.diag(v.SQL_HANDLE_STMT, s.h)))
    if rc in (0, 1):
        rows = s.fetch_all()
        expect(len(rows) == 1, "data at execution rows: %r" % rows)
    # Arrays of parameters.
    s.reset()
    values = (ctypes.c_int * 4)(1, 2, 3, 4)
    inds = (v.SQLLEN * 4)(0, v.SQL_NULL_DATA, 0, 0)
    statuses = (ctypes.c_ushort * 4)()
    done = v.SQLULEN()
    s.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(4))
    s.set_attr(v.SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(statuses, h))
    s.set_attr(v.SQL_ATTR_PARAMS_PROCESSED_PTR, ctypes.cast(ctypes.byref(done), h))
    s.call("SQLBindParameter", 1, v.SQL_PARAM_INPUT, v.SQL_C_SLONG, v.SQL_INTEGER, 0, 0, ctypes.cast(values, h), 4,
           inds)
    try:
        s.exec_direct("SELECT id FROM ds1.people WHERE id = ?")
        while True:
            s.fetch_all()
            if s.more_results() == v.SQL_NO_DATA:
                break
    except v.OdbcError as e:
        print("parameter arrays: %s" % e)
    s.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(1))
    s.close()
    cn.close()


# --- fetches --------------------------------------------------------------------------------------
READS = [(v.SQL_C_CHAR, 4096), (v.SQL_C_CHAR, 5), (v.SQL_C_WCHAR, 4096), (v.SQL_C_WCHAR, 6), (v.SQL_C_BINARY, 7),
         (v.SQL_C_CHAR, 0), (v.SQL_C_BIT, 1), (v.SQL_C_STINYINT, 1), (v.SQL_C_UTINYINT, 1), (v.SQL_C_SSHORT, 2),
         (v.SQL_C_USHORT, 2), (v.SQL_C_SLONG, 4), (v.SQL_C_ULONG, 4), (v.SQL_C_SBIGINT, 8), (v.SQL_C_UBIGINT, 8),
         (v.SQL_C_FLOAT, 4), (v.SQL_C_DOUBLE, 8), (v.SQL_C_NUMERIC, 19), (v.SQL_C_TYPE_DATE, 6),
         (v.SQL_C_TYPE_TIME, 6), (v.SQL_C_TYPE_TIMESTAMP, 16), (v.SQL_C_GUID, 16), (v.SQL_C_INTERVAL_DAY, 28),
         (107, 28), (110, 28), (99, 4096), (-1, 8)]


def read_cells(c, s, columns, reads=READS):
    """Each cell of the row in each C type; text and binary in parts to the end."""
    out = []
    for column in range(1, columns + 1):
        for c_type, size in reads:
            parts = 0
            while parts < 200:
                buffer = ctypes.create_string_buffer(size) if size else None
                ind = v.SQLLEN()
                rc = c.lib.SQLGetData(s.h, column, c_type, buffer, size, ctypes.byref(ind))
                if rc in (0, 1) and buffer is not None and ind.value != v.SQL_NULL_DATA:
                    out.append(buffer.raw[:size].hex())
                parts += 1
                if rc != v.SQL_SUCCESS_WITH_INFO or c_type not in (v.SQL_C_CHAR, v.SQL_C_WCHAR, v.SQL_C_BINARY) or \
                        size == 0:
                    break
            if rc == v.SQL_ERROR:
                c.diag_all(v.SQL_HANDLE_STMT, s.h)
    return out


def get_data_all(c, s):
    n = s.num_result_cols()
    rows = 0
    while s.call("SQLFetch") != v.SQL_NO_DATA:
        read_cells(c, s, n)
        rows += 1
    return rows


def bound_arrays(c, s, wide_form, rows_per_array, row_wise, c_type=None):
    """Every column bound as text (or as the C type given) in arrays; returns the rows."""
    n = s.num_result_cols()
    width = 600
    unit = 2 if wide_form else 1
    c_type = c_type or (v.SQL_C_WCHAR if wide_form else v.SQL_C_CHAR)
    statuses = (ctypes.c_ushort * rows_per_array)()
    fetched = v.SQLULEN()
    s.set_attr(27, ctypes.c_void_p(rows_per_array))
    s.set_attr(25, ctypes.cast(statuses, h))
    s.set_attr(26, ctypes.cast(ctypes.byref(fetched), h))
    keep = []
    if row_wise:
        record = n * (width * unit + ctypes.sizeof(v.SQLLEN))
        data = ctypes.create_string_buffer(record * rows_per_array)
        keep.append(data)
        s.set_attr(5, ctypes.c_void_p(record))  # SQL_ATTR_ROW_BIND_TYPE
        base = ctypes.addressof(data)
        for col in range(n):
            value = base + col * (width * unit + ctypes.sizeof(v.SQLLEN))
            s.call("SQLBindCol", col + 1, c_type, ctypes.c_void_p(value + ctypes.sizeof(v.SQLLEN)), width * unit,
                   ctypes.c_void_p(value))
    else:
        for col in range(n):
            data = ctypes.create_string_buffer(width * unit * rows_per_array)
            lengths = (v.SQLLEN * rows_per_array)()
            keep += [data, lengths]
            s.call("SQLBindCol", col + 1, c_type, ctypes.cast(data, h), width * unit, ctypes.cast(lengths, h))
    total = 0
    while s.call("SQLFetch") != v.SQL_NO_DATA:
        total += fetched.value
        # Every byte and length of the rowset, so that memcheck reports one left unset.
        for kept in keep:
            _ = bytes(kept).hex() if isinstance(kept, ctypes.Array) and kept._type_ is ctypes.c_char else \
                [length > 0 for length in kept]
        _ = [status > 0 for status in statuses]
    s.call("SQLFreeStmt", 2)  # SQL_UNBIND
    s.set_attr(27, ctypes.c_void_p(1))
    s.set_attr(5, ctypes.c_void_p(0))
    s.set_attr(25, None)
    s.set_attr(26, None)
    return total


def fetch_road(c, keys, statements):
    cn = c.connect("DSN=%s;%s" % (DSN, ";".join("%s=%s" % kv for kv in keys.items())))
    s = cn.statement()
    for sql, rows in statements:
        for how in ("getdata", "char columns", "wchar rows", "default rows", "scroll"):
            try:
                if how == "getdata":
                    s.exec_direct(sql)
                    got = get_data_all(c, s)
                elif how == "char columns":
                    s.exec_direct(sql)
                    got = bound_arrays(c, s, False, 7, False)
                elif how == "default rows":
                    s.exec_direct(sql)
                    got = bound_arrays(c, s, False, 4, True, 99)  # SQL_C_DEFAULT
                elif how == "wchar rows":
                    c.lib.SQLExecDirectW(s.h, wide(sql), v.SQL_NTS)
                    got = bound_arrays(c, s, True, 3, True)
                else:
                    s.exec_direct(sql)
                    got = 0
                    while s.call("SQLFetchScroll", 1, 0) != v.SQL_NO_DATA:  # SQL_FETCH_NEXT
                        got += 1
                        if got == 2:
                            break
                    rows = got
                expect(got == rows, "%s, %s: %d rows, not %d" % (sql, how, got, rows))
            except v.OdbcError as e:
                expect(False, "%s, %s: %s" % (sql, how, e))
            c.lib.SQLFreeStmt(s.h, v.SQL_CLOSE)
    s.close()
    cn.close()


FETCHES = [("SELECT * FROM ds1.alltypes", 3), ("SELECT * FROM generated.rows_23_seed_3", 23),
           ("SELECT id, name FROM ds1.people WHERE id > 99", 0)]


def part_pages(c):
    fetch_road(c, dict(v.PAGE_ROAD, RowsFetchedPerBlock=5), FETCHES)


def part_storage(c):
    fetch_road(c, dict(v.STORAGE_ROAD, RowsFetchedPerBlock=1, UnsupportedHTAPIFallback=0), FETCHES)


# --- catalog --------------------------------------------------------------------------------------
def catalog_calls():
    """(name, function, arguments as texts or None, with their lengths and other numbers)."""
    def t(*texts):
        return list(texts)
    return [
        ("SQLTables", t("p", "ds1", "%", None)), ("SQLTables", t(None, None, None, None)),
        ("SQLTables", t("%", "", "", "")), ("SQLTables", t("", "%", "", "")), ("SQLTables", t("", "", "", "%")),
        ("SQLTables", t("p", "ds_", "peo%", "TABLE,VIEW")), ("SQLTables", t("p", "ds1", "people", "'TABLE'")),
        ("SQLColumns", t("p", "ds1", "people", None)), ("SQLColumns", t(None, None, None, None)),
        ("SQLColumns", t("p", "ds1", "all%", "c\\_%")), ("SQLColumns", t("p", "%", "%", "%")),
        ("SQLColumns", t("nope", "x", "y", "z")),
        ("SQLPrimaryKeys", t("p", "ds1", "people")), ("SQLPrimaryKeys", t(None, None, "people")),
        ("SQLPrimaryKeys", t(None, None, None)),
        ("SQLForeignKeys", t("p", "ds1", "people", None, None, None)),
        ("SQLForeignKeys", t(None, None, None, "p", "ds2", "events")),
        ("SQLForeignKeys", t("p", "ds1", "people", "p", "ds2", "events")),
        ("SQLForeignKeys", t(None, None, None, None, None, None)),
        ("SQLProcedures", t("p", "ds1", "%")), ("SQLProcedures", t(None, None, None)),
        ("SQLProcedureColumns", t("p", "ds1", "top%", "%")), ("SQLProcedureColumns", t(None, None, None, None)),
        ("SQLStatistics", t("p", "ds1", "people"), 0, 0), ("SQLStatistics", t(None, None, "people"), 1, 1),
        ("SQLStatistics", t(None, None, None), 0, 0),
        ("SQLSpecialColumns", t("p", "ds1", "people"), 1, 0, 1),
        ("SQLSpecialColumns", t(None, None, "people"), 2, 2, 0),
    ]


CATALOG_ARGS = {"SQLTables": 4, "SQLColumns": 4, "SQLPrimaryKeys": 3, "SQLForeignKeys": 6, "SQLProcedures": 3,
                "SQLProcedureColumns": 4, "SQLStatistics": 3, "SQLSpecialColumns": 3}


def catalog_call(c, s, entry, wide_form):
    name, texts = entry[0], entry[1]
    numbers = list(entry[2:])
    args = []
    keep = []
    for text in texts:
        if text is None:
            args += [None, ctypes.c_short(0)]
        else:
            buffer = wide(text) if wide_form else ctypes.create_string_buffer(text.encode())
            keep.append(buffer)
            args += [buffer, ctypes.c_short(v.SQL_NTS)]
    if name == "SQLSpecialColumns":
        args = [ctypes.c_ushort(numbers[0])] + args + [ctypes.c_ushort(numbers[1]), ctypes.c_ushort(numbers[2])]
    elif name == "SQLStatistics":
        args += [ctypes.c_ushort(numbers[0]), ctypes.c_ushort(numbers[1])]
    function = getattr(c.lib, name + ("W" if wide_form else ""))
    return function(s.h, *args)


def part_catalog(c):
    cn = c.connect("DSN=" + DSN)
    s = cn.statement()
    described = set()
    for wide_form in (False, True):
        for entry in catalog_calls():
            rc = catalog_call(c, s, entry, wide_form)
            if rc in (0, 1):
                n = s.num_result_cols()
                if entry[0] not in described:
                    described.add(entry[0])
                    for col in range(1, n + 1):
                        col_attributes(c, s, col)
                rows = 0
                while c.lib.SQLFetch(s.h) in (0, 1) and rows < 30:
                    read_cells(c, s, n, [(v.SQL_C_CHAR, 256), (v.SQL_C_WCHAR, 256), (v.SQL_C_SLONG, 4),
                                         (v.SQL_C_SSHORT, 2), (v.SQL_C_CHAR, 3)])
                    rows += 1
            else:
                c.diag_all(v.SQL_HANDLE_STMT, s.h)
                print("%s %r: %s" % (entry[0], entry[1], c.dm.diag(v.SQL_HANDLE_STMT, s.h)))
            c.lib.SQLFreeStmt(s.h, v.SQL_CLOSE)
        for code in (0, 1, 4, 12, -9, 93, 2, -5, -7, 12345):
            rc = (c.lib.SQLGetTypeInfoW if wide_form else c.lib.SQLGetTypeInfo)(s.h, ctypes.c_short(code))
            if rc in (0, 1):
                n = s.num_result_cols()
                while c.lib.SQLFetch(s.h) in (0, 1):
                    read_cells(c, s, n, [(v.SQL_C_CHAR, 256), (v.SQL_C_WCHAR, 256), (v.SQL_C_SLONG, 4)])
            else:
                c.diag_all(v.SQL_HANDLE_STMT, s.h)
            c.lib.SQLFreeStmt(s.h, v.SQL_CLOSE)
    s.close()
    cn.close()


# --- information and attributes -------------------------------------------------------------------
# Codes that unixODBC answers itself.
DM_ANSWERS = (2, 3, 4, 5, 10, 76, 135, 171, 10000)
INFO_CODES = list(range(0, 240)) + list(range(1750, 1760)) + list(range(10000, 10030)) + [20000, 65535]


# Each answer is read byte by byte (hex) and its lengths compared, so that memcheck reports an unset
# byte or length that the driver hands back; the buffers start zeroed.
def part_info(c):
    cn = c.connect("DSN=" + DSN)
    for code in INFO_CODES:
        for size in (1024, 3, 0):
            for wide_form in (False, True):
                buffer = ctypes.create_string_buffer(1024)
                length = ctypes.c_short(-7)
                function = c.lib.SQLGetInfoW if wide_form else c.lib.SQLGetInfo
                if code in DM_ANSWERS and size < 64:
                    continue  # the driver manager's own answer writes past small buffers
                rc = function(cn.dbc, code, ctypes.cast(buffer, h), size, ctypes.byref(length))
                if rc == v.SQL_ERROR:
                    c.diag_all(v.SQL_HANDLE_DBC, cn.dbc)
                elif rc in (0, 1):
                    # Touch what came back, so that an unset byte in it is reported here.
                    _ = buffer.raw[:max(0, min(length.value, size))].hex() if size else length.value
                    _ = buffer.raw.hex(), length.value > 0
                # Null pointers.
                function(cn.dbc, code, None, size, None)
    s = cn.statement()
    for sql in ("SELECT * FROM ds1.alltypes", "SELECT id, name AS nm, score FROM ds1.people"):
        s.exec_direct(sql)
        for col in range(0, s.num_result_cols() + 2):
            col_attributes(c, s, col)
            describe(c, s, col)
        c.lib.SQLFreeStmt(s.h, v.SQL_CLOSE)
    s.prepare("SELECT id FROM ds1.people WHERE id = ?")
    for col in range(0, 3):
        col_attributes(c, s, col)
    s.close()
    cn.close()


FIELDS = list(range(0, 40)) + list(range(1001, 1015)) + [1099, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1218]


def col_attributes(c, s, col):
    for field in FIELDS:
        for wide_form in (False, True):
            for size in (512, 2):
                buffer = ctypes.create_string_buffer(512)
                length = ctypes.c_short(-7)
                number = v.SQLLEN(-7)
                function = c.lib.SQLColAttributeW if wide_form else c.lib.SQLColAttribute
                rc = function(s.h, col, field, ctypes.cast(buffer, h), size, ctypes.byref(length),
                              ctypes.byref(number))
                if rc in (0, 1):
                    _ = buffer.raw.hex(), length.value > 0, number.value > 0
                    _ = number.value > 0 and length.value > 0
                elif rc == v.SQL_ERROR:
                    c.diag_all(v.SQL_HANDLE_STMT, s.h)


def describe(c, s, col):
    for wide_form in (False, True):
        name = ctypes.create_string_buffer(512)
        length, sql_type, digits, nullable = ctypes.c_short(), ctypes.c_short(), ctypes.c_short(), ctypes.c_short()
        size = v.SQLULEN()
        function = c.lib.SQLDescribeColW if wide_form else c.lib.SQLDescribeCol
        rc = function(s.h, ctypes.c_ushort(col), name, ctypes.c_short(3), ctypes.byref(length), ctypes.byref(sql_type),
                      ctypes.byref(size), ctypes.byref(digits), ctypes.byref(nullable))
        if rc in (0, 1):
            _ = (length.value > 0) + (sql_type.value > 0) + (size.value > 0) + (digits.value > 0) + (nullable.value > 0)


# --- failures -------------------------------------------------------------------------------------
def cancel_held(c, s, sql, gate, label, seconds):
    """Runs sql and fetches its rows on a second thread while the stand-in holds an answer behind the
    gate, cancels after the seconds given, opens the gate, then reads the diagnostics and closes."""
    result = {}

    def fetch():
        rc = c.lib.SQLExecDirect(s.h, sql.encode(), v.SQL_NTS)
        rows = 0
        while rc in (0, 1):
            rc = c.lib.SQLFetch(s.h)
            rows += 1
        result["rc"], result["rows"] = rc, rows
    worker = threading.Thread(target=fetch)
    worker.start()
    time.sleep(seconds)
    c.lib.SQLCancel(s.h)
    worker.join(30)
    result["ended before the gate opened"] = not worker.is_alive()
    admin("/gate", {"name": gate, "open": True})
    worker.join(30)
    c.diag_all(v.SQL_HANDLE_STMT, s.h)
    print("%s: %r %s" % (label, result, c.dm.diag(v.SQL_HANDLE_STMT, s.h)[:1]))
    c.lib.SQLFreeStmt(s.h, v.SQL_CLOSE)


def part_failures(c):
    cn = c.connect("DSN=%s;Timeout=3" % DSN)
    s = cn.statement()
    cases = [
        ("bad SQL", "SELECT FROM WHERE", None),
        ("unknown table", "SELECT * FROM ds1.nothing", None),
        ("service 500", "SELECT id FROM ds1.people", {"service": "corvanta", "method": "POST", "answers": [
            {"status": 500, "repeat": 8, "json": {"error": {"code": 500, "message": "boom", "status": "INTERNAL"}}}]}),
        ("service 503 not JSON", "SELECT id FROM ds1.people", {"service": "corvanta", "method": "POST", "answers": [
            {"status": 503, "repeat": 8, "body": "<html>\xff"}]}),
        ("answer cut", "SELECT id FROM ds1.people", {"service": "corvanta", "method": "POST", "answers": [
            {"pass": True, "cut_after": 20, "repeat": 8}]}),
        ("answer reset", "SELECT id FROM ds1.people", {"service": "corvanta", "method": "POST", "answers": [
            {"reset": True, "repeat": 8}]}),
        ("page 500", "SELECT * FROM generated.rows_23_seed_3", {"service": "corvanta", "method": "GET",
                                                               "path_regex": ".*/queries/.*", "answers": [
            {"pass": True}, {"status": 500, "repeat": 20, "json": {"error": {"code": 500, "message": "x"}}}]}),
        ("garbled JSON", "SELECT id FROM ds1.people", {"service": "corvanta", "method": "POST", "answers": [
            {"pass": True, "insert_at": 30, "insert": "\x00{[\"", "repeat": 8}]}),
        ("timeout", "SELECT id FROM ds1.people", {"service": "corvanta", "method": "POST", "answers": [
            {"pass": True, "delay_ms": 8000, "repeat": 4}]}),
    ]
    for name, sql, scenario in cases:
        admin("/scenarios/clear", {})
        if scenario:
            admin("/scenario", scenario)
        if name == "timeout":
            s.set_attr(0, ctypes.c_void_p(1))  # SQL_ATTR_QUERY_TIMEOUT
        if name == "page 500":
            c.lib.SQLSetStmtAttr(s.h, 27, ctypes.c_void_p(1), 0)
        rc = c.lib.SQLExecDirect(s.h, sql.encode(), v.SQL_NTS)
        if rc in (0, 1):
            try:
                get_data_all(c, s)
            except v.OdbcError:
                pass
        c.diag_all(v.SQL_HANDLE_STMT, s.h)
        print("%s: %d %s" % (name, rc, c.dm.diag(v.SQL_HANDLE_STMT, s.h)[:1]))
        c.lib.SQLFreeStmt(s.h, v.SQL_CLOSE)
        s.set_attr(0, ctypes.c_void_p(0))
    admin("/scenarios/clear", {})
    # A cancel from a second thread while the query's answer is held.
    for what in ("query", "page"):
        gate = "sweep-" + what
        if what == "query":
            admin("/scenario", {"service": "corvanta", "method": "POST", "answers": [{"pass": True, "hold": gate}]})
            sql = "SELECT id FROM ds1.people"
        else:
            admin("/scenario", {"service": "corvanta", "method": "GET", "path_regex": ".*/queries/.*",
                                "answers": [{"pass": True, "hold": gate}]})
            sql = "SELECT * FROM generated.rows_23_seed_3"
        cancel_held(c, s, sql, gate, "cancel " + what, 3)
        admin("/scenarios/clear", {})
    # Pages and the storage read path failing under a result of several pages or blocks.
    roads = [("pages", dict(v.PAGE_ROAD, RowsFetchedPerBlock=5)),
             ("storage", dict(v.STORAGE_ROAD, RowsFetchedPerBlock=2, HTAPI_SessionRetryTimeout=2))]
    page_500 = {"service": "corvanta", "method": "GET", "path_regex": ".*/queries/.*", "answers": [
        {"pass": True}, {"status": 500, "repeat": 40, "json": {"error": {"code": 500, "message": "x"}}}]}
    page_cut = {"service": "corvanta", "method": "GET", "path_regex": ".*/queries/.*", "answers": [
        {"pass": True}, {"pass": True, "cut_after": 40, "repeat": 40}]}
    streams = [
        {"service": "read_api", "method": "ReadRows", "answers": [
            {"cut_bytes": 5, "at_block": 1, "repeat": 20, "rows_per_block": 4}]},
        {"service": "read_api", "method": "ReadRows", "answers": [
            {"code": "INTERNAL", "message": "broken \xff", "after_blocks": 1, "repeat": 20,
             "rows_per_block": 4}]},
        {"service": "read_api", "method": "ReadRows", "answers": [
            {"row_count_delta": 3, "at_block": 1, "rows_per_block": 4}]},
        {"service": "read_api", "method": "ReadRows", "answers": [{"empty_at": 1, "end_at": 3, "rows_per_block": 4}]},
        {"service": "read_api", "method": "ReadRows", "answers": [{"row_count_delta": -1, "at_block": 1,
                                                                   "rows_per_block": 4}]},
        {"service": "read_api", "method": "CreateReadSession", "answers": [{"schema": "{not avro"}]},
        {"service": "read_api", "method": "CreateReadSession", "answers": [{"no_streams": True}]},
        {"service": "read_api", "method": "CreateReadSession", "answers": [
            {"code": "PERMISSION_DENIED", "message": "no"}]},
    ]
    for road, keys in roads:
        rc_cn = c.connect("DSN=%s;%s" % (DSN, ";".join("%s=%s" % kv for kv in keys.items())))
        rs = rc_cn.statement()
        scenarios = [page_500, page_cut] if road == "pages" else streams
        for scenario in scenarios:
            admin("/scenarios/clear", {})
            admin("/scenario", scenario)
            rc = c.lib.SQLExecDirect(rs.h, b"SELECT * FROM generated.rows_23_seed_3", v.SQL_NTS)
            try:
                if rc in (0, 1):
                    get_data_all(c, rs)
            except v.OdbcError:
                pass
            c.diag_all(v.SQL_HANDLE_STMT, rs.h)
            print("%s %s: %s" % (road, json.dumps(scenario["answers"][-1])[:60],
                                 c.dm.diag(v.SQL_HANDLE_STMT, rs.h)[:1]))
            c.lib.SQLFreeStmt(rs.h, v.SQL_CLOSE)
        # A cancel from a second thread while a page or a block is held.
        admin("/scenarios/clear", {})
        gate = "sweep-held-" + road
        if road == "pages":
            admin("/scenario", {"service": "corvanta", "method": "GET", "path_regex": ".*/queries/.*",
                                "answers": [{"pass": True}, {"pass": True, "hold": gate}]})
        else:
            admin("/scenario", {"service": "read_api", "method": "ReadRows", "answers": [{"hold": gate, "at_block": 2,
                                                                                     "rows_per_block": 4}]})
        cancel_held(c, rs, "SELECT * FROM generated.rows_23_seed_3", gate, "cancel held " + road, 4)
        # Closing a cursor while its pages or blocks are still coming.
        admin("/scenarios/clear", {})
        rs.exec_direct("SELECT * FROM generated.rows_23_seed_3")
        rs.call("SQLFetch")
        c.lib.SQLFreeStmt(rs.h, v.SQL_CLOSE)
        rs.exec_direct("SELECT * FROM generated.rows_23_seed_3")
        rs.call("SQLFetch")
        rs.close()
        rc_cn.close()
    admin("/scenarios/clear", {})
    # Calls out of order and on a freed handle's neighbours.
    c.lib.SQLFetch(s.h)
    c.diag_all(v.SQL_HANDLE_STMT, s.h)
    c.lib.SQLExecute(s.h)
    c.diag_all(v.SQL_HANDLE_STMT, s.h)
    s.exec_direct("SELECT id FROM ds1.people")
    s2 = cn.statement()
    s2.exec_direct("SELECT name FROM ds1.people")
    # Disconnect with open cursors: it frees the statements too.
    rc = c.lib.SQLDisconnect(cn.dbc)
    expect(rc in (0, 1), "disconnect with open cursors: %d %s" % (rc, c.dm.diag(v.SQL_HANDLE_DBC, cn.dbc)))
    c.diag_all(v.SQL_HANDLE_DBC, cn.dbc)
    c.lib.SQLFreeHandle(v.SQL_HANDLE_DBC, cn.dbc)


# --- attributes, descriptors and scrolling --------------------------------------------------------
CONNECT_ATTRIBUTES = list(range(0, 120)) + list(range(1041, 1045)) + list(range(1200, 1212)) + [10001, 10014, 20000]
STATEMENT_ATTRIBUTES = list(range(-3, 30)) + list(range(10010, 10015)) + [1227, 1228, 20000]
DESC_FIELDS = list(range(0, 40)) + list(range(1001, 1020)) + [1099, 1211, 1213, 1216, 1217, 1218]


def get_attr(c, function, handle, attribute):
    for wide_form in (False, True):
        for size in (512, 1, 0):
            buffer = ctypes.create_string_buffer(512)
            length = ctypes.c_int(-7)
            f = getattr(c.lib, function + ("W" if wide_form else ""))
            f.restype = ctypes.c_short
            rc = f(handle, ctypes.c_int(attribute), buffer, ctypes.c_int(size), ctypes.byref(length))
            if rc in (0, 1):
                _ = buffer.raw.hex(), length.value > 0
                _ = buffer.raw[0] > 3 and length.value > 0
            elif rc == v.SQL_ERROR:
                c.diag_all(v.SQL_HANDLE_DBC if "Connect" in function else v.SQL_HANDLE_STMT, handle)


def descriptor_fields(c, desc, count):
    for record in range(0, count + 2):
        for field in DESC_FIELDS:
            for wide_form in (False, True):
                buffer = ctypes.create_string_buffer(512)
                length = ctypes.c_int(-7)
                f = c.lib.SQLGetDescFieldW if wide_form else c.lib.SQLGetDescField
                f.restype = ctypes.c_short
                rc = f(desc, ctypes.c_short(record), ctypes.c_short(field), buffer, ctypes.c_int(512),
                       ctypes.byref(length))
                if rc in (0, 1):
                    _ = buffer.raw.hex(), length.value > 0
                    _ = buffer.raw[0] > 3 and buffer.raw[7] > 3 and length.value > 0
        name = ctypes.create_string_buffer(256)
        shorts = [ctypes.c_short(-7) for _ in range(5)]
        size = v.SQLLEN(-7)
        c.lib.SQLGetDescRec.restype = ctypes.c_short
        rc = c.lib.SQLGetDescRec(desc, ctypes.c_short(record), name, ctypes.c_short(256), ctypes.byref(shorts[0]),
                                 ctypes.byref(shorts[1]), ctypes.byref(shorts[2]), ctypes.byref(size),
                                 ctypes.byref(shorts[3]), ctypes.byref(shorts[4]), None)
        if rc in (0, 1):
            _ = sum(x.value > 0 for x in shorts) + (size.value > 0)


def part_attrs(c):
    cn = c.connect("DSN=" + DSN)
    for attribute in CONNECT_ATTRIBUTES:
        get_attr(c, "SQLGetConnectAttr", cn.dbc, attribute)
    functions = (ctypes.c_ushort * 4000)()
    c.lib.SQLGetFunctions(cn.dbc, ctypes.c_ushort(999), functions)
    _ = sum(functions[i] for i in range(250))
    c.lib.SQLGetFunctions(cn.dbc, ctypes.c_ushort(0), functions)
    _ = sum(functions[i] for i in range(100))
    s = cn.statement()
    for state in ("fresh", "prepared", "executed"):
        if state == "prepared":
            s.prepare("SELECT id, name, score FROM ds1.people WHERE id > ?")
            s.bind(1, v.SQL_C_SLONG, v.SQL_INTEGER, ctypes.c_int(1), 0)
        elif state == "executed":
            s.execute()
            number = ctypes.c_int()
            s.call("SQLBindCol", 1, v.SQL_C_SLONG, ctypes.byref(number), 4, None)
        for attribute in STATEMENT_ATTRIBUTES:
            get_attr(c, "SQLGetStmtAttr", s.h, attribute)
        for which in (10010, 10011, 10012, 10013):  # ARD, APD, IRD, IPD
            desc = ctypes.c_void_p()
            s.call("SQLGetStmtAttr", which, ctypes.byref(desc), 0, None)
            descriptor_fields(c, desc, 3)
    c.lib.SQLFreeStmt(s.h, v.SQL_CLOSE)
    s.reset()
    # Scrolling and positioning on a forward-only and on a static cursor.
    for cursor in (0, 3):
        try:
            s.set_attr(6, ctypes.c_void_p(cursor))  # SQL_ATTR_CURSOR_TYPE
        except v.OdbcError:
            pass
        s.exec_direct("SELECT id, name FROM ds1.people ORDER BY id")
        for orientation, offset in ((1, 0), (2, 0), (3, 0), (4, 0), (5, 2), (6, -1), (1, 0), (8, 0)):
            rc = c.lib.SQLFetchScroll(s.h, ctypes.c_short(orientation), v.SQLLEN(offset))
            if rc == v.SQL_ERROR:
                c.diag_all(v.SQL_HANDLE_STMT, s.h)
            else:
                read_cells(c, s, 2, [(v.SQL_C_CHAR, 64), (v.SQL_C_WCHAR, 4)])
        count = v.SQLULEN(-1)
        statuses = (ctypes.c_ushort * 4)()
        c.lib.SQLExtendedFetch.restype = ctypes.c_short
        rc = c.lib.SQLExtendedFetch(s.h, ctypes.c_ushort(1), v.SQLLEN(0), ctypes.byref(count), statuses)
        c.lib.SQLSetPos.restype = ctypes.c_short
        for operation in (0, 1, 2, 3, 4):  # position, refresh, update, delete, add
            rc = c.lib.SQLSetPos(s.h, ctypes.c_ushort(1), ctypes.c_ushort(operation), ctypes.c_ushort(0))
            c.diag_all(v.SQL_HANDLE_STMT, s.h)
        c.lib.SQLBulkOperations.restype = ctypes.c_short
        c.lib.SQLBulkOperations(s.h, ctypes.c_ushort(4))
        c.diag_all(v.SQL_HANDLE_STMT, s.h)
        c.lib.SQLFreeStmt(s.h, v.SQL_CLOSE)
    # A statement of several results, row counts and SQLNativeSql of escapes.
    for sql in ("SELECT 1 AS a; SELECT 'x' AS b", "SELECT {fn UCASE('a')} AS u, {d '2024-02-29'} AS d",
                "SELECT {fn CONVERT(1, SQL_VARCHAR)} AS c", "{call ds1.top_people(2)}", "SELECT {fn NOW()} AS n"):
        try:
            cn.native_sql(sql)
        except v.OdbcError:
            pass
        rc = c.lib.SQLExecDirect(s.h, sql.encode(), v.SQL_NTS)
        while rc in (0, 1):
            n = s.num_result_cols()
            count = v.SQLLEN(-7)
            c.lib.SQLRowCount(s.h, ctypes.byref(count))
            while c.lib.SQLFetch(s.h) in (0, 1):
                read_cells(c, s, n, [(v.SQL_C_CHAR, 64)])
            rc = c.lib.SQLMoreResults(s.h)
        c.diag_all(v.SQL_HANDLE_STMT, s.h)
        c.lib.SQLFreeStmt(s.h, v.SQL_CLOSE)
    # Cursor names.
    for wide_form in (False, True):
        name = ctypes.create_string_buffer(64)
        length = ctypes.c_short(-7)
        f = c.lib.SQLGetCursorNameW if wide_form else c.lib.SQLGetCursorName
        f.restype = ctypes.c_short
        f(s.h, name, ctypes.c_short(2), ctypes.byref(length))
        _ = length.value > 0
    c.lib.SQLSetCursorName(s.h, b"c1", v.SQL_NTS)
    s.close()
    # SQLBrowseConnect, step by step.
    dbc = c.dm.alloc(v.SQL_HANDLE_DBC, c.dm.env)
    out = ctypes.create_string_buffer(4096)
    length = ctypes.c_short()
    c.lib.SQLBrowseConnect.restype = ctypes.c_short
    for text in ("DSN=%s" % DSN, "Catalog=p", "OAuthMechanism=0"):
        rc = c.lib.SQLBrowseConnect(dbc, text.encode(), v.SQL_NTS, out, ctypes.c_short(4096), ctypes.byref(length))
        c.diag_all(v.SQL_HANDLE_DBC, dbc)
        if rc not in (99, 1, 0):
            break
    c.lib.SQLDisconnect(dbc)
    c.lib.SQLFreeHandle(v.SQL_HANDLE_DBC, dbc)
    cn.close()


# --- repeated statements (for leaks) --------------------------------------------------------------
def part_repeat(c):
    count = int(os.environ.get("SWEEP_REPEAT", "5"))
    keys = os.environ.get("SWEEP_KEYS", "")
    table = os.environ.get("SWEEP_TABLE", "ds1.alltypes")
    for _ in range(count):
        cn = c.connect("DSN=" + DSN + keys)
        s = cn.statement()
        for _ in range(count):
            s.exec_direct("SELECT * FROM " + table)
            get_data_all(c, s)
            c.lib.SQLFreeStmt(s.h, v.SQL_CLOSE)
            s.prepare("SELECT id FROM ds1.people WHERE id > ?")
            s.bind(1, v.SQL_C_SLONG, v.SQL_INTEGER, ctypes.c_int(2), 0)
            s.execute()
            s.fetch_all()
            s.reset()
            c.lib.SQLTables(s.h, b"p", -3, b"ds1", -3, b"%", -3, None, 0)
            while c.lib.SQLFetch(s.h) in (0, 1):
                pass
            c.lib.SQLFreeStmt(s.h, v.SQL_CLOSE)
            c.lib.SQLExecDirect(s.h, b"SELECT FROM", -3)
            c.diag_all(v.SQL_HANDLE_STMT, s.h)
        s.close()
        cn.close()


PARTS = {"connect": part_connect, "params": part_params, "pages": part_pages, "storage": part_storage,
         "catalog": part_catalog, "info": part_info, "failures": part_failures, "repeat": part_repeat,
         "attrs": part_attrs}


def main():
    part = sys.argv[1]
    c = Client()
    PARTS[part](c)
    c.dm.close()
    if problems:
        print("PROBLEMS:\n" + "\n".join(problems))
        sys.exit(1)
    print("done " + part)


if __name__ == "__main__":
    main()
