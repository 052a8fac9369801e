#!/usr/bin/python3
"""Every road from a result to the application gives the same values: one table of every column
type (edges, NULL in every column, empty, non-ASCII text and characters beyond the BMP, values
around the buffer sizes and long ones past them) read through unixODBC on the page road and on the
storage read path, in pages of 7 rows and blocks of 5 (rowsets of sizes that divide neither, the last
one short), each cell turned into one canonical Python value (int, float bits, Decimal, str, bytes,
bool, date, time, datetime) and compared with the stand-in's own value and road against road:
- SQLGetData whole as SQL_C_CHAR, SQL_C_WCHAR, SQL_C_BINARY and the natural C type of each column;
  in parts of 1 and 6 bytes of text, 1 and 2 code units of wide text and 1 and 7 bytes of binary
  data, whose lengths must tell the bytes still to come;
- bound columns, column-wise in rowsets of 1, 3, 4, 8 and 50 rows and of changing sizes, row-wise
  at a bind offset moved before each fetch, as text, wide text and natural C types, and cut short
  by narrow buffers (the prefix the rules give and the whole length);
- SQLExtendedFetch in an ODBC 2 application, the wide functions (SQLExecDirectW, SQLDescribeColW),
  the driver manager's cursor library scrolling (NEXT, ABSOLUTE, LAST, FIRST: the moves it makes
  by the rules);
- text columns described as wide text (UseWVarChar=1);
- through iODBC, whose wide text is UCS-4: SQLGetData whole and in parts, bound and cut rowsets;
- results of as many rows as the pages and blocks hold, one more and one less, and of none; the
  storage road's results of more than a page read in streams, the page road's never;
- every number column as text into buffers of many sizes: whole, cut toward zero after the point,
  or refused where the integer digits (all of a text without a point or with an exponent) do not
  fit;
- the clients: pyodbc (fetchall, fetchmany), Perl DBI, isql and iusql, and iodbctest under iODBC.

    vantu_roads_test.py <driver library> <messages folder>
"""
import base64
import ctypes
import datetime
import decimal
import json
import math
import os
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

DSN = "vantu"
TABLE = "ds1.roads"
PAGE = 7    # rows a page
BLOCK = 5   # rows a storage block
CREATE_SESSION = {"service": "read_api", "method": "CreateReadSession"}
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("  FAIL: " + message)
    return condition


field = v.field


NAN, INF = float("nan"), float("inf")
# 63 and 64 bytes, a character across the 63rd byte (the room of a 64-byte buffer), long ones.
AROUND = ["x" * 63, "x" * 64, "x" * 62 + "\u00e9", "x" * 61 + "\u20ac", "x" * 62 + "\U0001F600", "\u00e9" * 32,
          "\U0001F600" * 16, "x" * 31 + "\U0001F600", "ab\U0001F600" * 3000, "\u4e2d" * 5000]
STRINGS = ["", "a", "\u00e9", "a\x00b", "\U0001F600", "a\U0001F600b", "\U0001D11E\u00e9\u4e2d", 'q"\\\n\t'] + AROUND
BYTES = [b"", b"\x00", bytes(range(256)), b"\xff" * 31, b"\xff" * 32, b"\xfe" * 33, bytes(range(256)) * 40]
# Each column and its values; a cell is NULL every `period` rows from `first`, else the next value.
COLUMNS = [
    (field("c_int", "INTEGER"), [9223372036854775807, -9223372036854775808, 0, -1, 2147483648, -2147483649, 42]),
    (field("c_float", "FLOAT"), [0.0, -0.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, INF, -INF, NAN,
                                 0.1, 1e16, 1 / 3, -1.5e-300, 123456789.125, 1e21, 1e-7]),
    (field("c_numeric", "NUMERIC"), ["0", "1.5", "-0.000000001", "0.000000001",
                                     "99999999999999999999999999999.999999999",
                                     "-99999999999999999999999999999.999999999", "123.456", "-1", "10",
                                     "0.1", "9007199254740993", "12345678901234567.5"]),
    (field("c_bignumeric", "BIGNUMERIC"), [
        "578960446186580977117854925043439539266.34992332820282019728792003956564819967",
        "-578960446186580977117854925043439539266.34992332820282019728792003956564819968",
        "0.00000000000000000000000000000000000001", "0", "1.5", "-2.5"]),
    (field("c_string", "STRING"), STRINGS),
    (field("c_bytes", "BYTES"), BYTES),
    (field("c_bool", "BOOLEAN"), [True, False]),
    (field("c_date", "DATE"), ["0001-01-01", "9999-12-31", "1970-01-01", "1969-12-31", "2024-02-29"]),
    (field("c_time", "TIME"), ["00:00:00", "23:59:59.999999", "12:00:00.5", "01:02:03.000001", "01:02:03.123"]),
    (field("c_datetime", "DATETIME"), ["0001-01-01T00:00:00", "9999-12-31T23:59:59.999999", "2024-02-29T12:34:56.1",
                                       "1969-12-31T23:59:59.999999", "2024-02-29T12:34:56.123456"]),
    # Epoch seconds, as the fixture tables hold them.
    (field("c_timestamp", "TIMESTAMP"), ["-62135596800", "253402300799.999999", "0", "-0.000001", "1.5",
                                         "1709210096.123456"]),
    (field("c_array", "INTEGER", "REPEATED"), ["[1,2,3]", "[]", "[-9223372036854775808]"]),
    (field("c_record", "RECORD", fields=[field("a", "INTEGER"), field("b", "STRING")]),
     [json.dumps({"a": 1, "b": "\U0001F600\u00e9"}), json.dumps({"a": None, "b": None})]),
]
ROWS = 47
NAMES = [f["name"] for f, _ in COLUMNS]
TYPES = [f["type"] if f["mode"] != "REPEATED" else "ARRAY" for f, _ in COLUMNS]
SELECT = "SELECT %s FROM %s%%s ORDER BY rid" % (", ".join(NAMES), TABLE)


def value_at(c, row):
    """The value of column c in a row: row 1 is NULL everywhere; row 2 the first values; then each
    column's NULLs every few rows and its values in turn."""
    values = COLUMNS[c][1]
    if row == 1 or (row > 2 and row % (5 + c % 4) == c % 5):
        return None
    return values[row % len(values)] if row != 2 else values[0]


def make_table(run):
    def cell(f, value):
        if isinstance(value, bytes):
            return base64.b64encode(value).decode()
        if isinstance(value, float) and not math.isfinite(value):
            return "NaN" if value != value else ("Infinity" if value > 0 else "-Infinity")
        return value
    fields = [field("rid", "INTEGER", "REQUIRED")] + [f for f, _ in COLUMNS]
    rows = [[r] + [cell(COLUMNS[c][0], value_at(c, r)) for c in range(len(COLUMNS))] for r in range(ROWS)]
    run.admin("/tables/make", {"table": TABLE, "fields": fields, "rows": rows})


# --- canonical values ----------------------------------------------------------------------------

EXACT = decimal.Context(prec=200)
EPOCH = datetime.datetime(1970, 1, 1)


def float_key(x):
    return "nan" if x != x else struct.pack(">d", x).hex()


def parse_time(text):
    whole, _, fraction = text.partition(".")
    h, m, s = (int(p) for p in whole.split(":"))
    return datetime.time(h, m, s, int((fraction + "000000")[:6]) if fraction else 0)


def parse_stamp(text):
    day, _, clock = text.replace("T", " ").partition(" ")
    y, mo, d = (int(p) for p in day.split("-"))
    t = parse_time(clock.rstrip("Z"))
    return datetime.datetime(y, mo, d, t.hour, t.minute, t.second, t.microsecond)


def number_key(value):
    number = decimal.Decimal(value)
    return "0" if number == 0 else format(number.normalize(EXACT), "f")


def expected(t, value):
    """The canonical form of a stand-in value of a column type."""
    if value is None:
        return None
    if t == "INTEGER":
        return int(value)
    if t == "FLOAT":
        return float_key(value)
    if t in ("NUMERIC", "BIGNUMERIC"):
        return number_key(value)
    if t in ("STRING", "BYTES"):
        return value
    if t == "BOOLEAN":
        return bool(value)
    if t == "DATE":
        return datetime.date.fromisoformat(value)
    if t == "TIME":
        return parse_time(value)
    if t == "DATETIME":
        return parse_stamp(value)
    if t == "TIMESTAMP":
        micros = int(decimal.Decimal(value).scaleb(6, EXACT).to_integral_value(decimal.ROUND_FLOOR, EXACT))
        return EPOCH + datetime.timedelta(microseconds=micros)
    return None  # nested: compared road against road only


def from_text(t, text):
    """The canonical form of a cell's text, or ("unreadable", text)."""
    try:
        if t == "INTEGER":
            return int(text)
        if t == "FLOAT":
            spelled = {"NaN": NAN, "INFINITY": INF, "-INFINITY": -INF, "inf": INF, "-inf": -INF, "nan": NAN,
                       "Inf": INF, "-Inf": -INF}
            return float_key(spelled[text] if text in spelled else float(text))
        if t in ("NUMERIC", "BIGNUMERIC"):
            return number_key(text)
        if t == "STRING":
            return text
        if t == "BYTES":
            return bytes.fromhex(text)
        if t == "BOOLEAN":
            return {"1": True, "0": False, "true": True, "false": False}[text]
        if t == "DATE":
            return datetime.date.fromisoformat(text)
        if t == "TIME":
            return parse_time(text)
        if t in ("DATETIME", "TIMESTAMP"):
            return parse_stamp(text)
        return ("text", text)
    except (ValueError, KeyError, decimal.InvalidOperation):
        return ("unreadable", text)


# The natural C type of each column type: (C type, size, unpack of the buffer's bytes).
def unpack_date(b):
    y, m, d = struct.unpack("<hHH", b[:6])
    return datetime.date(y, m, d)


def unpack_time(b):
    h, m, s = struct.unpack("<HHH", b[:6])
    return datetime.time(h, m, s)


def unpack_stamp(b):
    y, mo, d, h, mi, s, f = struct.unpack("<hHHHHHI", b[:16])
    if f % 1000:
        return ("nanoseconds", f)
    return datetime.datetime(y, mo, d, h, mi, s, f // 1000)


NATIVE = {
    "INTEGER": (v.SQL_C_SBIGINT, 8, lambda b: struct.unpack("<q", b[:8])[0]),
    "FLOAT": (v.SQL_C_DOUBLE, 8, lambda b: float_key(struct.unpack("<d", b[:8])[0])),
    # A NUMERIC read as a double: the nearest double (checked apart, see natural_expected).
    "NUMERIC": (v.SQL_C_DOUBLE, 8, lambda b: float_key(struct.unpack("<d", b[:8])[0])),
    "BIGNUMERIC": (v.SQL_C_DOUBLE, 8, lambda b: float_key(struct.unpack("<d", b[:8])[0])),
    "BOOLEAN": (v.SQL_C_BIT, 1, lambda b: {0: False, 1: True}.get(b[0], ("bit", b[0]))),
    "DATE": (v.SQL_C_TYPE_DATE, 6, unpack_date),
    "TIME": (v.SQL_C_TYPE_TIME, 6, unpack_time),
    "DATETIME": (v.SQL_C_TYPE_TIMESTAMP, 16, unpack_stamp),
    "TIMESTAMP": (v.SQL_C_TYPE_TIMESTAMP, 16, unpack_stamp),
}
# ODBC 2 codes of the date and time C types.
ODBC2_CODES = {v.SQL_C_TYPE_DATE: 9, v.SQL_C_TYPE_TIME: 10, v.SQL_C_TYPE_TIMESTAMP: 11}


def natural_expected(t, value):
    """The canonical form of a value read as its natural C type: a NUMERIC is the double nearest
    it, a TIME loses its fraction."""
    if value is None:
        return None
    if t in ("NUMERIC", "BIGNUMERIC"):
        return float_key(float(decimal.Decimal(value)))
    if t == "TIME":
        return parse_time(value).replace(microsecond=0)
    return expected(t, value)


# How a road reads each column: "char", "wchar", "binary" or "native" (the natural C type where
# the column has one, else text; BYTES as binary).
def c_type_of(kind, t):
    if kind == "default":
        return SQL_C_DEFAULT
    if kind == "native-char":
        return v.SQL_C_CHAR if t == "STRING" else c_type_of("native", t)
    if kind == "native":
        if t in NATIVE:
            return NATIVE[t][0]
        return v.SQL_C_BINARY if t == "BYTES" else v.SQL_C_WCHAR if t == "STRING" else v.SQL_C_CHAR
    if kind == "binary":
        # Binary data of text and BYTES; other columns as text.
        return v.SQL_C_BINARY if t in ("STRING", "BYTES") else v.SQL_C_CHAR
    return {"char": v.SQL_C_CHAR, "wchar": v.SQL_C_WCHAR}[kind]


SQL_C_DEFAULT = 99


class Wide:
    """The application's SQLWCHAR: UTF-16 under unixODBC, UCS-4 (wchar_t) under iODBC."""
    codec, unit = "utf-16-le", 2

    @classmethod
    def use(cls, iodbc):
        cls.codec, cls.unit = ("utf-32-le", 4) if iodbc else ("utf-16-le", 2)


def default_c_type(t):
    """The C type SQL_C_DEFAULT stands for, by ODBC's table, for a column type as the driver
    describes it (NUMERIC and BIGNUMERIC as SQL_NUMERIC, nested ones as text)."""
    if t in NATIVE and t not in ("NUMERIC", "BIGNUMERIC"):
        return NATIVE[t][0]
    return v.SQL_C_BINARY if t == "BYTES" else v.SQL_C_CHAR


def canonical(t, c_type, data):
    """The canonical form of the bytes a road read as the C type."""
    if c_type == SQL_C_DEFAULT:
        c_type = default_c_type(t)
    if c_type == v.SQL_C_CHAR:
        try:
            return from_text(t, data.decode("utf-8"))
        except UnicodeDecodeError:
            return ("not UTF-8", data)
    if c_type == v.SQL_C_WCHAR:
        try:
            return from_text(t, data.decode(Wide.codec))
        except UnicodeDecodeError:
            return ("not UTF-16", data)
    if c_type == v.SQL_C_BINARY:
        if t == "BYTES":
            return data
        return ("binary", data)
    try:
        return NATIVE[t][2](data)
    except (ValueError, struct.error) as e:
        return ("unreadable", data.hex(), str(e))


def reference(t, c_type, value):
    """What a road reading a value of a column type as the C type must give."""
    if value is None:
        return None
    if c_type == SQL_C_DEFAULT:
        c_type = default_c_type(t)
    if c_type in (v.SQL_C_CHAR, v.SQL_C_WCHAR):
        # The text of a zero has no sign.
        return expected(t, 0.0 if t == "FLOAT" and value == 0 else value)
    if c_type == v.SQL_C_BINARY:
        if t == "BYTES":
            return value
        if t == "STRING":
            # The text's own bytes: UTF-8.
            return ("binary", value.encode("utf-8"))
        return None
    return natural_expected(t, value)


# --- the roads through the driver manager --------------------------------------------------------

SQL_ATTR_ROW_ARRAY_SIZE, SQL_ATTR_ROW_STATUS_PTR, SQL_ATTR_ROWS_FETCHED_PTR = 27, 25, 26
SQL_ATTR_ROW_BIND_TYPE, SQL_ATTR_ROW_BIND_OFFSET_PTR, SQL_ROWSET_SIZE, SQL_ATTR_MAX_ROWS = 5, 23, 9, 1
SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_STATIC, SQL_ATTR_ODBC_CURSORS, SQL_CUR_USE_ODBC = 6, 3, 110, 1
SQL_FETCH_NEXT, SQL_FETCH_FIRST, SQL_FETCH_LAST, SQL_FETCH_PRIOR = 1, 2, 3, 4
SQL_FETCH_ABSOLUTE, SQL_FETCH_RELATIVE = 5, 6
ROW_SUCCESS, ROW_SUCCESS_WITH_INFO, ROW_NOROW = 0, 6, 3
FILL = 0xA5
BIG = 1 << 20


class Link:
    """A connection and a statement through unixODBC, with the calls the roads need beyond vantu_dm's:
    ODBC 2 or the cursor library when asked."""

    def __init__(self, run, keys, odbc2=False, cursors=False, iodbc=False):
        self.dm = v.DriverManager("libiodbc.so.2" if iodbc else None)
        lib = self.lib = self.dm.lib
        h = ctypes.c_void_p
        for name, args in {"SQLExecDirectW": [h, ctypes.c_char_p, ctypes.c_int],
                           "SQLDescribeColW": [h, ctypes.c_ushort, ctypes.c_void_p, ctypes.c_short,
                                               ctypes.POINTER(ctypes.c_short), ctypes.POINTER(ctypes.c_short),
                                               ctypes.POINTER(v.SQLULEN), ctypes.POINTER(ctypes.c_short),
                                               ctypes.POINTER(ctypes.c_short)],
                           "SQLExtendedFetch": [h, ctypes.c_ushort, v.SQLLEN, ctypes.POINTER(v.SQLULEN),
                                                ctypes.POINTER(ctypes.c_ushort)],
                           "SQLSetStmtOption": [h, ctypes.c_ushort, v.SQLULEN],
                           "SQLSetConnectAttr": [h, ctypes.c_int, h, ctypes.c_int]}.items():
            getattr(lib, name).argtypes = args
            getattr(lib, name).restype = ctypes.c_short
        if odbc2:
            self.dm.check(lib.SQLSetEnvAttr(self.dm.env, v.SQL_ATTR_ODBC_VERSION, ctypes.c_void_p(2), 0),
                          v.SQL_HANDLE_ENV, self.dm.env, "SQLSetEnvAttr")
        dbc = self.dm.alloc(v.SQL_HANDLE_DBC, self.dm.env)
        if cursors:
            self.dm.check(lib.SQLSetConnectAttr(dbc, SQL_ATTR_ODBC_CURSORS, ctypes.c_void_p(SQL_CUR_USE_ODBC), 0),
                          v.SQL_HANDLE_DBC, dbc, "SQLSetConnectAttr")
        out, size = ctypes.create_string_buffer(4096), ctypes.c_short()
        # iODBC reaches the driver by its path, without configuration files.
        text = v.connection_string(run, None if iodbc else DSN, sys.argv[1] if iodbc else None,
                                   RowsFetchedPerBlock=PAGE, **keys).encode()
        self.dm.check(lib.SQLDriverConnect(dbc, None, text, v.SQL_NTS, out, 4096, ctypes.byref(size),
                                           v.SQL_DRIVER_NOPROMPT), v.SQL_HANDLE_DBC, dbc, "SQLDriverConnect")
        self.connection = v.Connection(self.dm, dbc)
        self.st = self.connection.statement()

    def states(self):
        return [d[0] for d in self.dm.diag(v.SQL_HANDLE_STMT, self.st.h)]

    def close(self):
        self.st.close()
        self.connection.close()
        self.dm.close()


def where(rows):
    return "" if rows is None else " WHERE rid < %d" % rows


def get_whole(link, c, c_type, t, problems, at):
    """A cell by one SQLGetData into a buffer large enough: its canonical form."""
    size = NATIVE[t][1] if c_type not in (v.SQL_C_CHAR, v.SQL_C_WCHAR, v.SQL_C_BINARY, SQL_C_DEFAULT) else BIG
    buffer = ctypes.create_string_buffer(size)
    indicator = v.SQLLEN(-99)
    rc = link.lib.SQLGetData(link.st.h, c + 1, c_type, buffer, size, ctypes.byref(indicator))
    if rc not in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO):
        return ("error", rc, link.states())
    if rc == v.SQL_SUCCESS_WITH_INFO and link.states() != ["01S07"]:
        problems.append("%s: SQLGetData warned %s" % (at, link.states()))
    if indicator.value == v.SQL_NULL_DATA:
        return None
    if size == BIG:
        if not 0 <= indicator.value < BIG - 2:
            return ("length", indicator.value)
        if c_type == SQL_C_DEFAULT and t in NATIVE and default_c_type(t) == NATIVE[t][0] and \
                indicator.value != NATIVE[t][1]:
            problems.append("%s: SQL_C_DEFAULT gave %d bytes" % (at, indicator.value))
        return canonical(t, c_type, buffer.raw[:indicator.value])
    return canonical(t, c_type, buffer.raw)


def get_parts(link, c, c_type, t, size, problems, at):
    """A cell by SQLGetData in parts of a buffer of `size` bytes: the parts joined; each truncated
    part's length is the bytes still to come (or SQL_NO_TOTAL), the last one's its own, then
    SQL_NO_DATA."""
    unit = Wide.unit if c_type == v.SQL_C_WCHAR else 1
    room = size if c_type == v.SQL_C_BINARY else (size // unit - 1) * unit
    data, lengths = b"", []
    while len(lengths) < 100000:
        buffer = ctypes.create_string_buffer(bytes([FILL]) * size, size)
        indicator = v.SQLLEN(-99)
        rc = link.lib.SQLGetData(link.st.h, c + 1, c_type, buffer, size, ctypes.byref(indicator))
        if rc == v.SQL_NO_DATA:
            if not lengths:
                return ("no data at first",)
            break
        if rc not in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO):
            return ("error", rc, link.states())
        if indicator.value == v.SQL_NULL_DATA:
            return None if not lengths else ("NULL after parts", len(lengths))
        if rc == v.SQL_SUCCESS_WITH_INFO:
            if link.states() != ["01004"]:
                return ("warned", link.states())
            lengths.append((len(data), indicator.value))
            data += buffer.raw[:room]
            continue
        if not 0 <= indicator.value <= room:
            return ("last part's length", indicator.value, room)
        data += buffer.raw[:indicator.value]
        lengths.append((len(data) - indicator.value, indicator.value))
        # Once read, the cell gives SQL_NO_DATA.
        rc = link.lib.SQLGetData(link.st.h, c + 1, c_type, buffer, size, ctypes.byref(indicator))
        if rc != v.SQL_NO_DATA:
            problems.append("%s: SQLGetData after the last part gave %d" % (at, rc))
        break
    wrong = [(before, n) for before, n in lengths if n != v.SQL_NO_TOTAL and n != len(data) - before]
    if wrong:
        problems.append("%s: parts of %d bytes: lengths %s for %d bytes" % (at, size, wrong[:3], len(data)))
    return canonical(t, c_type, data)


def road_get_data(run, keys, kinds, part=None, rows=None, wide=False, iodbc=False):
    """Every row by SQLFetch and every cell by SQLGetData, whole or in parts of `part` bytes (of the
    kind's own: text, wide text and binary columns; others whole)."""
    link = Link(run, keys, iodbc=iodbc)
    problems, out = [], []
    try:
        if wide:
            # SQLWCHAR is UTF-16 here, not wchar_t.
            link.st.call("SQLExecDirectW", (SELECT % where(rows)).encode("utf-16-le") + b"\0\0", v.SQL_NTS)
            name, length = ctypes.create_string_buffer(128), ctypes.c_short()
            t, size, digits, nullable = ctypes.c_short(), v.SQLULEN(), ctypes.c_short(), ctypes.c_short()
            for c in range(len(NAMES)):
                link.st.call("SQLDescribeColW", c + 1, name, 64, ctypes.byref(length), ctypes.byref(t),
                             ctypes.byref(size), ctypes.byref(digits), ctypes.byref(nullable))
                got = name.raw[:2 * length.value].decode("utf-16-le", "replace")
                if got != NAMES[c]:
                    problems.append("SQLDescribeColW named column %d %r" % (c + 1, got))
        else:
            link.st.exec_direct(SELECT % where(rows))
        while link.st.call("SQLFetch") != v.SQL_NO_DATA:
            row = []
            for c, t in enumerate(TYPES):
                c_type = c_type_of(kinds, t)
                at = "row %d %s" % (len(out), NAMES[c])
                # Parts of the kind's own C type, of character and binary data (numbers and dates
                # as text fit whole or not at all); the other columns whole.
                if part and c_type == {"char": v.SQL_C_CHAR, "wchar": v.SQL_C_WCHAR,
                                       "binary": v.SQL_C_BINARY}.get(kinds) and t in ("STRING", "BYTES", "ARRAY",
                                                                                     "RECORD"):
                    row.append(get_parts(link, c, c_type, t, part, problems, at))
                else:
                    row.append(get_whole(link, c, c_type, t, problems, at))
            out.append(row)
    finally:
        link.close()
    return out, problems


def widest(kind, t, c):
    """Room in a bound buffer for every value of the column read as the kind."""
    values = [value for value in COLUMNS[c][1]]
    if t == "STRING":
        most = max(len(s.encode(Wide.codec if kind == v.SQL_C_WCHAR else "utf-8")) for s in values)
    elif t == "BYTES":
        most = max(len(b) for b in values) * (1 if kind == v.SQL_C_BINARY else 2)
        most *= Wide.unit if kind == v.SQL_C_WCHAR else 1
    else:
        most = 2048
    return most + 8


class Rowset:
    """Buffers for a rowset of `rows` rows of the columns read as the C types, column-wise or
    row-wise, of `sizes` bytes a cell; with offsets, room for three rowsets, which the bind offset
    moves between."""

    def __init__(self, link, c_types, sizes, rows, row_wise, offsets=False):
        self.link, self.c_types, self.sizes, self.rows, self.row_wise = link, c_types, sizes, rows, row_wise
        self.width = [(s + 7) // 8 * 8 for s in sizes]
        st = link.st
        self.status = (ctypes.c_ushort * rows)()
        self.fetched = v.SQLULEN()
        st.set_attr(SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(self.status, ctypes.c_void_p))
        st.set_attr(SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.pointer(self.fetched), ctypes.c_void_p))
        st.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(rows))
        self.offset = v.SQLLEN(0)
        self.copy = 0
        self.copies = 3 if offsets else 1
        if offsets:
            st.set_attr(SQL_ATTR_ROW_BIND_OFFSET_PTR, ctypes.cast(ctypes.pointer(self.offset), ctypes.c_void_p))
        if row_wise:
            self.stride = sum(self.width) + 8 * len(sizes)
            st.set_attr(SQL_ATTR_ROW_BIND_TYPE, ctypes.c_void_p(self.stride))
        # A rowset's buffers, then the next copy's: column-wise each column's values and indicators.
        self.block = sum(w * rows + 8 * rows for w in self.width)
        self.data = (ctypes.c_char * (self.block * self.copies))()
        for c, c_type in enumerate(c_types):
            value, indicator = self.address(0, c, 0)
            st.call("SQLBindCol", c + 1, c_type, ctypes.c_void_p(value), sizes[c], ctypes.c_void_p(indicator))

    def address(self, row, c, copy):
        base = ctypes.addressof(self.data) + copy * self.block
        if self.row_wise:
            base += row * self.stride
            return base + sum(self.width[:c]), base + sum(self.width) + 8 * c
        base += sum(w * self.rows + 8 * self.rows for w in self.width[:c])
        # Column-wise the indicators are an array of SQLLEN (4 bytes on i386).
        return base + row * self.sizes[c], base + self.width[c] * self.rows + ctypes.sizeof(v.SQLLEN) * row

    def move(self, copy):
        """The next fetch writes the copy-th buffers, by the bind offset."""
        self.copy = copy
        self.offset.value = copy * self.block

    def fill(self):
        ctypes.memset(self.data, FILL, ctypes.sizeof(self.data))

    def cell(self, row, c):
        """(bytes of the cell's buffer, its indicator)."""
        value, indicator = self.address(row, c, self.copy)
        return ctypes.string_at(value, self.sizes[c]), v.SQLLEN.from_address(indicator).value


def bound_cells(rowset, types, problems, at, narrow=False, statuses=(ROW_SUCCESS, ROW_SUCCESS_WITH_INFO)):
    """The canonical cells of every row of the last fetch."""
    out = []
    for r in range(rowset.fetched.value):
        row = []
        for c, t in enumerate(types):
            c_type = rowset.c_types[c]
            data, indicator = rowset.cell(r, c)
            if indicator == v.SQL_NULL_DATA:
                row.append(None)
                continue
            if c_type in (v.SQL_C_CHAR, v.SQL_C_WCHAR, v.SQL_C_BINARY):
                unit = Wide.unit if c_type == v.SQL_C_WCHAR else 1
                room = rowset.sizes[c] if c_type == v.SQL_C_BINARY else (rowset.sizes[c] // unit - 1) * unit
                if narrow:
                    # The prefix the buffer holds and the whole length.
                    row.append(("cut", data[:min(room, indicator) if indicator >= 0 else room], indicator))
                    continue
                if not 0 <= indicator <= room:
                    row.append(("length", indicator, room))
                    continue
                data = data[:indicator]
            row.append(canonical(t, c_type, data))
        out.append(row)
    got = list(rowset.status[:rowset.fetched.value])
    if any(s not in statuses for s in got):
        problems.append("%s: row statuses %s" % (at, got))
    return out


def road_bound(run, keys, kinds, sizes, row_wise=False, offsets=False, rows=None, narrow=None, odbc2=False,
               iodbc=False, most=None):
    """Every rowset of bound columns by SQLFetch (or SQLExtendedFetch in an ODBC 2 application), the
    rowsets taking `sizes` in turn; narrow: every text, wide text and binary buffer of that many bytes."""
    link = Link(run, keys, odbc2=odbc2, iodbc=iodbc)
    problems, out = [], []
    try:
        c_types = [c_type_of(kinds, t) for t in TYPES]
        if odbc2:
            c_types = [ODBC2_CODES.get(c, c) for c in c_types]
        widths = [narrow if narrow and c in (v.SQL_C_CHAR, v.SQL_C_WCHAR, v.SQL_C_BINARY) else
                  widest(c, t, i) if c in (v.SQL_C_CHAR, v.SQL_C_WCHAR, v.SQL_C_BINARY) else
                  NATIVE[t][1] for i, (c, t) in enumerate(zip(c_types, TYPES))]
        if most is not None:
            link.st.set_attr(SQL_ATTR_MAX_ROWS, ctypes.c_void_p(most))
        link.st.exec_direct(SELECT % where(rows))
        rowset = Rowset(link, c_types, widths, max(sizes), row_wise, offsets)
        count = 0
        while True:
            n = sizes[count % len(sizes)]
            if odbc2:
                link.st.call("SQLSetStmtOption", SQL_ROWSET_SIZE, n)
            else:
                link.st.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(n))
            if offsets:
                rowset.move(count % rowset.copies)
            rowset.fill()
            if odbc2:
                statuses = rowset.status
                rc = link.lib.SQLExtendedFetch(link.st.h, SQL_FETCH_NEXT, 0, ctypes.byref(rowset.fetched), statuses)
            else:
                rc = link.lib.SQLFetchScroll(link.st.h, SQL_FETCH_NEXT, 0)
            if rc == v.SQL_NO_DATA:
                break
            at = "rowset %d (rows %d-)" % (count, len(out))
            if rc not in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO):
                problems.append("%s: fetch %d %s" % (at, rc, link.states()))
                break
            states = set(link.states())
            # 01S07 is 01000 in ODBC 2.
            if rc == v.SQL_SUCCESS_WITH_INFO and not states <= {"01004", "01S07" if not odbc2 else "01000"}:
                problems.append("%s: fetch warned %s" % (at, sorted(states)))
            got = bound_cells(rowset, TYPES, problems, at, narrow)
            out += got
            count += 1
            if rowset.fetched.value > n:
                problems.append("%s: %d rows fetched of %d" % (at, rowset.fetched.value, n))
            if rowset.fetched.value < n:
                tail = list(rowset.status[rowset.fetched.value:n])
                if any(s != ROW_NOROW for s in tail):
                    problems.append("%s: statuses past the last row %s" % (at, tail))
                # A short rowset is the last.
                rc = (link.lib.SQLExtendedFetch(link.st.h, SQL_FETCH_NEXT, 0, ctypes.byref(rowset.fetched),
                                                rowset.status) if odbc2 else
                      link.lib.SQLFetchScroll(link.st.h, SQL_FETCH_NEXT, 0))
                if rc != v.SQL_NO_DATA:
                    problems.append("%s: a fetch after a short rowset gave %d" % (at, rc))
                break
    finally:
        link.close()
    return out, problems


def scroll_start(orientation, offset, current, rows, size):
    """The first row (1-based) of the rowset a scroll moves to by ODBC's rules, or None for no data."""
    if orientation == SQL_FETCH_NEXT:
        start = current + size if current else 1
    elif orientation == SQL_FETCH_FIRST:
        start = 1
    elif orientation == SQL_FETCH_LAST:
        start = max(1, rows - size + 1)
    elif orientation == SQL_FETCH_PRIOR:
        if current == 1 or current == 0:
            return None
        start = max(1, current - size) if current <= rows + 1 else max(1, rows - size + 1)
    elif orientation == SQL_FETCH_ABSOLUTE:
        if offset < 0:
            if -offset <= rows:
                start = rows + offset + 1
            else:
                return 1 if -offset <= size else None
        elif offset == 0:
            return None
        else:
            start = offset
    else:
        start = current + offset
        if start < 1:
            return 1 if current > 1 and -offset <= size and current <= size + 1 else None
    return start if start <= rows else None


def road_scroll(run, keys, kinds, size, moves):
    """The driver manager's cursor library over the forward-only cursor: rowsets of `size` bound rows
    by SQLFetchScroll, each against the rows ODBC's rules name. (row number, canonical cells) of
    every row of every rowset. (The library's SQLGetData after SQLSetPos calls the driver's
    SQLAllocStmt, which an ODBC 3 driver need not have: it is left out.)"""
    link = Link(run, keys, cursors=True)
    problems, out = [], []
    try:
        link.st.set_attr(SQL_ATTR_CURSOR_TYPE, ctypes.c_void_p(SQL_CURSOR_STATIC))
        c_types = [c_type_of(kinds, t) for t in TYPES]
        widths = [widest(c, t, i) if c in (v.SQL_C_CHAR, v.SQL_C_WCHAR, v.SQL_C_BINARY) else NATIVE[t][1]
                  for i, (c, t) in enumerate(zip(c_types, TYPES))]
        link.st.exec_direct(SELECT % "")
        rowset = Rowset(link, c_types, widths, size, False)
        current = 0
        for orientation, offset in moves:
            rowset.fill()
            rc = link.lib.SQLFetchScroll(link.st.h, orientation, offset)
            start = scroll_start(orientation, offset, current, ROWS, size)
            at = "orientation %d, %d from row %d" % (orientation, offset, current)
            if rc == v.SQL_NO_DATA or start is None:
                if (rc == v.SQL_NO_DATA) != (start is None):
                    problems.append("%s: %d, expected rows from %s" % (at, rc, start))
                current = 0 if orientation == SQL_FETCH_PRIOR or offset < 0 else ROWS + 1
                continue
            if rc not in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO):
                problems.append("%s: %d %s" % (at, rc, link.states()))
                break
            # The cursor library marks a row its fetch warned of with 1.
            got = bound_cells(rowset, TYPES, problems, at, statuses=(ROW_SUCCESS, 1, ROW_SUCCESS_WITH_INFO))
            want = list(range(start - 1, min(ROWS, start - 1 + size)))
            if len(got) != len(want):
                problems.append("%s: %d rows, expected %d" % (at, len(got), len(want)))
            for k, row in enumerate(got):
                # The library copies text only up to a NUL.
                row = [("cut at NUL", cell[1].split(b"\0")[0]) if isinstance(cell, tuple) and cell[0] == "not UTF-8"
                       and b"\0" in cell[1] else cell for cell in row]
                out.append((want[k] if k < len(want) else -1, row))
            current = start
    finally:
        link.close()
    return out, problems


# --- the comparison ------------------------------------------------------------------------------

def narrow_reference(t, c_type, value, size):
    """A text or binary cell cut by a buffer of `size` bytes: the whole part that fits and the whole
    length."""
    if value is None:
        return None
    if t == "STRING":
        whole = value.encode(Wide.codec if c_type == v.SQL_C_WCHAR else "utf-8")
    elif t == "BYTES" and c_type == v.SQL_C_BINARY:
        whole = value
    else:
        return reference(t, c_type, value)
    unit = Wide.unit if c_type == v.SQL_C_WCHAR else 1
    room = size if c_type == v.SQL_C_BINARY else (size // unit - 1) * unit
    return ("cut", whole[:room], len(whole))


def reference_rows(kinds, rows=None, odbc2=False, narrow=None):
    out = []
    for r in range(ROWS if rows is None else rows):
        row = []
        for c, t in enumerate(TYPES):
            c_type = c_type_of(kinds, t)
            value = value_at(c, r)
            row.append(narrow_reference(t, c_type, value, narrow) if narrow else reference(t, c_type, value))
        out.append(row)
    return out


def nested(c):
    return TYPES[c] in ("ARRAY", "RECORD")


def compare(name, got, want, base):
    """A road's rows against the reference, nested cells against the base road's (by another road)."""
    bad = []
    if len(got) != len(want):
        bad.append("%d rows, expected %d" % (len(got), len(want)))
    for r, (row, expected_row) in enumerate(zip(got, want)):
        for c, (cell, expected_cell) in enumerate(zip(row, expected_row)):
            if nested(c):
                other = base[r][c] if base is not None and r < len(base) else cell
                if isinstance(cell, tuple) and cell[:1] == ("cut",) and isinstance(other, tuple) and \
                        other[:1] == ("text",):
                    # Cut by a narrow buffer: a prefix of the text and its whole length.
                    whole = other[1].encode("utf-8")
                    other = ("cut", cell[1], len(whole)) if whole.startswith(cell[1]) else other
                if cell != other:
                    bad.append("row %d %s: %.120r, by the first road %.120r" % (r, NAMES[c], cell, base[r][c]))
                continue
            if cell != expected_cell and not (isinstance(expected_cell, tuple) and expected_cell[:1] == ("cut",) and
                                              isinstance(cell, tuple) and cell[:2] == expected_cell[:2] and
                                              cell[2] == v.SQL_NO_TOTAL):
                bad.append("row %d %s: %.160r, expected %.160r" % (r, NAMES[c], cell, expected_cell))
    return bad


class Probe:
    """The roads run and compared: each (road, result) once."""

    def __init__(self, run):
        self.run = run
        self.base = None
        self.count = 0

    def road(self, name, got_problems, want, numbers=None):
        """A road's rows against the reference rows; numbers: the result rows they are, when not
        all in order."""
        got, problems = got_problems
        base = self.base
        if numbers is not None:
            want = [want[r] for r in numbers]
            base = [self.base[r] for r in numbers] if self.base else None
        bad = compare(name, got, want, base) + problems
        if self.base is None and not bad and numbers is None and len(got) == ROWS:
            self.base = got
        self.count += 1
        for b in bad[:8]:
            check(False, "%s: %s" % (name, b))
        if len(bad) > 8:
            check(False, "%s: %d more differences" % (name, len(bad) - 8))
        print("%-60s %s" % (name, "same" if not bad else "%d differ" % len(bad)))


def grpc_reads(run, mark):
    return [e for e in run.journal(mark, "grpc") if e.get("method") == "ReadRows"]


ROADS = {"pages": dict(v.PAGE_ROAD), "storage": dict(v.STORAGE_ROAD, UnsupportedHTAPIFallback=0)}


def driver_roads(probe):
    """Every road through the driver manager on both roads."""
    run = probe.run
    for road, keys in ROADS.items():
        def go(name, read, kinds, rows=None, narrow=None, streamed=None):
            """A road read and compared; the storage road's results of more than a page come in
            streams, the others in pages alone (streamed "any": either)."""
            mark = run.mark()
            got, problems = read()
            streams = len(grpc_reads(run, mark))
            if streamed is None:
                streamed = road == "storage" and (ROWS if rows is None else rows) > PAGE
            if streamed != "any" and (streams > 0) != streamed:
                problems.append("%d streams read" % streams)
            probe.road("%s: %s" % (road, name), (got, problems), reference_rows(kinds, rows, narrow=narrow))
        go("SQLGetData as text", lambda: road_get_data(run, keys, "char"), "char")
        go("SQLGetData as wide text, wide calls", lambda: road_get_data(run, keys, "wchar", wide=True), "wchar")
        go("SQLGetData as binary", lambda: road_get_data(run, keys, "binary"), "binary")
        go("SQLGetData as natural types", lambda: road_get_data(run, keys, "native"), "native")
        go("SQLGetData as SQL_C_DEFAULT", lambda: road_get_data(run, keys, "default"), "default")
        for kinds, part in (("char", 2), ("char", 7), ("wchar", 4), ("wchar", 5), ("wchar", 6), ("binary", 1),
                            ("binary", 7)):
            go("SQLGetData as %s in parts of %d bytes" % (kinds, part), lambda: road_get_data(run, keys, kinds, part),
               kinds)
        for kinds, sizes, row_wise, offsets in (
                ("char", [4], False, False), ("char", [1], False, False), ("char", [3, 5, 2], False, True),
                ("char", [50], False, False), ("wchar", [8], False, False), ("native", [3], False, False),
                ("native", [4], True, True), ("char", [6, 1], True, True), ("binary", [9], True, False)):
            go("%s rowsets of %s, %s%s" % (kinds, sizes, "row-wise" if row_wise else "column-wise",
                                           ", moved by the bind offset" if offsets else ""),
               lambda: road_bound(run, keys, kinds, sizes, row_wise, offsets), kinds)
        for kinds, size, sizes in (("native-char", 64, [4]), ("native", 64, [5]), ("native-char", 3, [7]),
                                   ("native", 6, [2])):
            go("%s rowsets of %s cut by %d-byte buffers" % (kinds, sizes, size),
               lambda: road_bound(run, keys, kinds, sizes, narrow=size), kinds, narrow=size)
        go("SQLExtendedFetch of an ODBC 2 application, rowsets of 3",
           lambda: road_bound(run, keys, "native", [3], odbc2=True), "native")
        # Scrolling by the cursor library: the moves it makes by the rules (its PRIOR and RELATIVE,
        # and NEXT after ABSOLUTE, land a row off; its rowsets near the result's end stray).
        moves = [(SQL_FETCH_NEXT, 0), (SQL_FETCH_NEXT, 0), (SQL_FETCH_ABSOLUTE, 10), (SQL_FETCH_ABSOLUTE, 5),
                 (SQL_FETCH_FIRST, 0), (SQL_FETCH_NEXT, 0), (SQL_FETCH_ABSOLUTE, 30), (SQL_FETCH_LAST, 0),
                 (SQL_FETCH_ABSOLUTE, 20), (SQL_FETCH_FIRST, 0), (SQL_FETCH_NEXT, 0), (SQL_FETCH_NEXT, 0)]
        for kinds, size in (("native", 3), ("char", 4)):
            got, problems = road_scroll(run, keys, kinds, size, moves)
            probe.road("%s: %s rowsets of %d scrolled by the cursor library" % (road, kinds, size),
                       ([row for _, row in got], problems),
                       [[("cut at NUL", x.split("\0")[0].encode()) if kinds == "char" and isinstance(x, str) and
                         "\0" in x else x for x in row] for row in reference_rows(kinds)], [r for r, _ in got])
        # Text columns described as wide text.
        wide = dict(keys, UseWVarChar=1)
        go("described as wide text: SQLGetData as text in parts of 3 bytes",
           lambda: road_get_data(run, wide, "char", 3), "char")
        go("described as wide text: SQLGetData as wide text in parts of 6 bytes",
           lambda: road_get_data(run, wide, "wchar", 6), "wchar")
        go("described as wide text: wide text rowsets of [6], row-wise",
           lambda: road_bound(run, wide, "wchar", [6], True), "wchar")
        go("described as wide text: rowsets of [4] cut by 64-byte buffers",
           lambda: road_bound(run, wide, "native", [4], narrow=64), "native", narrow=64)
        # Through iODBC, whose wide text is UCS-4.
        Wide.use(True)
        try:
            for kinds, part in (("char", 3), ("wchar", 8), ("wchar", 13), ("native", None)):
                go("iODBC: SQLGetData as %s%s" % (kinds, " in parts of %d bytes" % part if part else ""),
                   lambda: road_get_data(run, keys, kinds, part, iodbc=True), kinds)
            go("iODBC: wide text rowsets of [4], row-wise, moved by the bind offset",
               lambda: road_bound(run, keys, "wchar", [4], True, True, iodbc=True), "wchar")
            go("iODBC: rowsets of [3] cut by 12-byte buffers",
               lambda: road_bound(run, keys, "native", [3], narrow=12, iodbc=True), "native", narrow=12)
        finally:
            Wide.use(False)
        # As many rows as pages and blocks hold, one more and one less.
        for rows in (6, 7, 8, 9, 10, 11, 13, 14, 15, 21, 0, 1):
            go("%d rows in rowsets of 4" % rows, lambda: road_bound(run, keys, "native", [4], rows=rows), "native",
               rows)
        # The same ends set by the row limit over the whole table, in rowsets of 3 (the storage road
        # stops at the limit: the stand-in journals a stream it ends early only once the call is over).
        for most in (7, 8, 10, 11, 46):
            go("at most %d rows in rowsets of 3" % most, lambda: road_bound(run, keys, "native", [3], most=most),
               "native", most, streamed="any" if road == "storage" else False)

# --- the clients ---------------------------------------------------------------------------------

def client_value(t, x):
    """The canonical form of a value a client gave as a Python value, bytes or text."""
    if x is None:
        return None
    if isinstance(x, str):
        return from_text(t, x)
    if t == "FLOAT" and isinstance(x, float):
        return float_key(x)
    if t in ("NUMERIC", "BIGNUMERIC") and isinstance(x, (decimal.Decimal, int, float)):
        return number_key(x) if not isinstance(x, float) else ("float", float_key(x))
    if t == "BYTES" and isinstance(x, (bytes, bytearray)):
        return bytes(x)
    if t == "TIME" and isinstance(x, datetime.time):
        return x
    if t in ("DATETIME", "TIMESTAMP") and isinstance(x, datetime.datetime):
        return x
    if t == "DATE" and isinstance(x, datetime.date):
        return x
    if t == "BOOLEAN" and isinstance(x, bool):
        return x
    if t == "INTEGER" and isinstance(x, int):
        return x
    return ("client", type(x).__name__, x)


def road_pyodbc(run, keys, rows=None, arraysize=None):
    import pyodbc
    connection = pyodbc.connect(v.connection_string(run, DSN, RowsFetchedPerBlock=PAGE, **keys), autocommit=True)
    try:
        cursor = connection.cursor()
        cursor.execute(SELECT % where(rows))
        if arraysize:
            got = []
            while True:
                many = cursor.fetchmany(arraysize)
                if not many:
                    break
                got += many
        else:
            got = cursor.fetchall()
        return [[client_value(t, x) for t, x in zip(TYPES, row)] for row in got], []
    finally:
        connection.close()


def client_rows(rows=None):
    """What a client that reads every column by its own C type must give: FLOAT to the bit."""
    out = []
    for r in range(ROWS if rows is None else rows):
        out.append([expected(t, value_at(c, r)) for c, t in enumerate(TYPES)])
    return out


def clients(probe):
    run = probe.run
    for road, keys in ROADS.items():
        probe.road("%s: pyodbc fetchall" % road, road_pyodbc(run, keys), client_rows())
        probe.road("%s: pyodbc fetchmany(6)" % road, road_pyodbc(run, keys, arraysize=6), client_rows())

PERL = r'''
use strict; use warnings; use DBI; use JSON::PP;
my ($dsn, $sql) = @ARGV;
my $dbh = DBI->connect("dbi:ODBC:$dsn", "", "", {RaiseError => 1, PrintError => 0, LongReadLen => 1000000,
                                                 LongTruncOk => 0});
my $sth = $dbh->prepare($sql);
$sth->execute;
my @rows;
while (my $row = $sth->fetchrow_arrayref) {
    push @rows, [map { my $s = $_; defined $s ? do { utf8::encode($s) if utf8::is_utf8($s); unpack("H*", $s) } : undef }
                 @$row];
}
print encode_json({types => $sth->{TYPE}, rows => \@rows}), "\n";
'''


def road_perl(run, dsn):
    """Perl DBI's rows, each value as the hexadecimal digits of its bytes (text as UTF-8)."""
    done = subprocess.run(["perl", "-e", PERL, "DSN=" + dsn, SELECT % ""], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=120)
    if done.returncode != 0:
        return [], ["perl: %d %s" % (done.returncode, done.stderr.decode("utf-8", "replace")[-2000:])]
    out = json.loads(done.stdout.decode().splitlines()[-1])
    rows = []
    for row in out["rows"]:
        cells = []
        for t, x in zip(TYPES, row):
            data = None if x is None else bytes.fromhex(x)
            cells.append(None if data is None else data if t == "BYTES" else client_value(t, data.decode("utf-8")))
        rows.append(cells)
    return rows, []


def isql_rows(program, dsn, rows):
    """The rows isql or iusql prints of the chosen rows (delimited by 0x01, one a line): each value
    its text, an empty text for NULL."""
    sql = (SELECT % (" WHERE rid IN (%s)" % ", ".join(str(r) for r in rows))).encode()
    # iusql has no -L: its cells are cut at 300 characters.
    options = ["-L1000000"] if program == "isql" else []
    # Its errors (and a sanitizer's notes, in the instrumented builds) on their own stream.
    done = subprocess.run([program, dsn, "-b", "-x0x01"] + options, input=sql + b"\n", stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=120)
    lines = [line for line in done.stdout.split(b"\n") if line]
    got = []
    for line in lines:
        cells = line.decode("utf-8", "replace").split("\x01")
        if len(cells) != len(TYPES):
            return [], ["%s: a line of %d cells: %.200r" % (program, len(cells), line)]
        got.append([None if x == "" else client_value(t, x) for t, x in zip(TYPES, cells)])
    return got, [] if done.returncode == 0 else ["%s: exit %d %s" % (program, done.returncode,
                                                                     done.stderr.decode("utf-8", "replace")[-2000:])]


def isql_safe_rows(narrow=False):
    """Rows whose text holds no line end, NUL or delimiter, and none of whose text or BYTES cells is
    empty (isql prints NULL as nothing); narrow: only ASCII text and no cell past 300 characters
    (iusql writes the low byte of each UTF-16 unit, and cuts a cell there)."""
    def safe(x):
        if isinstance(x, bytes):
            return len(x) > 0 and (not narrow or 2 * len(x) <= 300)
        if not isinstance(x, str):
            return True
        if x == "" or any(ch in x for ch in "\n\r\0\x01"):
            return False
        text = json.dumps(json.loads(x), ensure_ascii=False) if x[:1] in "[{" else x
        return not narrow or (text.isascii() and 3 * len(text) <= 300)
    return [r for r in range(ROWS) if all(safe(value_at(c, r)) for c in range(len(COLUMNS)))]


def iodbctest_rows(run, keys, driver):
    """The integer, numeric, date and time cells iodbctest prints (columns apart by '|', NULL as
    asterisks), padded to the widths it takes from the driver."""
    columns = [c for c, t in enumerate(TYPES) if t in ("INTEGER", "NUMERIC", "BOOLEAN", "DATE", "TIME", "DATETIME",
                                                       "TIMESTAMP")]
    sql = "SELECT %s FROM %s ORDER BY rid" % (", ".join(NAMES[c] for c in columns), TABLE)
    env = {k: x for k, x in os.environ.items() if not k.startswith(("ODBC", "ORVEX"))}
    done = subprocess.run(["iodbctest", v.connection_string(run, driver=driver, RowsFetchedPerBlock=PAGE, **keys)],
                          input=sql.encode() + b"\nquit\n", env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=120)
    text = done.stdout.decode("utf-8", "replace").splitlines()
    try:
        start = next(i for i, line in enumerate(text) if line.startswith("-----")) + 1
    except StopIteration:
        return columns, [], ["iodbctest: no rows: %s" % text[-10:]]
    got = []
    for line in text[start:]:
        if not line.strip() or "result set" in line:
            break
        cells = [x.strip() for x in line.split("|")]
        got.append([None if x.strip("*") == "" else client_value(TYPES[c], x) for c, x in zip(columns, cells)])
    return columns, got, []


def write_dsn(setup_folder, name, run, keys):
    with open(os.path.join(setup_folder, "odbc.ini"), "a") as f:
        f.write("\n[%s]\nDriver = %s\n" % (name, v.DRIVER_NAME))
        for part in v.connection_string(run, None, RowsFetchedPerBlock=PAGE, **keys).split(";")[1:]:
            key, _, value = part.partition("=")
            f.write("%s = %s\n" % (key, value))


def other_clients(probe):
    """Perl DBI, isql, iusql and iodbctest on both roads."""
    run = probe.run
    folder = os.environ["ODBCSYSINI"]
    safe, narrow = isql_safe_rows(), isql_safe_rows(narrow=True)
    for road, keys in ROADS.items():
        dsn = "roads_" + road
        # DBD::ODBC binds text by its display size in characters as bytes: room for the longest.
        write_dsn(folder, dsn, run, dict(keys, DefaultStringColumnLength=65535))
        # Perl reads text and numbers as text, BYTES as binary.
        probe.road("%s: Perl DBI" % road, road_perl(run, dsn), reference_rows("char"))
        want = [[None if x in ("", b"") else x for x in row] for row in reference_rows("char")]
        for program, rows in (("isql", safe), ("iusql", narrow)):
            probe.road("%s: %s, %d rows" % (road, program, len(rows)), isql_rows(program, dsn, rows), want, rows)
        columns, got, problems = iodbctest_rows(run, keys, sys.argv[1])
        # iodbctest prints a TIME in the 8 characters of its seconds.
        want = [[row[c].replace(microsecond=0) if TYPES[c] == "TIME" and row[c] else row[c] for c in columns]
                for row in reference_rows("char")]
        bad = (["%d rows" % len(got)] if len(got) != ROWS else []) + problems + [
            "row %d %s: %r, expected %r" % (r, NAMES[c], a, b) for r, (g, w) in enumerate(zip(got, want))
            for c, a, b in zip(columns, g, w) if a != b]
        for b in bad[:8]:
            check(False, "%s: iodbctest: %s" % (road, b))
        probe.count += 1
        print("%-60s %s" % ("%s: iodbctest" % road, "%d differ" % len(bad) if bad else "same"))



# --- numbers as text into short buffers ----------------------------------------------------------

NUMBER_COLUMNS = [c for c, t in enumerate(TYPES) if t in ("INTEGER", "FLOAT", "NUMERIC", "BIGNUMERIC")]
ROOMS = [1, 2, 3, 4, 5, 6, 8, 11, 13, 17, 19, 22, 23, 24, 30]


def judge_cut(whole, rc, states, data, room, length, unit):
    """What is wrong with a number's text read into `room` characters, or None: it fits whole, its
    length that of the text; else it is the value cut toward zero at a place after the point
    (01004 or 01S07), the length the whole text's after 01004 and the cut one's after the FLOAT64
    converter's 01S07; else, where no such cut fits (the integer digits, a text without a point or
    with an exponent, a word), it is refused with 22003."""
    if len(whole) <= room:
        return None if (rc, data, length) == (v.SQL_SUCCESS, whole, unit * len(whole)) else \
            "fits, but %d %s %r, length %d" % (rc, states, data, length)
    if rc == v.SQL_SUCCESS_WITH_INFO and length != unit * len(data if states == ["01S07"] else whole):
        return "cut to %r with %s, but the length is %d" % (data, states, length)
    fixed = "." in whole and not any(ch in whole for ch in "eEIN")
    integral = whole.split(".")[0] if fixed else whole
    if rc == v.SQL_ERROR:
        fits = fixed and len(integral if integral not in ("", "-") else integral + "0") <= room
        return "refused though %r fits" % integral if fits or states != ["22003"] else None
    if rc != v.SQL_SUCCESS_WITH_INFO or states not in (["01004"], ["01S07"]) or len(data) > room:
        return "cut: %d %s %r" % (rc, states, data)
    if not fixed:
        return "cut %r of a text without a point or with an exponent" % data
    try:
        places = len(data.split(".")[1]) if "." in data else 0
        want = decimal.Decimal(whole).quantize(decimal.Decimal(1).scaleb(-places), decimal.ROUND_DOWN, EXACT)
        return None if decimal.Decimal(data) == want else "cut %r is not %s cut toward zero" % (data, whole)
    except decimal.InvalidOperation:
        return "cut %r is no number" % data


def narrow_numbers(probe):
    """Every number column's text, read whole, then into rooms of many sizes as SQL_C_CHAR and
    SQL_C_WCHAR (each cell a room in turn), judged against the whole text; read again, SQL_NO_DATA.
    On both roads, and through iODBC (wide text of four bytes a character) on pages."""
    run = probe.run
    for (road, keys), iodbc in [(r, False) for r in ROADS.items()] + [(("pages", ROADS["pages"]), True)]:
        link = Link(run, keys, iodbc=iodbc)
        wide = 4 if iodbc else 2
        road += ", iODBC" if iodbc else ""
        bad = []
        try:
            whole = {}
            link.st.exec_direct(SELECT % "")
            r = 0
            while link.st.call("SQLFetch") != v.SQL_NO_DATA:
                for c in NUMBER_COLUMNS:
                    buffer, indicator = ctypes.create_string_buffer(256), v.SQLLEN()
                    link.st.call("SQLGetData", c + 1, v.SQL_C_CHAR, buffer, 256, ctypes.byref(indicator))
                    whole[(r, c)] = None if indicator.value == v.SQL_NULL_DATA else buffer.value.decode()
                r += 1
            cells = 0
            for turn in range(4):
                for c_type, unit in ((v.SQL_C_CHAR, 1), (v.SQL_C_WCHAR, wide)):
                    link.dm.lib.SQLFreeStmt(link.st.h, v.SQL_CLOSE)
                    link.st.exec_direct(SELECT % "")
                    r = 0
                    while link.st.call("SQLFetch") != v.SQL_NO_DATA:
                        for c in NUMBER_COLUMNS:
                            text = whole[(r, c)]
                            if text is None:
                                continue
                            room = ROOMS[(r * 7 + c * 3 + turn * 5 + unit) % len(ROOMS)]
                            size = (room + 1) * unit
                            buffer, indicator = ctypes.create_string_buffer(b"\xa5" * size, size), v.SQLLEN()
                            rc = link.lib.SQLGetData(link.st.h, c + 1, c_type, buffer, size, ctypes.byref(indicator))
                            raw = buffer.raw
                            data = raw[:next((i for i in range(0, size, unit) if raw[i:i + unit] == b"\0" * unit),
                                             size)]
                            codec = {1: "utf-8", 2: "utf-16-le", 4: "utf-32-le"}[unit]
                            wrong = judge_cut(text, rc, link.states(), data.decode(codec, "replace"), room,
                                              indicator.value, unit)
                            # A number is read once, whole or cut: then there is no more.
                            if not wrong and rc != v.SQL_ERROR:
                                again = link.lib.SQLGetData(link.st.h, c + 1, c_type, buffer, size,
                                                            ctypes.byref(indicator))
                                wrong = None if again == v.SQL_NO_DATA else "read again: %d" % again
                            cells += 1
                            if wrong:
                                bad.append("%s row %d %s (%s) into %d %s: %s" % (
                                    road, r, NAMES[c], text, room, "wide" if unit > 1 else "narrow", wrong))
                        r += 1
        finally:
            link.close()
        for b in bad[:10]:
            check(False, "numbers as short text, " + b)
        print("%-60s %s" % ("%s: numbers as text into short buffers (%d cells)" % (road, cells),
                            "%d wrong" % len(bad) if bad else "same"))


def probe_all(run):
    make_table(run)
    # Pages end at their bytes too: the rows of the long values fill pages of their own.
    run.admin("/jobs/page_bytes", {"bytes": 30000})
    run.scenario(answers=[{"rows_per_block": BLOCK, "repeat": 100000}], **CREATE_SESSION)
    probe = Probe(run)
    try:
        for part in PARTS:
            if not CHOSEN or part.__name__ in CHOSEN:
                part(probe)
    finally:
        run.admin("/scenarios/clear", {})
        run.admin("/jobs/page_bytes", {})
    print("%d roads compared" % probe.count)


PARTS = [driver_roads, narrow_numbers, clients, other_clients]
CHOSEN = [a for a in sys.argv[3:] if not a.startswith("--")]


def main():
    code = v.in_default_universe(sys.argv)
    if code is not None:
        sys.exit(code)
    v.main([probe_all], check, failures, DSN, driver_keys={"MaxThreads": 4}, time_limit=900)


if __name__ == "__main__":
    main()
