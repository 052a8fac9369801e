#!/usr/bin/python3
"""Results of the warehouse driver through unixODBC against the stand-in:
- many small pages, streamed in chunks with the page token before and after the rows, fetched by
  several workers: every row once, in order;
- a failing page (status, body cut off, connection reset mid-body, body that is not JSON) ends the
  fetch with an error that stays; SQLCloseCursor in the middle of a download stops the page requests;
- every column type of the fixture table read with SQLGetData as SQL_C_CHAR, SQL_C_WCHAR and its
  natural C type, against values derived here from the fixture data (decimal, datetime, base64);
- cells read in parts into buffers of one or a few characters: every call gives what fits (a single
  hexadecimal digit of binary, one byte of a UTF-8 character, one half of a surrogate pair);
- cells read into a smaller buffer than the row before's give what they give read alone, and nothing
  is written past the buffer; cells read as the row before read them give what they give after a
  read of nothing;
- a cell read with SQLGetData as SQL_ARD_TYPE takes the ARD record's interval precisions and numeric
  precision and scale, as the same cell bound to that record does;
- a binary cell cut by a buffer without room for a digit and its terminator posts one 01004 record,
  under unixODBC and iODBC;
- strings inside arrays and records that hold U+0000 come out as JSON that reads back as the values.

    vantu_cells_test.py <driver library> <messages folder>
"""
import ctypes
import datetime
import decimal
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402
import jobs_routes  # noqa: E402  (the fixture rows, the oracle's input; vantu_dm puts tests/service on the path)

DSN = "vantu"
PAGE_PATH = r"/corvanta/v2/projects/p/queries/.+"
MAX_THREADS = 4
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("  FAIL: " + message)


def page_requests(run, since):
    return v.journal_requests(run, since, method="GET", contains="/queries/", prefix="/corvanta/v2/")


# --- many pages ------------------------------------------------------------------------------------
def many_pages(run):
    for marker, chunk in (("", 97), ("/* standin:token_last */", 61)):
        run.admin("/scenarios/clear", {})
        run.admin("/scenario", {"service": "corvanta", "method": "GET", "path_regex": PAGE_PATH,
                      "answers": [{"pass": True, "chunked": chunk, "chunk_delay_ms": 1, "repeat": 100}]})
        since = run.mark()
        odbc = v.Odbc(v.connection_string(run, DSN, RowsFetchedPerBlock=37, **v.PAGE_ROAD))
        odbc.execute("SELECT * FROM generated.rows_1000 " + marker)
        ids, names = [], []
        while odbc.fetch():
            ids.append(odbc.get(1, v.SQL_C_SBIGINT))
            names.append(odbc.get(2, v.SQL_C_CHAR))
        odbc.close()
        label = "token %s the rows" % ("after" if marker else "before")
        print("many pages, %s: %d rows" % (label, len(ids)))
        check(ids == list(range(1000)), "%s: rows lost, doubled or out of order" % label)
        check(names == [("row-%d" % i).encode() for i in range(1000)], "%s: names differ" % label)
        # 28 pages of 37 rows (the last holds one): the first comes with the query's answer, the
        # fetcher asks for the 27 others by their tokens, each once.
        pages = [e for e in page_requests(run, since) if "pageToken=" in (e["query"] or "")]
        tokens = [q for e in pages for q in e["query"].split("&") if q.startswith("pageToken=")]
        check(len(pages) == 27 and len(set(tokens)) == 27, "%s: %d page requests with %d tokens, expected 27" %
              (label, len(pages), len(set(tokens))))
        check(all("maxResults=37" in e["query"] for e in pages), "%s: page size not sent" % label)
        if not marker:
            # The next page is asked for while the current one still streams in: the two run on
            # different workers, over different connections.
            connections = {e["conn"] for e in pages}
            check(len(connections) >= 2, "%s: every page came over one connection" % label)
            print("  %d connections carried the pages" % len(connections))


# --- failing pages ---------------------------------------------------------------------------------
DENIED = {"status": 403, "json": {"error": {"code": 403, "message": "Access Denied: Job p:x",
                                             "status": "PERMISSION_DENIED",
                                             "errors": [{"reason": "accessDenied",
                                                         "message": "Access Denied: Job p:x"}]}}}
FAILURES = [
    # (name, answers of the second page, SQLSTATE, text the message holds)
    ("status 403", [dict(DENIED, repeat=2)], "HY000", "HTTP status 403 (accessDenied): Access Denied: Job p:x"),
    ("body cut off", [{"pass": True, "cut_after": 120, "repeat": 6}], "08S01", "The link to"),
    ("connection reset mid-body", [{"pass": True, "reset_after": 120, "repeat": 6}], "08S01", "The link to"),
    ("body not JSON", [{"status": 200, "body": '{"totalRows":"30","rows":[{"f":[{"v":"1"},', "repeat": 12}],
     "HY000", "The JSON text holds an invalid value."),
]


def failing_pages(run):
    for name, answers, state, text in FAILURES:
        run.admin("/scenarios/clear", {})
        run.admin("/scenario", {"service": "corvanta", "method": "GET", "path_regex": PAGE_PATH, "answers": answers})
        odbc = v.Odbc(v.connection_string(run, DSN, RowsFetchedPerBlock=10, **v.PAGE_ROAD))
        odbc.execute("SELECT * FROM generated.rows_30")
        rows = 0
        errors = []
        for _ in range(3):
            try:
                while odbc.fetch():
                    rows += 1
                errors.append(None)
            except v.OdbcError as e:
                errors.append(e)
        odbc.close()
        print("%s: %d rows, then %s" % (name, rows, [(e.state, e.text) if e else "end" for e in errors]))
        check(rows == 10, "%s: %d rows before the failing page, expected 10" % (name, rows))
        check(all(e is not None for e in errors), "%s: the error did not stay" % name)
        for e in errors:
            if e is not None:
                check(e.state == state and text in e.text, "%s: %s %s, expected %s with '%s'" %
                      (name, e.state, e.text, state, text))
        check(len({(e.state, e.text) for e in errors if e}) == 1, "%s: later fetches report another error" % name)
    run.admin("/scenarios/clear", {})


def close_mid_download(run):
    run.admin("/scenarios/clear", {})
    run.admin("/scenario", {"service": "corvanta", "method": "GET", "path_regex": PAGE_PATH,
                  "answers": [{"pass": True, "body_delay_ms": 400, "repeat": 200}]})
    since = run.mark()
    odbc = v.Odbc(v.connection_string(run, DSN, RowsFetchedPerBlock=10, **v.PAGE_ROAD))
    odbc.execute("SELECT * FROM generated.rows_2000")
    for _ in range(15):
        check(odbc.fetch(), "close: a row is missing")
    odbc.close_cursor()
    # A request sent just before the close may reach the journal a little later; what counts is that
    # no further page is asked for once the close has settled.
    time.sleep(0.5)
    after = run.mark()
    time.sleep(2.5)
    before = len(page_requests(run, since))
    late = page_requests(run, after)
    print("close mid-download: %d page requests before SQLCloseCursor, %d after" % (before - len(late), len(late)))
    check(not late, "page requests after SQLCloseCursor: %s" % [e["query"] for e in late])
    check(before < 199, "the whole result was requested")
    # The statement runs again after the close.
    run.admin("/scenarios/clear", {})
    odbc.execute("SELECT * FROM generated.rows_3")
    count = 0
    while odbc.fetch():
        count += 1
    check(count == 3, "the statement after the close read %d rows" % count)
    odbc.close()


# --- cell values -----------------------------------------------------------------------------------
decimal.getcontext().prec = 100
D = decimal.Decimal
EPOCH = datetime.datetime(1970, 1, 1)


def epoch(text):
    """UTC time of epoch seconds, exact, rounded to microseconds."""
    micros = (D(text) * 1000000).to_integral_value(rounding=decimal.ROUND_HALF_UP)
    return EPOCH + datetime.timedelta(microseconds=int(micros))


def stamp_text(value, digits):
    text = value.strftime("%Y-%m-%d %H:%M:%S")
    return text + "." + ("%06d" % value.microsecond + "000")[:digits] if digits else text


def numeric_text(text, scale):
    """Fitted to the scale; the character form of a numeric writes no zero before the point."""
    out = str(D(text).quantize(D(1).scaleb(-scale)))
    return out.replace("0.", ".", 1) if out.lstrip("-").startswith("0.") else out


def nested(field, value):
    """The driver's JSON text of a nested cell: the service's cell with its scalars rewritten."""
    cell = {"v": jobs_routes.encode(value, field)}

    def rewrite(node, f):
        if f.get("mode") == "REPEATED":
            for item in node["v"]:
                rewrite(item, dict(f, mode="NULLABLE"))
        elif f["type"] == "RECORD":
            if node["v"] is not None:
                for sub, fv in zip(f["fields"], node["v"]["f"]):
                    rewrite(fv, sub)
        elif node["v"] is not None and f["type"] == "BOOLEAN":
            node["v"] = "1" if node["v"] == "true" else "0"
    rewrite(cell, field)
    return json.dumps(cell, separators=(",", ":"))


def expected(name, value, picos):
    """(character text, natural C type, natural value) of one fixture cell, derived independently."""
    if value is None and name not in ("c_array",):
        return None, None, None
    if name == "c_bool":
        return str(int(value)), v.SQL_C_BIT, int(value)
    if name == "c_int":
        return str(value), v.SQL_C_SBIGINT, value
    if name == "c_float":
        number = float(value)
        text = "NaN" if number != number else repr(number)
        return text, v.SQL_C_DOUBLE, number
    if name in ("c_numeric", "c_bignumeric"):
        # SQLGetData as SQL_C_NUMERIC takes the default precision 38 and scale 0: the value cut
        # toward zero, its sign 1 for positive, 0 for negative.
        number = D(value)
        return (numeric_text(value, 9 if name == "c_numeric" else 38), v.SQL_C_NUMERIC,
                (38, 0, 1 if number >= 0 else 0, int(abs(number.to_integral_value(rounding=decimal.ROUND_DOWN)))))
    if name in ("c_string", "c_geography", "c_json", "c_interval", "c_range"):
        return value, v.SQL_C_CHAR, None
    if name == "c_bytes":
        return value.hex().upper(), v.SQL_C_BINARY, value
    if name == "c_date":
        d = datetime.date.fromisoformat(value)
        return d.isoformat(), v.SQL_C_TYPE_DATE, (d.year, d.month, d.day)
    if name == "c_time":
        t = datetime.time.fromisoformat(value)
        # The text has the column's six decimal digits, as the timestamps'.
        return t.strftime("%H:%M:%S.%f"), v.SQL_C_TYPE_TIME, (t.hour, t.minute, t.second)
    if name in ("c_datetime", "c_timestamp") or (name == "c_timestamp_picos" and not picos):
        # Without picoseconds asked for, the service writes such a column in epoch microseconds.
        moment = (datetime.datetime.fromisoformat(value) if name == "c_datetime" else epoch(value)
                  if name == "c_timestamp" else datetime.datetime.fromisoformat(value[:26]))
        # The text has the columns' six decimal digits.
        return (stamp_text(moment, 6), v.SQL_C_TYPE_TIMESTAMP,
                (moment.year, moment.month, moment.day, moment.hour, moment.minute, moment.second,
                 moment.microsecond * 1000))
    if name == "c_timestamp_picos":
        return value[:10] + " " + value[11:19] + "." + value[20:32], v.SQL_C_CHAR, None
    if name in ("c_array", "c_struct"):
        fields = dict((f[0], f) for f in jobs_routes.ALLTYPES)
        n, t, m = fields[name]
        field = jobs_routes._field(n, t, m)
        return nested(field, value), v.SQL_C_CHAR, None
    raise AssertionError(name)


def python_value(name, value):
    """What pyodbc gives for a fixture cell: Python's own types."""
    if value is None and name != "c_array":
        return None
    if name == "c_bool":
        return bool(value)
    if name == "c_float":
        return float(value)
    if name in ("c_numeric", "c_bignumeric"):
        return D(value).quantize(D(1).scaleb(-9 if name == "c_numeric" else -38))
    if name == "c_date":
        return datetime.date.fromisoformat(value)
    if name == "c_time":
        return datetime.time.fromisoformat(value)
    if name == "c_datetime":
        return datetime.datetime.fromisoformat(value)
    if name == "c_timestamp":
        return epoch(value)
    text = expected(name, value, True)[0]
    return text if name not in ("c_int", "c_bytes") else value


# Columns read in parts of a small buffer.
PARTS = ("c_string", "c_geography", "c_json", "c_interval", "c_range", "c_array", "c_struct", "c_timestamp_picos")


def natural(value):
    if isinstance(value, v.NUMERIC_STRUCT):
        return (value.precision, value.scale, value.sign, int.from_bytes(bytes(value.val), "little"))
    if hasattr(value, "_fields_"):
        return tuple(getattr(value, f[0]) for f in value._fields_)
    return value


def cell_values(run):
    run.admin("/scenarios/clear", {})
    names = [c[0] for c in jobs_routes.ALLTYPES]
    for picos in (1, 0):
        odbc = v.Odbc(v.connection_string(run, DSN, EnableTimestampPicos=picos))
        compared = 0
        for c_type, label in ((v.SQL_C_CHAR, "SQL_C_CHAR"), (v.SQL_C_WCHAR, "SQL_C_WCHAR"), (None, "natural")):
            odbc.close_cursor_if_open()
            odbc.execute("SELECT %s FROM ds1.alltypes ORDER BY rowid" % ", ".join(names))
            for row in jobs_routes.ALLTYPES_ROWS:
                check(odbc.fetch(), "picos=%d: a row is missing" % picos)
                for i, name in enumerate(names):
                    value = row[names.index(name)]
                    text, natural_type, natural_value = expected(name, value, picos)
                    kind = c_type if c_type is not None else natural_type
                    if kind is None:
                        kind = v.SQL_C_CHAR
                    # Character columns in small parts; numerics and the rest in one buffer.
                    size = 64 if name in PARTS else 512
                    try:
                        got = odbc.get(i + 1, kind, size)
                    except v.OdbcError as e:
                        got = "error %s %s" % (e.state, e.text)
                    if c_type == v.SQL_C_CHAR:
                        want = None if text is None else text.encode("utf-8")
                    elif c_type == v.SQL_C_WCHAR:
                        want = text
                    else:
                        want = natural_value if natural_value is not None or text is None else text.encode()
                        got = natural(got)
                    compared += 1
                    if isinstance(want, float) and want != want:
                        got, want = repr(got), repr(want)
                    check(got == want, "picos=%d %s %s %r: got %r, expected %r" % (picos, label, name, value,
                                                                                   got, want))
            check(not odbc.fetch(), "picos=%d: more rows than the fixture" % picos)
        odbc.close()
        print("cell values, EnableTimestampPicos=%d: %d cells compared" % (picos, compared))
    # Picosecond timestamps (character cells) as SQL_C_TYPE_TIMESTAMP: cut to the C type's default
    # six fraction digits, as other timestamp texts are.
    odbc = v.Odbc(v.connection_string(run, DSN, EnableTimestampPicos=1))
    odbc.execute("SELECT c_timestamp_picos FROM ds1.alltypes ORDER BY rowid")
    for row in jobs_routes.ALLTYPES_ROWS:
        check(odbc.fetch(), "picosecond timestamps: a row is missing")
        value = row[names.index("c_timestamp_picos")]
        want = None if value is None else (
            tuple(int(value[a:b]) for a, b in ((0, 4), (5, 7), (8, 10), (11, 13), (14, 16), (17, 19))) +
            (int(value[20:26]) * 1000,))
        got = odbc.get(1, v.SQL_C_TYPE_TIMESTAMP)
        got = None if got is None else natural(got)
        check(got == want, "picosecond timestamp %r as SQL_C_TYPE_TIMESTAMP: got %r, expected %r" % (value, got, want))
    odbc.close()
    # The same rows through pyodbc, against Python's own values of the fixture.
    import pyodbc
    connection = pyodbc.connect(v.connection_string(run, DSN, EnableTimestampPicos=1), autocommit=True)
    rows = connection.cursor().execute("SELECT * FROM ds1.alltypes ORDER BY rowid").fetchall()
    connection.close()
    check(len(rows) == len(jobs_routes.ALLTYPES_ROWS), "pyodbc: %d rows" % len(rows))
    for row, fixture in zip(rows, jobs_routes.ALLTYPES_ROWS):
        for name, got, value in zip(names, row, fixture):
            want = python_value(name, value)
            if isinstance(want, float) and want != want:
                got, want = repr(got), repr(want)
            check(got == want, "pyodbc %s %r: got %r, expected %r" % (name, value, got, want))
    # Binary output in parts of two bytes, and character data as SQL_C_BINARY.
    odbc = v.Odbc(v.connection_string(run, DSN))
    for column, c_type, size in (("c_bytes", v.SQL_C_BINARY, 2), ("c_bytes", v.SQL_C_CHAR, 3),
                                 ("c_string", v.SQL_C_BINARY, 2)):
        odbc.close_cursor_if_open()
        odbc.execute("SELECT %s FROM ds1.alltypes ORDER BY rowid" % column)
        check(odbc.fetch(), "binary parts: no row")
        value = jobs_routes.ALLTYPES_ROWS[0][names.index(column)]
        want = value.hex().upper().encode() if c_type == v.SQL_C_CHAR else (
            value if isinstance(value, bytes) else value.encode())
        got = odbc.get(1, c_type, size)
        check(got == want, "%s as C type %d in parts of %d: %r, expected %r" % (column, c_type, size, got, want))
    odbc.close()
    # Infinities and NaN of a FLOAT64 expression.
    odbc = v.Odbc(v.connection_string(run, DSN))
    for c_type, want in ((v.SQL_C_DOUBLE, [float("inf"), float("-inf")]),
                         (v.SQL_C_CHAR, [b"INFINITY", b"-INFINITY"]), (v.SQL_C_WCHAR, ["INFINITY", "-INFINITY"])):
        odbc.close_cursor_if_open()
        odbc.execute("SELECT 9e999 AS p, -9e999 AS n")
        check(odbc.fetch(), "infinities: no row")
        got = [odbc.get(1, c_type), odbc.get(2, c_type)]
        check(got == want, "infinities as C type %d: %r, expected %r" % (c_type, got, want))
    odbc.close()


def small_parts(run):
    """A cell read in parts into buffers that hold one or a few characters: every call gives what the
    buffer holds before the terminator (a binary value's hexadecimal text by single digits where one
    fits), the length is what is left from that call on (or SQL_NO_TOTAL before the last part), and the
    parts make the whole value."""
    odbc = v.Odbc(v.connection_string(run, DSN))
    lib, h = odbc.dm.lib, odbc.statement.h
    lib.SQLGetData.argtypes = [ctypes.c_void_p, ctypes.c_ushort, ctypes.c_short, ctypes.c_void_p, v.SQLLEN,
                               ctypes.c_void_p]

    def parts(c_type, size):
        unit = 2 if c_type == v.SQL_C_WCHAR else 1
        calls, data = [], b""
        for _ in range(64):
            buffer = ctypes.create_string_buffer(b"\xab" * size, size)
            indicator = v.SQLLEN(12345)
            rc = lib.SQLGetData(h, 1, c_type, buffer, v.SQLLEN(size), ctypes.byref(indicator))
            if rc == v.SQL_NO_DATA:
                return data, calls
            states = [d[0] for d in odbc.dm.diag(v.SQL_HANDLE_STMT, h)] if rc != v.SQL_SUCCESS else []
            raw = buffer.raw
            end = next((i for i in range(0, size - unit + 1, unit) if raw[i:i + unit] == b"\0" * unit), None)
            calls.append((rc, indicator.value, states, end))
            if end is None or rc not in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO):
                return data, calls
            data += raw[:end]
        return data, calls

    # a statement whose first cell is read, the cell's text as the C types give it: the hexadecimal
    # digits of binary, and characters of several UTF-8 bytes or of a surrogate pair, which are cut
    # by code unit
    cells = [("SELECT c_bytes FROM ds1.alltypes ORDER BY rowid", jobs_routes.ALLTYPES_ROWS[0][6].hex().upper()),
             ("SELECT name FROM ds1.people WHERE id = 5", "\u00c9mile"),
             ("SELECT '\U0001F600x\u20acy' AS s", "\U0001F600x\u20acy")]
    for statement, text in cells:
        for c_type, sizes in ((v.SQL_C_CHAR, (2, 3, 4, 5)), (v.SQL_C_WCHAR, (4, 5, 6, 7))):
            unit = 2 if c_type == v.SQL_C_WCHAR else 1
            want = text.encode("utf-16-le" if unit == 2 else "utf-8")
            for size in sizes:
                odbc.close_cursor_if_open()
                odbc.execute(statement)
                check(odbc.fetch(), "small parts: no row for %s" % statement)
                data, calls = parts(c_type, size)
                label = "%r as C type %d into %d bytes" % (statement, c_type, size)
                check(data == want, "%s: %r, expected %r (calls %r)" % (label, data, want, calls))
                step = (size // unit - 1) * unit
                left = len(want)
                for n, (rc, indicator, states, end) in enumerate(calls):
                    last = left <= step
                    if not last and indicator == v.SQL_NO_TOTAL:
                        indicator = left
                    expected_call = (v.SQL_SUCCESS, left, [], left) if last else (
                        v.SQL_SUCCESS_WITH_INFO, left, ["01004"], step)
                    check((rc, indicator, states, end) == expected_call,
                          "%s, call %d: %r, expected %r" % (label, n + 1, (rc, indicator, states, end), expected_call))
                    left -= step
    # A buffer that holds only the terminator between the two digits of a byte: nothing goes out and
    # the length stays; the owed digit comes with the next buffer that holds it.
    for c_type, unit, sizes in ((v.SQL_C_CHAR, 1, (2, 1, 2, 64)), (v.SQL_C_WCHAR, 2, (4, 3, 4, 64))):
        odbc.close_cursor_if_open()
        odbc.execute(cells[0][0])
        check(odbc.fetch(), "owed digit: no row")
        got = []
        for size in sizes:
            buffer = ctypes.create_string_buffer(b"\xab" * size, size)
            indicator = v.SQLLEN(12345)
            rc = lib.SQLGetData(h, 1, c_type, buffer, v.SQLLEN(size), ctypes.byref(indicator))
            raw = buffer.raw[:size - size % unit]
            end = next((i for i in range(0, len(raw), unit) if raw[i:i + unit] == b"\0" * unit), len(raw))
            length = indicator.value if indicator.value == v.SQL_NO_TOTAL else indicator.value // unit
            got.append((rc, length, raw[:end].decode("utf-16-le" if unit == 2 else "latin-1")))
        want = [(v.SQL_SUCCESS_WITH_INFO, 8, "0"), (v.SQL_SUCCESS_WITH_INFO, 7, ""),
                (v.SQL_SUCCESS_WITH_INFO, 7, "0"), (v.SQL_SUCCESS, 6, cells[0][1][2:])]
        got = [(rc, w[1] if (rc == v.SQL_SUCCESS_WITH_INFO and length == v.SQL_NO_TOTAL) else length, text)
               for (rc, length, text), w in zip(got, want)]
        check(got == want, "owed digit as C type %d: %r, expected %r" % (c_type, got, want))
    odbc.close()


def shrinking_buffers(run):
    """Each cell of the seeded result read into a buffer of 8 bytes after the row before was read into
    one of 64 gives what it gives when every row is read into 8: nothing written past the buffer."""
    odbc = v.Odbc(v.connection_string(run, DSN))
    lib, h = odbc.dm.lib, odbc.statement.h
    guard = b"\xab" * 32

    def read(column, c_type, size):
        buffer = ctypes.create_string_buffer(b"\xab" * (size + 32), size + 32)
        indicator = v.SQLLEN(12345)
        rc = lib.SQLGetData(h, column, c_type, buffer, v.SQLLEN(size), ctypes.byref(indicator))
        check(buffer.raw[size:] == guard, "C type %d into %d bytes: written past the buffer" % (c_type, size))
        states = [d[0] for d in odbc.dm.diag(v.SQL_HANDLE_STMT, h)] if rc != v.SQL_SUCCESS else []
        return rc, indicator.value, buffer.raw[:size], states

    lib.SQLGetData.argtypes = [ctypes.c_void_p, ctypes.c_ushort, ctypes.c_short, ctypes.c_void_p, v.SQLLEN,
                               ctypes.c_void_p]
    for c_type in (v.SQL_C_CHAR, v.SQL_C_WCHAR):
        outcomes = []
        for sizes in ((8, 8), (64, 8)):
            odbc.close_cursor_if_open()
            odbc.execute("SELECT * FROM generated.rows_40_seed_5")
            got = []
            row = 0
            while odbc.fetch():
                size = sizes[row % 2]
                cells = [read(c, c_type, size) for c in range(1, 9)]
                got.append(cells if size == 8 else None)
                row += 1
            outcomes.append(got)
        for row, (alone, after) in enumerate(zip(*outcomes)):
            if after is not None:
                check(alone == after, "C type %d, row %d: %r, read alone %r" % (c_type, row, after, alone))
    odbc.close()


# The seeded result's columns (two integers, float, string, boolean, numeric, timestamp, date) as
# the C types a script reads them with.
SEEDED_C_TYPES = (v.SQL_C_SBIGINT, v.SQL_C_SBIGINT, v.SQL_C_DOUBLE, v.SQL_C_CHAR, v.SQL_C_BIT, v.SQL_C_WCHAR,
                  v.SQL_C_TYPE_TIMESTAMP, v.SQL_C_TYPE_DATE)
FIXED_SIZES = {v.SQL_C_SBIGINT: 8, v.SQL_C_DOUBLE: 8, v.SQL_C_BIT: 1, v.SQL_C_TYPE_TIMESTAMP: 16,
               v.SQL_C_TYPE_DATE: 6}


def repeated_reads(run):
    """SQLGetData read as the row before read the column gives what it gives after a call that
    read nothing (a buffer of no bytes): the value, SQL_NO_DATA for a second call, 22002 for NULL
    without an indicator, and another C type for one row between rows of the same."""
    odbc = v.Odbc(v.connection_string(run, DSN))
    lib, h = odbc.dm.lib, odbc.statement.h
    lib.SQLGetData.argtypes = [ctypes.c_void_p, ctypes.c_ushort, ctypes.c_short, ctypes.c_void_p, v.SQLLEN,
                               ctypes.c_void_p]

    def read(column, c_type, indicated=True):
        buffer = ctypes.create_string_buffer(b"\xab" * 64, 64)
        indicator = v.SQLLEN(12345)
        rc = lib.SQLGetData(h, column, c_type, buffer, v.SQLLEN(64), ctypes.byref(indicator) if indicated else None)
        states = [d[0] for d in odbc.dm.diag(v.SQL_HANDLE_STMT, h)] if rc != v.SQL_SUCCESS else []
        unit = 2 if c_type == v.SQL_C_WCHAR else 1
        size = FIXED_SIZES.get(c_type, indicator.value + unit if indicator.value >= 0 else 0)
        return rc, indicator.value, buffer.raw[:size] if rc in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO) else b"", states

    def schedule(row, column):
        """The calls on the cell: (C type, with an indicator) each."""
        c_type = SEEDED_C_TYPES[column - 1]
        if row % 7 == 3:
            c_type = v.SQL_C_WCHAR if c_type == v.SQL_C_CHAR else v.SQL_C_CHAR
        calls = [(c_type, row % 5 != 2)]
        if row % 3 == 1:
            calls.append((c_type, True))
        return calls

    outcomes = []
    for probed in (True, False):
        odbc.close_cursor_if_open()
        odbc.execute("SELECT * FROM generated.rows_40_seed_5")
        got = []
        row = 0
        while odbc.fetch():
            for column in range(1, 9):
                for number, (c_type, indicated) in enumerate(schedule(row, column)):
                    if probed and number == 0:
                        lib.SQLGetData(h, column, c_type, None, v.SQLLEN(0), None)
                    got.append((row, column, c_type, indicated, read(column, c_type, indicated)))
            row += 1
        outcomes.append(got)
    check(len(outcomes[0]) > 320, "repeated reads: %d calls" % len(outcomes[0]))
    for probed, repeated in zip(*outcomes):
        check(probed == repeated, "repeated read %r, after a read of nothing %r" % (repeated, probed))
    def second(calls, n):
        return n > 0 and calls[n - 1][:2] == calls[n][:2]

    for calls in outcomes:
        for n, (row, column, _, _, result) in enumerate(calls):
            if second(calls, n):
                check(result[0] == v.SQL_NO_DATA, "row %d column %d: a second call gave %r" % (row, column, result))
    firsts = [o[4] for n, o in enumerate(outcomes[1]) if not second(outcomes[1], n)]
    for want, message in ((lambda r: r[0] == v.SQL_ERROR and r[3] == ["22002"], "22002"),
                          (lambda r: r[0] == v.SQL_SUCCESS and r[1] >= 0, "a value")):
        check(any(want(r) for r in firsts), "repeated reads: no first call gave %s" % message)
    odbc.close()


SQL_ARD_TYPE = -99
SQL_ATTR_APP_ROW_DESC, SQL_UNBIND = 10010, 2
SQL_DESC_CONCISE_TYPE, SQL_DESC_DATETIME_INTERVAL_PRECISION = 2, 26
SQL_C_INTERVAL_YEAR, SQL_C_INTERVAL_SECOND = 101, 106
# (column of the fixture's first row, C type, ARD fields, what the C type holds: the interval field
# written, or the numeric structure)
ARD_CELLS = [
    ("c_numeric", v.SQL_C_INTERVAL_DAY, {SQL_DESC_DATETIME_INTERVAL_PRECISION: 3}, "day"),
    ("c_numeric", SQL_C_INTERVAL_YEAR, {SQL_DESC_DATETIME_INTERVAL_PRECISION: 9}, "year"),
    ("c_numeric", v.SQL_C_INTERVAL_DAY, {SQL_DESC_DATETIME_INTERVAL_PRECISION: 2}, "day"),
    ("c_float", SQL_C_INTERVAL_SECOND, {SQL_DESC_DATETIME_INTERVAL_PRECISION: 2, v.SQL_DESC_PRECISION: 3}, "second"),
    ("c_numeric", v.SQL_C_NUMERIC, {v.SQL_DESC_PRECISION: 5, v.SQL_DESC_SCALE: 2}, "numeric"),
]
INTERVAL_FIELDS = {"year": 8, "day": 8, "second": 20}


def ard_expected(c_type, fields, kind, value):
    """(return code, SQLSTATEs, indicator, value) of the cell under the ARD's fields, from decimal."""
    if kind == "numeric":
        precision, scale = fields[v.SQL_DESC_PRECISION], fields[v.SQL_DESC_SCALE]
        scaled = value.scaleb(scale)
        whole = int(scaled.to_integral_value(rounding=decimal.ROUND_DOWN))
        if len(str(abs(whole))) > precision:
            return v.SQL_ERROR, ["22003"], None, None
        cut = D(whole) != scaled
        return (v.SQL_SUCCESS_WITH_INFO if cut else v.SQL_SUCCESS, ["01S07"] if cut else [], 19,
                (precision, scale, 1 if value >= 0 else 0, abs(whole)))
    whole = int(value.to_integral_value(rounding=decimal.ROUND_DOWN))
    if len(str(abs(whole))) > fields[SQL_DESC_DATETIME_INTERVAL_PRECISION]:
        return v.SQL_ERROR, ["22015"], None, None
    digits = fields.get(v.SQL_DESC_PRECISION, 6) if kind == "second" else 0
    fraction = (value - whole).scaleb(digits)
    cut = fraction != fraction.to_integral_value(rounding=decimal.ROUND_DOWN) or (digits == 0 and value != whole)
    return (v.SQL_SUCCESS_WITH_INFO if cut else v.SQL_SUCCESS, ["01S07"] if cut else [], 28,
            (c_type - 100, whole, int(fraction) if kind == "second" else 0))


def ard_type_reads(run):
    """A cell read with SQLGetData as SQL_ARD_TYPE takes the ARD record's type and fields as the same
    cell bound to that record does: interval leading and seconds precisions, numeric precision and
    scale, each against the fixture value through decimal."""
    odbc = v.Odbc(v.connection_string(run, DSN))
    lib, h = odbc.dm.lib, odbc.statement.h
    lib.SQLGetData.argtypes = [ctypes.c_void_p, ctypes.c_ushort, ctypes.c_short, ctypes.c_void_p, v.SQLLEN,
                               ctypes.c_void_p]
    names = [c[0] for c in jobs_routes.ALLTYPES]

    def ard():
        desc = ctypes.c_void_p()
        odbc.statement.call("SQLGetStmtAttr", SQL_ATTR_APP_ROW_DESC, ctypes.byref(desc), 0, None)
        return desc

    def set_fields(desc, fields):
        for field, value in fields:
            odbc.dm.check(lib.SQLSetDescField(desc, 1, field, ctypes.c_void_p(value), 0), v.SQL_HANDLE_DESC, desc,
                          "SQLSetDescField")

    def outcome(rc, indicator, buffer, kind):
        states = [d[0] for d in odbc.dm.diag(v.SQL_HANDLE_STMT, h)] if rc != v.SQL_SUCCESS else []
        if rc not in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO):
            return rc, states, None, None
        raw = buffer.raw
        if kind == "numeric":
            value = (raw[0], ctypes.c_byte(raw[1]).value, raw[2], int.from_bytes(raw[3:19], "little"))
        else:
            code = int.from_bytes(raw[0:4], "little")
            field = int.from_bytes(raw[INTERVAL_FIELDS[kind]:INTERVAL_FIELDS[kind] + 4], "little")
            value = (code, field, int.from_bytes(raw[24:28], "little"))
        return rc, states, indicator.value, value

    for column, c_type, extra, kind in ARD_CELLS:
        value = D(str(jobs_routes.ALLTYPES_ROWS[0][names.index(column)]))
        fields = [(SQL_DESC_CONCISE_TYPE, c_type)] + sorted(extra.items())
        statement = "SELECT %s FROM ds1.alltypes ORDER BY rowid" % column
        label = "%s as C type %d with %r" % (column, c_type, extra)
        buffer = ctypes.create_string_buffer(b"\xab" * 32, 32)
        indicator = v.SQLLEN(12345)
        odbc.close_cursor_if_open()
        lib.SQLFreeStmt(h, SQL_UNBIND)
        odbc.execute(statement)
        odbc.statement.call("SQLBindCol", 1, c_type, buffer, 32, ctypes.byref(indicator))
        desc = ard()
        set_fields(desc, fields[1:] + [(v.SQL_DESC_DATA_PTR, ctypes.addressof(buffer))])
        rc = lib.SQLFetch(h)
        bound = outcome(rc, indicator, buffer, kind)
        odbc.close_cursor_if_open()
        lib.SQLFreeStmt(h, SQL_UNBIND)
        odbc.execute(statement)
        set_fields(ard(), fields)
        check(odbc.fetch(), "%s: no row" % label)
        buffer = ctypes.create_string_buffer(b"\xab" * 32, 32)
        indicator = v.SQLLEN(12345)
        rc = lib.SQLGetData(h, 1, SQL_ARD_TYPE, buffer, v.SQLLEN(32), ctypes.byref(indicator))
        read = outcome(rc, indicator, buffer, kind)
        want = ard_expected(c_type, extra, kind, value)
        print("%s: bound %r, SQL_ARD_TYPE %r" % (label, bound, read))
        check(bound == want, "%s bound: %r, expected %r" % (label, bound, want))
        check(read == want, "%s by SQLGetData as SQL_ARD_TYPE: %r, expected %r" % (label, read, want))
    odbc.close()


def one_record_per_cut(run):
    """A binary cell cut by a buffer too small for a digit and its terminator, and an empty one by a
    buffer too small for the terminator, read with SQLGetData and bound, as text and wide text under
    unixODBC (two-byte units) and iODBC (four-byte units): one 01004 record per call, on row 1 and
    column 1."""
    iodbc = v.connection_string(run, driver=sys.argv[1])
    names = [c[0] for c in jobs_routes.ALLTYPES]
    values = [row[names.index("c_bytes")] for row in jobs_routes.ALLTYPES_ROWS[:2]]
    check([len(x) for x in values] == [4, 0], "one record per cut: the fixture's binary values changed")
    for manager, library, text, unit in (("unixODBC", None, v.connection_string(run, DSN), 2),
                                         ("iODBC", "libiodbc.so.2", iodbc, 4)):
        odbc = v.Odbc(text, library)
        lib, h = odbc.dm.lib, odbc.statement.h
        lib.SQLGetData.argtypes = [ctypes.c_void_p, ctypes.c_ushort, ctypes.c_short, ctypes.c_void_p, v.SQLLEN,
                                   ctypes.c_void_p]
        cuts = [(c_type, rowid, size) for c_type, width in ((v.SQL_C_CHAR, 1), (v.SQL_C_WCHAR, unit))
                for rowid, sizes in ((1, range(2 * width + 1)), (2, range(width))) for size in sizes]
        for c_type, rowid, size in cuts:
            statement = "SELECT c_bytes FROM ds1.alltypes WHERE rowid = %d" % rowid
            for road in ("SQLGetData", "SQLBindCol"):
                buffer = ctypes.create_string_buffer(b"\xab" * (size + 1), size + 1)
                indicator = v.SQLLEN()
                odbc.close_cursor_if_open()
                lib.SQLFreeStmt(h, SQL_UNBIND)
                odbc.execute(statement)
                if road == "SQLBindCol":
                    odbc.statement.call("SQLBindCol", 1, c_type, buffer, size, ctypes.byref(indicator))
                    rc = lib.SQLFetch(h)
                else:
                    check(odbc.fetch(), "one record per cut: no row")
                    rc = lib.SQLGetData(h, 1, c_type, buffer, v.SQLLEN(size), ctypes.byref(indicator))
                records = [(r[0], r[3], r[4]) for r in odbc.dm.diag(v.SQL_HANDLE_STMT, h, cells=True)]
                check((rc, records) == (v.SQL_SUCCESS_WITH_INFO, [("01004", 1, 1)]),
                      "%s, %s of rowid %d as C type %d into %d bytes: %d %r, expected one 01004 on row 1, "
                      "column 1" % (manager, road, rowid, c_type, size, rc, records))
        odbc.close()


QUERY_PATH = r"/corvanta/v2/projects/p/queries"


def nested_control_characters(run):
    """Strings inside an array and a record that hold U+0000 and other control characters: the
    cell's text is JSON whose strings read back as the service's values."""
    texts = ["a\u0000b", "\u001f\t", "\U0001F600\u0000"]
    fields = [{"name": "a", "type": "STRING", "mode": "REPEATED"},
              {"name": "r", "type": "RECORD", "mode": "NULLABLE",
               "fields": [{"name": "s", "type": "STRING", "mode": "NULLABLE"}]}]
    cells = [{"v": [{"v": t} for t in texts]}, {"v": {"f": [{"v": texts[0]}]}}]
    answer = {"kind": "query", "jobComplete": True, "queryId": "q1", "totalRows": "1",
              "schema": {"fields": fields}, "rows": [{"f": cells}]}
    run.admin("/scenarios/clear", {})
    run.admin("/scenario", {"service": "corvanta", "method": "POST", "path": QUERY_PATH,
                            "answers": [{"status": 200, "json": answer}]})
    odbc = v.Odbc(v.connection_string(run, DSN))
    try:
        odbc.execute("SELECT a, r FROM ds1.nested")
        check(odbc.fetch(), "nested control characters: no row")
        for column, want in ((1, texts), (2, [texts[0]])):
            try:
                cell = json.loads(odbc.get(column, v.SQL_C_CHAR, 4096).decode("utf-8"))
                got = [item["v"] for item in cell["v"]] if column == 1 else [f["v"] for f in cell["v"]["f"]]
            except v.OdbcError as e:
                got = "error %s %s" % (e.state, e.text)
            check(got == want, "nested control characters, column %d: %r, expected %r" % (column, got, want))
    finally:
        odbc.close()
        run.admin("/scenarios/clear", {})


def main():
    v.main([cell_values, small_parts, shrinking_buffers, repeated_reads, ard_type_reads, one_record_per_cut,
            nested_control_characters, many_pages, failing_pages, close_mid_download], check, failures, DSN,
           driver_keys={"MaxThreads": MAX_THREADS}, time_limit=900)


if __name__ == "__main__":
    main()
