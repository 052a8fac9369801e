#!/usr/bin/python3
"""Results of the warehouse driver read over the storage read path, through unixODBC against the
stand-in's storage read service, inside the stand-in's namespace (the default universe, where gRPC
resolves the service's name):
- every column type of the fixture table read with SQLGetData as SQL_C_CHAR, SQL_C_WCHAR and its
  natural C type, and through pyodbc, gives exactly what the page road gives, with and without
  picosecond timestamps; a result with an INTERVAL column falls back to pages unless
  UnsupportedHTAPIFallback is off;
- a large result whose stream breaks in a transient way every few blocks: the checksum over every
  cell equals the stand-in's, and each stream reopens at the first row not yet delivered;
- a permanent status, a refused session, the retry budget and a block whose bytes and row count
  disagree (cut, counted too high, too low or empty), and a stream that ends without an error, or a
  session without a stream, before the result's rows end the fetch with their errors after the rows
  that decode;
- SQLCloseCursor in the middle of the stream cancels it;
- SQLCancel from another thread while a fetch waits for the read session or the stream's next
  block ends the fetch with HY008 within a second and cancels that call;
- with UseSystemTrustStore=1 or Min_TLS=1.3 a result that would go down the storage read path is read
  on pages; through a plain HTTP_PROXY the stream goes through the proxy, through one reached over
  TLS the result is read on pages;
- statements of one connection on several threads, over the storage read path and over REST, while
  every use of the token needs a new one: the refreshes take turns and every result is whole;
- SQLCancel while a token refresh stalls ends the waiting fetch or execution with HY008 within a
  second on both roads, whether it makes the refresh or waits for another statement's, while the
  other statement of the connection waits on for the refresh;
- a session or stream refused as unauthenticated is opened again at the same row after one refresh;
- a read whose TLS handshake with the read service is held (the stand-in's held front): SQLCancel
  ends it with HY008 within a second, ConnectTimeout with HYT01 after that time-out whether or not a
  stall limit follows it, each a few times in one process, also as the handshake ends, and once the
  statement is freed the process holds no socket to the service and no more threads than before; a
  handshake that ends within ConnectTimeout, also one that outlasts gRPC's own 20 s, gives every row.

    vantu_storage_test.py <driver library> <messages folder> <checksum program>
"""
import json
import os
import re
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402
import jobs_routes  # noqa: E402  (the fixture's columns; vantu_dm puts tests/service on the path)

DSN = "vantu"
READ_ROWS = {"service": "read_api", "method": "ReadRows"}
CREATE_SESSION = {"service": "read_api", "method": "CreateReadSession"}
TRANSIENT = "Received unexpected EOS on DATA frame from server"
SEED = 20261219
failures = []

# The natural C type of each fixture column (character types for the rest).
NATURAL = {"c_bool": v.SQL_C_BIT, "c_int": v.SQL_C_SBIGINT, "c_float": v.SQL_C_DOUBLE, "c_numeric": v.SQL_C_NUMERIC,
           "c_bignumeric": v.SQL_C_NUMERIC, "c_bytes": v.SQL_C_BINARY, "c_date": v.SQL_C_TYPE_DATE,
           "c_time": v.SQL_C_TYPE_TIME, "c_datetime": v.SQL_C_TYPE_TIMESTAMP, "c_timestamp": v.SQL_C_TYPE_TIMESTAMP}


def check(condition, message):
    if not condition:
        failures.append(message)
        print("  FAIL: " + message)
    return condition


def read_rows(run, since, count):
    """The ReadRows calls after the mark, once count calls (sessions and reads) have ended."""
    return [e for e in run.wait_journal(since, "grpc", count=count, timeout=8) if e.get("method") == "ReadRows"]


def storage_keys(**keys):
    # One row a page: the three fixture rows are many times the first page.
    return dict(dict(v.STORAGE_ROAD, RowsFetchedPerBlock=1), **keys)


def cells(run, keys, picos):
    """Every cell of the fixture table as SQL_C_CHAR, SQL_C_WCHAR and its natural C type."""
    names = [c[0] for c in jobs_routes.ALLTYPES]
    odbc = v.Odbc(v.connection_string(run, DSN, EnableTimestampPicos=picos, **keys))
    out = []
    try:
        for c_type in (v.SQL_C_CHAR, v.SQL_C_WCHAR, None):
            odbc.close_cursor_if_open()
            odbc.execute("SELECT %s FROM ds1.alltypes ORDER BY rowid" % ", ".join(names))
            while odbc.fetch():
                for i, name in enumerate(names):
                    kind = c_type if c_type is not None else NATURAL.get(name, v.SQL_C_CHAR)
                    try:
                        got = odbc.get(i + 1, kind, 64)
                    except v.OdbcError as e:
                        got = "error %s %s" % (e.state, e.text)
                    if hasattr(got, "_fields_"):
                        got = tuple(bytes(getattr(got, f[0])) if f[0] == "val" else getattr(got, f[0])
                                    for f in got._fields_)
                    out.append((c_type, name, repr(got)))
    finally:
        odbc.close()
    return out


# C types and buffer sizes that cut, round, refuse or fit the fixture's cells.
RAW_READS = [(v.SQL_C_CHAR, 5), (v.SQL_C_WCHAR, 8), (v.SQL_C_WCHAR, 200), (v.SQL_C_BIT, 1), (v.SQL_C_STINYINT, 1),
             (v.SQL_C_SLONG, 4), (v.SQL_C_SBIGINT, 8), (v.SQL_C_FLOAT, 4), (v.SQL_C_DOUBLE, 8),
             (v.SQL_C_NUMERIC, 19), (v.SQL_C_TYPE_DATE, 6), (v.SQL_C_TYPE_TIMESTAMP, 16)]


def raw_cells(run, keys):
    """Each cell of the fixture table read once by SQLGetData as each of RAW_READS: the return code,
    the length or indicator, the buffer's bytes and the diagnostics' states."""
    import ctypes
    names = [c[0] for c in jobs_routes.ALLTYPES]
    odbc = v.Odbc(v.connection_string(run, DSN, **keys))
    statement = odbc.statement
    out = []
    try:
        for c_type, size in RAW_READS:
            odbc.close_cursor_if_open()
            odbc.execute("SELECT %s FROM ds1.alltypes ORDER BY rowid" % ", ".join(names))
            while odbc.fetch():
                for i, name in enumerate(names):
                    buffer = ctypes.create_string_buffer(b"\xa5" * size, size)
                    indicator = v.SQLLEN(-99)
                    rc = statement.dm.lib.SQLGetData(statement.h, i + 1, c_type, buffer, size, ctypes.byref(indicator))
                    states = [d[0] for d in statement.dm.diag(v.SQL_HANDLE_STMT, statement.h)]
                    out.append((c_type, size, name, rc, indicator.value, buffer.raw.hex(), states))
    finally:
        odbc.close()
    return out


def both_roads(run):
    """The fixture table on both roads, cell by cell, through the driver manager and pyodbc."""
    run.admin("/scenarios/clear", {})
    import pyodbc
    for picos in (1, 0):
        mark = run.mark()
        storage = cells(run, storage_keys(UnsupportedHTAPIFallback=0), picos)
        calls = read_rows(run, mark, 6)
        check(len(calls) == 3 and all(e["rows"] == 3 for e in calls),
              "picos=%d: three reads of the three rows over the storage read path, got %s" %
              (picos, [(e.get("code"), e.get("rows")) for e in calls]))
        mark = run.mark()
        pages = cells(run, v.PAGE_ROAD, picos)
        check(not [e for e in run.journal(mark, "grpc")], "picos=%d: the page road read a stream" % picos)
        check(len(storage) == len(pages) == 3 * 3 * len(jobs_routes.ALLTYPES), "picos=%d: %d and %d cells" %
              (picos, len(storage), len(pages)))
        differ = [(s, p) for s, p in zip(storage, pages) if s != p]
        for s, p in differ[:10]:
            check(False, "picos=%d C type %s %s: storage %s, pages %s" % (picos, s[0], s[1], s[2], p[2]))
        print("both roads, EnableTimestampPicos=%d: %d cells, %d differ" % (picos, len(storage), len(differ)))

        rows = {}
        for road, keys in (("storage", storage_keys(UnsupportedHTAPIFallback=0)), ("pages", v.PAGE_ROAD)):
            connection = pyodbc.connect(v.connection_string(run, DSN, EnableTimestampPicos=picos, **keys),
                                        autocommit=True)
            rows[road] = [tuple(r) for r in connection.cursor().execute(
                "SELECT * FROM ds1.alltypes ORDER BY rowid").fetchall()]
            connection.close()
        check(repr(rows["storage"]) == repr(rows["pages"]), "picos=%d pyodbc: storage %r, pages %r" %
              (picos, rows["storage"], rows["pages"]))

    # The same bytes, lengths, outcomes and diagnostics on both roads where the cells are cut,
    # rounded or refused as well.
    storage, pages = raw_cells(run, storage_keys(UnsupportedHTAPIFallback=0)), raw_cells(run, v.PAGE_ROAD)
    differ = [(s, p) for s, p in zip(storage, pages) if s != p]
    for s, p in differ[:10]:
        check(False, "raw read: storage %s, pages %s" % (s, p))
    warned = len([s for s in storage if s[3] == v.SQL_SUCCESS_WITH_INFO])
    refused = len([s for s in storage if s[3] == v.SQL_ERROR])
    check(len(storage) == len(pages) == 3 * len(RAW_READS) * len(jobs_routes.ALLTYPES) and warned and refused,
          "raw reads: %d and %d cells, %d warned, %d refused" % (len(storage), len(pages), warned, refused))
    print("both roads, raw reads: %d cells, %d warned, %d refused, %d differ" % (len(storage), warned, refused,
                                                                                  len(differ)))

    # An INTERVAL column sends the result to pages unless the fallback is off.
    mark = run.mark()
    odbc = v.Odbc(v.connection_string(run, DSN, **storage_keys()))
    odbc.execute("SELECT c_int, c_interval FROM ds1.alltypes ORDER BY rowid")
    count = 0
    while odbc.fetch():
        count += 1
    odbc.close()
    check(count == 3 and not run.journal(mark, "grpc"), "an INTERVAL column read a stream: %d rows" % count)


def checksum(run, program, sql, keys):
    """(rows, checksum) of the checksum program over the statement."""
    env = dict(os.environ)
    done = subprocess.run([program, v.connection_string(run, **keys), sql], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=600)
    out = done.stdout.decode("utf-8", "replace")
    m = re.search(r"rows=(\d+) checksum=(\d+)", out)
    if done.returncode != 0 or m is None:
        return None, "%d: %s %s" % (done.returncode, out, done.stderr.decode("utf-8", "replace"))
    return int(m.group(1)), m.group(2)


def transient_breaks(run, program):
    """A stream broken after every ten blocks resumes each time at the first row not delivered."""
    rows, per_block, breaks = 200000, 2000, 4
    run.admin("/scenarios/clear", {})
    run.scenario(answers=[{"rows_per_block": per_block}], **CREATE_SESSION)
    run.scenario(answers=[{"code": "INTERNAL", "message": TRANSIENT, "after_blocks": 10, "repeat": breaks}],
                 **READ_ROWS)
    mark = run.mark()
    count, total = checksum(run, program, "SELECT * FROM generated.rows_%d_seed_%d" % (rows, SEED),
                            storage_keys(RowsFetchedPerBlock=1000))
    expected = run.admin("/generated/checksum", {"rows": rows, "seed": SEED})["checksum"]
    print("transient breaks: rows %s, checksum %s, the stand-in's %s" % (count, total, expected))
    check(count == rows and total == expected, "the checksum after the breaks: %s rows, %s" % (count, total))
    calls = read_rows(run, mark, breaks + 2)
    offsets = [e.get("offset") for e in calls]
    want = [i * 10 * per_block for i in range(breaks + 1)]
    check(offsets == want, "the streams began at %s, expected %s" % (offsets, want))
    check([e.get("code") for e in calls] == ["INTERNAL"] * breaks + ["OK"],
          "the streams ended with %s" % [e.get("code") for e in calls])
    delivered = [b for e in calls for b in e.get("blocks", [])]
    check([b[0] for b in delivered] == [i * per_block for i in range(len(delivered))] and
          sum(b[1] for b in delivered) == rows, "rows delivered twice or not at all")
    run.admin("/scenarios/clear", {})


def fetch_error(run, sql, keys, then=None):
    """(rows fetched, the error that ended the fetch) of a statement; with a list for then, the
    outcome of one more fetch after the error is appended to it: its error, or "row"."""
    odbc = v.Odbc(v.connection_string(run, DSN, **keys))
    count, error = 0, None
    try:
        odbc.execute(sql)
        while odbc.fetch():
            count += 1
    except v.OdbcError as e:
        error = e
    if error is not None and then is not None:
        try:
            then.append("row" if odbc.fetch() else "no data")
        except v.OdbcError as e:
            then.append(e)
    odbc.close()
    return count, error


def failures_end_the_fetch(run):
    sql = "SELECT * FROM generated.rows_5000"
    cases = [
        # (name, scenarios, keys, rows before the error, SQLSTATE, text)
        ("a permanent status", [(READ_ROWS, {"code": "PERMISSION_DENIED", "message": "no reading", "after_blocks": 2})],
         {}, 2000, "HY000", "Error: { code: PERMISSION_DENIED, message: no reading }"),
        ("a transient status without text", [(READ_ROWS, {"code": "UNAVAILABLE", "after_blocks": 1})], {}, 1000,
         "HY000", "Error (14) encountered with no status message. Cannot retry without the additional context."),
        ("a refused session", [(CREATE_SESSION, {"code": "PERMISSION_DENIED", "message": "no session here"})], {}, 0,
         "HY000", "The storage read failed: no session here"),
        ("the retry budget", [(READ_ROWS, {"code": "INTERNAL", "message": TRANSIENT, "after_blocks": 0,
                                           "repeat": 12})],
         {"HTAPI_SessionRetryTimeout": 1}, 0, "HY000", "GetNextResponse"),
        # Blocks whose bytes and row counts disagree: the rows that decode come, then the error.
        ("a block counting a row too few", [(READ_ROWS, {"row_count_delta": -1, "at_block": 2})], {}, 2999,
         "HY000", "The row block holds more than its 999 rows."),
        ("a block counted empty", [(READ_ROWS, {"row_count_delta": -1000, "at_block": 2})], {}, 2000,
         "HY000", "without a row count"),
        ("a block counting a row too many", [(READ_ROWS, {"row_count_delta": 1, "at_block": 2})], {}, 3000,
         "HY000", "The Avro row could not be decoded"),
        ("a cut block", [(READ_ROWS, {"cut_bytes": 1, "at_block": 2})], {}, 2999, "HY000",
         "The Avro row could not be decoded"),
        ("a stream ending early without an error", [(READ_ROWS, {"end_at": 2})], {}, 2000, "HY000",
         "The result ended after 2000 of its 5000 rows"),
        ("a session without a stream", [(CREATE_SESSION, {"no_streams": True})], {}, 0, "HY000",
         "The result ended after 0 of its 5000 rows"),
    ]
    for name, scenarios, keys, want_rows, state, text in cases:
        run.admin("/scenarios/clear", {})
        if all(route is not CREATE_SESSION for route, _ in scenarios):
            run.scenario(answers=[{"rows_per_block": 1000}], **CREATE_SESSION)
        for route, answer in scenarios:
            run.scenario(answers=[answer], **route)
        then = []
        count, error = fetch_error(run, sql, storage_keys(RowsFetchedPerBlock=100, **keys), then)
        print("%s: %d rows, then %s" % (name, count, error and (error.state, error.text)))
        check(count == want_rows and error is not None and error.state == state and text in error.text,
              "%s: %d rows, then %s" % (name, count, error and (error.state, error.text)))
        # Once rows have come, the error ends the result: the stream is not opened again past
        # them. Before any row the next fetch starts the read afresh.
        if want_rows:
            again = then[0] if then else None
            check(isinstance(again, v.OdbcError) and again.state == state and text in again.text,
                  "%s: the fetch after the error gave %s" % (name, again))
    run.admin("/scenarios/clear", {})


def refused_schema_stays_refused(run):
    """A session whose schema does not match the result's columns fails every fetch, not only the
    first: no row is read without the schema."""
    run.admin("/scenarios/clear", {})
    schema = json.dumps({"type": "record", "name": "Root", "fields": [{"name": "id", "type": "long"}]})
    run.scenario(answers=[{"rows_per_block": 1000, "schema": schema, "repeat": 5}], **CREATE_SESSION)
    odbc = v.Odbc(v.connection_string(run, DSN, **storage_keys(RowsFetchedPerBlock=100)))
    odbc.execute("SELECT * FROM generated.rows_5000")
    outcomes = []
    for _ in range(2):
        try:
            outcomes.append(("row", odbc.fetch()))
        except v.OdbcError as e:
            outcomes.append((e.state, e.text))
    odbc.close()
    print("a schema of other columns: %s" % outcomes)
    check(all(state == "HY000" and "result columns" in text for state, text in outcomes),
          "a schema of other columns: %s" % outcomes)
    run.admin("/scenarios/clear", {})


def close_mid_stream(run):
    """SQLCloseCursor while the stream is held before its third block cancels the call."""
    run.admin("/scenarios/clear", {})
    run.scenario(answers=[{"rows_per_block": 100}], **CREATE_SESSION)
    run.scenario(answers=[{"hold": "close", "at_block": 2}], **READ_ROWS)
    mark = run.mark()
    odbc = v.Odbc(v.connection_string(run, DSN, **storage_keys(RowsFetchedPerBlock=10)))
    odbc.execute("SELECT * FROM generated.rows_1000")
    for _ in range(150):
        check(odbc.fetch(), "close: a row is missing")
    odbc.close_cursor()
    calls = read_rows(run, mark, 2)
    check(len(calls) == 1 and calls[0].get("cancelled") is True,
          "the stream was not cancelled: %s" % [(e.get("code"), e.get("cancelled"), e.get("rows")) for e in calls])
    # The statement runs again after the close.
    run.admin("/scenarios/clear", {})
    odbc.execute("SELECT * FROM generated.rows_300")
    count = 0
    while odbc.fetch():
        count += 1
    check(count == 300, "the statement after the close read %d rows" % count)
    odbc.close()


def cancel_mid_stream(run):
    """SQLCancel from another thread while SQLFetch waits for the read session, or for the stream's third
    block: the fetch ends with HY008 well within a second, the call it waited for is cancelled, and the
    statement then runs again."""
    # name, the held call and its scenario, rows fetched before the wait
    # (a gate of its own each: a gate once opened stays open)
    cases = [("the session", CREATE_SESSION, {"hold": "cancel-session"}, 0),
             ("the third block", READ_ROWS, {"hold": "cancel-block", "at_block": 2}, 200)]
    for name, route, answer, before in cases:
        run.admin("/scenarios/clear", {})
        if route is not CREATE_SESSION:
            run.scenario(answers=[{"rows_per_block": 100}], **CREATE_SESSION)
        run.scenario(answers=[answer], **route)
        mark = run.mark()
        odbc = v.Odbc(v.connection_string(run, DSN, **storage_keys(RowsFetchedPerBlock=10)))
        odbc.execute("SELECT * FROM generated.rows_1000")
        for _ in range(before):
            check(odbc.fetch(), "cancel, %s: a row before the wait is missing" % name)
        outcome = {}

        def fetch():
            try:
                outcome["row"] = odbc.fetch()
            except v.OdbcError as e:
                outcome["error"] = e
            outcome["end"] = time.monotonic()

        worker = threading.Thread(target=fetch, daemon=True)
        worker.start()
        run.wait_journal(mark, "grpc_hold", count=1, timeout=10)
        # The fetch is then inside its wait.
        time.sleep(0.3)
        start = time.monotonic()
        odbc.statement.cancel()
        worker.join(20)
        if worker.is_alive():
            run.admin("/gate", {"name": answer["hold"], "open": True})
            worker.join(20)
        err = outcome.get("error")
        took = outcome.get("end", 1e9) - start
        print("cancel, %s: %s %.2f s after the cancel" % (name, err.state if err else outcome, took))
        check(err is not None and err.state == "HY008", "cancel, %s: the waiting fetch ended with %r"
              % (name, err or outcome))
        check(took < 1.0, "cancel, %s: the fetch ended %.2f s after the cancel" % (name, took))
        calls = [e for e in run.wait_journal(mark, "grpc", count=1 if before == 0 else 2, timeout=8)
                 if e.get("method") == route["method"]]
        check(len(calls) == 1 and (calls[0].get("cancelled") is True or calls[0].get("code") == "CANCELLED"),
              "cancel, %s: the call was not cancelled: %s" % (name, [(e.get("code"), e.get("cancelled")) for e in calls]))
        # The driver manager takes a cancelled fetch for a closed cursor, and so does the driver:
        # the statement runs again without a close.
        run.admin("/scenarios/clear", {})
        odbc.execute("SELECT * FROM generated.rows_300")
        count = 0
        while odbc.fetch():
            count += 1
        check(count == 300, "cancel, %s: the statement after the cancel read %d rows" % (name, count))
        odbc.close()


def system_trust(run):
    """The storage read path trusts a PEM file only: with the system's certificates (SSL_CERT_FILE
    stands in for the system's file) the result stays on pages. Its channel cannot refuse TLS 1.2,
    so a result stays on pages under Min_TLS=1.3 too."""
    run.admin("/scenarios/clear", {})
    saved = os.environ.get("SSL_CERT_FILE")
    os.environ["SSL_CERT_FILE"] = run.info["ca"]
    try:
        for keys, streams in (({"UseSystemTrustStore": "1"}, False), ({"UseSystemTrustStore": "0"}, True),
                              ({"Min_TLS": "1.3"}, False), ({"Min_TLS": "3"}, False), ({"Min_TLS": "1.2"}, True),
                              ({"Min_TLS": "unrestricted"}, True)):
            mark = run.mark()
            count, error = fetch_error(run, "SELECT * FROM generated.rows_1000",
                                       storage_keys(RowsFetchedPerBlock=100, **keys))
            read = bool(run.wait_journal(mark, "grpc", count=1, timeout=8) if streams else run.journal(mark, "grpc"))
            check(count == 1000 and error is None and read == streams,
                  "%s: %d rows, %s, a stream read: %s" % (keys, count, error, read))
    finally:
        if saved is None:
            os.environ.pop("SSL_CERT_FILE", None)
        else:
            os.environ["SSL_CERT_FILE"] = saved


def proxies(run):
    """Through the proxy that HTTP_PROXY names: a plain one carries the storage read path's stream
    too; one reached over TLS, which the gRPC channel cannot reach, keeps the result on pages rather
    than let the stream go round the proxy."""
    run.admin("/scenarios/clear", {})
    proxy = run.info["proxy"]
    credentials = "%s:%s@%s" % (proxy["user"], proxy["password"], proxy["host"])
    try:
        for value, streams in (("http://%s:%d" % (credentials, proxy["port"]), True),
                               ("https://%s:%d" % (credentials, run.info["proxy_tls"]["port"]), False)):
            os.environ["HTTP_PROXY"] = value
            mark = run.mark()
            count, error = fetch_error(run, "SELECT * FROM generated.rows_1000", storage_keys(RowsFetchedPerBlock=100))
            read = bool(run.wait_journal(mark, "grpc", count=1, timeout=8) if streams else run.journal(mark, "grpc"))
            tunnels = [e["target"] for e in run.journal(mark, "proxy") if e["method"] == "CONNECT"]
            through = any(t.startswith(run.info["read_api"]["host"] + ":") for t in tunnels)
            check(count == 1000 and error is None and read == streams and through == streams,
                  "HTTP_PROXY=%s: %d rows, %s, a stream read: %s, tunnels %s" % (value, count, error, read, tunnels))
    finally:
        os.environ.pop("HTTP_PROXY", None)


def refresh_on_threads(run):
    """Threads of one connection read over the storage read path and over REST while a token lives
    within the driver's expiry margin, so that each use refreshes it: every result is whole, and the
    connection then runs another statement."""
    run.admin("/scenarios/clear", {})
    run.admin("/policy", {"kind": "*", "expires_in": 30})
    threads, rounds = 4, 6
    outcome = {}
    dm = v.DriverManager()
    try:
        conn = dm.connect(v.connection_string(run, DSN, **storage_keys(RowsFetchedPerBlock=500)))
        mark = run.mark()

        def work(i):
            stmt = conn.statement()
            got = []
            try:
                for _ in range(rounds):
                    sql, want = (("SELECT * FROM generated.rows_2000", list(range(2000))) if i % 2 else
                                 ("SELECT 1", [1]))
                    stmt.exec_direct(sql)
                    got.append([int(r[0]) for r in stmt.fetch_all()] == want)
                    stmt.reset()
            except v.OdbcError as e:
                got.append(str(e))
            stmt.close()
            outcome[i] = got

        workers = [threading.Thread(target=work, args=(i,)) for i in range(threads)]
        for w in workers:
            w.start()
        for w in workers:
            w.join(120)
        grants = [e for e in run.journal(mark) if e.get("service") == "oauth2"]
        streams = [e for e in run.journal(mark, "grpc") if e.get("method") == "ReadRows"]
        print("refresh on threads: %d token grants, %d streams, %s" % (len(grants), len(streams), outcome))
        for i in range(threads):
            check(outcome.get(i) == [True] * rounds, "refresh on threads: thread %d read %s" % (i, outcome.get(i)))
        check(len(streams) == rounds * (threads // 2) and all(e.get("code") == "OK" for e in streams),
              "refresh on threads: streams %s" % [e.get("code") for e in streams])
        after = conn.statement()
        after.exec_direct("SELECT 1")
        check(after.fetch_all() == [("1",)], "refresh on threads: the connection is unusable afterwards")
        after.close()
        conn.close()
    finally:
        dm.close()
        run.admin("/policy", {"kind": "*", "expires_in": 3600})


def token_requests(run, since, count, timeout=20):
    """The token requests after the mark, once there are count of them (or the time is up)."""
    end = time.monotonic() + timeout
    while True:
        got = [e for e in run.journal(since, "request") if e.get("service") == "oauth2"]
        if len(got) >= count or time.monotonic() > end:
            return got
        time.sleep(0.05)


def cancel_during_refresh(run):
    """A token refresh stalls while a statement of a connection fetches or executes and another one runs
    SELECT 1: SQLCancel of the first ends its call with HY008 within a second on both roads, whether it
    made the refresh or waits for the other's, and the other goes on waiting and ends well once the
    refresh does."""
    # name, keys, scenarios, the query, whether it fetches rows before the refresh (else it executes
    # during it), whether its statement starts first (and makes the refresh)
    reopen = [(CREATE_SESSION, {"rows_per_block": 1000}),
              (READ_ROWS, {"code": "INTERNAL", "message": TRANSIENT, "after_blocks": 3})]
    cases = [("pages, fetch", v.PAGE_ROAD, [], "SELECT * FROM generated.rows_400000", True, True),
             ("pages, execute", v.PAGE_ROAD, [], "SELECT * FROM generated.rows_400000", False, True),
             ("storage, a stream reopened", v.STORAGE_ROAD, reopen, "SELECT * FROM generated.rows_20000", True, True),
             ("storage, a stream reopened while the other refreshes", v.STORAGE_ROAD, reopen,
              "SELECT * FROM generated.rows_20000", True, False)]
    dm = v.DriverManager()
    try:
        for number, (name, keys, scenarios, sql, fetches, first) in enumerate(cases):
            gate = "refresh-%d" % number
            run.admin("/scenarios/clear", {})
            for route, answer in scenarios:
                run.scenario(answers=[answer], **route)
            # Every use of a token within the driver's expiry margin refreshes it.
            run.admin("/policy", {"kind": "*", "expires_in": 31})
            conn = dm.connect(v.connection_string(run, DSN, RowsFetchedPerBlock=500, **keys))
            stmts = [conn.statement(), conn.statement()]
            if fetches:
                stmts[0].exec_direct(sql)
                for _ in range(10):
                    stmts[0].call("SQLFetch")
            mark = run.mark()
            run.admin("/scenario", {"service": "oauth2", "method": "POST",
                                    "answers": [{"pass": True, "hold": gate, "repeat": 10}]})
            # A token lives on for a second beyond the margin.
            time.sleep(1.5)
            outcome = [{}, {}]

            def query():
                if fetches:
                    while stmts[0].call("SQLFetch") != v.SQL_NO_DATA:
                        pass
                else:
                    stmts[0].exec_direct(sql)

            def select_1():
                stmts[1].exec_direct("SELECT 1")
                outcome[1]["rows"] = stmts[1].fetch_all()

            def work(i, body):
                try:
                    body()
                except v.OdbcError as e:
                    outcome[i]["error"] = e
                outcome[i]["end"] = time.monotonic()

            workers = [threading.Thread(target=work, args=(0, query), daemon=True),
                       threading.Thread(target=work, args=(1, select_1), daemon=True)]
            order = workers if first else workers[::-1]
            order[0].start()
            token_requests(run, mark, 1)
            time.sleep(0.3)
            order[1].start()
            # Both statements now wait for the held refresh.
            time.sleep(1.0)
            start = time.monotonic()
            stmts[0].cancel()
            workers[0].join(10)
            err = outcome[0].get("error")
            took = outcome[0].get("end", 1e9) - start
            waiting = workers[1].is_alive()
            held = len(token_requests(run, mark, 1, timeout=0))
            run.admin("/policy", {"kind": "*", "expires_in": 3600})
            run.admin("/gate", {"name": gate, "open": True})
            for w in workers:
                w.join(60)
            print("cancel during a refresh, %s: %s %.2f s after the cancel; the other %s, then %s"
                  % (name, err and err.state, took, "waited" if waiting else "did not wait", outcome[1]))
            check(err is not None and err.state == "HY008" and took < 1.0,
                  "cancel during a refresh, %s: %r %.2f s after the cancel" % (name, err, took))
            check(waiting and held == 1, "cancel during a refresh, %s: the other statement waited: %s, token "
                  "requests %d" % (name, waiting, held))
            check(outcome[1].get("rows") == [("1",)],
                  "cancel during a refresh, %s: the other statement then gave %s" % (name, outcome[1]))
            for stmt in stmts:
                stmt.reset()
            stmts[0].exec_direct("SELECT 1")
            check(stmts[0].fetch_all() == [("1",)], "cancel during a refresh, %s: the statement cannot run again"
                  % name)
            for stmt in stmts:
                stmt.close()
            conn.close()
    finally:
        run.admin("/scenarios/clear", {})
        run.admin("/policy", {"kind": "*", "expires_in": 3600})
        dm.close()


def rejected_token(run):
    """A session or stream that the service refuses as unauthenticated before the token's end is opened
    once more, at the same row, after one refresh; a second refusal ends the fetch with it."""
    sql = "SELECT * FROM generated.rows_20000"
    session = (CREATE_SESSION, {"rows_per_block": 1000})
    breaks = (READ_ROWS, {"code": "INTERNAL", "message": TRANSIENT, "after_blocks": 3})
    refused = {"code": "UNAUTHENTICATED", "message": "token refused", "after_blocks": 0}
    cases = [
        # (name, scenarios, revoke the tokens after this many rows, rows, error text, ReadRows (code, offset);
        # the service reads no offset from a call whose token it refuses)
        ("revoked before a reopen", [session, breaks], 10, 20000, None,
         [("INTERNAL", 0), ("UNAUTHENTICATED", None), ("OK", 3000)]),
        ("a session refused once", [(CREATE_SESSION, dict(refused, rows_per_block=1000))], None, 20000, None,
         [("OK", 0)]),
        ("a stream refused once", [session, (READ_ROWS, refused)], None, 20000, None,
         [("UNAUTHENTICATED", 0), ("OK", 0)]),
        ("a stream refused twice", [session, (READ_ROWS, dict(refused, repeat=2))], None, 0,
         "code: UNAUTHENTICATED, message: token refused", [("UNAUTHENTICATED", 0), ("UNAUTHENTICATED", 0)]),
    ]
    for name, scenarios, revoke_at, want_rows, text, want_streams in cases:
        run.admin("/scenarios/clear", {})
        for route, answer in scenarios:
            run.scenario(answers=[answer], **route)
        mark = run.mark()
        odbc = v.Odbc(v.connection_string(run, DSN, RowsFetchedPerBlock=500, **v.STORAGE_ROAD))
        count, error = 0, None
        try:
            odbc.execute(sql)
            while odbc.fetch():
                count += 1
                if count == revoke_at:
                    run.admin("/revoke", {})
        except v.OdbcError as e:
            error = e
        odbc.close()
        streams = [(e.get("code"), e.get("offset")) for e in run.journal(mark, "grpc") if e.get("method") == "ReadRows"]
        print("rejected token, %s: %d rows, %s, streams %s" % (name, count, error and error.text, streams))
        check(count == want_rows and (error is None if text is None else (error.state == "HY000" and text in error.text))
              and streams == want_streams, "rejected token, %s: %d rows, %s, streams %s"
              % (name, count, error and (error.state, error.text), streams))
    run.admin("/scenarios/clear", {})


def sockets_to(port):
    """This process's TCP sockets whose far end has the port."""
    inodes = set()
    for name in ("/proc/self/net/tcp", "/proc/self/net/tcp6"):
        try:
            with open(name) as f:
                rows = [line.split() for line in f.read().splitlines()[1:]]
        except OSError:
            continue
        inodes.update(r[9] for r in rows if int(r[2].rpartition(":")[2], 16) == port)
    count = 0
    for fd in os.listdir("/proc/self/fd"):
        try:
            target = os.readlink("/proc/self/fd/" + fd)
        except OSError:
            continue
        count += target.startswith("socket:[") and target[len("socket:["):-1] in inodes
    return count


def settled(port, threads, wait=2.5):
    """(sockets to the port, threads of this process) once they are down to none and threads, or
    after wait seconds."""
    end = time.monotonic() + wait
    while True:
        got = (sockets_to(port), len(os.listdir("/proc/self/task")))
        if (got[0] == 0 and got[1] <= threads) or time.monotonic() >= end:
            return got
        time.sleep(0.1)


# name, keys, the hold of the handshake for an attempt, what the test does once it is held
# ("cancel" or "release, cancel" and the seconds before the cancel, or None), attempts, the states
# the fetch may end with (None: every row comes), a text of the message, most seconds from the
# fetch (or the cancel) to its end, and how the held connection must end (None: either way)
HELD_HANDSHAKES = [
    ("a cancel", {}, lambda n: {"gate": "never"}, ("cancel", 0.3), 3, ("HY008",), "canceled", 1.0, "client closed"),
    ("the connect time-out", {"ConnectTimeout": 1, "StallTimeout": 0}, lambda n: {"gate": "never"}, None, 3,
     ("HYT01",), "within 1000 ms (ConnectTimeout)", 3.0, "client closed"),
    ("the connect time-out before the stall limit", {"ConnectTimeout": 1, "StallTimeout": 1},
     lambda n: {"gate": "never"}, None, 3, ("HYT01",), "within 1000 ms (ConnectTimeout)", 3.0, "client closed"),
    # The attempt ends just as the read does.
    ("a cancel as the handshake ends", {}, lambda n: {"gate": "ending-%d" % n}, ("release, cancel", 0.0015), 8,
     ("HY008", None), "", 1.0, None),
    ("the connect time-out as the handshake ends", {"ConnectTimeout": 1}, lambda n: {"ms": 930 + 4 * n}, None, 12,
     ("HYT01", None), "", 3.0, None),
    ("a handshake within the connect time-out", {"ConnectTimeout": 3}, lambda n: {"ms": 1500}, None, 1, (None,), "",
     10.0, "released"),
    ("a handshake longer than gRPC's own 20 s", {"ConnectTimeout": 25}, lambda n: {"ms": 21000}, None, 1, (None,), "",
     30.0, "released"),
]


def held_handshake(run):
    """A read whose TLS handshake the held front holds: how it ends, and what the process keeps of it
    once the statement is freed."""
    run.admin("/scenarios/clear", {})
    held = run.info["read_api_held"]
    port = held["port"]

    def connect(keys):
        text = v.connection_string(run, DSN, **storage_keys(RowsFetchedPerBlock=10, **keys))
        return v.Odbc(text.replace(run.info["connection"], held["connection"]))

    # gRPC's threads come and go with the driver's use of it: the level of a finished read.
    run.admin("/read_api/hold", {})
    odbc = connect({})
    odbc.execute("SELECT * FROM generated.rows_1000")
    while odbc.fetch():
        pass
    odbc.close()
    base = settled(port, 0, wait=2.0)[1]
    for name, keys, hold, action, attempts, states, text, most, ending in HELD_HANDSHAKES:
        for attempt in range(attempts):
            label = "held handshake, %s, attempt %d" % (name, attempt + 1)
            run.admin("/read_api/hold", hold(attempt))
            odbc = connect(keys)
            odbc.execute("SELECT * FROM generated.rows_1000")
            mark = run.mark()
            outcome = {"rows": 0}
            fetching = threading.Event()

            def fetch():
                fetching.set()
                try:
                    while odbc.fetch():
                        outcome["rows"] += 1
                except v.OdbcError as e:
                    outcome["error"] = e
                outcome["end"] = time.monotonic()

            start = time.monotonic()
            worker = threading.Thread(target=fetch, daemon=True)
            worker.start()
            # A cancel before the first fetch begins would close the cursor instead (HY010 then).
            fetching.wait(10)
            check(run.wait_journal(mark, "read_api_hold", count=1, timeout=10),
                  "%s: no connection came to the held front" % label)
            if action is not None:
                what, seconds = action
                if what == "release, cancel":
                    time.sleep(0.1)
                    run.admin("/gate", {"name": hold(attempt)["gate"], "open": True})
                    seconds *= attempt
                time.sleep(seconds)
                start = time.monotonic()
                odbc.statement.cancel()
            worker.join(60)
            # Freed at once: while the attempt may still be ending.
            odbc.close()
            run.admin("/read_api/hold", {})
            err = outcome.get("error")
            took = outcome.get("end", 1e9) - start
            print("%s: %s after %.2f s" % (label, (err.state, err.text) if err else "%d rows" % outcome["rows"], took))
            if err is None:
                check(None in states and outcome["rows"] == 1000, "%s: %d rows and no error" % (label, outcome["rows"]))
            else:
                check(err.state in states and text in err.text and outcome["rows"] == 0,
                      "%s: the fetch ended with %s after %d rows" % (label, err, outcome["rows"]))
            check(took < most, "%s: the fetch ended %.2f s after it began (or the cancel)" % (label, took))
            ends = [e for e in run.wait_journal(mark, "read_api_hold", count=2, timeout=5) if e["event"] == "ended"]
            check(len(ends) == 1 and ending in (None, ends[0]["how"]),
                  "%s: the held connections ended %s" % (label, [(e["how"], e["held_ms"]) for e in ends]))
        sockets, threads = settled(port, base)
        check(sockets == 0 and threads <= base, "held handshake, %s: the freed statements left %d sockets to the read "
              "service and %d threads (%d before)" % (name, sockets, threads, base))
    run.admin("/read_api/hold", {})


def main():
    code = v.in_default_universe(sys.argv)
    if code is not None:
        sys.exit(code)
    program = sys.argv[3]
    v.main([both_roads, lambda run: transient_breaks(run, program), failures_end_the_fetch,
            refused_schema_stays_refused, close_mid_stream,
            cancel_mid_stream, system_trust, proxies, refresh_on_threads, cancel_during_refresh, rejected_token,
            held_handshake], check,
           failures, DSN, time_limit=900)


if __name__ == "__main__":
    main()
