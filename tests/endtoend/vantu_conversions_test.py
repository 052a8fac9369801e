#!/usr/bin/python3
"""Cells of the warehouse driver converted into the C number, bit, numeric, interval and date-time
types through unixODBC against the stand-in, each by SQLGetData and by SQLBindCol, on pages and over
the storage read path, against Python's decimal, float and datetime:
- INTEGER at the ends of every C integer type, FLOAT with its fractions, infinities and NaN, NUMERIC
  and BIGNUMERIC at full precision and scale, BOOLEAN, and STRING holding number texts and others,
  into the eleven C integer types, SQL_C_BIT, SQL_C_FLOAT, SQL_C_DOUBLE, SQL_C_NUMERIC at the ARD's
  precision and scale (the default one, narrow, wide, all fraction, a negative scale), the single-field
  intervals at the ARD's leading and seconds precisions and a multi-field one: the value, the
  indicator (the C type's size) and the SQLSTATE of every lossy or impossible conversion (01S07,
  22003, 22015, 22018, 07006); the same on pages under iODBC;
- DATE, TIME, DATETIME, TIMESTAMP and date and time texts into SQL_C_TYPE_DATE, SQL_C_TYPE_TIME and
  SQL_C_TYPE_TIMESTAMP: fields, fractions in nanoseconds, 01S07 for a dropped time or fraction,
  22018 for a text that is no date, 07006 for a pair ODBC forbids;
- NULL into every type with an indicator, and 22002 without one, bound and read.

    vantu_conversions_test.py <driver library> <messages folder>
"""
import ctypes
import datetime
import decimal
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

DSN = "vantu"
TABLE = "ds1.conversions"
# A result of one page, and one of a row a page over the storage read path (the stand-in counts the
# requests).
ROADS = (("pages", dict(v.PAGE_ROAD, RowsFetchedPerBlock=100)),
         ("storage", dict(v.STORAGE_ROAD, RowsFetchedPerBlock=1, UnsupportedHTAPIFallback=0)))
SQL_ARD_TYPE, SQL_ATTR_APP_ROW_DESC, SQL_UNBIND = -99, 10010, 2
SQL_DESC_CONCISE_TYPE, SQL_DESC_INTERVAL_PRECISION = 2, 26
P, S, LEAD = v.SQL_DESC_PRECISION, v.SQL_DESC_SCALE, SQL_DESC_INTERVAL_PRECISION
D = decimal.Decimal
EXACT = decimal.Context(prec=200)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("  FAIL: " + message)
    return condition


field = v.field


NAN, INF = float("nan"), float("inf")
# Each column and its values; the last row holds NULL in every column.
COLUMNS = [
    (field("c_int", "INTEGER"), [0, 1, -1, 99, 100, 127, 128, -128, -129, 255, 256, 32767, 32768, -32768, -32769,
                                 65535, 65536, 2147483647, 2147483648, -2147483648, -2147483649, 4294967295,
                                 4294967296, 9223372036854775807, -9223372036854775808, 12345, -12399]),
    (field("c_float", "FLOAT"), [0.0, -0.0, 0.5, 1.0, 1.5, -1.5, 2.0, -0.5, 0.1, 0.3, 127.9, 128.0, -128.9, 255.5,
                                 1 / 3, 12345.678, 86400.123456789, 1e-310, 5e-324, 1e300, -1e300, 3.5e38,
                                 1.7976931348623157e308, 9.2233720368547758e18, NAN, INF, -INF]),
    (field("c_numeric", "NUMERIC"), ["0", "1.5", "-1.5", "0.5", "-0.5", "1", "2", "127.999999999", "-128.5", "255.5",
                                     "0.000000001", "-0.000000001", "12345.678", "99.999999999",
                                     "9223372036854775807", "9223372036854775808", "-9223372036854775809",
                                     "18446744073709551615", "18446744073709551616",
                                     "99999999999999999999999999999.999999999",
                                     "-99999999999999999999999999999.999999999"]),
    (field("c_bignumeric", "BIGNUMERIC"), [
        "578960446186580977117854925043439539266.34992332820282019728792003956564819967",
        "-578960446186580977117854925043439539266.34992332820282019728792003956564819968",
        "0.00000000000000000000000000000000000001", "-1", "1.5", "0", "12345678901234567890123456789012345678",
        "99999999999999999999999999999999999999.5", "340282366920938463463374607431768211455"]),
    (field("c_bool", "BOOLEAN"), [True, False]),
    (field("c_string", "STRING"), ["1", "0", "-1", "1.5", "-0.5", "127.9", " 12 ", "+7", "1e3", ".5", "5.", "-0",
                                   "9223372036854775807", "9223372036854775808", "18446744073709551615",
                                   "1e39", "1e-50", "1e309", "3.4028234663852886e38", "abc", "", "0x10", "1,5",
                                   "1 2", "--1", "\t5"]),
]
ROWS = max(len(values) for _, values in COLUMNS) + 1
NAMES = [f["name"] for f, _ in COLUMNS]

# (name, C type, buffer size, ARD fields set before the fetch)
INTEGERS = {"STINYINT": (v.SQL_C_STINYINT, "b"), "UTINYINT": (v.SQL_C_UTINYINT, "B"), "TINYINT": (-6, "b"),
            "SSHORT": (v.SQL_C_SSHORT, "h"), "USHORT": (v.SQL_C_USHORT, "H"), "SHORT": (5, "h"),
            "SLONG": (v.SQL_C_SLONG, "i"), "ULONG": (v.SQL_C_ULONG, "I"), "LONG": (4, "i"),
            "SBIGINT": (v.SQL_C_SBIGINT, "q"), "UBIGINT": (v.SQL_C_UBIGINT, "Q")}
INTERVALS = {"YEAR": 101, "MONTH": 102, "DAY": 103, "HOUR": 104, "MINUTE": 105, "SECOND": 106}
READS = ([(name, c_type, struct.calcsize(fmt), {}) for name, (c_type, fmt) in INTEGERS.items()] + [
    ("BIT", v.SQL_C_BIT, 1, {}), ("FLOAT", v.SQL_C_FLOAT, 4, {}), ("DOUBLE", v.SQL_C_DOUBLE, 8, {}),
    ("NUMERIC", v.SQL_C_NUMERIC, 19, {}), ("NUMERIC 10,2", v.SQL_C_NUMERIC, 19, {P: 10, S: 2}),
    ("NUMERIC 38,10", v.SQL_C_NUMERIC, 19, {P: 38, S: 10}), ("NUMERIC 38,38", v.SQL_C_NUMERIC, 19, {P: 38, S: 38}),
    ("NUMERIC 1,0", v.SQL_C_NUMERIC, 19, {P: 1, S: 0}), ("NUMERIC 38,-2", v.SQL_C_NUMERIC, 19, {P: 38, S: -2}),
    ("INTERVAL YEAR", 101, 28, {}), ("INTERVAL DAY", 103, 28, {}), ("INTERVAL DAY 9", 103, 28, {LEAD: 9}),
    ("INTERVAL MINUTE", 105, 28, {}), ("INTERVAL SECOND", 106, 28, {}),
    ("INTERVAL SECOND 3,9", 106, 28, {LEAD: 3, P: 9}), ("INTERVAL SECOND 9,0", 106, 28, {LEAD: 9, P: 0}),
    ("INTERVAL DAY TO SECOND", 110, 28, {}), ("TYPE_DATE", v.SQL_C_TYPE_DATE, 6, {}),
    ("GUID", v.SQL_C_GUID, 16, {})])


def make_table(run, name, columns):
    rows = [[values[r] if r < len(values) else None for _, values in columns]
            for r in range(max(len(values) for _, values in columns) + 1)]

    def cell(value):
        if isinstance(value, float) and not math.isfinite(value):
            return "NaN" if value != value else ("Infinity" if value > 0 else "-Infinity")
        return value
    run.admin("/tables/make", {"table": name, "fields": [f for f, _ in columns],
                               "rows": [[cell(x) for x in row] for row in rows]})


def read_column(odbc, sql, rows, c_type, size, ard, how, indicated=True):
    """[(return code, SQLSTATEs, indicator, buffer bytes)] of every row of the statement's one column,
    read by SQLGetData (as SQL_ARD_TYPE when ARD fields are given) or bound with SQLBindCol."""
    lib, h = odbc.dm.lib, odbc.statement.h
    odbc.close_cursor_if_open()
    lib.SQLFreeStmt(h, SQL_UNBIND)
    odbc.execute(sql)
    buffer = ctypes.create_string_buffer(size + 8)
    indicator = v.SQLLEN()
    if how == "bind":
        odbc.statement.call("SQLBindCol", 1, c_type, buffer, size, ctypes.byref(indicator) if indicated else None)
    if ard:
        desc = ctypes.c_void_p()
        odbc.statement.call("SQLGetStmtAttr", SQL_ATTR_APP_ROW_DESC, ctypes.byref(desc), 0, None)
        fields = ([] if how == "bind" else [(SQL_DESC_CONCISE_TYPE, c_type)]) + sorted(ard.items())
        if how == "bind":
            fields.append((v.SQL_DESC_DATA_PTR, ctypes.addressof(buffer)))
        for code, value in fields:
            odbc.dm.check(lib.SQLSetDescField(desc, 1, code, ctypes.c_void_p(value), 0), v.SQL_HANDLE_DESC, desc,
                          "SQLSetDescField")
    out = []
    for _ in range(rows):
        ctypes.memset(buffer, 0xA5, size + 8)
        indicator.value = -99
        rc = lib.SQLFetch(h)
        states = [d[0] for d in odbc.dm.diag(v.SQL_HANDLE_STMT, h)] if rc != v.SQL_SUCCESS else []
        if how == "get" and rc in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO):
            rc = lib.SQLGetData(h, 1, SQL_ARD_TYPE if ard else c_type, buffer, size,
                                ctypes.byref(indicator) if indicated else None)
            states += [d[0] for d in odbc.dm.diag(v.SQL_HANDLE_STMT, h)] if rc != v.SQL_SUCCESS else []
        check(buffer.raw[size:] == b"\xa5" * 8, "%s: written past the buffer of %d bytes" % (sql, size))
        out.append((rc, states, indicator.value, buffer.raw[:size]))
    return out


def decode(name, raw):
    if name in INTEGERS:
        fmt = INTEGERS[name][1]
        return struct.unpack("<" + fmt, raw[:struct.calcsize(fmt)])[0]
    if name == "BIT":
        return raw[0]
    if name == "FLOAT":
        return struct.unpack("<f", raw[:4])[0]
    if name == "DOUBLE":
        return struct.unpack("<d", raw[:8])[0]
    if name.startswith("NUMERIC"):
        return (raw[0], struct.unpack("b", raw[1:2])[0], raw[2], int.from_bytes(raw[3:19], "little"))
    if name.startswith("INTERVAL"):
        return struct.unpack("<ih", raw[:6]) + struct.unpack("<5I", raw[8:28])
    if name == "TYPE_DATE":
        return struct.unpack("<hHH", raw[:6])
    if name == "TYPE_TIME":
        return struct.unpack("<HHH", raw[:6])
    if name == "TYPE_TIMESTAMP":
        return struct.unpack("<hHHHHHI", raw[:16])
    return raw.hex()


# --- the oracle -----------------------------------------------------------------------------------

ERROR = v.SQL_ERROR


def refused(state):
    return (ERROR, [state], None)


def fine(size, value, cut=False):
    return (v.SQL_SUCCESS_WITH_INFO, ["01S07"], size, value) if cut else (v.SQL_SUCCESS, [], size, value)


def whole(x):
    return int(x.to_integral_value(decimal.ROUND_DOWN, EXACT))


def shortest(x):
    """The shortest decimal that reads back as the double: what the driver converts a double from."""
    return D(repr(x))


def to_numeric(x, precision, scale):
    """x cut toward zero to the scale; 22003 when it needs more digits than the precision (the zeros
    a negative scale stands for count), or loses a digit left of the point under a negative scale."""
    scaled = x.scaleb(scale, EXACT)
    magnitude = abs(whole(scaled))
    lost = scale < 0 and whole(x) % 10 ** -scale
    if len(str(magnitude)) + max(0, -scale) > precision or magnitude >= 1 << 128 or lost:
        return refused("22003")
    return fine(19, (precision, scale, 0 if x < 0 else 1, magnitude), D(whole(scaled)) != scaled)


def to_interval(x, c_type, ard, approximate):
    """A number into a single-field interval of the ARD's leading precision (2 by default) and, for
    seconds, its seconds precision (6): a double's fraction is scaled in double arithmetic."""
    magnitude = math.trunc(abs(x)) if approximate else abs(whole(x))
    if len(str(magnitude)) > ard.get(LEAD, 2) or magnitude > 999999999:
        return refused("22015")
    code = c_type - 100
    fields = [0] * 5
    fields[{1: 0, 2: 1, 3: 0, 4: 1, 5: 2, 6: 3}[code]] = magnitude
    rest = abs(x) - magnitude
    if code == 6:
        fraction = rest * (10.0 ** ard.get(P, 6)) if approximate else rest.scaleb(ard.get(P, 6), EXACT)
        fields[4] = math.trunc(fraction)
        cut = fields[4] != fraction
    else:
        cut = rest != 0
    return fine(28, (code, 1 if x < 0 else 0) + tuple(fields), cut)


def number_to_c(x, name, c_type, size, ard, source):
    """A number (Decimal; a float that is not finite) from an exact (or, with source "approximate",
    a double) source."""
    approximate = source == "approximate"
    finite = not isinstance(x, float)
    if name in INTEGERS:
        low, high = {"b": (-128, 127), "B": (0, 255), "h": (-2 ** 15, 2 ** 15 - 1), "H": (0, 2 ** 16 - 1),
                     "i": (-2 ** 31, 2 ** 31 - 1), "I": (0, 2 ** 32 - 1), "q": (-2 ** 63, 2 ** 63 - 1),
                     "Q": (0, 2 ** 64 - 1)}[INTEGERS[name][1]]
        # A double is held to the range before its fraction is dropped, an exact number after.
        if not finite or not low <= (x if approximate else whole(x)) <= high:
            return refused("22003")
        return fine(size, whole(x), D(whole(x)) != x)
    if name == "BIT":
        if not finite or x < 0 or x >= 2:
            return refused("22003")
        return fine(1, whole(x), x not in (0, 1))
    if name == "DOUBLE":
        return fine(8, float(x))
    if name == "FLOAT":
        number = float(x)
        if abs(number) > 3.4028234663852886e38:
            return refused("22003")
        return fine(4, struct.unpack("<f", struct.pack("<f", number))[0])
    if name.startswith("NUMERIC"):
        if not finite:
            return refused("22003")
        if source == "bit":
            return fine(19, (1, 0, 1, int(x)))
        return to_numeric(x, ard.get(P, 38), ard.get(S, 0))
    if name.startswith("INTERVAL"):
        if c_type > 106 or not finite:
            return refused("22015")
        return to_interval(float(x) if approximate else x, c_type, ard, approximate)
    return refused("07006")


def expected(f, value, name, c_type, size, ard):
    t = f["type"]
    if value is None:
        # A pair ODBC forbids is refused before the value is looked at.
        return refused("07006") if name in ("TYPE_DATE", "GUID") and t != "STRING" else \
            (v.SQL_SUCCESS, [], v.SQL_NULL_DATA)
    if t == "STRING":
        if name in ("GUID", "TYPE_DATE") or name.startswith("INTERVAL"):
            return None  # text forms of their own, read in the date-time case
        text = value.strip(" ")
        if name == "BIT" and not text:
            return refused("22003")
        try:
            x = D(text)
            assert x.is_finite() and text and text == text.strip()
        except (decimal.InvalidOperation, AssertionError):
            return refused("22018")
        if name in ("FLOAT", "DOUBLE"):
            number = float(x)
            limit = 3.4028234663852886e38 if name == "FLOAT" else 1.7976931348623157e308
            if abs(number) > limit:
                return refused("22003")
            smallest = 1.1754943508222875e-38 if name == "FLOAT" else 2.2250738585072014e-308
            if abs(number) < smallest:
                number = 0.0
            return fine(size, struct.unpack("<f", struct.pack("<f", number))[0] if name == "FLOAT" else number)
        return number_to_c(x, name, c_type, size, ard, "exact")
    if t == "FLOAT":
        if name == "DOUBLE":
            return fine(8, value)
        if name == "FLOAT" and not math.isfinite(value) and value == value:
            return refused("22003")
        if name == "FLOAT" and value != value:
            return fine(4, value)
        # Integers, bits and intervals take the binary value itself, a numeric structure the
        # shortest decimal that reads back as it.
        x = value if not math.isfinite(value) else shortest(value) if name.startswith("NUMERIC") else D(value)
        return number_to_c(x, name, c_type, size, ard, "approximate")
    if t == "BOOLEAN":
        return number_to_c(D(int(value)), name, c_type, size, ard, "bit")
    return number_to_c(D(value), name, c_type, size, ard, "exact")


def same(want, got, name):
    rc, states, indicator, raw = got
    if want[0] != rc or want[1] != states:
        return False
    if rc == ERROR:
        return True
    if want[2] != indicator:
        return False
    if indicator == v.SQL_NULL_DATA:
        return True
    value = decode(name, raw)
    if isinstance(want[3], float):
        return struct.pack("<d", want[3]) == struct.pack("<d", value) or (want[3] != want[3] and value != value)
    return want[3] == value


def numbers(run):
    """Every number cell as every C type, on both roads, read and bound, against the oracle; and on
    pages under iODBC, as unixODBC gives it (iODBC itself refuses SQL_ARD_TYPE in SQLGetData)."""
    make_table(run, TABLE, COLUMNS)
    got = {}
    iodbc = v.connection_string(run, driver=os.path.abspath(sys.argv[1]))
    for road, text, library in [(road, v.connection_string(run, DSN, **keys), None) for road, keys in ROADS] + [
            ("iODBC", iodbc + "".join(";%s=%s" % kv for kv in dict(ROADS)["pages"].items()), "libiodbc.so.2")]:
        mark = run.mark()
        odbc = v.Odbc(text, library)
        try:
            for column in NAMES:
                sql = "SELECT %s FROM %s ORDER BY rowid" % (column, TABLE)
                for name, c_type, size, ard in READS:
                    for how in ("get", "bind"):
                        if library is None or not (ard and how == "get"):
                            got[(road, how, column, name)] = read_column(odbc, sql, ROWS, c_type, size, ard, how)
        finally:
            odbc.close()
        streams = [e for e in run.journal(mark, "grpc") if e.get("method") == "ReadRows"]
        check(bool(streams) == (road == "storage"), "numbers, %s: %d streams read" % (road, len(streams)))
    compared = 0
    for (f, values) in COLUMNS:
        for name, c_type, size, ard in READS:
            outcomes = {(road, how): got[(road, how, f["name"], name)] for road in ("pages", "storage", "iODBC")
                        for how in ("get", "bind") if (road, how, f["name"], name) in got}
            first = outcomes[("pages", "get")]
            for key, rows in outcomes.items():
                check(rows == first, "%s as %s: %s differs from pages read: %s, %s" %
                      (f["name"], name, key, [r for r, s in zip(rows, first) if r != s][:1],
                       [s for r, s in zip(rows, first) if r != s][:1]))
            for row in range(ROWS):
                value = values[row] if row < len(values) else None
                want = expected(f, value, name, c_type, size, ard)
                if want is None:
                    continue
                compared += 1
                have = first[row]
                check(same(want, have, name), "%s %r as %s: %r, expected %r" % (
                    f["name"], value, name, have[:3] + ((decode(name, have[3]),) if have[0] >= 0 else ()), want))
    print("numbers: %d cells against the oracle, read and bound on both roads and under iODBC" % compared)


DATE_TABLE = "ds1.conversion_dates"
EPOCH = datetime.datetime(1970, 1, 1)
DATE_COLUMNS = [
    (field("c_date", "DATE"), ["0001-01-01", "9999-12-31", "1970-01-01", "2024-02-29"]),
    (field("c_time", "TIME"), ["00:00:00", "23:59:59.999999", "12:00:00.5", "01:02:03.000001"]),
    (field("c_datetime", "DATETIME"), ["0001-01-01T00:00:00", "9999-12-31T23:59:59.999999", "2024-02-29T12:34:56.1",
                                       "2024-02-29T00:00:00", "1969-12-31T23:59:59.999999",
                                       "2024-02-29T00:00:00.000001"]),
    # Epoch seconds, as the fixture tables hold them.
    (field("c_timestamp", "TIMESTAMP"), ["-62135596800", "253402300799.999999", "0", "-0.000001", "1.5",
                                         "1709164800"]),
    (field("c_string", "STRING"), ["2024-02-29", "2024-02-30", "2024-13-01", "abc", "2024-02-29 12:34:56.5",
                                   "2024-02-29 00:00:00", "12:34:56", "25:00:00", "23:59:59.123456", " 2024-01-02 ",
                                   "0001-01-01 00:00:00", "9999-12-31 23:59:59.999999999"]),
]
DATE_READS = [("TYPE_DATE", v.SQL_C_TYPE_DATE, 6, {}), ("TYPE_TIME", v.SQL_C_TYPE_TIME, 6, {}),
              ("TYPE_TIMESTAMP", v.SQL_C_TYPE_TIMESTAMP, 16, {}),
              ("TYPE_TIMESTAMP 9", v.SQL_C_TYPE_TIMESTAMP, 16, {P: 9}), ("SBIGINT", v.SQL_C_SBIGINT, 8, {}),
              ("DOUBLE", v.SQL_C_DOUBLE, 8, {}), ("BIT", v.SQL_C_BIT, 1, {}), ("NUMERIC", v.SQL_C_NUMERIC, 19, {}),
              ("INTERVAL DAY", 103, 28, {}), ("GUID", v.SQL_C_GUID, 16, {})]


def moment(f, value):
    """(date, time of day, nanoseconds) of a cell, or None for a text that is no date, time or timestamp."""
    t = f["type"]
    if t == "TIMESTAMP":
        micros = whole(D(value).scaleb(6, EXACT))
        stamp = EPOCH + datetime.timedelta(microseconds=micros)
        return stamp.date(), stamp.time().replace(microsecond=0), stamp.microsecond * 1000
    text = value.strip(" ")
    try:
        if t == "DATE" or (t == "STRING" and len(text) == 10):
            return datetime.date.fromisoformat(text), None, 0
        if t == "TIME" or (t == "STRING" and ":" in text and "-" not in text):
            whole_part, _, fraction = text.partition(".")
            return None, datetime.time.fromisoformat(whole_part), int((fraction + "000000000")[:9])
        whole_part, _, fraction = text.replace("T", " ").partition(".")
        stamp = datetime.datetime.fromisoformat(whole_part)
        return stamp.date(), stamp.time(), int((fraction + "000000000")[:9])
    except ValueError:
        return None


def expected_date(f, value, name, ard):
    """What a date, time or timestamp cell gives as a C date-time structure, or a refusal."""
    t = f["type"]
    if not name.startswith("TYPE_"):
        return refused("07006")
    allowed = {"DATE": ("TYPE_DATE", "TYPE_TIMESTAMP"), "TIME": ("TYPE_TIME", "TYPE_TIMESTAMP")}.get(t)
    if allowed and not any(name.startswith(a) for a in allowed):
        return refused("07006")
    if value is None:
        return (v.SQL_SUCCESS, [], v.SQL_NULL_DATA)
    parts = moment(f, value)
    if parts is None:
        return refused("22018")
    day, clock, nanos = parts
    if name == "TYPE_DATE":
        if day is None:
            return refused("22018")
        return fine(6, (day.year, day.month, day.day), bool(clock and (clock != datetime.time(0) or nanos)))
    if name == "TYPE_TIME":
        if clock is None:
            return refused("22018") if t == "STRING" else fine(6, (0, 0, 0))
        return fine(6, (clock.hour, clock.minute, clock.second), nanos != 0)
    # A time alone takes today's date, checked apart.
    digits = ard.get(P, 6)
    kept = nanos - nanos % 10 ** (9 - digits)
    clock = clock or datetime.time(0)
    fields = (clock.hour, clock.minute, clock.second, kept)
    return fine(16, ((day.year, day.month, day.day) if day else None,) + fields, kept != nanos)


def dates(run):
    """Every date, time and timestamp cell, and date and time texts, into the C date-time structures
    and a few C types ODBC forbids for them, on both roads, read and bound."""
    make_table(run, DATE_TABLE, DATE_COLUMNS)
    rows = max(len(values) for _, values in DATE_COLUMNS) + 1
    today = {datetime.date.today(), datetime.datetime.now(datetime.timezone.utc).date()}
    compared = 0
    for road, keys in ROADS:
        odbc = v.Odbc(v.connection_string(run, DSN, **keys))
        try:
            for f, values in DATE_COLUMNS:
                sql = "SELECT %s FROM %s ORDER BY rowid" % (f["name"], DATE_TABLE)
                for name, c_type, size, ard in DATE_READS:
                    if f["type"] == "STRING" and not name.startswith("TYPE_"):
                        continue
                    for how in ("get", "bind"):
                        for row, got in enumerate(read_column(odbc, sql, rows, c_type, size, ard, how)):
                            value = values[row] if row < len(values) else None
                            want = expected_date(f, value, name, ard)
                            rc, states, indicator, raw = got
                            have = (rc, states, indicator, decode(name.split(" ")[0], raw)) if rc >= 0 and \
                                indicator != v.SQL_NULL_DATA else got[:3]
                            if want[0] >= 0 and len(want) > 3 and want[3][0] is None:
                                # A time alone as a timestamp: today's date.
                                check(tuple(have[3][:3]) in {(d.year, d.month, d.day) for d in today},
                                      "%s %s %r as %s: the date %r is not today" % (road, how, value, name, have))
                                want = want[:3] + (tuple(have[3][:3]) + tuple(want[3][1:]),)
                            elif want[0] >= 0 and len(want) > 3 and name.startswith("TYPE_TIMESTAMP"):
                                want = want[:3] + (tuple(want[3][0]) + tuple(want[3][1:]),)
                            compared += 1
                            check(have == want or (want[0] < 0 and have[:2] == want[:2]),
                                  "%s %s: %s %r as %s: %r, expected %r" % (road, how, f["name"], value, name, have,
                                                                          want))
        finally:
            odbc.close()
    print("dates: %d cells against the oracle" % compared)


def nulls_without_indicator(run):
    """A NULL bound or read without an indicator is 22002 on its row, and the next row still reads."""
    for road, keys in ROADS:
        odbc = v.Odbc(v.connection_string(run, DSN, **keys))
        try:
            for (f, values), (name, c_type, size) in zip(COLUMNS, [("SBIGINT", v.SQL_C_SBIGINT, 8),
                                                               ("DOUBLE", v.SQL_C_DOUBLE, 8),
                                                               ("NUMERIC", v.SQL_C_NUMERIC, 19),
                                                               ("CHAR", v.SQL_C_CHAR, 128), ("BIT", v.SQL_C_BIT, 1),
                                                               ("WCHAR", v.SQL_C_WCHAR, 64)]):
                # The NULL row and the first one again.
                sql = "SELECT %s FROM %s WHERE rowid IN (1, %d) ORDER BY rowid DESC" % (f["name"], TABLE, ROWS)
                for how in ("get", "bind"):
                    got = read_column(odbc, sql, 2, c_type, size, {}, how, indicated=False)
                    check([g[:2] for g in got] == [(ERROR, ["22002"]), (v.SQL_SUCCESS, [])],
                          "%s %s: %s as %s without an indicator: %r" % (road, how, f["name"], name,
                                                                       [g[:2] for g in got]))
        finally:
            odbc.close()


def main():
    code = v.in_default_universe(sys.argv)
    if code is not None:
        sys.exit(code)
    v.main([numbers, dates, nulls_without_indicator], check, failures, DSN, driver_keys={"MaxThreads": 4},
           time_limit=900)


if __name__ == "__main__":
    main()
