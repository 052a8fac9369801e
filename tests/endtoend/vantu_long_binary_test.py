#!/usr/bin/python3
"""Long and binary values of the warehouse driver through unixODBC and iODBC against the stand-in,
in its default universe (where the storage read path resolves the service's name):
- BYTES cells (decoded lengths of every remainder mod 3, with and without padding, one of about
  3 MB) read by SQLGetData in parts as SQL_C_BINARY, and as the hexadecimal text of SQL_C_CHAR and
  SQL_C_WCHAR, against Python's base64: every truncated part fills its buffer (binary) or every
  whole digit before the terminator, 01004 with the length still to come or SQL_NO_TOTAL, the last
  part its own length, then SQL_NO_DATA;
- a BYTES cell whose text is no Base64 fails the read with an error, not fewer or other bytes;
- wide text (UseWVarChar=1) read as SQL_C_BINARY: its UTF-16 bytes, each part full to the last byte
  of its buffer also where the buffer ends inside a code unit or a surrogate pair, on both roads,
  and the same in a bound column;
- what SQL_GETDATA_EXTENSIONS claims against what SQLGetData does (any column, any order, bound
  columns; not in a rowset of more rows), and SQLGetData into no buffer, also with the driver loaded
  without a driver manager;
- data-at-execution values of several MB in pieces of odd sizes (binary into BYTES, UTF-8, UTF-16):
  the value the service is sent is the pieces joined, and it reads back the same;
- a single cell of 20 MB on the page road and the storage road, read whole and exact, the peak
  memory a small multiple of the cell; rows of many cells of long wide text on both roads;
- SQL_ATTR_MAX_ROWS on both roads, in rowsets that do not divide it, across page and block ends;
- SQL_ATTR_QUERY_TIMEOUT while the service holds the query, its job's poll or a script's job:
  HYT00 about the timeout, and the statement and its connection run on at once.

    vantu_long_binary_test.py <driver library> <messages folder>
"""
import base64
import ctypes
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

DSN = "vantu"
QUERY_ROUTE = {"service": "corvanta", "method": "POST", "path_regex": r"/corvanta/v2/projects/[^/]+/queries"}
PAGE_ROUTE = {"service": "corvanta", "method": "GET", "path_regex": r"/corvanta/v2/projects/[^/]+/queries/.+"}
INSERT_ROUTE = {"service": "corvanta", "method": "POST", "path_regex": r"/corvanta/v2/projects/[^/]+/jobs"}
SQL_GETDATA_EXTENSIONS = 81
SQL_GD_ANY_COLUMN, SQL_GD_ANY_ORDER, SQL_GD_BLOCK, SQL_GD_BOUND = 1, 2, 4, 8
SQL_ATTR_MAX_ROWS, SQL_ATTR_QUERY_TIMEOUT = 1, 0
SQL_ATTR_ROWS_FETCHED_PTR, SQL_ATTR_ROW_ARRAY_SIZE = 26, 27
SQL_UNBIND = 2
FILL = b"\xAA"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


def managers(run, **keys):
    """(name, library, wide encoding, connection string) of each driver manager, with the keys."""
    extra = "".join(";%s=%s" % kv for kv in keys.items())
    iodbc = v.connection_string(run, driver=sys.argv[1])
    return (("unixODBC", None, "utf-16-le", v.connection_string(run, dsn=DSN, **keys)),
            ("iODBC", "libiodbc.so.2", "utf-32-le", iodbc + extra))


def get_data(odbc, column, c_type, size):
    """(return code, length, the buffer's bytes, first SQLSTATE) of one SQLGetData."""
    buffer = ctypes.create_string_buffer(FILL * max(size, 1), max(size, 1))
    length = v.SQLLEN(-99)
    rc = odbc.dm.lib.SQLGetData(odbc.statement.h, column, c_type, buffer, size, ctypes.byref(length))
    states = [d[0] for d in odbc.dm.diag(v.SQL_HANDLE_STMT, odbc.statement.h)] if rc not in (0, 100) else []
    return rc, length.value, buffer.raw[:size], (states or [""])[0]


def read_parts(odbc, column, c_type, size, unit=1, limit=None, want=b""):
    """The value read in parts of `size` bytes (at most `limit` parts, else as many as the value
    `want` takes and a few more) and the first thing wrong with the parts: binary parts are their
    whole buffer, character ones every whole code unit before their terminator; a truncated part is
    01004 telling the bytes still to come or SQL_NO_TOTAL."""
    binary = c_type == v.SQL_C_BINARY
    room = size if binary else (size // unit - 1) * unit
    data = b""
    parts = 0
    most = limit or len(want) // max(room, 1) + 3
    while True:
        if parts == most:
            return data, "" if limit else "no end after %d parts" % parts
        parts += 1
        rc, length, raw, state = get_data(odbc, column, c_type, size)
        if rc == v.SQL_SUCCESS_WITH_INFO:
            if state != "01004" or (not binary and raw[room:room + unit] != b"\0" * unit):
                return data, "part %d: %s %r" % (parts, state, raw[-8:])
            if length != v.SQL_NO_TOTAL and length < room:
                return data, "part %d told %d" % (parts, length)
            data += raw[:room]
            continue
        if rc != v.SQL_SUCCESS:
            return data, "part %d returned %d %s" % (parts, rc, state)
        if not 0 <= length <= room:
            return data, "the last part told %d" % length
        data += raw[:length]
        rc = get_data(odbc, column, c_type, size)[0]
        return data, ("" if rc == v.SQL_NO_DATA else "a call after the last part returned %d" % rc)


def seeded(rnd, n):
    return bytes(rnd.getrandbits(8) for _ in range(n))


def bytes_in_parts(run):
    """BYTES cells of a made table, read in parts as binary and as hexadecimal text."""
    rnd = random.Random(11)
    values = [b"", b"\x00", b"\xff\xfe", b"abc", b"\x00\x01\x02\x03", seeded(rnd, 5), seeded(rnd, 6), seeded(rnd, 100),
              seeded(rnd, 3 * 1024 * 1024 + 2)]
    run.admin("/tables/make", {"table": "ds2.blobs", "fields": [
        {"name": "id", "type": "INTEGER"}, {"name": "b", "type": "BYTES"}],
        "rows": [[i, base64.b64encode(b).decode()] for i, b in enumerate(values)]})
    # (C type, buffer sizes for short values, for the long one)
    reads = [(v.SQL_C_BINARY, (1, 2, 3, 4), (4096, 65537)), (v.SQL_C_CHAR, (2, 3, 4, 5), (4096, 65537)),
             (v.SQL_C_WCHAR, None, None)]
    for manager, library, wide, connection in managers(run):
        odbc = v.Odbc(connection, library)
        unit = len("a".encode(wide))
        for c_type, short_sizes, long_sizes in reads:
            if c_type == v.SQL_C_WCHAR:
                short_sizes, long_sizes = (2 * unit, 3 * unit, 3 * unit + 1), (4096 * unit,)
            for size in short_sizes + long_sizes:
                odbc.close_cursor_if_open()
                odbc.execute("SELECT id, b FROM ds2.blobs ORDER BY id")
                for value in values:
                    check(odbc.fetch(), "%s: no row" % manager)
                    where = "%s, %d bytes as C type %d in parts of %d" % (manager, len(value), c_type, size)
                    # Of the long value in small parts, a prefix only.
                    limit = 300 if len(value) > 1000 and size in short_sizes else None
                    want = value if c_type == v.SQL_C_BINARY else value.hex().upper().encode(
                        "ascii" if c_type == v.SQL_C_CHAR else wide)
                    data, wrong = read_parts(odbc, 2, c_type, size, unit if c_type == v.SQL_C_WCHAR else 1, limit, want)
                    check(not wrong and (want.startswith(data) if limit else data == want),
                          "%s: %s, %d of %d bytes" % (where, wrong, len(data), len(want)))
        odbc.close()


def bytes_not_base64(run):
    """A page whose BYTES cell is no Base64 (Python refuses it too): the read of that cell fails with
    an error naming the BYTES text; the cells around it read as Python decodes them."""
    good = base64.b64encode(bytes(range(256)) * 40).decode()
    for text in ("AQI", "!!!!", "AQ ID", "A===", "AQ=D", "AQ==AQ==", good + "*", "-_-_"):
        try:
            base64.b64decode(text, validate=True)
            check(False, "Python decodes %r" % text)
        except ValueError:
            pass
        cells = [good, text, "AQID"]
        answer = {"kind": "query", "jobComplete": True, "totalRows": str(len(cells)),
                  "jobReference": {"projectId": "p", "jobId": "jbytes", "location": "US"},
                  "schema": {"fields": [{"name": "b", "type": "BYTES"}]},
                  "rows": [{"f": [{"v": c}]} for c in cells]}
        run.admin("/scenarios/clear", {})
        run.scenario(answers=[{"json": answer}], **QUERY_ROUTE)
        odbc = v.Odbc(v.connection_string(run, dsn=DSN))
        odbc.execute("SELECT b FROM anywhere")
        got = []
        for _ in cells:
            check(odbc.fetch(), "%r: a row is missing" % text[-8:])
            rc, length, raw, state = get_data(odbc, 1, v.SQL_C_BINARY, 1 << 16)
            records = odbc.dm.diag(v.SQL_HANDLE_STMT, odbc.statement.h) if rc == v.SQL_ERROR else []
            got.append(raw[:length] if rc == v.SQL_SUCCESS else (rc, state, records[0][1] if records else 0))
        want = [base64.b64decode(good), (v.SQL_ERROR, "HY000", 1000522), b"\x01\x02\x03"]
        check(got == want, "the cell %r among good ones: %r" % (text[-12:], [g[:8] for g in got]))
        odbc.close()
    run.admin("/scenarios/clear", {})


MIXED = "a\u00e9\u20ac\U0001F600"


def wide_text_as_binary(run):
    """Text of a SQL_WVARCHAR column read as SQL_C_BINARY: its UTF-16LE bytes (the driver's wide
    data, whatever the manager's SQLWCHAR is), every part full to its buffer's last byte, from pages
    and from the storage read path."""
    short, long_ = MIXED * 3 + "z", MIXED * 200000
    for manager, library, _, connection in managers(run, UseWVarChar=1):
        odbc = v.Odbc(connection, library)
        for text, sizes in ((short, (1, 2, 3, 5, 7)), (long_, (4095, 65537))):
            want = text.encode("utf-16-le")
            sql = "SELECT '%s' AS w" % text if len(text) < 100 else (
                "SELECT replace(hex(zeroblob(%d)), '00', 'a' || char(233, 8364, 128512)) AS w" % (len(text) // 4))
            for size in sizes:
                odbc.close_cursor_if_open()
                odbc.execute(sql)
                check(odbc.fetch(), "%s: no row" % manager)
                data, wrong = read_parts(odbc, 1, v.SQL_C_BINARY, size, want=want)
                check(not wrong and data == want, "%s, %d characters in parts of %d: %s, %d of %d bytes, first "
                      "difference at %s" % (manager, len(text), size, wrong, len(data), len(want), next(
                          (i for i in range(min(len(data), len(want))) if data[i] != want[i]), None)))
        for size in (3, 7):
            odbc.close_cursor_if_open()
            buffer = ctypes.create_string_buffer(FILL * (size + 1), size + 1)
            length = v.SQLLEN()
            odbc.statement.call("SQLBindCol", 1, v.SQL_C_BINARY, buffer, size, ctypes.byref(length))
            odbc.execute("SELECT '%s' AS w" % short)
            rc = odbc.dm.lib.SQLFetch(odbc.statement.h)
            want = short.encode("utf-16-le")
            check(rc == v.SQL_SUCCESS_WITH_INFO and buffer.raw == want[:size] + FILL and
                  length.value in (len(want), v.SQL_NO_TOTAL),
                  "%s, bound in %d bytes: %d %r told %d" % (manager, size, rc, buffer.raw, length.value))
            odbc.dm.lib.SQLFreeStmt(odbc.statement.h, SQL_UNBIND)
        odbc.close()
    # Over the storage read path: three rows of one a page.
    odbc = v.Odbc(v.connection_string(run, dsn=DSN, UseWVarChar=1, RowsFetchedPerBlock=1, **v.STORAGE_ROAD))
    want = short.encode("utf-16-le")
    for size in (1, 3, 7):
        odbc.close_cursor_if_open()
        odbc.execute(" UNION ALL ".join(["SELECT '%s' AS w" % short] * 3))
        for row in range(3):
            check(odbc.fetch(), "storage: row %d" % row)
            data, wrong = read_parts(odbc, 1, v.SQL_C_BINARY, size, want=want)
            check(not wrong and data == want, "storage, row %d in parts of %d: %s, %r" % (row, size, wrong, data))
    odbc.close()


def getdata_claims(run):
    """SQL_GETDATA_EXTENSIONS claims any column, any order and bound columns, not rowsets of more
    rows: an earlier column and a bound one read after a later one, a column read whole and asked
    for again SQL_NO_DATA, column 0 (no bookmarks) and one past the last 07009, a rowset of three
    HY109."""
    for manager, library, _, connection in managers(run):
        odbc = v.Odbc(connection, library)
        claims = odbc.connection.get_info(SQL_GETDATA_EXTENSIONS, "i")
        check(claims & (SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND | SQL_GD_BLOCK) ==
              SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND, "%s: SQL_GETDATA_EXTENSIONS %#x" % (manager, claims))
        bound = ctypes.create_string_buffer(16)
        length = v.SQLLEN()
        odbc.statement.call("SQLBindCol", 2, v.SQL_C_CHAR, bound, 16, ctypes.byref(length))
        odbc.execute("SELECT 'one' AS a, 'two' AS b, X'0A0B' AS c")
        check(odbc.fetch() and bound.value == b"two", "%s: the bound column %r" % (manager, bound.value))
        steps = [(3, v.SQL_C_BINARY, (v.SQL_SUCCESS, b"\x0a\x0b", "")), (1, v.SQL_C_CHAR, (v.SQL_SUCCESS, b"one", "")),
                 (1, v.SQL_C_CHAR, (v.SQL_NO_DATA, b"", "")), (2, v.SQL_C_CHAR, (v.SQL_SUCCESS, b"two", "")),
                 (0, v.SQL_C_CHAR, (v.SQL_ERROR, b"", "07009")), (4, v.SQL_C_CHAR, (v.SQL_ERROR, b"", "07009"))]
        for column, c_type, want in steps:
            rc, got, raw, state = get_data(odbc, column, c_type, 16)
            value = raw[:got] if rc == v.SQL_SUCCESS else b""
            check((rc, value, state) == want, "%s: column %d as C type %d: %r" % (manager, column, c_type,
                                                                                 (rc, value, state)))
        odbc.close_cursor_if_open()
        odbc.dm.lib.SQLFreeStmt(odbc.statement.h, SQL_UNBIND)
        odbc.statement.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(3))
        odbc.execute("SELECT id, name FROM ds1.people ORDER BY id")
        check(odbc.dm.lib.SQLFetch(odbc.statement.h) == v.SQL_SUCCESS, "%s: a rowset of three" % manager)
        rc, _, _, state = get_data(odbc, 2, v.SQL_C_CHAR, 16)
        check((rc, state) == (v.SQL_ERROR, "HY109"),
              "%s: SQLGetData in a rowset of three: %d %s" % (manager, rc, state))
        odbc.close()


def getdata_without_a_target(run):
    """SQLGetData into no buffer, through each driver manager and with the driver loaded directly:
    HY009 whatever the C type and length (a character target of a STRING column included); the
    column then reads whole."""
    direct = managers(run)[1][3]
    for manager, library, _, connection in managers(run) + (("no driver manager", sys.argv[1], None, direct),):
        odbc = v.Odbc(connection, library)
        odbc.execute("SELECT 'hello' AS s, 5 AS i, X'0102' AS b")
        check(odbc.fetch(), "%s: no row" % manager)
        lib = odbc.dm.lib
        for column, c_type, size in ((1, v.SQL_C_CHAR, 64), (1, v.SQL_C_WCHAR, 64), (1, v.SQL_C_BINARY, 64),
                                     (2, v.SQL_C_SLONG, 4), (3, v.SQL_C_BINARY, 0), (1, v.SQL_C_CHAR, 0)):
            length = v.SQLLEN(-99)
            rc = lib.SQLGetData(odbc.statement.h, column, c_type, None, size, ctypes.byref(length))
            states = [d[0] for d in odbc.dm.diag(v.SQL_HANDLE_STMT, odbc.statement.h)]
            check((rc, states[:1], length.value) == (v.SQL_ERROR, ["HY009"], -99),
                  "%s: column %d as C type %d into no buffer of %d: %d %r, told %d" % (
                      manager, column, c_type, size, rc, states, length.value))
        rc, length, raw, _ = get_data(odbc, 1, v.SQL_C_CHAR, 16)
        check((rc, raw[:length]) == (v.SQL_SUCCESS, b"hello"), "%s: the column afterwards: %d %r" % (manager, rc, raw))
        odbc.close()


def sent_in_pieces(run, odbc, c_type, sql_type, size, data, pieces, sql):
    """Executes sql with its parameter's data in pieces of the sizes given in turn: (the parameter the
    service was sent, or None, and a description of what failed)."""
    st = odbc.statement
    odbc.close_cursor_if_open()
    odbc.dm.lib.SQLFreeStmt(st.h, v.SQL_RESET_PARAMS)
    indicator = v.SQLLEN(v.SQL_DATA_AT_EXEC)
    st.keep = [indicator]
    st.call("SQLBindParameter", 1, v.SQL_PARAM_INPUT, c_type, sql_type, size, 0, ctypes.c_void_p(1), 0,
            ctypes.byref(indicator))
    mark = run.mark()
    lib = odbc.dm.lib
    token = ctypes.c_void_p()
    if lib.SQLExecDirect(st.h, sql.encode(), v.SQL_NTS) != v.SQL_NEED_DATA or \
            lib.SQLParamData(st.h, ctypes.byref(token)) != v.SQL_NEED_DATA:
        return None, "no data asked for"
    at = count = 0
    while at < len(data):
        piece = data[at:at + pieces[count % len(pieces)]]
        at += len(piece)
        count += 1
        buffer = ctypes.create_string_buffer(piece, len(piece))
        if lib.SQLPutData(st.h, buffer, len(piece)) != v.SQL_SUCCESS:
            return None, "piece %d: %s" % (count, odbc.dm.diag(v.SQL_HANDLE_STMT, st.h))
    if lib.SQLParamData(st.h, ctypes.byref(token)) != v.SQL_SUCCESS:
        return None, "the last SQLParamData: %s" % odbc.dm.diag(v.SQL_HANDLE_STMT, st.h)
    sent = [v.body(e) for e in v.journal_requests(run, mark, "POST")]
    runs = [b for b in sent if not b.get("configuration", {}).get("dryRun")]
    parameters = [b.get("queryParameters") or b.get("configuration", {}).get("query", {}).get("queryParameters")
                  for b in runs]
    return (parameters[-1] or [None])[0] if parameters else None, "%d pieces" % count


def long_parameters(run):
    """Values of several MB sent in pieces of odd sizes: the service is sent exactly the pieces
    joined (base64 of the bytes for BYTES), and the value reads back the same."""
    rnd = random.Random(5)
    blob = seeded(rnd, 3 * 1024 * 1024 + 1)
    text = "".join(rnd.choice(["a", "\u00e9", "\u20ac", "\U0001F600", "'", "\\", '"', "\n"]) for _ in range(1 << 20))
    odbc = v.Odbc(v.connection_string(run, dsn=DSN))
    odbc.execute("CREATE TABLE ds2.long_values (id INT64, b BYTES, s STRING)")
    odbc.execute("INSERT INTO ds2.long_values (id) VALUES (1)")
    cases = [
        # name, C type, SQL type, data, piece sizes, column, what the service is sent
        ("binary", v.SQL_C_BINARY, v.SQL_VARBINARY, blob, [65533, 1, 7, 100000], "b",
         ("BYTES", base64.b64encode(blob).decode())),
        ("hexadecimal digits", v.SQL_C_CHAR, v.SQL_VARBINARY, blob.hex().encode(), [65533, 1, 7], "b",
         ("BYTES", base64.b64encode(blob).decode())),
        ("UTF-8 text", v.SQL_C_CHAR, v.SQL_VARCHAR, text.encode("utf-8"), [65533, 1, 7, 100001], "s", ("STRING", text)),
        ("UTF-16 text", v.SQL_C_WCHAR, v.SQL_WVARCHAR, text.encode("utf-16-le"), [65534, 3, 8, 100001], "s",
         ("STRING", text)),
    ]
    for name, c_type, sql_type, data, pieces, column, (kind, value) in cases:
        size = len(blob) if kind == "BYTES" else len(text)
        parameter, what = sent_in_pieces(run, odbc, c_type, sql_type, size, data, pieces,
                                         "UPDATE ds2.long_values SET %s = ? WHERE id = 1" % column)
        got = (parameter or {}).get("parameterType", {}).get("type"), (parameter or {}).get("parameterValue", {}).get(
            "value")
        check(got == (kind, value), "%s, %s: sent as %s of %d characters, the same: %s" % (
            name, what, got[0], len(got[1] or ""), got[1] == value))
        odbc.close_cursor_if_open()
        odbc.execute("SELECT %s FROM ds2.long_values WHERE id = 1" % column)
        odbc.fetch()
        back = odbc.get(1, v.SQL_C_BINARY if kind == "BYTES" else v.SQL_C_WCHAR, 1 << 20)
        check(back == (blob if kind == "BYTES" else text), "%s: read back %d" % (name, len(back or "")))
    odbc.close()


def peak_kib():
    with open("/proc/self/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmHWM"))


def cell_beyond_the_buffers(run):
    """One cell of 20 MB, far past a page's read-ahead and the transfer buffers, in a result of four
    rows of one a page, on the page road and the storage road: read whole into one buffer, exact,
    while the process's peak memory grows by a small multiple of the cell at most."""
    n = 20 << 20
    run.admin("/tables/make", {"table": "ds2.one_big_cell", "fields": [
        {"name": "id", "type": "INTEGER"}, {"name": "s", "type": "STRING"}],
        "rows": [[i, "x" if i != 1 else None] for i in range(4)]})
    odbc = v.Odbc(v.connection_string(run, dsn=DSN))
    odbc.execute("UPDATE ds2.one_big_cell SET s = replace(hex(zeroblob(%d)), '00', 'q9') WHERE id = 1" % (n // 2))
    odbc.close()
    buffer = ctypes.create_string_buffer(n + 1)
    for road, keys in (("pages", v.PAGE_ROAD), ("storage", v.STORAGE_ROAD)):
        odbc = v.Odbc(v.connection_string(run, dsn=DSN, RowsFetchedPerBlock=1, **keys))
        try:
            with open("/proc/self/clear_refs", "w") as f:
                f.write("5")
            before = peak_kib()
        except OSError:
            before = None
        odbc.execute("SELECT id, s FROM ds2.one_big_cell ORDER BY id")
        for row in range(4):
            check(odbc.fetch(), "%s: row %d" % (road, row))
            length = v.SQLLEN()
            rc = odbc.dm.lib.SQLGetData(odbc.statement.h, 2, v.SQL_C_CHAR, buffer, n + 1, ctypes.byref(length))
            want = b"q9" * (n // 2) if row == 1 else b"x"
            check(rc == v.SQL_SUCCESS and length.value == len(want) and buffer.raw[:len(want)] == want,
                  "%s, row %d: %d, told %d" % (road, row, rc, length.value))
        check(not odbc.fetch(), "%s: a row after the last" % road)
        grown = (peak_kib() - before) << 10 if before is not None else 0
        print("  %s: the peak grew by %.1f MB" % (road, grown / 1048576.0))
        # A sanitizer runtime keeps freed memory for a while: its peak says nothing of the driver's.
        check(grown < 8 * n or "san" in os.environ.get("LD_PRELOAD", ""),
              "%s: the peak memory grew by %d bytes for a cell of %d" % (road, grown, n))
        odbc.close()


def many_wide_cells(run):
    """A row of 48 cells of 120000 characters each, beyond the basic plane too, on both roads and
    as narrow and wide columns: every cell read whole as SQL_C_WCHAR is its text."""
    count, groups = 48, 30000
    cells = ", ".join("replace(hex(zeroblob(%d)), '00', char(%d, 233, 8364, 128512)) AS c%d" % (groups, 97 + i % 26, i)
                      for i in range(count))
    for road, keys in (("pages", v.PAGE_ROAD), ("storage", v.STORAGE_ROAD)):
        for wide in (0, 1):
            odbc = v.Odbc(v.connection_string(run, dsn=DSN, RowsFetchedPerBlock=1, UseWVarChar=wide, **keys))
            odbc.execute("SELECT %s UNION ALL SELECT %s UNION ALL SELECT %s" % (cells, cells, cells))
            wrong = []
            for row in range(3):
                check(odbc.fetch(), "%s: row %d" % (road, row))
                for i in range(count):
                    text = odbc.get(i + 1, v.SQL_C_WCHAR, 1 << 20)
                    if text != (chr(97 + i % 26) + "\u00e9\u20ac\U0001F600") * groups:
                        wrong.append((row, i, len(text or "")))
            check(not wrong, "%s, UseWVarChar=%d: cells not as sent %r" % (road, wide, wrong[:4]))
            odbc.close()


def limits_on_both_roads(run):
    """SQL_ATTR_MAX_ROWS on pages of 7 rows and on the storage read path, in rowsets of sizes that do
    not divide the limit: exactly that many rows, in order."""
    for road, keys in (("pages", v.PAGE_ROAD), ("storage", v.STORAGE_ROAD)):
        odbc = v.Odbc(v.connection_string(run, dsn=DSN, RowsFetchedPerBlock=7, **keys))
        st = odbc.statement
        for limit, rows in ((1, 1), (7, 3), (8, 3), (13, 5), (50, 4), (0, 6), (100, 7)):
            odbc.close_cursor_if_open()
            st.set_attr(SQL_ATTR_MAX_ROWS, ctypes.c_void_p(limit))
            st.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(rows))
            ids, fetched = (ctypes.c_int * rows)(), v.SQLULEN()
            st.set_attr(SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.byref(fetched), ctypes.c_void_p))
            st.call("SQLBindCol", 1, v.SQL_C_SLONG, ctypes.cast(ids, ctypes.c_void_p), 4, None)
            st.keep = [ids, fetched]
            mark = run.mark()
            st.exec_direct("SELECT * FROM generated.rows_50")
            got = []
            while st.call("SQLFetch") != v.SQL_NO_DATA:
                got += list(ids[:fetched.value])
            odbc.dm.lib.SQLFreeStmt(st.h, SQL_UNBIND)
            odbc.close_cursor_if_open()
            streamed = [e for e in run.wait_journal(mark, "grpc", count=2, timeout=5)
                        if e.get("method") == "ReadRows"] if road == "storage" else []
            check(got == list(range(min(limit, 50) if limit else 50)) and (road == "pages" or streamed),
                  "%s, at most %d rows in rowsets of %d: %d rows, %r, read over the storage path: %s" % (
                      road, limit, rows, len(got), got[-3:], bool(streamed)))
        odbc.close()


def query_timeout_then_usable(run):
    """A query timeout of 2 s while the service holds the query, the poll of its job or a script's job:
    HYT00 naming the attribute after about 2 s; the same statement, and the connection, run at once."""
    cases = [("a held jobs.query", QUERY_ROUTE, "SELECT id FROM ds1.people"),
             ("a held poll", PAGE_ROUTE, "SELECT id FROM ds1.people /* standin:polls=1 */"),
             ("a job that does not complete", None, "SELECT id FROM ds1.people /* standin:polls=100000 */"),
             ("a held script job", INSERT_ROUTE, "SELECT 1 AS a; SELECT 2 AS b")]
    odbc = v.Odbc(v.connection_string(run, dsn=DSN))
    st = odbc.statement
    st.set_attr(SQL_ATTR_QUERY_TIMEOUT, ctypes.c_void_p(2))
    other = odbc.connection.statement()
    for name, route, sql in cases:
        run.admin("/scenarios/clear", {})
        if route:
            run.scenario(answers=[{"delay_ms": 30000, "repeat": 5}], **route)
        odbc.close_cursor_if_open()
        start = time.monotonic()
        rc = odbc.dm.lib.SQLExecDirect(st.h, sql.encode(), v.SQL_NTS)
        took = time.monotonic() - start
        records = odbc.dm.diag(v.SQL_HANDLE_STMT, st.h)
        check(rc == v.SQL_ERROR and records[:1] and records[0][0] == "HYT00" and
              "SQL_ATTR_QUERY_TIMEOUT" in records[0][2] and 1.8 < took < 4.5,
              "%s: %d after %.1f s, %r" % (name, rc, took, records[:1]))
        run.admin("/scenarios/clear", {})
        start = time.monotonic()
        try:
            st.exec_direct("SELECT id FROM ds1.people WHERE id = 2")
            rows = st.fetch_all()
            other.exec_direct("SELECT name FROM ds1.people WHERE id = 3")
            rows += other.fetch_all()
        except v.OdbcError as e:
            rows = str(e)
        check(rows == [("2",), ("Chen",)] and time.monotonic() - start < 2,
              "%s: the statement and the connection afterwards: %r" % (name, rows))
        other.dm.lib.SQLFreeStmt(other.h, v.SQL_CLOSE)
    other.close()
    odbc.close()


def main():
    code = v.in_default_universe(sys.argv)
    if code is not None:
        sys.exit(code)
    v.main([bytes_in_parts, bytes_not_base64, wide_text_as_binary, getdata_claims, getdata_without_a_target,
            long_parameters, cell_beyond_the_buffers, many_wide_cells, limits_on_both_roads,
            query_timeout_then_usable], check, failures, DSN, time_limit=900)


if __name__ == "__main__":
    main()
