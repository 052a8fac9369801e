"""Jobs routes of the stand-in: jobs.query, jobs.getQueryResults, jobs.get, jobs.cancel, jobs.insert,
jobs.list and datasets.insert, running the statement text over SQLite on fixture datasets that hold
every warehouse column type, and answering with the service's JSON.

Datasets are SQLite files under <run>/warehouse, attached by dataset name, so "ds1.alltypes" and
"`p.ds1.alltypes`" both name a table. Positional query parameters are bound by SQLite, never spliced.
"generated.rows_<N>" is a result of N generated rows served without SQLite; "generated.rows_<N>_seed_<S>"
one of eight columns of every kind drawn from seed S, whose checksum the admin route /generated/checksum
computes from the drawn values, not from the served text; its pages carry their token after the rows
on every other page, or always before them with the marker "standin:token_first". A suffix "_wide_<W>"
makes its strings about W characters long.

A jobs.query whose "requestId" came before answers with the job that request started, as the service
does, without running the statement again.

Markers in a statement's comments: "standin:polls=N" (the job answers "not complete" N times),
"standin:no_dml_count" (the DML answer leaves out its row count, so jobs.get is asked),
"standin:dml_rows=N" (a DML statement reports N affected rows, whatever SQLite counted),
"standin:token_last" (a generated result's pages carry "pageToken" after "rows", not before).

Date and time literals (DATE, TIME, DATETIME and TIMESTAMP '...') and query parameters of those
types become the values the fixture tables hold: ISO texts, and epoch seconds for a TIMESTAMP. A page holds at most maxResults rows and
at most PAGE_BYTES bytes of rows' JSON (the admin route /jobs/page_bytes sets another cap). A column of
picosecond timestamps is written as ISO text only when the request asks for ISO timestamps, else in
epoch seconds like any timestamp. A table or view created with a name without its dataset is refused
outside a session or script, as the service refuses it. A job whose "defaultDataset" names a dataset
the warehouse project does not hold fails with 404, as the service fails it. The admin route
/tables/make makes a table of the schema fields and rows it is given (its cells kept as given, as
in the fixture tables), replacing one of the same name."""
import base64
import binascii
import bisect
import datetime
import decimal
import json
import math
import os
import hashlib
import itertools
import operator
import re
import shutil
import sqlite3
import struct
import threading
import uuid
import zlib

LOCATION = "US"
PROJECT = "p"

# name, type, mode, sub-fields (RECORD), range element type
ALLTYPES = [
    ("c_bool", "BOOLEAN", "NULLABLE"), ("c_int", "INTEGER", "NULLABLE"), ("c_float", "FLOAT", "NULLABLE"),
    ("c_numeric", "NUMERIC", "NULLABLE"), ("c_bignumeric", "BIGNUMERIC", "NULLABLE"),
    ("c_string", "STRING", "NULLABLE"), ("c_bytes", "BYTES", "NULLABLE"), ("c_date", "DATE", "NULLABLE"),
    ("c_time", "TIME", "NULLABLE"), ("c_datetime", "DATETIME", "NULLABLE"),
    ("c_timestamp", "TIMESTAMP", "NULLABLE"), ("c_geography", "GEOGRAPHY", "NULLABLE"),
    ("c_json", "JSON", "NULLABLE"), ("c_interval", "INTERVAL", "NULLABLE"),
    ("c_array", "INTEGER", "REPEATED"), ("c_struct", "RECORD", "NULLABLE"), ("c_range", "RANGE", "NULLABLE"),
    ("c_timestamp_picos", "TIMESTAMP", "NULLABLE"),
]
PICOS_PRECISION = "12"
PAGE_BYTES = 10 << 20  # the service's cap of a page's size
SEEDED_CACHE_BYTES = 320 << 20  # the seeded pages kept rendered, by default
STRUCT_FIELDS = [{"name": "a", "type": "INTEGER", "mode": "NULLABLE"}, {"name": "b", "type": "STRING",
                                                                        "mode": "NULLABLE"}]
ALLTYPES_ROWS = [
    (1, 1, 1.5, "123.456000000", "1.00000000000000000000000000000000000001", "hello", b"\x00\x01\xfe\xff",
     "2024-02-29", "23:59:59.999999", "2024-02-29T12:34:56.123456", "1709210096.123456", "POINT(1 2)",
     '{"k":[1,2]}', "1-2 3 4:5:6.789", "[1,2,3]", '{"a":7,"b":"x"}', "[2024-01-01, 2024-02-01)",
     "2024-02-29T12:34:56.123456789012Z"),
    (0, -9223372036854775808, "NaN", "-99999999999999999999999999999.999999999",
     "-0.5", "", b"", "0001-01-01", "00:00:00", "9999-12-31T23:59:59.999999", "-1.5", "POINT(0 0)",
     "null", "0-0 0 0:0:0", "[]", '{"a":null,"b":null}', "[UNBOUNDED, 2024-02-01)",
     "1970-01-01T00:00:00.000000000001Z"),
    (None,) * 14 + ("[]", None, None, None),
]
PEOPLE = [(1, "Ada", 9.5), (2, "Brian", 7.25), (3, "Chen", 8.0), (4, "Dara", None), (5, "Émile", 6.5)]
EVENTS = [(1, "1700000000.5", '{"a":1}'), (2, "1700000100", '{"b":[true,null]}')]

# SQLite type -> warehouse type for tables the statements create
DECL_TYPES = {"INT64": "INTEGER", "INTEGER": "INTEGER", "INT": "INTEGER", "FLOAT64": "FLOAT", "FLOAT": "FLOAT",
              "REAL": "FLOAT", "BOOL": "BOOLEAN", "BOOLEAN": "BOOLEAN", "STRING": "STRING", "TEXT": "STRING",
              "BYTES": "BYTES", "BLOB": "BYTES", "NUMERIC": "NUMERIC", "BIGNUMERIC": "BIGNUMERIC", "DATE": "DATE",
              "TIME": "TIME", "DATETIME": "DATETIME", "TIMESTAMP": "TIMESTAMP", "JSON": "JSON"}
PARAM_TYPES = {"INTEGER": "INT64", "FLOAT": "FLOAT64", "BOOLEAN": "BOOL"}


def _field(name, type_, mode="NULLABLE"):
    f = {"name": name, "type": type_, "mode": mode}
    if type_ == "RECORD":
        f["fields"] = STRUCT_FIELDS
    if type_ == "RANGE":
        f["rangeElementType"] = {"type": "DATE"}
    return f


def _float_text(v):
    if math.isnan(v):
        return "NaN"
    if math.isinf(v):
        return "Infinity" if v > 0 else "-Infinity"
    return repr(v)


def encode(value, field, iso_timestamps=False):
    """A cell's "v" as the service writes it for a column of this field."""
    if value is None:
        return [] if field.get("mode") == "REPEATED" else None
    if field.get("mode") == "REPEATED":
        items = json.loads(value) if isinstance(value, str) else value
        one = dict(field, mode="NULLABLE")
        return [{"v": encode(item, one, iso_timestamps)} for item in items]
    t = field["type"]
    if t == "RECORD":
        obj = json.loads(value) if isinstance(value, str) else value
        return {"f": [{"v": encode(obj.get(f["name"]), f, iso_timestamps)} for f in field["fields"]]}
    if t == "BOOLEAN":
        return "true" if value else "false"
    if t == "FLOAT":
        return _float_text(float(value))
    if t == "BYTES":
        return base64.b64encode(value if isinstance(value, bytes) else str(value).encode("utf-8")).decode()
    if t == "INTEGER":
        return str(int(value))
    if t == "TIMESTAMP" and "timestampPrecision" in field:
        # Stored as ISO text with all its digits; without the request for them, epoch microseconds.
        return str(value) if iso_timestamps else _epoch_text(str(value))
    if t == "TIMESTAMP" and iso_timestamps:
        # Exact to the microsecond (floored, as the storage read service cuts them) up to 9999-12-31.
        micros = int(decimal.Decimal(str(value)).scaleb(6, EXACT).to_integral_value(decimal.ROUND_FLOOR, EXACT))
        stamp = datetime.datetime(1970, 1, 1) + datetime.timedelta(microseconds=micros)
        return "%04d-%s" % (stamp.year, stamp.strftime("%m-%dT%H:%M:%S.%fZ"))
    if isinstance(value, float):
        return _float_text(value)
    if isinstance(value, bytes):
        return base64.b64encode(value).decode()
    return str(value)


# Exact for every timestamp's seconds (the default context keeps 28 digits).
EXACT = decimal.Context(prec=100)


def _epoch_text(iso):
    """Epoch seconds of an ISO timestamp text, its fraction cut to microseconds, as the fixture
    writes them (no trailing zeros)."""
    whole, _, fraction = iso.rstrip("Z").partition(".")
    stamp = datetime.datetime.fromisoformat(whole)
    micros = (stamp - datetime.datetime(1970, 1, 1)) // datetime.timedelta(microseconds=1)
    micros += int((fraction + "000000")[:6])
    text = "%s%d.%06d" % ("-" if micros < 0 else "", abs(micros) // 1000000, abs(micros) % 1000000)
    return text.rstrip("0").rstrip(".")


TYPED_LITERAL = re.compile(r"\b(DATE|TIME|DATETIME|TIMESTAMP)\s*'([^'\\]*)'", re.I)


def stored_datetime(kind, text):
    """The value a table holds for a DATE, TIME, DATETIME or TIMESTAMP text: ISO texts, and epoch
    seconds for a TIMESTAMP; ValueError for a text that is none."""
    text = text.strip()
    if kind == "DATE":
        return datetime.date.fromisoformat(text).isoformat()
    if kind == "TIME":
        datetime.time.fromisoformat(text)
        return text
    moment = datetime.datetime.fromisoformat(re.sub(r"\s*(UTC|Z)$", "+00:00", text, flags=re.I))
    if kind == "DATETIME":
        return moment.replace(tzinfo=None).isoformat()
    if moment.tzinfo is not None:
        moment = moment.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    return _epoch_text(moment.isoformat())


def typed_literals(sql):
    """The statement with its date and time literals as the values the tables hold."""
    def value(m):
        kind, text = m.group(1).upper(), m.group(2).strip()
        try:
            stored = stored_datetime(kind, text)
        except ValueError:
            raise ServiceError(400, "invalidQuery", "Invalid %s literal '%s'" % (kind, text), "INVALID_ARGUMENT")
        # Blanks around the number: the escape rewriting may leave a word right after the literal.
        return (" %s " if kind == "TIMESTAMP" else "'%s'") % stored
    return TYPED_LITERAL.sub(value, sql)


def fit_rows(texts, budget):
    """How many of the rows' JSON texts, from the first, make a page of at most budget bytes (one at least)."""
    size = 2
    for n, text in enumerate(texts):
        size += len(text) + (1 if n else 0)
        if n and size > budget:
            return n
    return len(texts)


def split_statements(sql):
    """Statements split at ";" outside quotes and comments; '?' count of each; comments kept."""
    out, cur, marks = [], [], 0
    counts = []
    i, n = 0, len(sql)
    while i < n:
        c = sql[i]
        if c in "'\"`":
            j = i + 1
            while j < n and sql[j] != c:
                j += 2 if sql[j] == "\\" else 1
            cur.append(sql[i:j + 1])
            i = j + 1
            continue
        if sql.startswith("--", i) or c == "#":
            j = sql.find("\n", i)
            j = n if j < 0 else j
            cur.append(sql[i:j])
            i = j
            continue
        if sql.startswith("/*", i):
            j = sql.find("*/", i + 2)
            j = n if j < 0 else j + 2
            cur.append(sql[i:j])
            i = j
            continue
        if c == "?":
            marks += 1
        if c == ";":
            out.append("".join(cur))
            counts.append(marks)
            cur, marks = [], 0
        else:
            cur.append(c)
        i += 1
    out.append("".join(cur))
    counts.append(marks)
    pieces = [(s, m) for s, m in zip(out, counts) if _strip_comments(s).strip()]
    return pieces


def _strip_comments(sql):
    return re.sub(r"--[^\n]*|/\*.*?\*/", " ", sql, flags=re.S)


def statement_type(sql):
    words = _strip_comments(sql).strip().upper().split()
    if not words:
        return "UNKNOWN"
    w0 = words[0]
    w1 = words[1] if len(words) > 1 else ""
    if w0 in ("SELECT", "WITH", "VALUES"):
        return "SELECT"
    if w0 in ("INSERT", "UPDATE", "DELETE", "MERGE"):
        return w0
    if w0 == "CREATE":
        if "VIEW" in words[:4]:
            return "CREATE_VIEW"
        if " AS SELECT" in " ".join(words) or " AS (SELECT" in " ".join(words):
            return "CREATE_TABLE_AS_SELECT"
        return "CREATE_TABLE"
    if w0 == "DROP":
        return "DROP_VIEW" if w1 == "VIEW" else "DROP_TABLE"
    if w0 == "TRUNCATE":
        return "TRUNCATE_TABLE"
    if w0 in ("BEGIN", "START"):
        return "BEGIN_TRANSACTION"
    if w0 == "COMMIT":
        return "COMMIT_TRANSACTION"
    if w0 == "ROLLBACK":
        return "ROLLBACK_TRANSACTION"
    if w0 in ("DECLARE", "SET"):
        return "SCRIPT_EXPRESSION"
    if w0 == "CALL":
        return "CALL"
    if w0 == "ALTER":
        return "ALTER_TABLE"
    return "UNKNOWN"


class ServiceError(Exception):
    def __init__(self, code, reason, message, status=""):
        super().__init__(message)
        self.code = code
        self.reason = reason
        self.message = message
        self.status = status

    def answer(self):
        from standin import Answer
        return Answer.error(self.code, self.message, self.status, self.reason)


class Result:
    """Columns and rows of a finished statement (rows as SQLite gave them)."""

    def __init__(self, fields, rows):
        self.fields = fields
        self.rows = rows

    @property
    def total(self):
        return len(self.rows)

    def page(self, start, count, iso, budget=PAGE_BYTES):
        rows = [{"f": [{"v": encode(v, f, iso)} for v, f in zip(r, self.fields)]}
                for r in self.rows[start:start + count]]
        return rows[:fit_rows([json.dumps(r, separators=(",", ":")) for r in rows], budget)]


class Generated(Result):
    """N generated rows of five columns, made page by page."""
    FIELDS = [_field("id", "INTEGER"), _field("name", "STRING"), _field("value", "FLOAT"),
              _field("flag", "BOOLEAN"), _field("at", "TIMESTAMP")]

    def __init__(self, n):
        super().__init__(self.FIELDS, [])
        self.n = n

    @property
    def total(self):
        return self.n

    cache = {}
    cache_lock = threading.Lock()

    def page_text(self, start, count, budget=PAGE_BYTES):
        """(row count, JSON text of the rows as UTF-8) of a page, rendered once and kept (a few pages)."""
        end = min(self.n, start + count)
        key = (start, end, budget)
        with Generated.cache_lock:
            page = Generated.cache.get(key)
        if page is None:
            row = '{"f":[{"v":"%d"},{"v":"row-%d"},{"v":"%r"},{"v":"%s"},{"v":"%d.5"}]}'
            rows = [row % (i, i, i * 0.5, "true" if i % 2 else "false", 1700000000 + i) for i in range(start, end)]
            n = fit_rows(rows, budget)
            page = (n, ("[" + ",".join(rows[:n]) + "]").encode("utf-8"))
            with Generated.cache_lock:
                if len(Generated.cache) >= 16:
                    Generated.cache.pop(next(iter(Generated.cache)))
                Generated.cache[key] = page
        return page


MASK64 = (1 << 64) - 1
# Characters of the generated strings: JSON escapes, quotes and separators among them.
ALPHABET = 'abcXYZ019 "\\/\t,;:{}[]-_.!?' * 4
EPOCH = datetime.datetime(1970, 1, 1)


def _mix(x):
    x = (x + 0x9E3779B97F4A7C15) & MASK64
    x = ((x ^ (x >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
    x = ((x ^ (x >> 27)) * 0x94D049BB133111EB) & MASK64
    return x ^ (x >> 31)


# Sizes of the value tables of the seeded columns (distinct primes), and the period of the seven
# cells after the id: row i carries the cells of entry i % SEEDED_PERIOD, made of entry
# (i % SEEDED_PERIOD) % size of every column's table.
SEEDED_SIZES = (1009, 1013, 1019, 1021, 1031, 1033, 1039)
SEEDED_PERIOD = 65521
SEEDED_FIELDS = [_field("id", "INTEGER"), _field("big", "INTEGER"), _field("f", "FLOAT"), _field("s", "STRING"),
                 _field("flag", "BOOLEAN"), _field("num", "NUMERIC"), _field("ts", "TIMESTAMP"),
                 _field("d", "DATE")]


def _seeded_value(column, k, h, g, width=0):
    """Entry k of a column's value table; the first entries are the edges of the column's type;
    strings of about width characters when width is given."""
    if column == 0:
        return {0: -(1 << 63), 1: (1 << 63) - 1, 2: 0}.get(k, g - (1 << 64) if g >> 63 else g)
    if column == 1:
        edges = {0: 0.0, 1: 1.7976931348623157e308, 2: 5e-324, 3: -2.2250738585072014e-308}
        return edges.get(k, ((h >> 11) / float(1 << 53) - 0.5) * 10.0 ** ((h & 63) - 32))
    if column == 2:
        if width:
            return None if k % 17 == 0 else (ALPHABET * (width // len(ALPHABET) + 2))[h % 29:h % 29 + width - (g >> 8) % 24]
        return None if k % 17 == 0 else "" if k == 1 else ALPHABET[h % 29:h % 29 + (g >> 8) % 24]
    if column == 3:
        return None if k % 13 == 5 else bool(g & 2)
    if column == 4:
        edges = {0: "0.000000000", 1: "99999999999999999999999999999.999999999",
                 2: "-99999999999999999999999999999.999999999"}
        digits = "%d.%09d" % ((g >> 20) % 10 ** 18, (h >> 3) % 10 ** 9)
        return edges.get(k, ("-" + digits) if h & 4 else digits)
    if column == 5:
        return (0, 0) if k == 0 else ((h >> 16) % 4102444800, (g >> 12) % 1000000)
    return {0: 1, 1: 3652059}.get(k, 1 + (g >> 24) % 3652059)


def _cell_json(column, v):
    if v is None:
        return '{"v":null}'
    if column == 0:
        return '{"v":"%d"}' % v
    if column == 1:
        return '{"v":"%s"}' % _float_text(v)
    if column == 2:
        return '{"v":%s}' % json.dumps(v)
    if column == 3:
        return '{"v":"%s"}' % ("true" if v else "false")
    if column == 4:
        return '{"v":"%s"}' % v
    if column == 5:
        return '{"v":"%d.%06d"}' % v
    return '{"v":"%s"}' % datetime.date.fromordinal(v).isoformat()


def _cell_canonical(column, v):
    if v is None:
        return "\x00"
    if column == 0:
        return str(v)
    if column == 1:
        return struct.pack(">d", v).hex()
    if column == 3:
        return "1" if v else "0"
    if column == 5:
        stamp = EPOCH + datetime.timedelta(seconds=v[0], microseconds=v[1])
        return stamp.strftime("%Y-%m-%d %H:%M:%S.%f")
    if column == 4:
        text = v.rstrip("0").rstrip(".") if "." in v else v
        return "0" if text in ("-0", "") else text
    if column == 6:
        return datetime.date.fromordinal(v).isoformat()
    return v


_seeded_tables = {}


def seeded_values(seed, width=0):
    """The value table of each of the seven columns after the id."""
    values = []
    for column, size in enumerate(SEEDED_SIZES):
        row = []
        for k in range(size):
            h = _mix(((seed & 0xFFFFFFFF) << 32) ^ (column << 24) ^ k)
            row.append(_seeded_value(column, k, h, _mix(h), width))
        values.append(row)
    return values


def seeded_tables(seed, width=0):
    """(UTF-8 JSON texts that follow each entry's id up to the next row's id: the entry's seven
    cells, the row's end, a comma and the next row's start; canonical texts of the cells of every
    column's table)."""
    with Generated.cache_lock:
        tables = _seeded_tables.get((seed, width))
    if tables is None:
        values = seeded_values(seed, width)
        cells = [[_cell_json(c, v) for v in vs] for c, vs in enumerate(values)]
        links = [('"},' + ",".join(cells[c][k % size] for c, size in enumerate(SEEDED_SIZES)) + ']},{"f":[{"v":"')
                 .encode("utf-8") for k in range(SEEDED_PERIOD)]
        tables = (links, [[_cell_canonical(c, v) for v in vs] for c, vs in enumerate(values)])
        with Generated.cache_lock:
            _seeded_tables[(seed, width)] = tables
    return tables


_seeded_sums = {}


def seeded_link_sums(seed, width=0):
    """The bytes of the links of the period's first k entries, for k from 0 to the period."""
    with Generated.cache_lock:
        sums = _seeded_sums.get((seed, width))
    if sums is None:
        sums = [0] + list(itertools.accumulate(map(len, seeded_tables(seed, width)[0])))
        with Generated.cache_lock:
            _seeded_sums[(seed, width)] = sums
    return sums


def _link_bytes(sums, rows):
    """The bytes of the links of rows 0 to rows - 1."""
    return (rows // SEEDED_PERIOD) * sums[SEEDED_PERIOD] + sums[rows % SEEDED_PERIOD]


def _digits_before(x):
    """The decimal digits of the numbers 0 to x - 1."""
    total, low, high, digits = 0, 0, 10, 1
    while low < x:
        total += (min(x, high) - low) * digits
        low, high, digits = high, high * 10, digits + 1
    return total


class Seeded(Result):
    """N rows of eight columns (the row number, then cells drawn from value tables made from a
    seed), made page by page; every other page carries its page token after the rows."""

    def __init__(self, n, seed, width=0):
        super().__init__(SEEDED_FIELDS, [])
        self.n = n
        self.seed = seed
        self.width = width

    @property
    def total(self):
        return self.n

    # Pages rendered lately, up to a budget of bytes, so that a result read again (a benchmark's
    # rounds) is served from memory: 1M rows of eight columns are about 190 MB. The admin route
    # /generated/cache_bytes sets another budget (a benchmark's 10M rows take about 1.9 GB).
    CACHE_BUDGET = SEEDED_CACHE_BYTES
    cache = {}
    cache_bytes = 0

    @staticmethod
    def set_cache_budget(budget):
        """Keeps at most budget bytes of pages from now on."""
        with Generated.cache_lock:
            Seeded.CACHE_BUDGET = budget
            Seeded.drop_pages(0)

    @staticmethod
    def drop_pages(room):
        """Drops the oldest pages until room more bytes fit the budget (under the cache lock)."""
        while Seeded.cache and Seeded.cache_bytes + room > Seeded.CACHE_BUDGET:
            Seeded.cache_bytes -= len(Seeded.cache.pop(next(iter(Seeded.cache)))[1])

    # The end of a row's text after its link to the next row.
    LINK_TAIL = len(',{"f":[{"v":"')

    def page_text(self, start, count, budget=PAGE_BYTES):
        end = min(self.n, start + count)
        key = (self.seed, self.width, start, end, budget)
        with Generated.cache_lock:
            page = Seeded.cache.get(key)
        if page is None:
            # The page is the ids and the links between them, interleaved and joined at C speed; its
            # length with n rows is known without rendering them.
            links, sums = seeded_tables(self.seed, self.width)[0], seeded_link_sums(self.seed, self.width)

            def size(rows):
                return 1 + _digits_before(start + rows) - _digits_before(start) + \
                    _link_bytes(sums, start + rows) - _link_bytes(sums, start)

            low, high = min(1, end - start), end - start
            while low < high:
                middle = (low + high + 1) // 2
                low, high = (middle, high) if size(middle) <= budget else (low, middle - 1)
            n = low
            ids = list(map(b"%d".__mod__, range(start, start + n)))
            first = start % SEEDED_PERIOD
            chain = links[first:first + n]
            while len(chain) < n:
                chain += links[:n - len(chain)]
            parts = [b'[{"f":[{"v":"'] + [None] * (2 * n)
            parts[1::2] = ids
            parts[2::2] = chain
            parts[-1] = parts[-1][:-Seeded.LINK_TAIL] + b"]" if n else b"]"
            page = (n, b"".join(parts) if n else b"[]")
            with Generated.cache_lock:
                if key not in Seeded.cache:
                    Seeded.drop_pages(len(page[1]))
                    Seeded.cache[key] = page
                    Seeded.cache_bytes += len(page[1])
        return page

    @staticmethod
    def token_last(start, count):
        return (start // max(1, count)) % 2 == 1


def seeded_checksum(n, seed, width=0):
    """Sum over every cell, mod 2**64, of (8 * row + column + 1) * CRC-32 of the cell's canonical
    UTF-8 text (rows and columns from 0): integers in decimal, a float as the hex of its IEEE bits
    (big-endian), strings as they are, a boolean as 1/0, a numeric without trailing fraction zeros
    or point, a timestamp as "YYYY-MM-DD HH:MM:SS.ffffff", a date as "YYYY-MM-DD", a null cell as
    the byte 0x00. Made from the drawn values in closed form per table entry, not from the served
    text."""
    canon = seeded_tables(seed, width)[1]
    crcs = [[zlib.crc32(t.encode("utf-8")) for t in column] for column in canon]
    total = sum((8 * i + 1) * zlib.crc32(b"%d" % i) for i in range(n))
    q = SEEDED_PERIOD
    for k in range(min(n, q)):
        m = (n - k + q - 1) // q  # rows i < n with i % q == k
        rows = m * k + q * m * (m - 1) // 2  # the sum of those i
        for c, size in enumerate(SEEDED_SIZES):
            total += crcs[c][k % size] * (8 * rows + (c + 2) * m)
    return total & MASK64



def numeric_text(text):
    """A numeric text without trailing fraction zeros or point ("0" for zero)."""
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("", "-", "-0") else text


def seeded_cell_text(column, value):
    """The canonical text of seeded_checksum for a cell of the seeded result as a Python client gets
    it (int, float, str, bool, Decimal, datetime, date or None; a boolean may also come as 1/"1"/"t")."""
    if value is None:
        return b"\x00"
    if column == 2:
        return struct.pack(">d", value).hex().encode()
    if column == 4:
        return b"1" if value in (True, 1, "1", "t", "true") else b"0"
    if column == 5:
        return numeric_text(format(value, "f") if isinstance(value, decimal.Decimal) else value).encode()
    if isinstance(value, datetime.datetime):
        return value.strftime("%Y-%m-%d %H:%M:%S.%f").encode()
    if isinstance(value, datetime.date):
        return ("%04d-%02d-%02d" % (value.year, value.month, value.day)).encode()
    return str(value).encode("utf-8")


def rows_checksum(rows):
    """seeded_checksum's sum over rows of the seeded result as a Python client gets them."""
    total = 0
    for i, values in enumerate(rows):
        for c in range(8):
            total += (8 * i + c + 1) * zlib.crc32(seeded_cell_text(c, values[c]))
    return total & MASK64

class RawRows:
    """Rows rendered as UTF-8 JSON text, spliced into an answer without a copy; the tail follows
    them (a page token that ends the text)."""

    def __init__(self, text, token_last=False, tail=b""):
        self.text = text
        self.token_last = token_last
        self.tail = tail


class Job:
    def __init__(self, project, job_id, location, sql, config):
        self.project = project
        self.id = job_id
        self.location = location
        self.sql = sql
        self.config = config
        self.type = "UNKNOWN"
        self.result = None
        self.dml = None  # affected rows
        self.error = None  # ServiceError
        self.polls = 0  # "not complete" answers still to give
        self.cancelled = False
        self.children = []
        self.parent = None
        self.expression = False
        self.session = None
        self.destination = None
        self.iso = False
        self.no_dml_count = False
        self.token_last = False
        self.created = datetime.datetime.now(datetime.timezone.utc)

    def reference(self):
        return {"projectId": self.project, "jobId": self.id, "location": self.location}

    def done(self):
        return self.polls <= 0 or self.cancelled


class Warehouse:
    def __init__(self, standin):
        self.standin = standin
        self.folder = os.path.join(standin.dir, "warehouse")
        shutil.rmtree(self.folder, ignore_errors=True)  # every run starts from the fixture data
        os.makedirs(self.folder)
        self.lock = threading.Lock()
        self.jobs = {}
        self.requests = {}  # (project, requestId of jobs.query) -> job
        self.sessions = {}  # id -> (connection, lock)
        self.count = 0
        self.schemas = {}  # "ds.table" -> fields
        self.polls_next = 0
        self.page_bytes = PAGE_BYTES
        self._fixtures()

    # --- data ------------------------------------------------------------------------------
    def datasets(self):
        return sorted(f[:-7] for f in os.listdir(self.folder) if f.endswith(".sqlite"))

    def _fixtures(self):
        self.create_dataset("ds1")
        self.create_dataset("ds2")
        db = self.connect()
        cols = ", ".join("%s %s" % (name, "BLOB" if t == "BYTES" else "") for name, t, _ in ALLTYPES)
        db.execute("CREATE TABLE ds1.alltypes (%s)" % cols)
        db.executemany("INSERT INTO ds1.alltypes VALUES (%s)" % ",".join("?" * len(ALLTYPES)), ALLTYPES_ROWS)
        db.execute("CREATE TABLE ds1.people (id, name, score)")
        db.executemany("INSERT INTO ds1.people VALUES (?,?,?)", PEOPLE)
        db.execute("CREATE TABLE ds2.events (id, at, payload)")
        db.executemany("INSERT INTO ds2.events VALUES (?,?,?)", EVENTS)
        db.commit()
        db.close()
        self.schemas["ds1.alltypes"] = [_field(n, t, m) for n, t, m in ALLTYPES]
        self.schemas["ds1.alltypes"][-1]["timestampPrecision"] = PICOS_PRECISION
        self.schemas["ds1.people"] = [_field("id", "INTEGER"), _field("name", "STRING"), _field("score", "FLOAT")]
        self.schemas["ds2.events"] = [_field("id", "INTEGER"), _field("at", "TIMESTAMP"), _field("payload", "JSON")]
        with open(os.path.join(self.folder, "schema.json"), "w", encoding="utf-8") as f:
            json.dump({"project": PROJECT, "tables": self.schemas}, f, indent=1)

    def create_dataset(self, name):
        if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]{0,1023}", name):
            raise ServiceError(400, "invalid", "Invalid dataset ID \"%s\"." % name, "INVALID_ARGUMENT")
        path = os.path.join(self.folder, name + ".sqlite")
        if os.path.exists(path):
            raise ServiceError(409, "duplicate", "Already Exists: Dataset %s:%s" % (PROJECT, name), "ALREADY_EXISTS")
        sqlite3.connect(path).close()

    def connect(self):
        db = sqlite3.connect(":memory:", timeout=2, isolation_level=None, check_same_thread=False)
        # Functions of the warehouse's dialect that SQLite lacks.
        db.create_function("REVERSE", 1, lambda text: None if text is None else text[::-1], deterministic=True)
        for ds in self.datasets():
            db.execute("ATTACH DATABASE ? AS %s" % ds, (os.path.join(self.folder, ds + ".sqlite"),))
        return db

    def table_fields(self, db, ds, table):
        key = "%s.%s" % (ds, table)
        if key in self.schemas:
            return self.schemas[key]
        fields = []
        for _, name, decl, _, _, _ in db.execute("PRAGMA %s.table_info(%s)" % (ds, table)):
            fields.append(_field(name, DECL_TYPES.get((decl or "").upper().split("(")[0], "STRING")))
        return fields

    # --- running ----------------------------------------------------------------------------
    def new_id(self, prefix="job_"):
        with self.lock:
            self.count += 1
            return "%s%d_%s" % (prefix, self.count, uuid.uuid4().hex[:12])

    def rewrite(self, sql, project):
        """Table names as the service takes them -> SQLite names (ds.table)."""
        def repl(m):
            parts = m.group(1).split(".")
            return ".".join(parts[-2:]) if len(parts) == 3 else ".".join(parts)
        sql = re.sub(r"`([^`]+)`", repl, sql)
        # the legacy dialect's [project:dataset.table] and [dataset.table]
        sql = re.sub(r"\[(?:[\w.-]+:)?(\w+)\.(\w+)\]", r"\1.\2", sql)
        return re.sub(r"\b%s\.(\w+)\.(\w+)\b" % re.escape(project), r"\1.\2", sql)

    @staticmethod
    def bind(params):
        """The SQLite values of the parameters; a value that is no text of its type is the service's
        invalidQuery, as the service refuses it."""
        values = []
        for p in params or []:
            t = (p.get("parameterType") or {}).get("type", "STRING")
            v = (p.get("parameterValue") or {}).get("value")
            try:
                values.append(None if v is None else Warehouse.bound_value(t, str(v)))
            except (ValueError, binascii.Error):
                raise ServiceError(400, "invalidQuery", "Invalid %s parameter value '%s'" % (t, v),
                                   "INVALID_ARGUMENT")
        return values

    @staticmethod
    def bound_value(t, v):
        if t == "INT64":
            if not re.fullmatch(r"[+-]?[0-9]+", v) or not -2 ** 63 <= int(v) < 2 ** 63:
                raise ValueError(v)
            return int(v)
        if t == "FLOAT64":
            return float(v)
        if t == "BOOL":
            if v.lower() not in ("true", "false"):
                raise ValueError(v)
            return 1 if v.lower() == "true" else 0
        if t == "BYTES":
            return base64.b64decode(v, validate=True)
        if t in ("DATE", "TIME", "DATETIME", "TIMESTAMP"):
            # Held as a literal of the type would be.
            return stored_datetime(t, v)
        return v

    def sqlite_error(self, e, sql):
        text = str(e)
        m = re.match(r"no such table: (?:(\w+)\.)?(\w+)", text)
        if m:
            ds = m.group(1)
            if ds and ds not in self.datasets():
                msg = "Not found: Dataset %s:%s was not found in location %s" % (PROJECT, ds, LOCATION)
            else:
                msg = "Not found: Table %s:%s.%s was not found in location %s" % (PROJECT, ds or "_default",
                                                                                 m.group(2), LOCATION)
            return ServiceError(404, "notFound", msg, "NOT_FOUND")
        if "locked" in text:
            return ServiceError(400, "resourceInUse", "Resource in use: %s" % text, "FAILED_PRECONDITION")
        return ServiceError(400, "invalidQuery", "Syntax error: %s at [1:1]" % text, "INVALID_ARGUMENT")

    def fields_for(self, db, sql, description, rows):
        known = {}
        for ds, table in re.findall(r"\b(\w+)\.(\w+)\b", sql):
            if ds in self.datasets():
                try:
                    for f in self.table_fields(db, ds, table):
                        known.setdefault(f["name"], f)
                except sqlite3.Error:
                    pass
        fields = []
        for i, d in enumerate(description):
            name = d[0]
            if name in known:
                fields.append(dict(known[name]))
                continue
            sample = next((r[i] for r in rows if r[i] is not None), None)
            t = ("BOOLEAN" if isinstance(sample, bool) else "INTEGER" if isinstance(sample, int) else
                 "FLOAT" if isinstance(sample, float) else "BYTES" if isinstance(sample, bytes) else "STRING")
            fields.append(_field(name, t))
        return fields

    def param_types(self, db, sql, count):
        """Types of the positional parameters as a dry run reports them (compared column, else STRING)."""
        cols = {}
        for ds, table in re.findall(r"\b(\w+)\.(\w+)\b", sql):
            if ds in self.datasets():
                try:
                    for f in self.table_fields(db, ds, table):
                        cols.setdefault(f["name"].lower(), f["type"])
                except sqlite3.Error:
                    pass
        types = []
        for m in re.finditer(r"(\w+)?\s*(?:=|<>|!=|<=|>=|<|>|\bLIKE)?\s*\?", _strip_comments(sql)):
            t = cols.get((m.group(1) or "").lower(), "STRING")
            types.append(PARAM_TYPES.get(t, t))
        return (types + ["STRING"] * count)[:count]

    def run_one(self, db, job, sql, marks, params, dry):
        job.type = statement_type(sql)
        if job.type == "SCRIPT_EXPRESSION":
            job.type, job.expression = "SCRIPT", True
            return
        if "generated.rows_" in sql:
            m = re.fullmatch(r"\s*SELECT\s+\*\s+FROM\s+generated\.rows_(\d+)(?:_seed_(\d+)(?:_wide_(\d+))?)?\s*",
                             _strip_comments(sql), re.I)
            if m:
                n = int(m.group(1))
                job.result = Generated(n) if m.group(2) is None else Seeded(n, int(m.group(2)), int(m.group(3) or 0))
                return
        values = self.bind(params) if params else [None] * marks
        if len(values) != marks:
            raise ServiceError(400, "invalidQuery", "Query has %d positional parameters but %d values were given"
                               % (marks, len(values)), "INVALID_ARGUMENT")
        self.check_created_name(job, sql)
        sql = typed_literals(sql)
        try:
            if dry:
                if job.type == "SELECT":
                    cur = db.execute(sql, [None] * marks)
                    job.result = Result(self.fields_for(db, sql, cur.description, []), [])
                else:
                    db.execute("EXPLAIN " + sql, [None] * marks)
                    job.result = Result([], [])
                return
            cur = db.execute(sql, values)
            if cur.description:
                rows = cur.fetchall()
                job.result = Result(self.fields_for(db, sql, cur.description, rows), rows)
            elif job.type in ("INSERT", "UPDATE", "DELETE", "MERGE"):
                claimed = re.search(r"standin:dml_rows=(\d+)", sql)
                job.dml = int(claimed.group(1)) if claimed else max(cur.rowcount, 0)
        except sqlite3.Error as e:
            raise self.sqlite_error(e, sql)

    @staticmethod
    def check_created_name(job, sql):
        """A table or view made outside a session or script names its dataset, or the service refuses it."""
        m = re.match(r"\s*CREATE\s+(?:OR\s+REPLACE\s+)?(?:TEMP(?:ORARY)?\s+)?(?:TABLE|VIEW)\s+"
                     r"(?:IF\s+NOT\s+EXISTS\s+)?([\w.]+)", _strip_comments(sql), re.I)
        if m and "." not in m.group(1) and job.session is None and job.parent is None:
            raise ServiceError(400, "invalidQuery", 'Table "%s" must be qualified with a dataset (e.g. dataset.table).'
                               % m.group(1), "INVALID_ARGUMENT")

    def execute(self, project, sql, config, dry=False, job_id=None, location=None):
        """Runs a statement (or script) as a job; returns the job, failed jobs carry their error."""
        job = Job(project, job_id or self.new_id(), location or LOCATION, sql, config)
        job.iso = (config.get("formatOptions") or {}).get("timestampOutputFormat") == "ISO8601_STRING"
        m = re.search(r"standin:polls=(\d+)", sql)
        with self.lock:
            job.polls = int(m.group(1)) if m else self.polls_next
            self.polls_next = 0
        job.no_dml_count = "standin:no_dml_count" in sql
        job.token_last = "standin:token_last" in sql
        props = {p.get("key"): p.get("value") for p in config.get("connectionProperties") or []}
        session = props.get("session_id")
        if config.get("createSession") and not session:
            session = "session_" + uuid.uuid4().hex[:16]
            with self.lock:
                self.sessions[session] = (self.connect(), threading.Lock())
        with self.lock:
            held = self.sessions.get(session) if session else None
        if session and held is None:
            job.error = ServiceError(400, "invalid", "Session %s not found" % session, "INVALID_ARGUMENT")
            return self.keep(job)
        job.session = session
        default = config.get("defaultDataset")
        if default is not None and (default.get("projectId") != PROJECT or default.get("datasetId") not in self.datasets()):
            job.error = ServiceError(404, "notFound", "Not found: Dataset %s:%s was not found in location %s"
                                     % (default.get("projectId"), default.get("datasetId"), job.location), "NOT_FOUND")
            return job if dry else self.keep(job)
        if "INFORMATION_SCHEMA.KEY_COLUMN_USAGE" in sql:
            job.type = "SELECT"
            try:
                job.result = self.exported_keys(sql, dry)
            except ServiceError as e:
                job.error = e
            return job if dry else self.keep(job)
        db, db_lock = held if held else (self.connect(), threading.Lock())
        sql = self.rewrite(sql, project)
        pieces = split_statements(sql)
        params = config.get("queryParameters")
        try:
            with db_lock:
                if len(pieces) > 1:
                    job.type = "SCRIPT"
                    if dry:
                        raise ServiceError(400, "invalidQuery", "Dry run of a script is not supported here",
                                           "INVALID_ARGUMENT")
                    for text, marks in pieces:
                        child = Job(project, self.new_id("script_job_"), job.location, text.strip(), {})
                        child.parent = job.id
                        child.iso = job.iso
                        self.run_one(db, child, text, marks, None, False)
                        self.keep(child)
                        job.children.append(child)
                        if child.result is not None:
                            job.result = child.result
                elif pieces:
                    self.run_one(db, job, pieces[0][0], pieces[0][1], params, dry)
                else:
                    raise ServiceError(400, "invalid", "Syntax error: Unexpected end of script at [1:1]",
                                       "INVALID_ARGUMENT")
        except ServiceError as e:
            job.error = e
        finally:
            if not held:
                db.close()
        return job if dry else self.keep(job)

    def exported_keys(self, sql, dry):
        """The exported-keys query of the catalog (an information-schema join SQLite cannot run), answered
        from the catalog's table constraints."""
        m = re.search(r"from `((?:[^`\\]|\\.)+)\.((?:[^`\\]|\\.)+)\.INFORMATION_SCHEMA\.KEY_COLUMN_USAGE`", sql)
        t = re.search(r"TRIM\(table_constraints\.table_name\) = '((?:[^'\\]|\\.)*)'", sql)
        loc = re.search(r"\.region-([A-Za-z0-9-]+)`", sql)
        if not (m and t and loc):
            raise ServiceError(400, "invalidQuery", "Unrecognized INFORMATION_SCHEMA query", "INVALID_ARGUMENT")
        unquote = lambda text: re.sub(r"\\(.)", r"\1", text)  # noqa: E731
        rows = [] if dry else self.standin.catalog.catalog.exported_keys(
            unquote(m.group(1)), unquote(m.group(2)), unquote(t.group(1)), loc.group(1))
        names = ["pk_project", "pk_dataset", "pk_table", "pk_column", "pk_column_ordinal_position",
                 "fk_constraint_catalog", "fk_constraint_schema", "fk_constraint_name", "fk_table_name",
                 "fk_column_name", "fk_column_ordinal_position"]
        fields = [_field(n, "INT64" if n.endswith("position") else "STRING") for n in names]
        return Result(fields, rows)

    def poll(self, job):
        """True when the job is done; otherwise one "not complete" answer is spent."""
        with self.lock:
            if job.done():
                return True
            job.polls -= 1
            return False

    def keep(self, job):
        with self.lock:
            self.jobs[(job.project, job.id)] = job
        return job

    def find(self, project, job_id):
        with self.lock:
            job = self.jobs.get((project, job_id))
        if job is None:
            raise ServiceError(404, "notFound", "Not found: Job %s:%s" % (project, job_id), "NOT_FOUND")
        return job


def _token(job, start):
    return base64.urlsafe_b64encode(("%s:%d" % (job.id, start)).encode()).decode().rstrip("=")


def _untoken(job, token):
    try:
        job_id, _, start = base64.urlsafe_b64decode(token + "=" * (-len(token) % 4)).decode().rpartition(":")
        if job_id == job.id:
            return int(start)
    except (ValueError, UnicodeDecodeError):
        pass
    raise ServiceError(400, "invalid", "Invalid page token", "INVALID_ARGUMENT")


class Routes:
    def __init__(self, standin):
        self.standin = standin
        self.wh = Warehouse(standin)

    def body(self, req):
        try:
            doc = req.json() if req.body else {}
        except ValueError:
            raise ServiceError(400, "parseError", "Parse error: the body is not JSON", "INVALID_ARGUMENT")
        if not isinstance(doc, dict):
            raise ServiceError(400, "parseError", "Parse error: the body is not an object", "INVALID_ARGUMENT")
        return doc

    @staticmethod
    def param(req, name, default=None):
        for k, v in req.query_pairs():
            if k == name:
                return v
        return default

    def page_members(self, job, start, count):
        out = {}
        result = job.result
        if result is None:
            return out
        out["schema"] = {"fields": result.fields}
        out["totalRows"] = str(result.total)
        budget = self.wh.page_bytes
        if isinstance(result, Seeded):
            return self.seeded_members(job, result, start, count, budget, out)
        if isinstance(result, Generated):
            n, text = result.page_text(start, count, budget)
            if n:
                out["rows"] = RawRows(text, job.token_last)
        else:
            rows = result.page(start, count, job.iso, budget)
            n = len(rows)
            if rows:
                out["rows"] = rows
        if start + n < result.total:
            out["pageToken"] = _token(job, start + n)
        return out

    @staticmethod
    def seeded_members(job, result, start, count, budget, out):
        """The rows of a seeded page, spliced in as text; on every other page the token follows
        them (it ends the text), on the others it comes before them."""
        n, text = result.page_text(start, count, budget)
        token = _token(job, start + n) if start + n < result.total else None
        if token is not None and ("standin:token_first" in job.sql or not result.token_last(start, count)):
            out["pageToken"] = token
            token = None
        if n:
            out["rows"] = RawRows(text, tail=b"" if token is None else (',"pageToken":' + json.dumps(token)).encode("utf-8"))
        elif token is not None:
            out["pageToken"] = token
        return out

    @staticmethod
    def answer(out):
        """The answer of a page; pre-rendered rows are spliced in as text."""
        from standin import Answer
        rows = out.get("rows")
        if not isinstance(rows, RawRows):
            return Answer.json(200, out)
        rest = dict(out)
        del rest["rows"]
        token = rest.pop("pageToken", None) if rows.token_last else None
        head = json.dumps(rest, separators=(",", ":"))
        tail = rows.tail + (b"" if token is None else (',"pageToken":' + json.dumps(token)).encode("utf-8")) + b"}"
        # The rows go out as they were rendered: a page of several megabytes is not copied.
        parts = ((head[:-1] + ("," if len(head) > 2 else "") + '"rows":').encode("utf-8"), rows.text, tail)
        return Answer(200, parts, [("Content-Type", "application/json; charset=UTF-8")])

    def dml_members(self, job, into):
        if job.dml is not None and not job.no_dml_count:
            into["numDmlAffectedRows"] = str(job.dml)
            key = {"INSERT": "insertedRowCount", "UPDATE": "updatedRowCount", "DELETE": "deletedRowCount"}
            into["dmlStats"] = {k: str(job.dml if key.get(job.type) == k else 0) for k in key.values()}

    def wrap(fn):
        def call(self, req, m):
            try:
                return fn(self, req, m)
            except ServiceError as e:
                req.note = e.message
                return e.answer()
        return call

    @wrap
    def query(self, req, m):
        from standin import Answer
        project = m.group("project")
        doc = self.body(req)
        sql = doc.get("query")
        if not isinstance(sql, str):
            raise ServiceError(400, "invalid", "Required parameter is missing: query", "INVALID_ARGUMENT")
        dry = doc.get("dryRun") is True
        # A request id that came before names the job it started: the request is not run again.
        request_id = doc.get("requestId") if isinstance(doc.get("requestId"), str) and not dry else None
        with self.wh.lock:
            job = self.wh.requests.get((project, request_id)) if request_id else None
        if job is None:
            job = self.wh.execute(project, sql, doc, dry, location=doc.get("location"))
            if request_id:
                with self.wh.lock:
                    self.wh.requests[(project, request_id)] = job
        if job.error is not None:
            raise job.error
        out = {"kind": "query"}
        if dry:
            out["schema"] = {"fields": job.result.fields if job.result else []}
            out["jobComplete"] = True
            out["totalRows"] = "0"
            return Answer.json(200, out)
        jobless = doc.get("jobCreationMode") == "JOB_CREATION_OPTIONAL" and job.done() and job.type != "SCRIPT"
        if jobless:
            out["queryId"] = job.id
        else:
            out["jobReference"] = job.reference()
        if job.session and doc.get("createSession"):
            out["sessionInfo"] = {"sessionId": job.session}
        if not self.wh.poll(job):
            out["jobComplete"] = False
            return Answer.json(200, out)
        out["jobComplete"] = True
        self.dml_members(job, out)
        out["totalBytesProcessed"] = "0"
        out["cacheHit"] = False
        out.update(self.page_members(job, 0, int(doc.get("maxResults") or 100000)))
        return self.answer(out)

    @wrap
    def results(self, req, m):
        from standin import Answer
        job = self.wh.find(m.group("project"), m.group("job"))
        if job.cancelled:
            raise ServiceError(400, "stopped", "Job execution was cancelled: User requested cancellation",
                               "FAILED_PRECONDITION")
        if job.error is not None:
            raise job.error
        out = {"kind": "queryResults", "jobReference": job.reference()}
        if not self.wh.poll(job):
            out["jobComplete"] = False
            return Answer.json(200, out)
        token = self.param(req, "pageToken")
        start = _untoken(job, token) if token else int(self.param(req, "startIndex", "0"))
        count = int(self.param(req, "maxResults", "100000") or 100000)
        out["jobComplete"] = True
        self.dml_members(job, out)
        out.update(self.page_members(job, start, count))
        return self.answer(out)

    def job_resource(self, job):
        query = {"query": job.sql}
        dest = job.destination or {"projectId": job.project, "datasetId": "_anon", "tableId": "anon_" + job.id}
        if job.type == "SELECT" or job.destination:
            query["destinationTable"] = dest
        stats = {"statementType": job.type}
        self.dml_members(job, stats)
        if job.type in ("CREATE_TABLE", "CREATE_VIEW", "CREATE_TABLE_AS_SELECT"):
            stats["ddlOperationPerformed"] = "CREATE"
        elif job.type in ("DROP_TABLE", "DROP_VIEW"):
            stats["ddlOperationPerformed"] = "DROP"
        out = {"jobReference": job.reference(), "configuration": {"query": query},
               "status": {"state": "DONE" if job.done() else "RUNNING"},
               "statistics": {"query": stats}}
        if job.cancelled:
            out["status"]["errorResult"] = {"reason": "stopped", "message": "Job execution was cancelled"}
        elif job.error is not None:
            out["status"]["errorResult"] = {"reason": job.error.reason, "message": job.error.message}
        if job.parent:
            out["statistics"]["parentJobId"] = job.parent
            out["statistics"]["scriptStatistics"] = {"evaluationKind": "EXPRESSION" if job.expression
                                                     else "STATEMENT"}
        if job.session:
            out["statistics"]["sessionInfo"] = {"sessionId": job.session}
        return out

    @wrap
    def get(self, req, m):
        from standin import Answer
        job = self.wh.find(m.group("project"), m.group("job"))
        return Answer.json(200, self.job_resource(job))

    @wrap
    def cancel(self, req, m):
        from standin import Answer
        job = self.wh.find(m.group("project"), m.group("job"))
        if not job.done():
            job.cancelled = True
        return Answer.json(200, {"job": self.job_resource(job)})

    @wrap
    def insert(self, req, m):
        from standin import Answer
        project = m.group("project")
        doc = self.body(req)
        ref = doc.get("jobReference") or {}
        config = doc.get("configuration") or {}
        query = config.get("query") or {}
        sql = query.get("query")
        if not isinstance(sql, str):
            raise ServiceError(400, "invalid", "Required parameter is missing: query", "INVALID_ARGUMENT")
        dest = query.get("destinationTable")
        if dest:
            if dest.get("datasetId") not in self.wh.datasets():
                raise ServiceError(404, "notFound", "Not found: Dataset %s:%s" % (dest.get("projectId", project),
                                                                              dest.get("datasetId")), "NOT_FOUND")
        job_id = ref.get("jobId") or self.wh.new_id()
        try:
            self.wh.find(project, job_id)
            raise ServiceError(409, "duplicate", "Already Exists: Job %s:%s" % (project, job_id), "ALREADY_EXISTS")
        except ServiceError as e:
            if e.code != 404:
                raise
        dry = config.get("dryRun") is True
        job = self.wh.execute(project, sql, query, dry, job_id=job_id, location=ref.get("location"))
        job.destination = dest
        if dry:
            if job.error is not None:
                raise job.error
            stats = {"statementType": job.type, "schema": {"fields": job.result.fields if job.result else []}}
            pieces = split_statements(self.wh.rewrite(sql, project))
            marks = pieces[0][1] if pieces else 0
            db = self.wh.connect()
            try:
                types = self.wh.param_types(db, self.wh.rewrite(sql, project), marks)
            finally:
                db.close()
            if marks:
                stats["undeclaredQueryParameters"] = [{"parameterType": {"type": t}} for t in types]
            tables = [(ds, t) for ds, t in re.findall(r"\b(\w+)\.(\w+)\b", self.wh.rewrite(sql, project))
                      if ds in self.wh.datasets()]
            if tables:
                stats["referencedTables"] = [{"projectId": project, "datasetId": ds, "tableId": t}
                                             for ds, t in tables]
            return Answer.json(200, {"jobReference": {"projectId": project, "location": job.location},
                                     "configuration": {"dryRun": True, "query": query},
                                     "status": {"state": "DONE"}, "statistics": {"query": stats}})
        out = self.job_resource(job)
        out["configuration"] = {"query": dict(query)}
        if dest:
            out["configuration"]["query"]["destinationTable"] = dest
        out["status"] = {"state": "RUNNING"}
        return Answer.json(200, out)

    @wrap
    def list(self, req, m):
        from standin import Answer
        project = m.group("project")
        parent = self.param(req, "parentJobId")
        tokens = [v for k, v in req.query_pairs() if k == "pageToken"]
        if len(tokens) > 1:
            raise ServiceError(400, "invalid", "pageToken given %d times" % len(tokens), "INVALID_ARGUMENT")
        with self.wh.lock:
            jobs = [j for (p, _), j in self.wh.jobs.items() if p == project and (parent is None or j.parent == parent)]
        jobs.reverse()  # newest first
        start = int(tokens[0]) if tokens and tokens[0].isdigit() else 0
        count = int(self.param(req, "maxResults", "1000") or 1000)
        page = jobs[start:start + count]
        out = {"jobs": [self.job_resource(j) for j in page]}
        if start + count < len(jobs):
            out["nextPageToken"] = str(start + count)
        return Answer.json(200, out)

    @wrap
    def datasets_insert(self, req, m):
        from standin import Answer
        doc = self.body(req)
        ref = doc.get("datasetReference") or {}
        name = ref.get("datasetId")
        if not isinstance(name, str):
            raise ServiceError(400, "invalid", "Required parameter is missing: datasetId", "INVALID_ARGUMENT")
        self.wh.create_dataset(name)
        return Answer.json(200, {"datasetReference": {"projectId": m.group("project"), "datasetId": name},
                                 "defaultTableExpirationMs": doc.get("defaultTableExpirationMs"),
                                 "location": LOCATION})

    def checksum(self, req, body):
        from standin import Answer
        n, seed, width = int(body["rows"]), int(body["seed"]), int(body.get("width", 0))
        return Answer.json(200, {"rows": n, "seed": seed, "checksum": str(seeded_checksum(n, seed, width))})

    def polls(self, req, body):
        from standin import Answer
        with self.wh.lock:
            self.wh.polls_next = int(body.get("polls", 0))
        return Answer.json(200, {})

    def page_bytes(self, req, body):
        from standin import Answer
        self.wh.page_bytes = int(body.get("bytes", PAGE_BYTES))
        return Answer.json(200, {})

    def table(self, req, body):
        """Makes the table body["table"] ("ds.table") of the fields body["fields"] (the service's
        schema fields) holding body["rows"]: lists of cells in the forms of the fixture table
        (records and arrays as JSON text, ranges as "[start, end)"), a BYTES cell as base64 text."""
        from standin import Answer
        dataset, _, name = body["table"].partition(".")
        fields = body["fields"]
        if dataset not in self.wh.datasets() or not re.fullmatch(r"[A-Za-z_]\w*", name):
            raise ValueError("no table %s" % body["table"])
        rows = [[base64.b64decode(c) if c is not None and f["type"] == "BYTES" and f.get("mode") != "REPEATED"
                 else c for c, f in zip(row, fields)] for row in body["rows"]]
        db = self.wh.connect()
        try:
            # Columns without a declared type: SQLite keeps every cell as given.
            db.execute("DROP TABLE IF EXISTS %s.%s" % (dataset, name))
            db.execute("CREATE TABLE %s.%s (%s)" % (dataset, name, ", ".join('"%s"' % f["name"] for f in fields)))
            db.executemany("INSERT INTO %s.%s VALUES (%s)" % (dataset, name, ",".join("?" * len(fields))), rows)
        finally:
            db.close()
        with self.wh.lock:
            self.wh.schemas[body["table"]] = fields
        return Answer.json(200, {"rows": len(rows)})

    def cache_bytes(self, req, body):
        from standin import Answer
        Seeded.set_cache_budget(int(body.get("bytes", SEEDED_CACHE_BYTES)))
        return Answer.json(200, {})


def register(standin):
    r = Routes(standin)
    standin.jobs = r
    base = r"/corvanta/v2/projects/(?P<project>[^/]+)"
    standin.route("corvanta", "POST", base + r"/queries", r.query)
    standin.route("corvanta", "GET", base + r"/queries/(?P<job>[^/]+)", r.results)
    standin.route("corvanta", "GET", base + r"/jobs/(?P<job>[^/]+)", r.get)
    standin.route("corvanta", "POST", base + r"/jobs/(?P<job>[^/]+)/cancel", r.cancel)
    standin.route("corvanta", "POST", base + r"/jobs", r.insert)
    standin.route("corvanta", "GET", base + r"/jobs", r.list)
    standin.route("corvanta", "POST", base + r"/datasets", r.datasets_insert)
    standin.admin_hooks["/jobs/polls"] = r.polls
    standin.admin_hooks["/jobs/page_bytes"] = r.page_bytes
    standin.admin_hooks["/generated/checksum"] = r.checksum
    standin.admin_hooks["/generated/cache_bytes"] = r.cache_bytes
    standin.admin_hooks["/tables/make"] = r.table
    standin.extras["warehouse"] = {"project": PROJECT, "schema": os.path.join(r.wh.folder, "schema.json")}
