#!/usr/bin/python3
"""A seeded soak of the warehouse driver through unixODBC against a stand-in that fails at random.

Worker threads, each on connections of its own (two of them on one ctypes connection with their own
statements), run a random mix drawn from the seed: seeded results read by bound row arrays, by
SQLGetData and through pyodbc's fetchall and fetchmany, on the page road and the storage read path;
prepared statements with a parameter; inserts by parameter arrays and by literal rows; scripts read
with SQLMoreResults; catalog calls; reconnects. Meanwhile one thread scripts faults on random routes
(result pages, jobs.query, jobs.insert, polls, the token endpoint, the catalog, read sessions and
streams) for short spans: 500, 503 and 429 answers, resets, answers cut short, slow and stalled ones,
and another cancels the statements at random moments. Some statements have a query time-out.

After every operation:
- a success returned exactly the stand-in's rows (the seeded values, the fixture's rows, the
  checksum of every cell, the rows an insert reports);
- a failure is SQL_ERROR with a SQLSTATE a user can act on (08S01, HYT00 and HYT01, 28000 when the
  token service refuses; HY008 after a cancel; HY000 with the service's message) and the statement
  runs a probe afterwards;
- no operation takes longer than a bound derived from the connection's time-outs.
Between rounds every connection is closed and the faults stop: from the third round on, descriptors
and threads stay at the second round's level and resident memory grows by no more than a slack.

    vantu_soak_test.py <driver library> <messages folder> [--seed S] [--seconds T] [--workers N]
                       [--rounds R] [--no-storage] [--ops NAME,...] [--no-cancels] [--slow F]
"""
import argparse
import collections
import ctypes
import datetime
import faulthandler
import os
import random
import struct
import sys
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402
from vantu_dm import OdbcError  # noqa: E402
import client  # noqa: E402
import jobs_routes as jr  # noqa: E402  (the seeded values; vantu_dm puts tests/service on the path)

DSN = "vantusoak"
# Connection time-outs: a failing request is retried for at most TIMEOUT seconds, a transfer that
# moves no byte for STALL seconds fails.
TIMEOUT, STALL, CONNECT = 6, 2, 3
# No REST request outlives its retries plus one stalled attempt and its link; an operation makes a
# few requests that may meet a fault span each (spans are short and few).
REQUEST_BOUND = TIMEOUT + STALL + CONNECT + 2
OP_BOUND = 6 * REQUEST_BOUND
COMMON = {"Timeout": TIMEOUT, "StallTimeout": STALL, "ConnectTimeout": CONNECT,
          "HTAPI_SessionRetryTimeout": TIMEOUT}
PAGE_KEYS = dict(v.PAGE_ROAD, RowsFetchedPerBlock=700, **COMMON)
STORAGE_KEYS = dict(v.STORAGE_ROAD, RowsFetchedPerBlock=700, **COMMON)
ALLOCATOR = {"MALLOC_ARENA_MAX": "1", "MALLOC_MMAP_THRESHOLD_": "131072", "MALLOC_TRIM_THRESHOLD_": "131072"}
RSS_SLACK_KB = 24 * 1024

SQL_ATTR_QUERY_TIMEOUT, SQL_ATTR_ROW_STATUS_PTR, SQL_ATTR_ROWS_FETCHED_PTR, SQL_ATTR_ROW_ARRAY_SIZE = 0, 25, 26, 27
SQL_PARAM_SUCCESS, SQL_PARAM_SUCCESS_WITH_INFO = 0, 6
SQL_UNBIND = 2
PEOPLE = {1: ("Ada", 9.5), 2: ("Brian", 7.25), 3: ("Chen", 8.0), 4: ("Dara", None), 5: ("\u00c9mile", 6.5)}
SIZES = (1, 2, 299, 700, 701, 2500, 6000)
SCRIPT = "SELECT 1 AS a; SELECT 2 AS b; SELECT 3 AS c"

ERROR = {"status": 500, "json": {"error": {"code": 500, "message": "soak backend error", "status": "INTERNAL"}}}
BUSY = {"status": 503, "json": {"error": {"code": 503, "message": "soak unavailable", "status": "UNAVAILABLE"}}}
LIMITED = {"status": 429, "headers": {"Retry-After": "1"},
           "json": {"error": {"code": 429, "message": "soak rate limit", "status": "RESOURCE_EXHAUSTED"}}}
RATE = {"status": 403, "json": {"error": {"code": 403, "message": "soak rate", "status": "PERMISSION_DENIED",
                                          "errors": [{"reason": "rateLimitExceeded", "message": "soak rate"}]}}}
REST_FAULTS = [("500", ERROR), ("503", BUSY), ("429", LIMITED), ("403 rate", RATE), ("reset", {"reset": True}),
               ("close", {"close": True}), ("cut", {"pass": True, "cut_after": 40}),
               ("reset mid-body", {"pass": True, "reset_after": 60}),
               ("slow", {"pass": True, "delay_ms": 700}), ("slow body", {"pass": True, "body_delay_ms": 600}),
               ("stall", {"pass": True, "delay_ms": (STALL + 3) * 1000}),
               ("stalled body", {"pass": True, "chunked": 50, "chunk_delay_ms": (STALL + 2) * 1000})]
BASE = r"/corvanta/v2/projects/[^/]+"
ROUTES = [("jobs.query", "corvanta", "POST", BASE + r"/queries"),
          ("page", "corvanta", "GET", BASE + r"/queries/.+"),
          ("jobs.insert", "corvanta", "POST", BASE + r"/jobs"),
          ("jobs.get", "corvanta", "GET", BASE + r"/jobs/.+"),
          ("jobs.list", "corvanta", "GET", BASE + r"/jobs"),
          ("catalog", "corvanta", "GET", BASE + r"/datasets.*"),
          ("token", "oauth2", "POST", r"/token")]
GRPC_FAULTS = [("unavailable", {"code": "UNAVAILABLE", "message": "soak stream broke"}),
               ("unavailable later", {"code": "UNAVAILABLE", "message": "soak stream broke", "after_blocks": 1}),
               ("internal", {"code": "INTERNAL", "message": "soak internal"}),
               ("slow block", {"delay_ms": 800, "at_block": 1}),
               ("stalled block", {"delay_ms": (STALL + 3) * 1000, "at_block": 1})]
# States a failure may end with, whatever the fault (28000: the token service refused the refresh);
# HY008 and HY010 (the cancel closed the cursor) only after a cancel, HYT00 only with a query time-out.
PLAIN_STATES = {"08S01", "HYT01", "HY000", "28000"}


class Failures:
    def __init__(self):
        self.lock = threading.Lock()
        self.items = []
        self.outcomes = collections.Counter()
        self.texts = {}  # a message of each kind of failure

    def add(self, message):
        with self.lock:
            self.items.append(message)
            print("  FAULT: " + message)
            sys.stdout.flush()

    def count(self, key, text=None):
        with self.lock:
            self.outcomes[key] += 1
            if text is not None:
                self.texts.setdefault(key, text)


def state_text(error):
    """(SQLSTATE, text) of an OdbcError or a pyodbc error."""
    if isinstance(error, OdbcError):
        return error.state, error.text
    args = getattr(error, "args", ())
    return (args[0] if args else ""), (args[1] if len(args) > 1 else "")


# --- expected values ------------------------------------------------------------------------------

class Seeds:
    """The drawn values of a few seeds and the checksums of their results."""

    def __init__(self, seeds):
        self.values = {s: jr.seeded_values(s) for s in seeds}
        self.sums = {}
        self.lock = threading.Lock()

    def row(self, seed, i):
        k = i % jr.SEEDED_PERIOD
        return [i] + [self.values[seed][c][k % size] for c, size in enumerate(jr.SEEDED_SIZES)]

    def checksum(self, n, seed):
        with self.lock:
            if (n, seed) not in self.sums:
                self.sums[(n, seed)] = jr.seeded_checksum(n, seed)
            return self.sums[(n, seed)]


def same_cells(expected, got):
    """Whether the cells read by C types (id, big, f, s, flag, num, ts, d) are the drawn row; the
    first differing column, or None."""
    for c, (want, have) in enumerate(zip(expected, got)):
        if c == 2 and want is not None and have is not None:
            ok = struct.pack(">d", want) == struct.pack(">d", have)
        elif c == 5 and want is not None and have is not None:
            ok = jr.numeric_text(want) == jr.numeric_text(have)
        elif c == 6 and want is not None and have is not None:
            stamp = jr.EPOCH + datetime.timedelta(seconds=want[0], microseconds=want[1])
            ok = have == (stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second,
                          stamp.microsecond * 1000)
        elif c == 7 and want is not None and have is not None:
            day = datetime.date.fromordinal(want)
            ok = have == (day.year, day.month, day.day)
        else:
            ok = want == have
        if not ok:
            return c
    return None


# --- bound columns -------------------------------------------------------------------------------

# id, big, f, s, flag, num, ts, d: C type, ctypes element, width of a text element
COLUMNS = [(v.SQL_C_SBIGINT, ctypes.c_int64, 0), (v.SQL_C_SBIGINT, ctypes.c_int64, 0),
           (v.SQL_C_DOUBLE, ctypes.c_double, 0), (v.SQL_C_CHAR, ctypes.c_char, 256),
           (v.SQL_C_BIT, ctypes.c_ubyte, 0), (v.SQL_C_CHAR, ctypes.c_char, 64),
           (v.SQL_C_TYPE_TIMESTAMP, v.TIMESTAMP_STRUCT, 0), (v.SQL_C_TYPE_DATE, v.DATE_STRUCT, 0)]


def cell_value(c, element, indicator):
    if indicator == v.SQL_NULL_DATA:
        return None
    if c == 3:
        return bytes(element).split(b"\x00", 1)[0].decode("utf-8")
    if c == 5:
        return bytes(element).split(b"\x00", 1)[0].decode("ascii")
    if c == 4:
        return bool(element)
    if c == 6:
        e = element
        return (e.year, e.month, e.day, e.hour, e.minute, e.second, e.fraction)
    if c == 7:
        return (element.year, element.month, element.day)
    return element


class Worker:
    def __init__(self, soak, number, rng, shared=None):
        self.soak = soak
        self.number = number
        self.rng = rng
        self.shared = shared  # the ctypes connection of the pair this worker belongs to, or None
        self.conn = None  # ctypes connection
        self.road = None
        self.py = None  # pyodbc connection
        self.lock = threading.Lock()  # guards active and cancelled against the cancelling thread
        self.active = None  # ("ctypes", handle) or ("pyodbc", cursor) while an operation runs
        self.cancelled = False
        self.timed = False
        self.op = None
        self.op_start = None
        self.next_id = number * 10 ** 9
        self.table = "ds2.soak_w%d" % number

    # connections
    def connect(self):
        if self.shared is not None:
            self.conn = self.shared["conn"]
            self.road = self.shared["road"]
        else:
            self.road = self.rng.choice(self.soak.roads)
            self.conn = self.soak.retry(lambda: self.soak.dm.connect(
                "DSN=%s;%s" % (DSN, ";".join("%s=%s" % kv for kv in self.road[1].items()))), "connect")
        road = self.rng.choice(self.soak.roads)
        self.py = self.soak.retry(lambda: self.soak.pyodbc.connect(
            "DSN=%s;%s" % (DSN, ";".join("%s=%s" % kv for kv in road[1].items())), autocommit=True), "pyodbc connect")
        self.py_road = road

    def disconnect(self):
        if self.py is not None:
            self.py.close()
            self.py = None
        if self.conn is not None and self.shared is None:
            self.conn.close()
        self.conn = None

    # one operation
    def begin(self, name, active):
        with self.lock:
            self.active = active
            self.cancelled = False
        self.op = name
        self.op_start = time.monotonic()

    def end(self):
        with self.lock:
            self.active = None
        self.op_start = None

    def judge(self, name, error):
        """Checks a failure's state against what may have caused it."""
        state, text = state_text(error)
        with self.lock:
            cancelled = self.cancelled
        allowed = set(PLAIN_STATES)
        if cancelled:
            # SQLCancel clears the statement's records: one that lands between a failed call and
            # the reading of its records leaves none.
            allowed |= {"HY008", "HY010", "24000", "rc-1"}
        if self.timed:
            allowed.add("HYT00")
        self.soak.failures.count("%s %s" % (name, state), text)
        if state not in allowed:
            self.soak.failures.add("worker %d %s (road %s%s%s): %s %s %s" % (
                self.number, name, self.road[0], ", cancelled" if cancelled else "",
                ", time-out" if self.timed else "", getattr(error, "function", ""), state, text))
        elif state == "HY000" and not text.strip():
            self.soak.failures.add("worker %d %s: HY000 without a message" % (self.number, name))

    def statement(self):
        st = self.conn.statement()
        self.timed = self.rng.random() < 0.2
        if self.timed:
            st.set_attr(SQL_ATTR_QUERY_TIMEOUT, ctypes.c_void_p(self.rng.choice((1, 2, 3))))
        return st

    def run_op(self):
        ops = [(self.op_row_arrays, 4), (self.op_get_data, 3), (self.op_pyodbc, 3), (self.op_prepared, 3),
               (self.op_param_array, 2), (self.op_insert, 2), (self.op_script, 2), (self.op_catalog, 2),
               (self.op_reconnect, 0 if self.shared is not None else 1)]
        if self.soak.args.ops:
            ops = [(o, w) for o, w in ops if o.__name__[3:] in self.soak.args.ops.split(",")]
        op = self.rng.choices([o for o, _ in ops], [w for _, w in ops])[0]
        name = op.__name__[3:]
        try:
            op()
            self.soak.failures.count("%s ok" % name)
        except Exception:  # noqa: BLE001
            self.soak.failures.add("worker %d %s raised:\n%s" % (self.number, name, traceback.format_exc()))
        finally:
            self.end()

    def probe(self, st, name):
        """The statement runs a plain query again after a failure (faults may still be on)."""
        deadline = time.monotonic() + 3 * REQUEST_BOUND
        last = None
        while time.monotonic() < deadline:
            try:
                st.dm.lib.SQLFreeStmt(st.h, v.SQL_CLOSE)
                st.dm.lib.SQLFreeStmt(st.h, SQL_UNBIND)
                st.dm.lib.SQLFreeStmt(st.h, v.SQL_RESET_PARAMS)
                for attribute, value in ((SQL_ATTR_QUERY_TIMEOUT, 0), (SQL_ATTR_ROW_ARRAY_SIZE, 1),
                                         (v.SQL_ATTR_PARAMSET_SIZE, 1)):
                    st.set_attr(attribute, ctypes.c_void_p(value))
                st.exec_direct("SELECT id, name FROM ds1.people WHERE id = 3")
                rows = st.fetch_all()
                if rows != [("3", "Chen")]:
                    self.soak.failures.add("worker %d %s: the probe after the failure read %r" % (self.number, name, rows))
                return
            except OdbcError as e:
                last = e
                time.sleep(0.3)
        self.soak.failures.add("worker %d %s: the statement fails on after the failure: %s" % (self.number, name, last))

    def ctypes_op(self, name, body):
        """Runs body(statement) on a new statement of the ctypes connection, judging a failure."""
        st = self.statement()
        self.begin(name, ("ctypes", st))
        try:
            body(st)
        except OdbcError as e:
            self.end()
            self.judge(name, e)
            self.probe(st, name)
        finally:
            self.end()
            st.close()

    def seeded(self):
        n = self.rng.choice(SIZES)
        seed = self.rng.choice(self.soak.seed_list)
        # Some jobs answer "not complete" first, so that their polls meet the faults too.
        polls = " /* standin:polls=%d */" % self.rng.randint(1, 2) if self.rng.random() < 0.25 else ""
        return n, seed, "SELECT * FROM generated.rows_%d_seed_%d%s" % (n, seed, polls)

    def op_row_arrays(self):
        n, seed, sql = self.seeded()
        size = self.rng.choice((1, 7, 250, 1000))

        def body(st):
            buffers = []
            for c, (c_type, element, width) in enumerate(COLUMNS):
                data = (element * (size * width))() if width else (element * size)()
                ind = (v.SQLLEN * size)()
                buffers.append((data, ind))
                st.call("SQLBindCol", c + 1, c_type, ctypes.cast(data, ctypes.c_void_p),
                        width if width else ctypes.sizeof(element), ctypes.cast(ind, ctypes.c_void_p))
            statuses = (ctypes.c_ushort * size)()
            fetched = v.SQLULEN()
            st.keep += [buffers, statuses, fetched]
            st.set_attr(SQL_ATTR_ROW_ARRAY_SIZE, ctypes.c_void_p(size))
            st.set_attr(SQL_ATTR_ROW_STATUS_PTR, ctypes.cast(statuses, ctypes.c_void_p))
            st.set_attr(SQL_ATTR_ROWS_FETCHED_PTR, ctypes.cast(ctypes.byref(fetched), ctypes.c_void_p))
            st.exec_direct(sql)
            row = 0
            while st.call("SQLFetch") != v.SQL_NO_DATA:
                for r in range(fetched.value):
                    got = []
                    for c, (c_type, element, width) in enumerate(COLUMNS):
                        data, ind = buffers[c]
                        cell = data[r * width:(r + 1) * width] if width else data[r]
                        got.append(cell_value(c, cell, ind[r]))
                    self.compare(sql, row, self.soak.seeds.row(seed, row), got)
                    row += 1
            if row != n:
                self.soak.failures.add("worker %d row arrays %s: %d rows of %d" % (self.number, sql, row, n))

        self.ctypes_op("row arrays", body)

    def compare(self, sql, row, expected, got):
        c = same_cells(expected, got)
        if c is not None:
            self.soak.failures.add("worker %d %s row %d column %d: %r, the stand-in's %r (road %s)" % (
                self.number, sql, row, c, got[c], expected[c], self.road[0]))
            raise OdbcError("compare", [("wrong", 0, "wrong cell")])

    def op_get_data(self):
        n, seed, sql = self.seeded()
        n_most = self.rng.choice((n, min(n, 50)))  # sometimes the cursor is closed early

        def body(st):
            st.exec_direct(sql)
            row = 0
            while row < n_most and st.call("SQLFetch") != v.SQL_NO_DATA:
                got = []
                for c, (c_type, element, width) in enumerate(COLUMNS):
                    cell = (element * width)() if width else element()
                    ind = v.SQLLEN()
                    st.call("SQLGetData", c + 1, c_type, ctypes.byref(cell), ctypes.sizeof(cell), ctypes.byref(ind))
                    got.append(cell_value(c, cell if width else (cell if c in (6, 7) else cell.value), ind.value))
                self.compare(sql, row, self.soak.seeds.row(seed, row), got)
                row += 1
            if row < n_most:
                self.soak.failures.add("worker %d SQLGetData %s: %d rows of %d" % (self.number, sql, row, n))
            st.call("SQLCloseCursor")

        self.ctypes_op("get data", body)

    def op_pyodbc(self):
        n, seed, sql = self.seeded()
        how = self.rng.choice(("fetchall", "fetchmany"))
        self.timed = self.rng.random() < 0.2
        self.py.timeout = self.rng.choice((1, 2, 3)) if self.timed else 0
        cursor = self.py.cursor()  # takes the connection's query time-out
        self.begin("pyodbc " + how, ("pyodbc", cursor))
        try:
            cursor.execute(sql)
            if how == "fetchall":
                rows = cursor.fetchall()
            else:
                rows = []
                while True:
                    batch = cursor.fetchmany(self.rng.choice((1, 100, 1000)))
                    if not batch:
                        break
                    rows += batch
            total = jr.rows_checksum(rows)
            if len(rows) != n or total != self.soak.seeds.checksum(n, seed):
                self.soak.failures.add("worker %d pyodbc %s %s: %d rows of %d, checksum %d, the stand-in's %d (road %s)"
                                       % (self.number, how, sql, len(rows), n, total, self.soak.seeds.checksum(n, seed),
                                          self.py_road[0]))
        except self.soak.pyodbc.Error as e:
            self.end()
            self.judge("pyodbc " + how, e)
            self.py_probe()
        finally:
            self.end()
            self.py.timeout = 0
            cursor.close()

    def py_probe(self):
        deadline = time.monotonic() + 3 * REQUEST_BOUND
        last = None
        while time.monotonic() < deadline:
            try:
                rows = [tuple(r) for r in self.py.cursor().execute("SELECT id, name FROM ds1.people WHERE id = 2")]
                if rows != [(2, "Brian")]:
                    self.soak.failures.add("worker %d: the pyodbc probe read %r" % (self.number, rows))
                return
            except self.soak.pyodbc.Error as e:
                last = e
                time.sleep(0.3)
        self.soak.failures.add("worker %d: the pyodbc connection fails on: %s" % (self.number, last))

    def op_prepared(self):
        key = self.rng.randint(0, 6)

        def body(st):
            st.prepare("SELECT id, name, score FROM ds1.people WHERE id = ?")
            st.bind(1, v.SQL_C_SBIGINT, v.SQL_BIGINT, ctypes.c_int64(key), 0)
            for _ in range(self.rng.choice((1, 2))):
                st.execute()
                rows = st.fetch_all()
                want = [(str(key), PEOPLE[key][0], PEOPLE[key][1])] if key in PEOPLE else []
                got = [(i, name, None if score is None else float(score)) for i, name, score in rows]
                if got != want:
                    self.soak.failures.add("worker %d prepared id %d: %r" % (self.number, key, rows))
                st.dm.lib.SQLFreeStmt(st.h, v.SQL_CLOSE)

        self.ctypes_op("prepared", body)

    def ids(self, count):
        first = self.next_id
        self.next_id += count
        return list(range(first, first + count))

    def stored(self, ids):
        """The ids of the worker's table in the range of ids, read once faults allow it."""
        deadline = time.monotonic() + 4 * REQUEST_BOUND
        while time.monotonic() < deadline:
            st = self.conn.statement()
            try:
                st.exec_direct("SELECT id FROM %s WHERE id BETWEEN %d AND %d" % (self.table, ids[0], ids[-1]))
                return sorted(int(r[0]) for r in st.fetch_all())
            except OdbcError:
                time.sleep(0.3)
            finally:
                st.close()
        self.soak.failures.add("worker %d: the inserted rows stay unreadable" % self.number)
        return None

    def check_stored(self, what, ids, done):
        """Rows that the driver reported inserted are there once; no row is there twice; rows of a
        failed insert are there at most once."""
        got = self.stored(ids)
        if got is None:
            return
        if len(set(got)) != len(got) or any(i in done and i not in got for i in ids):
            self.soak.failures.add("worker %d %s: ids %s..%s reported inserted %s, stored %s" % (
                self.number, what, ids[0], ids[-1], sorted(done), got))

    def op_param_array(self):
        m = self.rng.randint(2, 6)
        ids = self.ids(m)
        done = set()

        def body(st):
            values = (ctypes.c_int64 * m)(*ids)
            names = (ctypes.c_char * (16 * m))()
            for k, i in enumerate(ids):
                text = ("n%d" % i).encode()
                ctypes.memmove(ctypes.addressof(names) + 16 * k, text, len(text))
            lengths = (v.SQLLEN * m)(*[0] * m)
            names_len = (v.SQLLEN * m)(*[v.SQL_NTS] * m)
            statuses = (ctypes.c_ushort * m)()
            processed = v.SQLULEN()
            st.keep += [values, names, lengths, names_len, statuses, processed]
            st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(m))
            st.set_attr(v.SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(statuses, ctypes.c_void_p))
            st.set_attr(v.SQL_ATTR_PARAMS_PROCESSED_PTR, ctypes.cast(ctypes.byref(processed), ctypes.c_void_p))
            st.call("SQLBindParameter", 1, v.SQL_PARAM_INPUT, v.SQL_C_SBIGINT, v.SQL_BIGINT, 0, 0,
                    ctypes.cast(values, ctypes.c_void_p), 8, lengths)
            st.call("SQLBindParameter", 2, v.SQL_PARAM_INPUT, v.SQL_C_CHAR, v.SQL_VARCHAR, 16, 0,
                    ctypes.cast(names, ctypes.c_void_p), 16, names_len)
            try:
                rc = st.exec_direct("INSERT INTO %s (id, name) VALUES (?, ?)" % self.table)
                ok = [i for i, s in zip(ids, statuses) if s in (SQL_PARAM_SUCCESS, SQL_PARAM_SUCCESS_WITH_INFO)]
                done.update(ok)
                # A set that failed makes the call a success with information, never a plain one.
                if processed.value != m or (len(ok) < m and rc != v.SQL_SUCCESS_WITH_INFO):
                    self.soak.failures.add("worker %d parameter array: rc %d with statuses %s, %d processed" % (
                        self.number, rc, list(statuses), processed.value))
                if len(ok) < m:
                    records = st.dm.diag(v.SQL_HANDLE_STMT, st.h)
                    self.soak.failures.count("parameter array set failed", repr(records[:1]))
            except OdbcError:
                done.update(i for i, s in zip(ids[:processed.value], statuses)
                            if s in (SQL_PARAM_SUCCESS, SQL_PARAM_SUCCESS_WITH_INFO))
                raise

        self.ctypes_op("parameter array", body)
        self.check_stored("parameter array", ids, done)

    def op_insert(self):
        m = self.rng.randint(1, 4)
        ids = self.ids(m)
        done = set()

        def body(st):
            st.exec_direct("INSERT INTO %s (id, name) VALUES %s" % (self.table, ", ".join("(%d, 'x')" % i for i in ids)))
            count = st.row_count()
            done.update(ids)
            if count != m:
                self.soak.failures.add("worker %d insert of %d rows: row count %d" % (self.number, m, count))

        self.ctypes_op("insert", body)
        self.check_stored("insert", ids, done)

    def op_script(self):
        def body(st):
            st.exec_direct(SCRIPT)
            results = [st.fetch_all()]
            while st.more_results() != v.SQL_NO_DATA:
                results.append(st.fetch_all())
            want = [[("1",)], [("2",)], [("3",)]]
            with self.lock:
                cancelled = self.cancelled
            # A cancel between two calls closes the cursor and drops the results still pending.
            if results != want and not (cancelled and results == want[:len(results)]):
                self.soak.failures.add("worker %d script%s: %r" % (self.number, " (cancelled)" if cancelled else "",
                                                                   results))

        self.ctypes_op("script", body)

    def op_catalog(self):
        kind = self.rng.choice(("tables", "columns", "primaryKeys"))
        cursor = self.py.cursor()
        self.timed = False
        self.begin("catalog " + kind, ("pyodbc", cursor))
        try:
            rows = [tuple(r) for r in self.soak.catalog_call(cursor, kind)]
            if rows != self.soak.catalog[kind]:
                self.soak.failures.add("worker %d catalog %s: %r, before the faults %r" % (
                    self.number, kind, rows, self.soak.catalog[kind]))
        except self.soak.pyodbc.Error as e:
            self.end()
            self.judge("catalog " + kind, e)
            self.py_probe()
        finally:
            self.end()
            cursor.close()

    def op_reconnect(self):
        self.begin("reconnect", None)
        self.disconnect()
        self.connect()


class Soak:
    def __init__(self, args, run, pyodbc):
        self.args = args
        self.run = run
        self.pyodbc = pyodbc
        self.dm = v.DriverManager()
        self.failures = Failures()
        self.rng = random.Random(args.seed)
        self.seed_list = [args.seed % 1000 + k for k in range(3)]
        self.seeds = Seeds(self.seed_list)
        self.roads = [("page", PAGE_KEYS)] + ([("storage", STORAGE_KEYS)] if args.storage else [])
        self.chaos = threading.Event()  # set while faults and cancels run
        self.stop = threading.Event()  # set at the end of a round
        self.faults = collections.Counter()
        self.cancels = 0

    def retry(self, call, what):
        """A call retried while faults make it fail; a failure past the bound is a fault."""
        deadline = time.monotonic() + 4 * REQUEST_BOUND
        while True:
            try:
                return call()
            except (OdbcError, self.pyodbc.Error) as e:
                state, _ = state_text(e)
                self.failures.count("%s %s" % (what, state), state_text(e)[1])
                if state not in PLAIN_STATES | {"08001"}:
                    self.failures.add("%s: %s" % (what, e))
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.3)

    def catalog_call(self, cursor, kind):
        if kind == "tables":
            return cursor.tables(table="people", schema="ds1")
        if kind == "columns":
            return cursor.columns(table="alltypes", schema="ds1")
        return cursor.primaryKeys("people", schema="ds1")

    def fault_loop(self):
        rng = random.Random(self.args.seed * 7 + 1)
        while not self.stop.is_set():
            time.sleep(rng.uniform(0.1, 0.8))
            if self.stop.is_set():
                break
            try:
                for _ in range(rng.choice((1, 1, 2, 3))):
                    self.run.scenario(**self.fault(rng))
                self.stop.wait(rng.uniform(0.3, 2.5))
                self.run.admin("/scenarios/clear", {})
            except Exception as e:  # noqa: BLE001
                self.failures.add("scripting a fault: %s" % e)

    def fault(self, rng):
        """A random fault on a random route: the scenario that scripts it."""
        if self.args.storage and rng.random() < 0.3:
            name, answer = rng.choice(GRPC_FAULTS)
            method = rng.choice(("CreateReadSession", "ReadRows")) if "block" not in name and \
                "later" not in name else "ReadRows"
            scenario = dict(service="read_api", method=method, answers=[answer] * rng.randint(1, 5))
            route = method
        else:
            route, service, method, path = rng.choice(ROUTES)
            name, answer = rng.choice(REST_FAULTS)
            scenario = dict(service=service, method=method, path_regex=path, answers=[answer] * rng.randint(1, 5))
        self.faults["%s: %s" % (route, name)] += 1
        return scenario

    def cancel_loop(self, workers):
        rng = random.Random(self.args.seed * 7 + 2)
        while not self.stop.is_set():
            time.sleep(rng.uniform(0.05, 1.0))
            w = rng.choice(workers)
            with w.lock:
                if w.active is None:
                    continue
                w.cancelled = True
                kind, target = w.active
                self.cancels += 1
                if kind == "ctypes":
                    rc = self.dm.lib.SQLCancel(target.h)
                    if rc not in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO):
                        self.failures.add("SQLCancel returned %d: %s" % (rc, self.dm.diag(v.SQL_HANDLE_STMT, target.h)))
                else:
                    try:
                        target.cancel()
                    except self.pyodbc.Error as e:
                        self.failures.add("cursor.cancel failed: %s" % e)

    def watchdog(self, workers):
        seen = set()
        while not self.stop.is_set():
            self.stop.wait(1.0)
            for w in workers:
                start = w.op_start
                if start is not None and time.monotonic() - start > OP_BOUND and (w.number, start) not in seen:
                    seen.add((w.number, start))
                    self.failures.add("worker %d: %s has run %.0f s (bound %d s)" % (
                        w.number, w.op, time.monotonic() - start, OP_BOUND))
                    faulthandler.dump_traceback(all_threads=True)

    def worker_loop(self, w, barrier):
        try:
            w.connect()
        except Exception as e:  # noqa: BLE001
            self.failures.add("worker %d could not connect: %s" % (w.number, e))
            barrier.wait()
            return
        while not self.stop.is_set():
            w.run_op()
        barrier.wait()  # the pair's shared connection outlives both its workers' last operation
        w.disconnect()

    def round(self, number, seconds):
        # Pairs of workers share a ctypes connection with their own statements.
        pairs = []
        workers = []
        for k in range(self.args.workers):
            shared = None
            if k < 2:
                if not pairs:
                    road = self.rng.choice(self.roads)
                    pairs.append({"road": road, "conn": self.retry(lambda: self.dm.connect(
                        "DSN=%s;%s" % (DSN, ";".join("%s=%s" % kv for kv in road[1].items()))), "connect")})
                shared = pairs[0]
            workers.append(Worker(self, k, random.Random(self.args.seed * 1000 + number * 100 + k), shared))
            workers[-1].next_id += number * 10 ** 6
        self.stop.clear()
        barrier = threading.Barrier(len(workers) + 1)
        threads = [threading.Thread(target=self.worker_loop, args=(w, barrier), daemon=True) for w in workers]
        helpers = [threading.Thread(target=self.fault_loop, daemon=True),
                   threading.Thread(target=self.cancel_loop if self.args.cancels else lambda w: None,
                                    args=(workers,), daemon=True),
                   threading.Thread(target=self.watchdog, args=(workers,), daemon=True)]
        for t in threads + helpers:
            t.start()
        time.sleep(seconds)
        self.stop.set()
        for t in helpers:
            t.join()
        self.run.admin("/scenarios/clear", {})
        try:
            barrier.wait(timeout=OP_BOUND + 4 * REQUEST_BOUND)
        except threading.BrokenBarrierError:
            self.failures.add("round %d: workers did not end their operations" % number)
            faulthandler.dump_traceback(all_threads=True)
            return False
        for t in threads:
            t.join(timeout=60)
        for p in pairs:
            p["conn"].close()
        return True

    def prepare(self):
        with self.pyodbc.connect("DSN=%s;%s" % (DSN, ";".join("%s=%s" % kv for kv in PAGE_KEYS.items())),
                                 autocommit=True) as cn:
            self.catalog = {k: [tuple(r) for r in self.catalog_call(cn.cursor(), k)]
                            for k in ("tables", "columns", "primaryKeys")}
            for k in range(self.args.workers):
                cn.cursor().execute("CREATE TABLE ds2.soak_w%d (id INT64, name STRING)" % k)
        for s in self.seed_list:
            for n in SIZES:
                self.seeds.checksum(n, s)
        # Tokens live briefly, so that refreshes meet the faults too.
        self.run.admin("/policy", {"kind": "*", "expires_in": 20})


def levels():
    """(descriptors, threads, resident KB) of this process."""
    fds = len(os.listdir("/proc/self/fd"))
    threads = len(os.listdir("/proc/self/task"))
    with open("/proc/self/status") as f:
        rss = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
    return fds, threads, rss


def settled_levels(base, slow):
    """The lowest levels of samples taken 0.3 s apart: three of them, then more while descriptors or threads
    stand above the base's (with its slack) for up to 20 s, so that threads that end late on a loaded host
    are not taken for ones that stay."""
    samples = []
    end = time.monotonic() + 20 * slow
    while True:
        samples.append(levels())
        low = tuple(min(s[k] for s in samples) for k in range(3))
        above = base is not None and (low[0] > base[0] + 2 or low[1] > base[1] + 2)
        if len(samples) >= 3 and (not above or time.monotonic() > end):
            return low
        time.sleep(0.3)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("driver")
    parser.add_argument("messages")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--workers", type=int, default=6)
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--no-storage", dest="storage", action="store_false")
    parser.add_argument("--slow", type=float, default=1.0, help="bounds times this (a slow host, valgrind)")
    parser.add_argument("--ops", default="", help="only these operations (names joined by commas)")
    parser.add_argument("--no-cancels", dest="cancels", action="store_false")
    args = parser.parse_args()
    global REQUEST_BOUND, OP_BOUND
    REQUEST_BOUND, OP_BOUND = REQUEST_BOUND * args.slow, OP_BOUND * args.slow
    if any(os.environ.get(k) != val for k, val in ALLOCATOR.items()):
        os.environ.update(ALLOCATOR)
        os.execv(sys.executable, [sys.executable] + sys.argv)
    if args.storage and os.environ.get("ORVEX_STANDIN_NETNS") != "1":
        code = v.in_default_universe(sys.argv)
        if code != 77:
            sys.exit(code)
        print("no namespace for the storage read path: the page road alone")
        args.storage = False
    faulthandler.enable()
    print("seed %d, %g s, %d workers, %d rounds, storage %s" % (args.seed, args.seconds, args.workers, args.rounds,
                                                                args.storage))
    universe = "default" if os.environ.get("ORVEX_STANDIN_NETNS") == "1" else "other"
    run = client.Run(universe=universe, time_limit=int(args.seconds) + 900, max_requests=10 ** 8)
    setup = None
    soak = None
    try:
        setup = v.Setup(args.driver, args.messages, DSN, v.standin_keys(run), log_level=None)
        setup.apply()
        os.environ.update(ALLOCATOR)
        import pyodbc
        pyodbc.pooling = False
        soak = Soak(args, run, pyodbc)
        soak.prepare()
        measured = []
        for r in range(args.rounds):
            if not soak.round(r, args.seconds / args.rounds):
                break
            time.sleep(1.0)
            measured.append(settled_levels(measured[1] if len(measured) >= 2 else None, args.slow))
            print("round %d: descriptors %d, threads %d, resident %d KB; %d failures so far" % (
                (r,) + measured[-1] + (len(soak.failures.items),)))
            sys.stdout.flush()
        if len(measured) >= 3:
            base = measured[1]
            for r, (fds, threads, rss) in enumerate(measured[2:], 2):
                # A sanitizer's quarantine holds freed memory: its resident size says nothing of leaks.
                grown = rss > base[2] + RSS_SLACK_KB and "san" not in os.environ.get("LD_PRELOAD", "")
                if fds > base[0] + 2 or threads > base[1] + 2 or grown:
                    soak.failures.add("round %d levels %s against the second round's %s" % (r, (fds, threads, rss),
                                                                                        base))
        print("outcomes: %s" % dict(sorted(soak.failures.outcomes.items())))
        for key, text in sorted(soak.failures.texts.items()):
            print("  %s: %s" % (key, text[:300]))
        streams = [e for e in run.journal(0, "grpc") if e.get("method") == "ReadRows"]
        print("read streams: %d" % len(streams))
        print("faults scripted: %d kinds, %d spans; cancels %d" % (len(soak.faults), sum(soak.faults.values()),
                                                                   soak.cancels))
    finally:
        run.stop()
        if setup:
            setup.remove()
    if soak is None or soak.failures.items:
        v.fail("%d faults:\n  %s" % (len(soak.failures.items) if soak else 1,
                                     "\n  ".join(soak.failures.items if soak else [])))
    print("PASS")


if __name__ == "__main__":
    main()
