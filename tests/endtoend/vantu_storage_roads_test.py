#!/usr/bin/python3
"""The same statements over the storage read path and over pages, through unixODBC against the stand-in
in its default universe (where gRPC resolves the service's name), compared road against road:
- a table of every column type the driver maps, at its limits and NULL in each column: integers at
  both ends, FLOAT with NaN, infinities, -0, subnormals and its largest value, NUMERIC and BIGNUMERIC
  at full precision and scale and with declared ones, STRING with characters beyond the BMP, NULs
  and empty, BYTES, DATE, TIME, DATETIME and TIMESTAMP at their ends and with fractions of every
  length, INTERVAL, JSON, GEOGRAPHY, RANGE of dates, datetimes and timestamps, ARRAY and STRUCT
  nested, empty and with NULL fields, picosecond timestamps and REQUIRED columns, with picosecond
  precision asked for and not: every cell by SQLGetData as each C type of CELL_READS (the character
  and binary ones in parts too), its return codes, lengths, bytes and diagnostics; SQLDescribeCol and
  SQLColAttribute of every column; pyodbc's description and rows;
- the text of every scalar cell, and its value as the natural C type, against Python's own
  (decimal, datetime, a float read back);
- rowsets of bound columns over a result whose blocks end inside them;
- the switch between the roads at its edges (the first page times HTAPI_ActivationThreshold against
  the rows; no row; one row): the storage read path only above it, every row in order either way;
- a stream broken in a transient way at blocks of odd sizes: every row once, in order, each stream
  opened again at the first row not yet delivered.

    vantu_storage_roads_test.py <driver library> <messages folder>
"""
import base64
import ctypes
import datetime
import decimal
import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402
import vantu_row_arrays_test as arrays  # noqa: E402

DSN = "vantu"
TABLE = "ds1.edges"
READ_ROWS = {"service": "read_api", "method": "ReadRows"}
CREATE_SESSION = {"service": "read_api", "method": "CreateReadSession"}
TRANSIENT = "Received unexpected EOS on DATA frame from server"
# One row a page, so that the table is many times its first page; INTERVAL columns too.
STORAGE = dict(v.STORAGE_ROAD, RowsFetchedPerBlock=1, UnsupportedHTAPIFallback=0)
PAGES = dict(v.PAGE_ROAD, RowsFetchedPerBlock=1)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("  FAIL: " + message)
    return condition


field = v.field


INNER = [field("d", "DATE"), field("e", "FLOAT", "REPEATED")]
STRUCT = [field("a", "INTEGER"), field("b", "STRING"), field("c", "RECORD", fields=INNER), field("n", "NUMERIC"),
          field("t", "TIMESTAMP"), field("y", "BYTES"), field("k", "BOOLEAN"), field("tm", "TIME"),
          field("dt", "DATETIME")]
STRUCT2 = [field("r", "RANGE", rangeElementType={"type": "DATE"}), field("j", "JSON"), field("g", "GEOGRAPHY"),
           field("bn", "BIGNUMERIC"), field("ps", "TIMESTAMP", timestampPrecision="12"), field("iv", "INTERVAL"),
           field("s", "RECORD", fields=[field("arr", "RECORD", "REPEATED", fields=[field("x", "INTEGER")]),
                                        field("f", "FLOAT")])]
NEVER_NULL = [field("x", "INTEGER", "REQUIRED"), field("z", "RECORD", "REQUIRED", fields=[field("w", "DATE", "REQUIRED")])]
NAN, INF = float("nan"), float("inf")
# Each column and its values, row by row; the rows after them hold NULL (a REQUIRED column takes its
# values again instead). Records and arrays are JSON text, ranges "[start, end)", BYTES raw bytes.
COLUMNS = [
    (field("e_bool", "BOOLEAN"), [1, 0]),
    (field("e_int", "INTEGER"), [9223372036854775807, -9223372036854775808, 0, -1, 2147483648, -2147483649]),
    (field("e_float", "FLOAT"), [0.0, -0.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, INF, -INF, NAN,
                                 0.1, 1e16, 123456789012345678.0, 1 / 3, -1.5e-300, 4.9406564584124654e-320]),
    (field("e_numeric", "NUMERIC"), ["0", "1.5", "-0.000000001", "0.000000001", "99999999999999999999999999999.999999999",
                                     "-99999999999999999999999999999.999999999", "123.456", "-1", "10"]),
    (field("e_bignumeric", "BIGNUMERIC"), [
        "578960446186580977117854925043439539266.34992332820282019728792003956564819967",
        "-578960446186580977117854925043439539266.34992332820282019728792003956564819968",
        "0.00000000000000000000000000000000000001", "-0.00000000000000000000000000000000000001", "0", "1.5",
        "99999999999999999999999999999999999999.99999999999999999999999999999999999999"]),
    (field("e_num_10_2", "NUMERIC", precision="10", scale="2"), ["1.5", "-12345678.99", "0.01", "0", "-0.01"]),
    (field("e_big_50_20", "BIGNUMERIC", precision="50", scale="20"),
     ["-123456789012345678901234567890.12345678901234567890", "0.00000000000000000001"]),
    (field("e_string", "STRING"), ["", "a\x00b", "\U0001F600 non-BMP \U0001D11E", 'q"b\\s', "x" * 1000, "\n\t\r",
                                   "\u00e9\u4e2d", "\x00", "ab\U0001F600" * 3000]),
    (field("e_string_10", "STRING", maxLength="10"), ["abc", "\U0001F600" * 10]),
    (field("e_bytes", "BYTES"), [b"", b"\x00", bytes(range(256)), b"\xff" * 70, bytes(range(256)) * 40]),
    (field("e_date", "DATE"), ["0001-01-01", "9999-12-31", "1970-01-01", "1969-12-31", "2024-02-29"]),
    (field("e_time", "TIME"), ["00:00:00", "23:59:59.999999", "12:00:00.5", "01:02:03.000001", "01:02:03.1",
                               "01:02:03.12", "01:02:03.123", "01:02:03.1234", "01:02:03.12345", "01:02:03.123456"]),
    (field("e_datetime", "DATETIME"), ["0001-01-01T00:00:00", "9999-12-31T23:59:59.999999", "2024-02-29T12:34:56.1",
                                       "2024-02-29T12:34:56.12", "2024-02-29T12:34:56.123", "2024-02-29T12:34:56.1234",
                                       "2024-02-29T12:34:56.12345", "2024-02-29T12:34:56.123456",
                                       "1969-12-31T23:59:59.999999"]),
    # Epoch seconds, as the fixture tables hold them.
    (field("e_timestamp", "TIMESTAMP"), ["-62135596800", "253402300799.999999", "0", "-0.000001", "1.5",
                                         "1709210096.123456", "0.1", "-1.5", "1e9"]),
    (field("e_picos", "TIMESTAMP", timestampPrecision="12"), [
        "2024-02-29T12:34:56.123456789012Z", "1970-01-01T00:00:00.000000000001Z", "0001-01-01T00:00:00.000000000000Z",
        "9999-12-31T23:59:59.999999999999Z"]),
    (field("e_geography", "GEOGRAPHY"), ["POINT(1 2)", "LINESTRING(0 0, 1 1, 2 \U0001F600)", ""]),
    (field("e_json", "JSON"), ['{"a":"\U0001F600","b":[1,null]}', "null", '"str"', "123", '{"q":"\\"x\\""}']),
    (field("e_interval", "INTERVAL"), ["0-0 0 0:0:0", "1-2 3 4:5:6.789", "10000-0 3660000 87840000:0:0",
                                       "-10000-0 -3660000 -87840000:0:0", "-1-2 -3 -4:5:6.000001"]),
    (field("e_array", "INTEGER", "REPEATED"), ["[1,2,3]", "[]", "[-9223372036854775808]"]),
    (field("e_sarray", "STRING", "REPEATED"), [json.dumps(["a\"b", "", "\U0001F600", "c\\d"]), "[]"]),
    (field("e_farray", "FLOAT", "REPEATED"), [json.dumps([0.1, -0.0, 1e308]), "[]"]),
    (field("e_narray", "NUMERIC", "REPEATED"), [json.dumps(["1.5", "-0.000000001"])]),
    (field("e_tarray", "TIMESTAMP", "REPEATED"), [json.dumps(["0", "1.5"])]),
    (field("e_parray", "TIMESTAMP", "REPEATED", timestampPrecision="12"),
     [json.dumps(["2024-02-29T12:34:56.123456789012Z", "0001-01-01T00:00:00.000000000000Z"])]),
    (field("e_darray", "DATE", "REPEATED"), [json.dumps(["0001-01-01", "9999-12-31"])]),
    (field("e_barray", "BOOLEAN", "REPEATED"), [json.dumps([True, False])]),
    (field("e_struct", "RECORD", fields=STRUCT), [
        json.dumps({"a": 1, "b": "x\"y", "c": {"d": "2024-02-29", "e": [1.5, 0.1]}, "n": "1.5", "t": "1.5",
                    "y": "AAE=", "k": True, "tm": "12:00:00.5", "dt": "2024-02-29T12:34:56.1"}),
        json.dumps({"a": None, "b": None, "c": None, "n": None, "t": None, "y": None, "k": None, "tm": None,
                    "dt": None}),
        json.dumps({"a": -9223372036854775808, "b": "", "c": {"d": None, "e": []}, "n": "-0.000000001",
                    "t": "-62135596800", "y": "", "k": False, "tm": "00:00:00", "dt": "0001-01-01T00:00:00"})]),
    (field("e_struct2", "RECORD", fields=STRUCT2), [
        json.dumps({"r": "[2024-01-01, UNBOUNDED)", "j": '{"a":[1,"\\u00e9"]}', "g": "POINT(1 2)",
                    "bn": "-0.00000000000000000000000000000000000001", "ps": "2024-02-29T12:34:56.123456789012Z",
                    "iv": "1-2 3 4:5:6.789", "s": {"arr": [{"x": 1}, {"x": None}], "f": "NaN"}}),
        json.dumps({"r": None, "j": None, "g": None, "bn": None, "ps": None, "iv": None, "s": None}),
        json.dumps({"r": "[UNBOUNDED, UNBOUNDED)", "j": "null", "g": "", "bn": "0",
                    "ps": "0001-01-01T00:00:00.000000000000Z", "iv": "0-0 0 0:0:0", "s": {"arr": [], "f": -0.0}})]),
    (field("e_rarray", "RECORD", "REPEATED", fields=[field("p", "INTEGER"), field("q", "STRING")]),
     [json.dumps([{"p": 1, "q": "a"}, {"p": None, "q": None}]), "[]"]),
    (field("e_range", "RANGE", rangeElementType={"type": "DATE"}), [
        "[2024-01-01, 2024-02-01)", "[UNBOUNDED, 2024-02-01)", "[2024-01-01, UNBOUNDED)", "[UNBOUNDED, UNBOUNDED)"]),
    (field("e_rangedt", "RANGE", rangeElementType={"type": "DATETIME"}),
     ["[2024-01-01T00:00:00, 2024-02-01T12:00:00.5)"]),
    (field("e_rangets", "RANGE", rangeElementType={"type": "TIMESTAMP"}),
     ["[0, 1.5)", "[UNBOUNDED, 253402300799.999999)"]),
    (field("e_never_int", "INTEGER", "REQUIRED"), [-9223372036854775808, 7]),
    (field("e_never_date", "DATE", "REQUIRED"), ["9999-12-31", "0001-01-01", "2024-02-29"]),
    (field("e_never_struct", "RECORD", "REQUIRED", fields=NEVER_NULL),
     [json.dumps({"x": 1, "z": {"w": "2024-02-29"}}), json.dumps({"x": -1, "z": {"w": "0001-01-01"}})]),
]
ROWS = max(len(values) for _, values in COLUMNS) + 1
NAMES = [f["name"] for f, _ in COLUMNS]
SELECT = "SELECT %s FROM %s ORDER BY rowid" % (", ".join(NAMES), TABLE)


def value_at(column, row):
    f, values = column
    if f["mode"] == "REQUIRED":
        return values[row % len(values)]
    return values[row] if row < len(values) else None


def make_table(run):
    """The table of COLUMNS in the stand-in: each cell in the form the admin route takes."""
    def cell(f, value):
        if isinstance(value, bytes):
            return base64.b64encode(value).decode()
        if isinstance(value, float) and not math.isfinite(value):
            return "NaN" if value != value else ("Infinity" if value > 0 else "-Infinity")
        return value
    rows = [[cell(f, value_at((f, values), r)) for f, values in COLUMNS] for r in range(ROWS)]
    run.admin("/tables/make", {"table": TABLE, "fields": [f for f, _ in COLUMNS], "rows": rows})


# (name, C type, buffer size): read in parts where the type is character or binary.
CELL_READS = [("CHAR", v.SQL_C_CHAR, 65536), ("CHAR in parts of 7", v.SQL_C_CHAR, 7), ("CHAR in parts of 2", v.SQL_C_CHAR, 2),
              ("WCHAR", v.SQL_C_WCHAR, 65536), ("WCHAR in parts of 6", v.SQL_C_WCHAR, 6),
              ("WCHAR in parts of 5", v.SQL_C_WCHAR, 5), ("BINARY in parts of 300", v.SQL_C_BINARY, 300),
              ("CHAR into 0 bytes", v.SQL_C_CHAR, 0), ("BIT", v.SQL_C_BIT, 1), ("STINYINT", v.SQL_C_STINYINT, 1),
              ("UTINYINT", v.SQL_C_UTINYINT, 1), ("SSHORT", v.SQL_C_SSHORT, 2), ("SLONG", v.SQL_C_SLONG, 4),
              ("ULONG", v.SQL_C_ULONG, 4), ("SBIGINT", v.SQL_C_SBIGINT, 8), ("UBIGINT", v.SQL_C_UBIGINT, 8),
              ("FLOAT", v.SQL_C_FLOAT, 4), ("DOUBLE", v.SQL_C_DOUBLE, 8), ("NUMERIC", v.SQL_C_NUMERIC, 19),
              ("TYPE_DATE", v.SQL_C_TYPE_DATE, 6), ("TYPE_TIME", v.SQL_C_TYPE_TIME, 6),
              ("TYPE_TIMESTAMP", v.SQL_C_TYPE_TIMESTAMP, 16), ("TIMESTAMP of ODBC 2", 11, 16), ("GUID", v.SQL_C_GUID, 16),
              ("INTERVAL_DAY", v.SQL_C_INTERVAL_DAY, 28), ("INTERVAL_YEAR_TO_MONTH", 107, 28),
              ("DEFAULT", 99, 4096)]
PARTS = (v.SQL_C_CHAR, v.SQL_C_WCHAR, v.SQL_C_BINARY)
# Parts past these many are left unread: a long value read two bytes at a time.
MOST_PARTS = 2000


def get_data(statement, column, c_type, size):
    """Every part of a cell: (return code, length or indicator, the buffer's bytes, the diagnostics)."""
    parts = []
    while len(parts) < MOST_PARTS:
        buffer = ctypes.create_string_buffer(b"\xa5" * size, size) if size else None
        indicator = v.SQLLEN(-99)
        rc = statement.dm.lib.SQLGetData(statement.h, column, c_type, buffer, size, ctypes.byref(indicator))
        records = [(d[0], d[2]) for d in statement.dm.diag(v.SQL_HANDLE_STMT, statement.h)]
        # The bytes written and a few past them (all of a small buffer), not the rest of a large one.
        n = indicator.value
        keep = size if size <= 64 or n == v.SQL_NO_TOTAL or n >= size else min(size, max(n, 0) + 4)
        parts.append((rc, n, buffer.raw[:keep].hex() if size else "", records))
        if rc != v.SQL_SUCCESS_WITH_INFO or c_type not in PARTS or size == 0 or \
                [state for state, _ in records] != ["01004"]:
            return parts
    return parts


SQL_DESC = {"TYPE": 1002, "CONCISE_TYPE": 2, "LENGTH": 1003, "OCTET_LENGTH": 1013, "PRECISION": 1005,
            "SCALE": 1006, "DISPLAY_SIZE": 6, "TYPE_NAME": 14, "LOCAL_TYPE_NAME": 29, "NULLABLE": 1008,
            "UNSIGNED": 8, "FIXED_PREC_SCALE": 9, "SEARCHABLE": 13, "CASE_SENSITIVE": 12, "NUM_PREC_RADIX": 32,
            "LABEL": 18, "NAME": 1011, "UNNAMED": 1012, "BASE_COLUMN_NAME": 22, "LITERAL_PREFIX": 27,
            "LITERAL_SUFFIX": 28, "UPDATABLE": 10, "AUTO_UNIQUE_VALUE": 11, "COUNT": 1001,
            "ODBC 2 LENGTH": 3, "ODBC 2 PRECISION": 4, "ODBC 2 SCALE": 5, "ODBC 2 NULLABLE": 7, "ODBC 2 NAME": 1}
# The destination table that the storage read path reads is named as the columns' table there, and
# not on pages (where the statement's job is not asked for it): left out of the comparison.
SQL_DESC_TABLE = {"TABLE_NAME": 15, "SCHEMA_NAME": 16, "CATALOG_NAME": 17, "BASE_TABLE_NAME": 23}


def describe(statement):
    """SQLDescribeCol and SQLColAttribute of every column."""
    out = []
    lib = statement.dm.lib
    for c in range(1, statement.num_result_cols() + 1):
        described = statement.describe_col(c, sizes=True)
        attributes = {}
        for name, code in SQL_DESC.items():
            text = ctypes.create_string_buffer(512)
            length, number = ctypes.c_short(), v.SQLLEN()
            rc = lib.SQLColAttribute(statement.h, c, code, text, 512, ctypes.byref(length), ctypes.byref(number))
            attributes[name] = (rc, text.value.decode("utf-8", "replace"), number.value)
        out.append((described, attributes))
    return out


def cells(run, keys, picos):
    """(the description of the columns, {(read, row, column): parts}) of SELECT over the road's keys."""
    odbc = v.Odbc(v.connection_string(run, DSN, EnableTimestampPicos=picos, **keys))
    statement = odbc.statement
    got, described = {}, None
    try:
        for name, c_type, size in CELL_READS:
            odbc.close_cursor_if_open()
            odbc.execute(SELECT)
            described = described or describe(statement)
            row = 0
            while odbc.fetch():
                for c in range(len(NAMES)):
                    got[(name, row, NAMES[c])] = get_data(statement, c + 1, c_type, size)
                row += 1
    finally:
        odbc.close()
    return described, got


def grpc_reads(run, mark):
    return [e for e in run.journal(mark, "grpc") if e.get("method") == "ReadRows"]


# --- what Python makes of each value -------------------------------------------------------------

EXACT = decimal.Context(prec=100)
EPOCH = datetime.datetime(1970, 1, 1)


def stamp_text(moment):
    return "%04d-%s" % (moment.year, moment.strftime("%m-%d %H:%M:%S.%f"))


def micros_moment(seconds_text):
    micros = int(decimal.Decimal(seconds_text).scaleb(6, EXACT).to_integral_value(decimal.ROUND_FLOOR, EXACT))
    return EPOCH + datetime.timedelta(microseconds=micros)


def decimal_text(value, scale):
    """The exact value at the column's scale, as the driver writes it: no zero before the point, and 0
    for zero."""
    number = decimal.Decimal(value).quantize(decimal.Decimal(1).scaleb(-scale), context=EXACT)
    if number == 0:
        return "0"
    text = format(number, "f")
    return text.replace("0.", ".", 1) if text.lstrip("-").startswith("0.") else text


def expected_text(f, value, picos):
    """The SQL_C_CHAR text of a scalar value, or None where the column is not a scalar one (its
    text is the cell form of the pages, compared road against road only)."""
    t = f["type"]
    if f["mode"] == "REPEATED" or t in ("RECORD", "RANGE"):
        return None
    if t == "BOOLEAN":
        return "1" if value else "0"
    if t == "INTEGER":
        return str(value)
    if t in ("NUMERIC", "BIGNUMERIC"):
        scale = int(f.get("scale", 0)) if "precision" in f else (9 if t == "NUMERIC" else 38)
        return decimal_text(value, scale)
    if t == "BYTES":
        return value.hex().upper()
    if t == "TIME":
        return datetime.time.fromisoformat(value).strftime("%H:%M:%S.%f")
    if t == "DATETIME":
        return stamp_text(datetime.datetime.fromisoformat(value))
    if t == "TIMESTAMP" and "timestampPrecision" in f:
        whole, _, fraction = value.rstrip("Z").partition(".")
        if picos:
            return whole.replace("T", " ") + "." + fraction
        return stamp_text(datetime.datetime.fromisoformat(whole)).split(".")[0] + "." + fraction[:6]
    if t == "TIMESTAMP":
        return stamp_text(micros_moment(value))
    return value  # STRING, DATE, GEOGRAPHY, JSON, INTERVAL: the text itself


def check_texts(name, got, picos):
    """The whole SQL_C_CHAR text of every scalar cell, and every FLOAT read back, against Python's."""
    compared = 0
    for column in COLUMNS:
        f = column[0]
        for row in range(ROWS):
            value = value_at(column, row)
            rc, length, data, records = got[("CHAR", row, f["name"])][0]
            if value is None:
                # An array is never NULL: it is empty.
                empty = '{"v":[]}'.encode().hex() if f["mode"] == "REPEATED" else None
                check((length, data[:len(empty)] if empty else None) == ((8, empty) if empty else (v.SQL_NULL_DATA, None)),
                      "%s: %s row %d: NULL gave %s %s" % (name, f["name"], row, length, data[:20]))
                continue
            if not check(rc == v.SQL_SUCCESS, "%s: %s row %d: SQLGetData %d %s" % (name, f["name"], row, rc, records)):
                continue
            text = bytes.fromhex(data)[:length].decode("utf-8")
            compared += 1
            if f["type"] == "FLOAT" and f["mode"] != "REPEATED":
                # Read back it is the value; NaN and the infinities have words of their own.
                spelled = {"NaN": NAN, "INFINITY": INF, "-INFINITY": -INF}.get(text)
                number = spelled if spelled is not None else float(text)
                check(number == value or (number != number and value != value),
                      "%s: %s row %d: %r for %r" % (name, f["name"], row, text, value))
                continue
            want = expected_text(f, value, picos)
            if want is not None:
                check(text == want, "%s: %s row %d: %r, expected %r" % (name, f["name"], row, text, want))
    return compared


def check_natural(name, got):
    """INTEGER as SQL_C_SBIGINT, FLOAT as SQL_C_DOUBLE (to the bit), DATE and DATETIME as their
    structures, against the values."""
    for column in COLUMNS:
        f = column[0]
        read, unpack, want = {
            "INTEGER": ("SBIGINT", lambda b: struct.unpack("<q", b[:8])[0], lambda x: x),
            "FLOAT": ("DOUBLE", lambda b: b[:8], lambda x: struct.pack("<d", x)),
            "DATE": ("TYPE_DATE", lambda b: struct.unpack("<hHH", b[:6]),
                     lambda x: tuple(getattr(datetime.date.fromisoformat(x), k) for k in ("year", "month", "day"))),
            "DATETIME": ("TYPE_TIMESTAMP", lambda b: struct.unpack("<hHHHHHI", b[:16]),
                         lambda x: (lambda d: (d.year, d.month, d.day, d.hour, d.minute, d.second,
                                               d.microsecond * 1000))(datetime.datetime.fromisoformat(x))),
        }.get(f["type"], (None, None, None))
        if read is None or f["mode"] == "REPEATED":
            continue
        for row in range(ROWS):
            value = value_at(column, row)
            if value is None:
                continue
            rc, length, data, records = got[(read, row, f["name"])][0]
            expected = want(value)
            if f["type"] == "FLOAT" and value != value:
                expected = struct.pack("<d", NAN)
            check(rc == v.SQL_SUCCESS and unpack(bytes.fromhex(data)) == expected,
                  "%s: %s row %d as %s: %d %s %s, expected %r" % (name, f["name"], row, read, rc, data[:32], records,
                                                                  expected))


def both_roads(run):
    """Every cell as every C type, the column descriptions, and the oracle's texts, on both roads."""
    make_table(run)
    for picos in (0, 1):
        mark = run.mark()
        described, storage = cells(run, STORAGE, picos)
        reads = grpc_reads(run, mark)
        check(len(reads) == len(CELL_READS) and all(e.get("code") == "OK" and e.get("rows") == ROWS for e in reads),
              "picos=%d: every read over the storage read path: %s" % (picos, [(e.get("code"), e.get("rows"))
                                                                              for e in reads]))
        mark = run.mark()
        page_described, pages = cells(run, PAGES, picos)
        check(not grpc_reads(run, mark), "picos=%d: the page road read a stream" % picos)
        check(len(storage) == len(pages) == len(CELL_READS) * ROWS * len(NAMES),
              "picos=%d: %d and %d cells" % (picos, len(storage), len(pages)))
        differ = [key for key in pages if storage.get(key) != pages[key]]
        for key in differ[:10]:
            check(False, "picos=%d %s row %d %s: storage %s, pages %s" % ((picos,) + key + (storage.get(key)[:2],
                                                                                           pages[key][:2])))
        for c, (mine, theirs) in enumerate(zip(described, page_described)):
            check(mine == theirs, "picos=%d: %s described as %s on the storage read path, %s on pages"
                  % (picos, NAMES[c], mine, theirs))
        warned = len([k for k, parts in storage.items() if parts[0][0] == v.SQL_SUCCESS_WITH_INFO])
        refused = len([k for k, parts in storage.items() if parts[0][0] == v.SQL_ERROR])
        check(warned and refused, "picos=%d: %d cells warned, %d refused" % (picos, warned, refused))
        compared = check_texts("picos=%d" % picos, storage, picos)
        check_natural("picos=%d" % picos, storage)
        print("both roads, EnableTimestampPicos=%d: %d cells (%d warned, %d refused), %d differ; %d texts checked"
              % (picos, len(storage), warned, refused, len(differ), compared))


def through_pyodbc(run):
    """pyodbc's description and rows of the table on both roads."""
    import pyodbc
    for picos in (0, 1):
        got = {}
        for road, keys in (("storage", STORAGE), ("pages", PAGES)):
            connection = pyodbc.connect(v.connection_string(run, DSN, EnableTimestampPicos=picos, **keys),
                                        autocommit=True)
            cursor = connection.cursor().execute(SELECT)
            got[road] = (cursor.description, [tuple(r) for r in cursor.fetchall()])
            connection.close()
        # repr: NaN is not equal to itself.
        check(repr(got["storage"]) == repr(got["pages"]), "pyodbc, picos=%d: storage %r, pages %r" %
              (picos, got["storage"], got["pages"]))
        check(len(got["storage"][1]) == ROWS, "pyodbc, picos=%d: %d rows" % (picos, len(got["storage"][1])))


def rowsets(run):
    """Rowsets of 250 bound rows over a result of 1500 in pages, or blocks, of 400: each rowset as on pages."""
    chosen = ("text", "wide text", "native", "narrow text", "narrow wide text, row-wise", "text without indicators",
              "unbound columns read between rowsets")
    roads = {road: v.Odbc(v.connection_string(run, DSN, RowsFetchedPerBlock=arrays.PAGE, **keys))
             for road, keys in (("storage", v.STORAGE_ROAD), ("pages", v.PAGE_ROAD))}
    run.scenario(answers=[{"rows_per_block": arrays.PAGE, "repeat": len(chosen)}], **CREATE_SESSION)
    mark = run.mark()
    try:
        for name, columns, row_wise, *options in arrays.BINDINGS:
            if name not in chosen:
                continue
            options = options[0] if options else {}
            got = {road: arrays.fetch_all(odbc, columns, arrays.ARRAY, row_wise, options) for road, odbc in roads.items()}
            same = got["storage"] == got["pages"]
            check(same and sum(rowset[1] for rowset in got["storage"]) == arrays.ROWS,
                  "rowsets, %s: %s" % (name, "%d rows" % sum(r[1] for r in got["storage"]) if same else
                                       next("rowset %d: storage %.300s, pages %.300s" % (i, a, b) for i, (a, b) in
                                            enumerate(zip(got["storage"], got["pages"])) if a != b)))
    finally:
        for odbc in roads.values():
            odbc.close()
        run.admin("/scenarios/clear", {})
    check(len(grpc_reads(run, mark)) == len(chosen), "rowsets: %d streams" % len(grpc_reads(run, mark)))


def ids(run, sql, keys):
    """The first column of every row as integers, and the error that ended the fetch."""
    odbc = v.Odbc(v.connection_string(run, DSN, **keys))
    got, error = [], None
    try:
        odbc.execute(sql)
        while odbc.fetch():
            got.append(int(odbc.get(1, v.SQL_C_CHAR)))
    except v.OdbcError as e:
        error = e
    finally:
        odbc.close()
    return got, error


def the_switch(run):
    """The storage read path takes a result only when it holds more rows than its first page times the
    threshold, and never a result of one page; a threshold beyond 32 bits counts as the largest."""
    cases = [
        # (rows a page, threshold, rows, storage read path)
        (2, 3, 6, False), (2, 3, 7, True), (3, 3, 9, False), (3, 3, 10, True), (2, 3, 0, False),
        (1, 3, 1, False), (1, 1, 1, False), (1, 1, 2, True), (5, 1, 5, False), (5, 1, 6, True), (5, 0, 6, True),
        (2, 4294967296, 7, False), (2, 4294967298, 7, False), (2, 18446744073709551615, 7, False),
    ]
    for per_page, threshold, rows, storage in cases:
        mark = run.mark()
        got, error = ids(run, "SELECT * FROM generated.rows_%d" % rows,
                         {"RowsFetchedPerBlock": per_page, "HTAPI_ActivationThreshold": threshold})
        streams = grpc_reads(run, mark)
        check(got == list(range(rows)) and error is None and bool(streams) == storage,
              "%d rows a page, threshold %d, %d rows: %d rows in order %s, %s, %d streams" %
              (per_page, threshold, rows, len(got), got == list(range(rows)), error, len(streams)))


def expected_streams(rows, per_block, after, breaks):
    """[(first row, broken)] of the streams the stand-in serves: a stream breaks once it has sent
    `after` blocks, while breaks are left, and ends well when it runs out of rows before that."""
    out, offset = [], 0
    while True:
        left = -(-(rows - offset) // per_block)
        if breaks and left >= after:
            out.append((offset, True))
            offset += min(rows - offset, after * per_block)
            breaks -= 1
        else:
            out.append((offset, False))
            return out


def odd_breaks(run):
    """A stream broken three times in a transient way after a few blocks of odd sizes, fetched a
    different number of rows a page: every row once and in order, each stream from the first row not
    yet delivered."""
    rows = 200
    cases = [
        # (rows a block, blocks before each break, rows a page, status)
        (7, 1, 3, "INTERNAL"), (7, 2, 5, "UNAVAILABLE"), (1, 3, 2, "UNKNOWN"), (13, 1, 100, "INTERNAL"),
        (50, 1, 1, "UNAVAILABLE"), (50, 2, 50, "INTERNAL"), (199, 1, 7, "UNKNOWN"),
    ]
    for per_block, after, per_page, code in cases:
        run.admin("/scenarios/clear", {})
        run.scenario(answers=[{"rows_per_block": per_block}], **CREATE_SESSION)
        run.scenario(answers=[{"code": code, "message": TRANSIENT, "after_blocks": after, "repeat": 3}], **READ_ROWS)
        mark = run.mark()
        got, error = ids(run, "SELECT * FROM generated.rows_%d" % rows, dict(v.STORAGE_ROAD, RowsFetchedPerBlock=per_page))
        want = [(offset, code if broken else "OK") for offset, broken in expected_streams(rows, per_block, after, 3)]
        streams = [e for e in run.wait_journal(mark, "grpc", count=1 + len(want), timeout=8)
                   if e.get("method") == "ReadRows"]
        delivered = [b for e in streams for b in e.get("blocks", [])]
        check(got == list(range(rows)) and error is None, "%d rows a block, a break after %d, %s: %d rows, in order: "
              "%s, %s" % (per_block, after, code, len(got), got == list(range(rows)), error))
        check([(e.get("offset"), e.get("code")) for e in streams] == want and
              [b[0] for b in delivered] == sorted(b[0] for b in delivered) and sum(b[1] for b in delivered) == rows,
              "%d rows a block, a break after %d, %s: streams %s, expected %s" %
              (per_block, after, code, [(e.get("offset"), e.get("code"), e.get("rows")) for e in streams], want))
    run.admin("/scenarios/clear", {})


def main():
    code = v.in_default_universe(sys.argv)
    if code is not None:
        sys.exit(code)
    v.main([both_roads, through_pyodbc, rowsets, the_switch, odd_breaks], check, failures, DSN,
           driver_keys={"MaxThreads": 4}, time_limit=900)


if __name__ == "__main__":
    main()
