#!/usr/bin/python3
"""Runs SQL through the warehouse driver and unixODBC (pyodbc, isql and the driver manager's own
calls) against one stand-in of the service, whose journal is the witness of what the driver sent:
rows, prepared parameters and their types, descriptions and sizes (against the columns they stand
for), parameters of every C type as query parameters, narrow text that is not UTF-8 refused, row
counts, both SQL dialects, a long job polled, cancelled (also from a Perl signal handler) and timed
out, scripts, transactions in one session, service errors, the rewritten escape sequences and the
fixed SQLGetInfo answers.

    vantu_query_test.py <driver library> <messages folder> [check...] [--shuffle]
"""
import ctypes
import datetime
import json
import random
import re
import subprocess
import shutil
import struct
import sys
import threading
import time

import vantu_dm as v
from vantu_dm import OdbcError

DSN = "vantuquery"
SQL_C_DEFAULT = 99
SQL_ATTR_PARAM_OPERATION_PTR = 19
SQL_LEN_DATA_AT_EXEC_OFFSET = -100
SQL_ATTR_NOSCAN, SQL_NOSCAN_ON = 2, 1
PEOPLE = [(1, "Ada", 9.5), (2, "Brian", 7.25), (3, "Chen", 8.0), (4, "Dara", None), (5, "\u00c9mile", 6.5)]


class Context(v.Checks):
    def __init__(self, run, setup, pyodbc, dm):
        self.run = run
        self.setup = setup
        self.pyodbc = pyodbc
        self.dm = dm
        v.Checks.__init__(self)

    def connect(self, extra="", autocommit=True):
        return self.pyodbc.connect("DSN=%s%s" % (DSN, (";" + extra) if extra else ""), autocommit=autocommit)

    def requests(self, since, method=None, suffix=None, contains=None):
        return v.journal_requests(self.run, since, method, suffix, contains)

    def queries(self, since):
        """Bodies of jobs.query and jobs.insert requests after the mark, in order."""
        out = []
        for e in self.requests(since, "POST"):
            if e["path"].endswith("/queries"):
                out.append(v.body(e))
            elif e["path"].endswith("/jobs"):
                out.append(v.body(e)["configuration"]["query"] | {"dryRun": v.body(e)["configuration"].get("dryRun")})
        return out


def state_of(error):
    return error.args[0] if error.args else ""


# --- 1. rows, prepared parameters, parameters of every C type, row counts ----------------------------

def check_select_rows(c):
    mark = c.run.mark()
    with c.connect() as cn:
        cur = cn.cursor().execute("SELECT id, name, score FROM ds1.people ORDER BY id")
        rows = [tuple(r) for r in cur]
        # A STRING column has the DefaultStringColumnLength size (16384), so no client cuts its values.
        sizes = [d[3] for d in cur.description]
    c.expect(rows == PEOPLE, "SELECT rows %r" % rows)
    c.expect(sizes[1] == 16384, "column sizes %r" % sizes)
    sent = c.queries(mark)
    c.expect(len(sent) == 1 and sent[0]["query"] == "SELECT id, name, score FROM ds1.people ORDER BY id",
             "one jobs.query with the statement text: %r" % sent)
    c.expect(sent and sent[0].get("useLegacySql") is False, "the standard dialect is the default")
    # The setting gives the size; one beyond the largest signed 32-bit size is reported as that.
    for setting, size in [("100", 100), ("2147483647", 2147483647), ("2147483648", 2147483647),
                          ("4294967295", 2147483647)]:
        with c.connect("DefaultStringColumnLength=" + setting) as cn:
            got = cn.cursor().execute("SELECT name FROM ds1.people").description[0][3]
        c.expect(got == size, "DefaultStringColumnLength=%s: column size %r" % (setting, got))
    # Without a job (JobCreationMode 2) the rows come from the answer itself.
    mark = c.run.mark()
    with c.connect("JobCreationMode=2") as cn:
        rows = [tuple(r) for r in cn.cursor().execute("SELECT id, name, score FROM ds1.people ORDER BY id")]
    sent = c.queries(mark)
    c.expect(rows == PEOPLE and len(sent) == 1 and sent[0].get("jobCreationMode") == "JOB_CREATION_OPTIONAL",
             "jobless SELECT: %r %r" % (rows, sent))
    # A result of several pages is read page after page, none lost.
    with c.connect("RowsFetchedPerBlock=2") as cn:
        ids = [r[0] for r in cn.cursor().execute("SELECT id FROM ds1.people ORDER BY id")]
    c.expect(ids == [1, 2, 3, 4, 5], "paged rows %r" % ids)


# statement, per parameter: SQL type, column size, decimal digits, whether size and digits are checked
DESCRIBED = [
    ("SELECT name FROM ds1.people WHERE id = ? AND score > ? AND name <> ?",
     [(v.SQL_BIGINT, 0, 0, False), (v.SQL_DOUBLE, 0, 0, False), (v.SQL_VARCHAR, 16384, 0, True)]),
    ("SELECT c_int FROM ds1.alltypes WHERE c_numeric = ? AND c_bignumeric = ? AND c_bool = ? AND c_date = ?",
     [(v.SQL_NUMERIC, 38, 9, True), (v.SQL_NUMERIC, 77, 38, True), (v.SQL_BIT, 0, 0, False),
      (v.SQL_TYPE_DATE, 0, 0, False)]),
    # A BYTES parameter has the size of a BYTES column, as a STRING one has.
    ("SELECT c_int FROM ds1.alltypes WHERE c_bytes = ?", [(v.SQL_VARBINARY, 16384, 0, True)]),
    # Times and timestamps have the microseconds of their columns.
    ("SELECT c_int FROM ds1.alltypes WHERE c_time = ? AND c_datetime = ? AND c_timestamp = ?",
     [(v.SQL_TYPE_TIME, 15, 6, True), (v.SQL_TYPE_TIMESTAMP, 26, 6, True), (v.SQL_TYPE_TIMESTAMP, 26, 6, True)]),
]

# The columns of ds1.alltypes whose type a parameter compared with them takes (the stand-in gives a
# parameter compared with a REPEATED column the type of its elements).
COMPARED_COLUMNS = ["c_bool", "c_int", "c_float", "c_numeric", "c_bignumeric", "c_string", "c_bytes", "c_date",
                    "c_time", "c_datetime", "c_timestamp", "c_geography", "c_json", "c_interval", "c_struct",
                    "c_range", "c_timestamp_picos"]


def check_prepare_describe(c):
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    try:
        for sql, want in DESCRIBED:
            mark = c.run.mark()
            st.prepare(sql)
            c.expect(st.num_params() == len(want), "%s: SQLNumParams %d" % (sql, st.num_params()))
            for number, (sql_type, size, digits, sized) in enumerate(want, 1):
                got = st.describe_param(number)
                c.expect(got[0] == sql_type and (not sized or got[1:3] == (size, digits)),
                         "%s: SQLDescribeParam(%d) %r" % (sql, number, got))
            dry = c.queries(mark)
            c.expect(len(dry) == 1 and dry[0].get("dryRun") is True and "queryParameters" not in json.dumps(dry),
                     "%s: one dry run without values at prepare: %r" % (sql, dry))
        st.prepare("SELECT name FROM ds1.people WHERE id = ? AND score > ?")
        # The prepared statement runs with its values as query parameters.
        st.bind(1, v.SQL_C_SBIGINT, v.SQL_BIGINT, ctypes.c_int64(2), 0)
        st.bind(2, v.SQL_C_DOUBLE, v.SQL_DOUBLE, ctypes.c_double(7.0), 0)
        mark = c.run.mark()
        st.execute()
        c.expect(st.fetch_all() == [("Brian",)], "prepared rows")
        sent = c.queries(mark)
        c.expect(len(sent) == 1 and sent[0]["query"] == "SELECT name FROM ds1.people WHERE id = ? AND score > ?"
                 and sent[0].get("parameterMode") == "POSITIONAL"
                 and [p["parameterType"]["type"] for p in sent[0]["queryParameters"]] == ["INT64", "FLOAT64"]
                 and [p["parameterValue"]["value"] for p in sent[0]["queryParameters"]] == ["2", "7"],
                 "the values travel as typed query parameters: %r" % sent)
    finally:
        st.close()
        cn.close()


# SQLColAttribute fields that tools read before they run a statement: text fields, then numeric ones
COLUMN_TEXT_FIELDS = [14, 15, 16, 17, 18, 22, 23, 27, 28, 29, 1011]  # TYPE_NAME ... NAME
COLUMN_NUMBER_FIELDS = [2, 1002, 6, 1003, 1013, 1005, 1006, 1008, 8, 11, 12, 9, 32, 13, 1012, 10]


def column_shape(st, number):
    """SQLDescribeCol and every field above of one result column."""
    shape = [st.describe_col(number, sizes=True)]
    for field in COLUMN_TEXT_FIELDS + COLUMN_NUMBER_FIELDS:
        text = ctypes.create_string_buffer(1024)
        size, value = ctypes.c_short(), v.SQLLEN()
        st.call("SQLColAttribute", number, field, ctypes.cast(text, ctypes.c_void_p), 1024, ctypes.byref(size),
                ctypes.byref(value))
        shape.append(text.value.decode("utf-8") if field in COLUMN_TEXT_FIELDS else value.value)
    return shape


def check_prepared_shape_is_the_executed_one(c):
    """What SQLDescribeCol and SQLColAttribute tell of a prepared statement's columns, one of every
    warehouse type, is what they tell after SQLExecute (the execution's answer is the oracle); the
    one dry run goes at prepare, none again when the statement runs twice."""
    columns = ", ".join(COMPARED_COLUMNS + ["c_array"])
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    try:
        for sql in ("SELECT %s FROM ds1.alltypes" % columns, "SELECT * FROM ds2.events"):
            mark = c.run.mark()
            st.prepare(sql)
            prepared = [column_shape(st, n) for n in range(1, st.num_result_cols() + 1)]
            dry = c.queries(mark)
            for run in (1, 2):
                mark = c.run.mark()
                st.execute()
                executed = [column_shape(st, n) for n in range(1, st.num_result_cols() + 1)]
                st.call("SQLFreeStmt", v.SQL_CLOSE)
                c.expect(executed == prepared, "%s, execution %d: prepared %r, executed %r" % (sql, run, prepared, executed))
                c.expect([q.get("dryRun") for q in c.queries(mark)] == [False], "%s, execution %d: %r"
                         % (sql, run, c.queries(mark)))
            c.expect([q.get("dryRun") for q in dry] == [True], "%s: one dry run at prepare: %r" % (sql, dry))
    finally:
        st.close()
        cn.close()


def check_params_described_as_columns(c):
    """A parameter compared with a column is described with the SQL type, column size and decimal
    digits of that column, so a client that binds by the description sends what the column holds."""
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    try:
        for column in COMPARED_COLUMNS:
            st.prepare("SELECT %s FROM ds1.alltypes WHERE %s = ?" % (column, column))
            described = st.describe_col(1, sizes=True)[1:]
            c.expect(st.describe_param(1)[:3] == described,
                     "%s: parameter %r, column %r" % (column, st.describe_param(1)[:3], described))
    finally:
        st.close()
        cn.close()


def fast_executemany_stored(c, create, fill, update, values, select):
    """The rows that select reads after update ran over values by pyodbc's fast executemany (which
    binds each parameter with the size and digits SQLDescribeParam gives it), in a table that create
    made and fill filled."""
    with c.connect() as cn:
        cur = cn.cursor()
        cur.execute(create)
        cur.execute(fill)
        cur.fast_executemany = True
        try:
            cur.executemany(update, values)
        except c.pyodbc.Error as e:
            c.expect(False, "fast executemany of %s: %s" % (update, e))
        return [tuple(r) for r in cur.execute(select)]


def check_described_digits_keep_fractions(c):
    """pyodbc's fast executemany binds each parameter with the size and digits SQLDescribeParam gives
    it: the microseconds of a DATETIME and a TIMESTAMP value, and of a TIME given as text, are stored.
    (pyodbc binds a datetime.time as SQL_C_TYPE_TIME, whose structure has no fraction.)"""
    values = [("23:59:59.999999", datetime.datetime(2024, 2, 29, 12, 34, 56, 123456),
               datetime.datetime(2024, 2, 29, 12, 34, 56, 654321), 1),
              ("00:00:00.000001", datetime.datetime(9999, 12, 31, 23, 59, 59, 999999),
               datetime.datetime(1970, 1, 1, 0, 0, 0, 1), 2)]
    want = [(datetime.time.fromisoformat(t), dt, ts, i) for t, dt, ts, i in values]
    stored = fast_executemany_stored(c, "CREATE TABLE ds2.fractions (id INT64, t TIME, dt DATETIME, ts TIMESTAMP)",
                                     "INSERT INTO ds2.fractions (id) VALUES (1), (2)",
                                     "UPDATE ds2.fractions SET t = ?, dt = ?, ts = ? WHERE id = ?", values,
                                     "SELECT t, dt, ts, id FROM ds2.fractions ORDER BY id")
    c.expect(stored == want, "stored as %r" % stored)


def check_char_parameters_not_utf8(c):
    """A SQL_C_CHAR value is UTF-8 text (the ANSI encoding here): one whose bytes are not is refused by
    the driver with 22018 before anything is sent, a UTF-8 one, beyond the BMP too, goes unchanged.
    Python's UTF-8 decoder is the judge. In an array only the set that holds such a value fails."""
    cases = [b"\xc9mile", b"a\x80", b"\xc0\xaf", b"\xe0\x80\xaf", b"\xed\xa0\x80", b"\xf4\x90\x80\x80",
             b"\xf0\x9f\x98", "\u00c9mile \u4e2d \U0001F600 \U0010FFFF".encode(), b"plain"]
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    try:
        st.prepare("SELECT ? AS v")
        for raw in cases:
            try:
                text = raw.decode("utf-8")
            except UnicodeDecodeError:
                text = None
            for sql_type in (v.SQL_VARCHAR, v.SQL_CHAR, v.SQL_LONGVARCHAR):
                st.reset()
                st.bind(1, v.SQL_C_CHAR, sql_type, ctypes.create_string_buffer(raw), v.SQL_NTS, 40, 0)
                mark = c.run.mark()
                try:
                    st.execute()
                    rows = st.fetch_all()
                except OdbcError as e:
                    c.expect(text is None and e.state == "22018" and "The text of parameter 1 is not valid UTF-8"
                             in e.text, "%r as %d: %s %s" % (raw, sql_type, e.state, e.text))
                    c.expect(not c.requests(mark, "POST"), "%r as %d: a refused value sends nothing" % (raw, sql_type))
                    continue
                sent = c.queries(mark)
                got = sent[0]["queryParameters"][0]["parameterValue"]["value"] if len(sent) == 1 else None
                c.expect(text is not None and got == text and rows == [(text,)],
                         "%r as %d: sent %r, came back as %r" % (raw, sql_type, got, rows))
        # Three sets, the second not UTF-8: it fails for its row, the others run.
        with c.connect() as admin:
            admin.cursor().execute("CREATE TABLE ds2.not_utf8 (s STRING)")
        st.reset()
        st.prepare("INSERT INTO ds2.not_utf8 VALUES (?)")
        width = 8
        texts = (ctypes.c_char * (3 * width))()
        for row, raw in enumerate((b"one", b"\xc9", b"three")):
            ctypes.memmove(ctypes.byref(texts, row * width), raw, len(raw))
        lengths = (v.SQLLEN * 3)(3, 1, 5)
        status = (ctypes.c_ushort * 3)(9, 9, 9)
        st.keep += [texts, lengths, status]
        st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(3))
        st.set_attr(v.SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))
        st.call("SQLBindParameter", 1, v.SQL_PARAM_INPUT, v.SQL_C_CHAR, v.SQL_VARCHAR, width, 0,
                ctypes.cast(texts, ctypes.c_void_p), width, lengths)
        try:
            rc = st.execute()
        except OdbcError:
            rc = v.SQL_ERROR
        records = c.dm.diag(v.SQL_HANDLE_STMT, st.h, cells=True)
        c.expect((rc, list(status)) == (v.SQL_SUCCESS_WITH_INFO, [0, 5, 0]),
                 "array: return code %d, statuses %r" % (rc, list(status)))
        c.expect([(r[0], r[3]) for r in records] == [("22018", 2)], "array: records %r" % records)
        st.reset()
        st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(1))
        with c.connect() as check:
            kept = [r[0] for r in check.cursor().execute("SELECT s FROM ds2.not_utf8 ORDER BY s")]
        c.expect(kept == ["one", "three"], "array: the table holds %r" % kept)
    finally:
        st.close()
        cn.close()
    # Perl DBI without its unicode strings binds the bytes of a Perl string as they are.
    perl = r'''
use DBI;
my $dbh = DBI->connect("dbi:ODBC:DSN=%s", "", "", {RaiseError => 0, PrintError => 0});
my $sth = $dbh->prepare("SELECT ? AS v");
print "latin1 ", ($sth->execute("\x{c9}mile") ? "ran" : $sth->state), "\n";
my $text = "\x{c9}mile \x{1F600}";
utf8::encode($text);
$sth->execute($text) or print "utf8 ", $sth->state, "\n";
my ($got) = $sth->fetchrow_array;
print "utf8 ", ($got eq $text ? "same" : "changed"), "\n";
''' % DSN
    out = subprocess.run(["perl", "-e", perl], capture_output=True, text=True, timeout=120)
    c.expect(out.returncode == 0 and out.stdout.splitlines() == ["latin1 22018", "utf8 same"],
             "Perl DBI: %d %r %r" % (out.returncode, out.stdout, out.stderr))


def check_described_sizes_bind_values(c):
    """pyodbc's fast executemany binds each parameter with the size SQLDescribeParam gives it: a BYTES
    value longer than one byte travels whole."""
    values = [(b"hello world", 1), (bytes(range(256)) * 8, 2)]
    rows = fast_executemany_stored(c, "CREATE TABLE ds2.described (id INT64, b BYTES)",
                                   "INSERT INTO ds2.described VALUES (1, NULL), (2, NULL)",
                                   "UPDATE ds2.described SET b = ? WHERE id = ?", values,
                                   "SELECT id, b FROM ds2.described ORDER BY id")
    stored = [(bytes(b) if b is not None else None, i) for i, b in rows]
    c.expect(stored == values, "BYTES values stored as %r" % [(b and b[:16], i) for b, i in stored])


def check_text_into_bytes(c):
    """Text bound for a BYTES parameter stands for the bytes of its UTF-8 form (Python's encoder is the
    judge), whatever the text looks like: pyodbc binds a str as wide character data."""
    texts = ["abcd", "\u00e9t\u00e9 \U0001F600", "AAH+/w==", ""]
    with c.connect() as cn:
        cur = cn.cursor()
        cur.execute("CREATE TABLE ds2.text_bytes (id INT64, b BYTES)")
        cur.execute("INSERT INTO ds2.text_bytes (id) VALUES %s" % ", ".join("(%d)" % i for i in range(len(texts))))
        for i, text in enumerate(texts):
            cur.execute("UPDATE ds2.text_bytes SET b = ? WHERE id = ?", text, i)
        stored = [bytes(r[0]) if r[0] is not None else None
                  for r in cur.execute("SELECT b FROM ds2.text_bytes ORDER BY id")]
    c.expect(stored == [t.encode("utf-8") for t in texts], "text stored as the bytes %r" % stored)


def check_failed_execution_keeps_columns(c):
    """A prepared statement whose execution fails still describes its columns, and runs again: through
    the driver manager, and through Perl DBI, which reads the columns after the failure."""
    cn = c.dm.connect("DSN=" + DSN)
    admin = cn.statement()
    st = cn.statement()
    try:
        admin.exec_direct("CREATE TABLE ds2.failed_described (a INT64, b STRING)")
        st.prepare("SELECT a, b FROM ds2.failed_described")
        admin.exec_direct("DROP TABLE ds2.failed_described")
        for attempt in (1, 2):
            try:
                st.execute()
                c.expect(False, "attempt %d: the query of a dropped table ran" % attempt)
            except OdbcError as e:
                c.expect(e.state == "42S02", "attempt %d: %s %s" % (attempt, e.state, e.text))
            count = st.num_result_cols()
            described = [st.describe_col(n) for n in range(1, count + 1)]
            c.expect(described == [("a", v.SQL_BIGINT), ("b", v.SQL_VARCHAR)],
                     "attempt %d: columns after the failure %r" % (attempt, described))
        admin.exec_direct("CREATE TABLE ds2.failed_described (a INT64, b STRING)")
        admin.exec_direct("INSERT INTO ds2.failed_described VALUES (7, 'x')")
        st.execute()
        c.expect(st.fetch_all() == [("7", "x")], "the statement runs once the table is back")
    finally:
        st.close()
        admin.close()
        cn.close()
    perl = r'''
use DBI;
my $dbh = DBI->connect("dbi:ODBC:DSN=%s", "", "", {RaiseError => 0, PrintError => 0});
$dbh->do("CREATE TABLE ds2.perl_described (a INT64)");
my $sth = $dbh->prepare("SELECT a FROM ds2.perl_described");
$dbh->do("DROP TABLE ds2.perl_described");
print "failed ", ($sth->execute ? 0 : 1), " ", $sth->state, "\n";
print "fields ", $sth->{NUM_OF_FIELDS}, "\n";
$dbh->do("CREATE TABLE ds2.perl_described (a INT64)");
$dbh->do("INSERT INTO ds2.perl_described VALUES (7)");
$sth->execute;
print "rows ", join(",", map { $_->[0] } @{$sth->fetchall_arrayref}), "\n";
''' % DSN
    out = subprocess.run(["perl", "-e", perl], capture_output=True, text=True, timeout=120)
    c.expect(out.returncode == 0 and out.stdout.splitlines() == ["failed 1 42S02", "fields 1", "rows 7"],
             "Perl DBI after a failed execution: %d %r %r" % (out.returncode, out.stdout, out.stderr))


def ts(y, mo, d, h, mi, s, frac):
    return v.TIMESTAMP_STRUCT(y, mo, d, h, mi, s, frac)


def numeric(value, precision, scale):
    n = v.NUMERIC_STRUCT()
    n.precision, n.scale, n.sign = precision, scale, 1 if value >= 0 else 0
    raw = abs(value).to_bytes(16, "little")
    for i in range(16):
        n.val[i] = raw[i]
    return n


def guid():
    g = v.GUID_STRUCT()
    g.d1 = 0x12345678
    return g


def interval_day():
    i = v.INTERVAL_STRUCT()
    i.type, i.day = 3, 4  # SQL_IS_DAY
    return i


# C type, SQL type, buffer, indicator, column size, decimal digits, value text sent (None: SQL NULL; a
# float: the text must read back as that number), or the SQLSTATE of a refusal.
HOSTILE = "x'); DROP TABLE ds1.people; --"


class Refused(str):
    """The SQLSTATE with which SQLExecute refuses the value."""
PARAMETER_CASES = [
    ("CHAR", v.SQL_C_CHAR, v.SQL_VARCHAR, ctypes.create_string_buffer(b"abc"), v.SQL_NTS, 3, 0, "abc"),
    ("CHAR hostile", v.SQL_C_CHAR, v.SQL_VARCHAR, ctypes.create_string_buffer(HOSTILE.encode()), v.SQL_NTS,
     40, 0, HOSTILE),
    ("WCHAR", v.SQL_C_WCHAR, v.SQL_WVARCHAR, ctypes.create_string_buffer("\u00c9mile \u4e2d".encode("utf-16-le")),
     14, 7, 0, "\u00c9mile \u4e2d"),
    ("SLONG", v.SQL_C_SLONG, v.SQL_INTEGER, ctypes.c_int32(-2147483648), 0, 0, 0, "-2147483648"),
    ("ULONG", v.SQL_C_ULONG, v.SQL_BIGINT, ctypes.c_uint32(4294967295), 0, 0, 0, "4294967295"),
    ("SSHORT", v.SQL_C_SSHORT, v.SQL_SMALLINT, ctypes.c_int16(-32768), 0, 0, 0, "-32768"),
    ("STINYINT", v.SQL_C_STINYINT, v.SQL_TINYINT, ctypes.c_int8(-128), 0, 0, 0, "-128"),
    ("UTINYINT", v.SQL_C_UTINYINT, v.SQL_SMALLINT, ctypes.c_uint8(255), 0, 0, 0, "255"),
    ("SBIGINT", v.SQL_C_SBIGINT, v.SQL_BIGINT, ctypes.c_int64(-9223372036854775808), 0, 0, 0,
     "-9223372036854775808"),
    # Unsigned C integers keep their value whatever the width of the SQL type.
    ("UBIGINT", v.SQL_C_UBIGINT, v.SQL_BIGINT, ctypes.c_uint64(18446744073709551615), 0, 0, 0,
     "18446744073709551615"),
    ("ULONG as INTEGER", v.SQL_C_ULONG, v.SQL_INTEGER, ctypes.c_uint32(4294967295), 0, 0, 0, "4294967295"),
    ("USHORT", v.SQL_C_USHORT, v.SQL_SMALLINT, ctypes.c_uint16(65535), 0, 0, 0, "65535"),
    ("UTINYINT as TINYINT", v.SQL_C_UTINYINT, v.SQL_TINYINT, ctypes.c_uint8(200), 0, 0, 0, "200"),
    ("DOUBLE", v.SQL_C_DOUBLE, v.SQL_DOUBLE, ctypes.c_double(-1.5e-7), 0, 0, 0, -1.5e-7),
    ("FLOAT", v.SQL_C_FLOAT, v.SQL_REAL, ctypes.c_float(0.25), 0, 0, 0, 0.25),
    ("BIT 1", v.SQL_C_BIT, v.SQL_BIT, ctypes.c_uint8(1), 0, 0, 0, "true"),
    ("BIT 0", v.SQL_C_BIT, v.SQL_BIT, ctypes.c_uint8(0), 0, 0, 0, "false"),
    ("DATE", v.SQL_C_TYPE_DATE, v.SQL_TYPE_DATE, v.DATE_STRUCT(2024, 2, 29), 0, 0, 0, "2024-02-29"),
    ("TIME", v.SQL_C_TYPE_TIME, v.SQL_TYPE_TIME, v.TIME_STRUCT(23, 59, 58), 0, 0, 0, "23:59:58"),
    ("TIMESTAMP", v.SQL_C_TYPE_TIMESTAMP, v.SQL_TYPE_TIMESTAMP, ts(2024, 2, 29, 12, 34, 56, 123456000), 0, 26, 6,
     "2024-02-29 12:34:56.123456"),
    ("NUMERIC", v.SQL_C_NUMERIC, v.SQL_NUMERIC, numeric(-12345, 5, 2), 0, 5, 2, "-123.45"),
    ("BINARY", v.SQL_C_BINARY, v.SQL_VARBINARY, (ctypes.c_ubyte * 4)(0, 1, 0xfe, 0xff), 4, 4, 0, "AAH+/w=="),
    ("CHAR as INTEGER", v.SQL_C_CHAR, v.SQL_INTEGER, ctypes.create_string_buffer(b"42"), v.SQL_NTS, 0, 0, "42"),
    ("CHAR as DATE", v.SQL_C_CHAR, v.SQL_TYPE_DATE, ctypes.create_string_buffer(b"2024-02-29"), v.SQL_NTS, 10, 0,
     "2024-02-29"),
    ("CHAR not a date", v.SQL_C_CHAR, v.SQL_TYPE_DATE, ctypes.create_string_buffer(b"2024-02-30"), v.SQL_NTS, 10, 0,
     Refused("22018")),
    ("WCHAR as INTEGER", v.SQL_C_WCHAR, v.SQL_INTEGER, ctypes.create_string_buffer("-12".encode("utf-16-le")), 6,
     0, 0, "-12"),
    ("DOUBLE as NUMERIC", v.SQL_C_DOUBLE, v.SQL_NUMERIC, ctypes.c_double(12.5), 0, 5, 2, "12.50"),
    # A double is the decimal of its shortest text (Python's repr), not of its binary expansion.
    ("DOUBLE 0.3 as NUMERIC", v.SQL_C_DOUBLE, v.SQL_NUMERIC, ctypes.c_double(0.3), 0, 10, 2, "0.30"),
    ("DOUBLE negative zero", v.SQL_C_DOUBLE, v.SQL_DOUBLE, ctypes.c_double(-0.0), 0, 0, 0, -0.0),
    ("CHAR longer than its column", v.SQL_C_CHAR, v.SQL_VARCHAR, ctypes.create_string_buffer(b"abcdefgh"), v.SQL_NTS,
     3, 0, Refused("22001")),
    ("CHAR digits beyond the exact type", v.SQL_C_CHAR, v.SQL_DECIMAL,
     ctypes.create_string_buffer(b"12345" + b"0" * 131 + b"6e-100"), v.SQL_NTS, 134, 0, Refused("22003")),
    ("CHAR zeros beyond the exact type", v.SQL_C_CHAR, v.SQL_DECIMAL,
     ctypes.create_string_buffer(b"1" + b"0" * 140 + b"e-140"), v.SQL_NTS, 134, 0, "1"),
    ("SLONG as VARCHAR", v.SQL_C_SLONG, v.SQL_VARCHAR, ctypes.c_int32(-7), 0, 10, 0, "-7"),
    ("DOUBLE too large for INTEGER", v.SQL_C_DOUBLE, v.SQL_INTEGER, ctypes.c_double(3e9), 0, 0, 0, Refused("22003")),
    ("CHAR not a number", v.SQL_C_CHAR, v.SQL_INTEGER, ctypes.create_string_buffer(b"4x"), v.SQL_NTS, 0, 0, Refused("22018")),
    ("NULL", v.SQL_C_SLONG, v.SQL_INTEGER, ctypes.c_int32(0), v.SQL_NULL_DATA, 0, 0, None),
    # The service keeps microseconds: finer digits are refused, not cut, whatever digits the binding allows.
    ("TIMESTAMP nanoseconds", v.SQL_C_TYPE_TIMESTAMP, v.SQL_TYPE_TIMESTAMP, ts(2024, 2, 29, 12, 34, 56, 123456789), 0,
     29, 9, Refused("22008")),
    ("TIMESTAMP microseconds at 9 digits", v.SQL_C_TYPE_TIMESTAMP, v.SQL_TYPE_TIMESTAMP,
     ts(2024, 2, 29, 12, 34, 56, 123456000), 0, 29, 9, "2024-02-29 12:34:56.123456"),
    ("CHAR time with nanoseconds", v.SQL_C_CHAR, v.SQL_TYPE_TIME, ctypes.create_string_buffer(b"10:11:12.1234567"),
     v.SQL_NTS, 16, 7, Refused("22008")),
    # SQL_DEFAULT_PARAM: a query parameter has no default value.
    ("default SLONG", v.SQL_C_SLONG, v.SQL_INTEGER, ctypes.c_int32(5), v.SQL_DEFAULT_PARAM, 0, 0, Refused("07S01")),
    ("default CHAR", v.SQL_C_CHAR, v.SQL_VARCHAR, ctypes.create_string_buffer(b"abc"), v.SQL_DEFAULT_PARAM, 10,
     0, Refused("07S01")),
    ("GUID", v.SQL_C_GUID, v.SQL_GUID, guid(), 0, 0, 0, Refused("HY000")),
    ("INTERVAL DAY", v.SQL_C_INTERVAL_DAY, v.SQL_INTERVAL_DAY, interval_day(), 0, 2, 0, Refused("HY000")),
]


def same_bits(text, want):
    """A float parameter's text reads back as the very double, the sign of a zero included."""
    return not isinstance(want, float) or (text is not None and struct.pack("=d", float(text)) == struct.pack("=d", want))


def check_parameter_types(c):
    """Each C type bound to "SELECT ? AS v" reaches the service as a query parameter (the statement text
    keeps its marker) and comes back as the same text."""
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    try:
        st.prepare("SELECT ? AS v")
        for name, ctype, sqltype, buf, ind, size, digits, want in PARAMETER_CASES:
            st.reset()
            if ctype == v.SQL_C_NUMERIC:
                st.bind(1, ctype, sqltype, buf, ind, size, digits)
                st.set_apd_field(1, v.SQL_DESC_TYPE, ctypes.c_void_p(v.SQL_C_NUMERIC))
                st.set_apd_field(1, v.SQL_DESC_PRECISION, ctypes.c_void_p(size))
                st.set_apd_field(1, v.SQL_DESC_SCALE, ctypes.c_void_p(digits))
                st.set_apd_field(1, v.SQL_DESC_DATA_PTR, ctypes.cast(ctypes.byref(buf), ctypes.c_void_p))
            else:
                st.bind(1, ctype, sqltype, buf, ind, size, digits)
            mark = c.run.mark()
            try:
                st.execute()
                rows = st.fetch_all()
            except OdbcError as e:
                c.expect(isinstance(want, Refused) and e.state == want,
                         "%s: refused with %s %s, expected %s" % (name, e.state, e.text, want))
                c.expect(not c.queries(mark), "%s: a refused value sends no job" % name)
                continue
            if isinstance(want, Refused):
                c.expect(False, "%s: accepted, expected %s" % (name, want))
                continue
            sent = c.queries(mark)
            ok = len(sent) == 1 and sent[0]["query"] == "SELECT ? AS v"
            params = sent[0].get("queryParameters", []) if sent else []
            got = params[0]["parameterValue"].get("value", "missing") if len(params) == 1 else "missing"
            same = (lambda t: t is not None and float(t) == want) if isinstance(want, float) else (lambda t: t == want)
            c.expect(ok and same(got) and same_bits(got, want),
                     "%s: sent %r, expected the value %r as a query parameter" % (name, sent, want))
            c.expect(len(rows) == 1 and same(rows[0][0]), "%s: came back as %r" % (name, rows))
    finally:
        st.close()
        cn.close()


def check_unsigned_into_int64(c):
    """An unsigned C integer compared with an INT64 column goes as an INT64 query parameter: one beyond
    the signed 64-bit range is refused with 22003 before anything is sent."""
    cases = [(2 ** 64 - 1, "22003"), (2 ** 63, "22003"), (2 ** 63 - 1, []), (1, [("1",)])]
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    try:
        st.prepare("SELECT c_int FROM ds1.alltypes WHERE c_int = ?")
        for value, want in cases:
            st.reset()
            st.bind(1, v.SQL_C_UBIGINT, v.SQL_BIGINT, ctypes.c_uint64(value), 0)
            mark = c.run.mark()
            try:
                st.execute()
                got = st.fetch_all()
                sent = [p["parameterValue"]["value"] for q in c.queries(mark) for p in q.get("queryParameters", [])]
                c.expect(sent == [str(value)], "%d: sent %r" % (value, sent))
            except OdbcError as e:
                got = e.state
                c.expect(not c.queries(mark), "%d: a refused value sends no job" % value)
            c.expect(got == want, "%d: %r, expected %r" % (value, got, want))
    finally:
        st.close()
        cn.close()


def check_values_take_the_parameter_type(c):
    """A value bound as another SQL type than the column it is compared with goes in the form of the
    column's type, as pyodbc binds it: against a BOOL column the integers 1 and 0 go as true and false
    (another one is refused with 22003); against an INT64 column a bool goes as 1 or 0; against a DATE
    column a datetime at midnight goes as its date (another time of day is refused with 22008); against
    a TIME column a datetime goes as its time."""
    d = datetime.datetime
    cases = [("SELECT c_int FROM ds1.alltypes WHERE c_bool = ?", 1, [(1,)]),
             ("SELECT c_int FROM ds1.alltypes WHERE c_bool = ?", 0, [(-2 ** 63,)]),
             ("SELECT c_int FROM ds1.alltypes WHERE c_bool = ?", 2, "22003"),
             ("SELECT c_bool FROM ds1.alltypes WHERE c_int = ?", True, [(True,)]),
             ("SELECT c_bool FROM ds1.alltypes WHERE c_int = ?", False, []),
             ("SELECT c_int FROM ds1.alltypes WHERE c_date = ?", d(2024, 2, 29), [(1,)]),
             ("SELECT c_int FROM ds1.alltypes WHERE c_date = ?", d(2024, 2, 29, 0, 0, 1), "22008"),
             ("SELECT c_int FROM ds1.alltypes WHERE c_time = ?", d(1999, 1, 1, 23, 59, 59, 999999), [(1,)])]
    with c.connect() as cn:
        cur = cn.cursor()
        for sql, value, want in cases:
            try:
                got = [tuple(r) for r in cur.execute(sql, value)]
            except c.pyodbc.Error as e:
                got = e.args[0]
            c.expect(got == want, "%s with %r: %r, expected %r" % (sql, value, got, want))


def check_integral_floats_into_int64(c):
    """A floating-point value compared with an INT64 column goes as the digits of the integer it is,
    also where its number text has an exponent (a double from 1e17 on, a float from 1e9 on), which
    the service does not take for an INT64; a fraction is never dropped. Python's int() is the judge."""
    sql = "SELECT c_int FROM ds1.alltypes WHERE c_int = ?"
    low = -2 ** 63
    # C type, SQL type, value, rows
    cases = [(v.SQL_C_DOUBLE, v.SQL_DOUBLE, ctypes.c_double(1e17), []),
             (v.SQL_C_DOUBLE, v.SQL_DOUBLE, ctypes.c_double(123456789012345680.0), []),
             (v.SQL_C_DOUBLE, v.SQL_DOUBLE, ctypes.c_double(float(low)), [(str(low),)]),
             (v.SQL_C_DOUBLE, v.SQL_DOUBLE, ctypes.c_double(2.0 ** 62), []),
             (v.SQL_C_DOUBLE, v.SQL_DOUBLE, ctypes.c_double(1.0), [("1",)]),
             (v.SQL_C_FLOAT, v.SQL_REAL, ctypes.c_float(1e10), []),
             (v.SQL_C_FLOAT, v.SQL_REAL, ctypes.c_float(float(low)), [(str(low),)])]
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    try:
        st.prepare(sql)
        for c_type, sql_type, value, want in cases:
            st.reset()
            st.bind(1, c_type, sql_type, value, 0)
            mark = c.run.mark()
            try:
                st.execute()
                got = st.fetch_all()
            except OdbcError as e:
                got = e.state
            sent = [p["parameterValue"]["value"] for q in c.queries(mark) for p in q.get("queryParameters", [])]
            c.expect((got, sent) == (want, [str(int(value.value))]),
                     "%r: %r, sent %r" % (value.value, got, sent))
        # A fraction stays: the service refuses such an INT64 value.
        st.reset()
        st.bind(1, v.SQL_C_DOUBLE, v.SQL_DOUBLE, ctypes.c_double(1.5), 0)
        mark = c.run.mark()
        try:
            st.execute()
            c.expect(False, "1.5 for an INT64 ran")
        except OdbcError as e:
            c.expect("Invalid INT64 parameter value '1.5'" in e.text, "1.5 for an INT64: %s" % e.text)
    finally:
        st.close()
        cn.close()
    with c.connect() as pc:
        cur = pc.cursor()
        for value, want in ((float(low), [(low,)]), (1e18, [])):
            try:
                got = [tuple(r) for r in cur.execute(sql, value)]
            except c.pyodbc.Error as e:
                got = str(e)
            c.expect(got == want, "pyodbc %r: %r" % (value, got))


def check_output_parameters(c):
    """The service takes an input value for every marker and hands back none: a marker bound for output
    only is refused with HY105 before anything runs, instead of going as NULL or leaving the statement
    unrun; an input-output marker goes as input."""
    cases = [
        # directions of the markers, the SQLSTATE of the refusal or the row
        ((v.SQL_PARAM_OUTPUT,), "HY105"),
        ((v.SQL_PARAM_INPUT, v.SQL_PARAM_OUTPUT), "HY105"),
        ((v.SQL_PARAM_INPUT_OUTPUT,), [("1",)]),
    ]
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    try:
        for directions, want in cases:
            st.reset()
            st.prepare("SELECT %s" % ", ".join("? AS p%d" % n for n in range(len(directions))))
            for number, direction in enumerate(directions, 1):
                value, indicator = ctypes.c_int32(number), v.SQLLEN(0)
                st.keep += [value, indicator]
                st.call("SQLBindParameter", number, direction, v.SQL_C_SLONG, v.SQL_INTEGER, 0, 0,
                        ctypes.cast(ctypes.byref(value), ctypes.c_void_p), 4, ctypes.byref(indicator))
            mark = c.run.mark()
            try:
                st.execute()
                got = st.fetch_all()
            except OdbcError as e:
                got = e.state
                c.expect(not c.queries(mark), "%r: a refused statement sends no job" % (directions,))
            c.expect(got == want, "%r: %r, expected %r" % (directions, got, want))
    finally:
        st.close()
        cn.close()


def python_values():
    import decimal
    return [
        # Python value, the value text the service receives (Python's own text forms are the oracle)
        (42, "42"), (-2 ** 63, str(-2 ** 63)), (2 ** 63 - 1, str(2 ** 63 - 1)), (1.25, 1.25), (-0.0, -0.0),
        (True, "true"),
        ("\u00c9mile \u4e2d", "\u00c9mile \u4e2d"), (HOSTILE, HOSTILE), (b"\x00\xff\x10", "AP8Q"),
        (datetime.date(2024, 2, 29), "2024-02-29"), (datetime.time(12, 34, 56), "12:34:56"),
        # pyodbc binds the fraction of the timestamp precision that SQLGetTypeInfo reports: microseconds.
        (datetime.datetime(2024, 2, 29, 12, 34, 56, 123456), "2024-02-29 12:34:56.123456"),
        (decimal.Decimal("-123.450"), "-123.450"), (None, None),
        # Longer than the STRING column size the driver reports: it still travels and comes back whole.
        ("x" * 20000 + "end", "x" * 20000 + "end"),
    ]


def check_python_parameters(c):
    """pyodbc binds each Python type with its own C type; every value is a query parameter."""
    with c.connect() as cn:
        cur = cn.cursor()
        for value, want in python_values():
            mark = c.run.mark()
            try:
                rows = [tuple(r) for r in cur.execute("SELECT ? AS v", value)]
            except c.pyodbc.Error as e:
                c.expect(False, "%r: %s" % (value, e))
                continue
            sent = c.queries(mark)
            params = sent[-1].get("queryParameters", []) if sent else []
            got = params[0]["parameterValue"].get("value", "missing") if len(params) == 1 else "missing"
            same = (lambda t: t is not None and float(t) == want) if isinstance(want, float) else (lambda t: t == want)
            c.expect(sent and sent[-1]["query"] == "SELECT ? AS v" and same(got) and same_bits(got, want),
                     "%r: sent %r, expected %r" % (value, params, want))
            c.expect(len(rows) == 1 and same(rows[0][0]), "%r: came back as %r" % (value, rows))


def check_long_column_names(c):
    """A column name longer than a 16-bit length can say is cut to 32766 characters, the longest a
    16-bit buffer holds with its terminator, with 01004: pyodbc describes the column, and
    SQLDescribeColW never gives a negative length."""
    names = ["a" * 32766, "b" * 32767, "c" * 40000]
    with c.connect() as cn:
        for name in names:
            cur = cn.cursor().execute("SELECT 7 AS %s" % name)
            described = cur.description[0][0]
            c.expect(described == name[:32766] and [tuple(r) for r in cur] == [(7,)],
                     "pyodbc describes a %d-character name as %d characters" % (len(name), len(described)))
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    try:
        for name in names:
            st.exec_direct("SELECT 7 AS %s" % name)
            buffer = (ctypes.c_uint16 * 32767)()
            length = ctypes.c_short()
            rc = c.dm.lib.SQLDescribeColW(st.h, 1, buffer, 32767, ctypes.byref(length), None, None, None, None)
            states = [d[0] for d in c.dm.diag(v.SQL_HANDLE_STMT, st.h)]
            cut = len(name) > 32766
            kept = bytes(buffer)[:2 * 32766].decode("utf-16-le").rstrip("\0")
            c.expect(rc == (v.SQL_SUCCESS_WITH_INFO if cut else v.SQL_SUCCESS) and length.value == 32766
                     and kept == name[:32766] and (["01004"] if cut else []) == states,
                     "SQLDescribeColW of a %d-character name: %d, length %d, %d kept, %s"
                     % (len(name), rc, length.value, len(kept), states))
            st.reset()
    finally:
        st.close()
        cn.close()


def execute_with_records(c, st):
    """The return code of the statement's execution and its diagnostic records (with cells)."""
    try:
        rc = st.execute()
    except OdbcError:
        rc = v.SQL_ERROR
    return rc, c.dm.diag(v.SQL_HANDLE_STMT, st.h, cells=True)


def check_default_type_parameter_arrays(c):
    """SQL_C_DEFAULT of an INTEGER parameter stands for SQL_C_SLONG: its elements are 4 bytes apart,
    whatever the buffer length says."""
    with c.connect() as cn:
        cn.cursor().execute("CREATE TABLE ds2.defaulted (id INT64)")
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    kept = []
    try:
        st.prepare("INSERT INTO ds2.defaulted VALUES (?)")
        ids = (ctypes.c_int32 * 3)()
        lengths = (v.SQLLEN * 3)()
        status = (ctypes.c_ushort * 3)()
        st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(3))
        st.set_attr(v.SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))
        for width in (0, 1, 64):
            ids[:] = (11 + width, 12 + width, 13 + width)
            status[:] = (9, 9, 9)
            st.call("SQLBindParameter", 1, v.SQL_PARAM_INPUT, SQL_C_DEFAULT, v.SQL_INTEGER, 0, 0,
                    ctypes.cast(ids, ctypes.c_void_p), width, lengths)
            st.execute()
            c.expect(list(status) == [0, 0, 0], "buffer length %d: statuses %r" % (width, list(status)))
            kept += list(ids)
        with c.connect() as check:
            got = [r[0] for r in check.cursor().execute("SELECT id FROM ds2.defaulted ORDER BY id")]
        c.expect(got == sorted(kept), "the table holds %r, expected %r" % (got, sorted(kept)))
    finally:
        st.close()
        cn.close()


def check_parameter_arrays(c):
    """Three parameter sets run three jobs in order, each its own: a failing set is reported for its row
    (SQL_PARAM_ERROR, a record with its row number) and the others still run. The one row count is the
    total over the sets (SQL_PARC_NO_BATCH): SQLMoreResults finds no other."""
    with c.connect() as cn:
        cn.cursor().execute("CREATE TABLE ds2.arrayed (id INT64 CHECK (id > 0))")
    cn = c.dm.connect("DSN=" + DSN)
    c.expect(cn.get_info(153, "i") == 2, "SQL_PARAM_ARRAY_ROW_COUNTS %r" % cn.get_info(153, "i"))
    st = cn.statement()
    kept = []
    try:
        st.prepare("INSERT INTO ds2.arrayed VALUES (?)")
        # values, statuses (0 SQL_PARAM_SUCCESS, 5 SQL_PARAM_ERROR), return code, row count, rows of the records
        for values, statuses, rc, count, failing in [((1, 2, 3), [0, 0, 0], v.SQL_SUCCESS, 3, []),
                                                     ((4, -5, 6), [0, 5, 0], v.SQL_SUCCESS_WITH_INFO, 2, [2]),
                                                     ((-7, 8, -9), [5, 0, 5], v.SQL_SUCCESS_WITH_INFO, 1, [1, 3]),
                                                     ((-1, -2, -3), [5, 5, 5], v.SQL_ERROR, None, [1, 2, 3])]:
            ids = (ctypes.c_int32 * 3)(*values)
            status = (ctypes.c_ushort * 3)(9, 9, 9)
            done = v.SQLULEN()
            st.reset()
            st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(3))
            st.set_attr(v.SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))
            st.set_attr(v.SQL_ATTR_PARAMS_PROCESSED_PTR, ctypes.cast(ctypes.byref(done), ctypes.c_void_p))
            st.bind(1, v.SQL_C_SLONG, v.SQL_INTEGER, ids, 0)
            mark = c.run.mark()
            got_rc, records = execute_with_records(c, st)
            c.expect((got_rc, list(status), done.value) == (rc, statuses, 3),
                     "%r: return code %d, statuses %r, %d sets processed" % (values, got_rc, list(status), done.value))
            c.expect([r[3] for r in records] == failing and all("CHECK constraint failed" in r[2] for r in records),
                     "%r: records %r" % (values, records))
            if count is not None:
                c.expect(st.row_count() == count, "%r: row count %d, expected the total %d" % (values, st.row_count(),
                                                                                         count))
                c.expect(st.more_results() == v.SQL_NO_DATA, "%r: SQLMoreResults found another result" % (values,))
            sent = [b["query"] for b in c.queries(mark) if not b.get("dryRun")]
            c.expect(len(sent) == 3, "%r: %d jobs for 3 sets" % (values, len(sent)))
            kept += [i for i in values if i > 0]
            with c.connect() as check:
                got = [r[0] for r in check.cursor().execute("SELECT id FROM ds2.arrayed ORDER BY id")]
            c.expect(got == sorted(kept), "%r: table holds %r" % (values, got))
        # Ignored sets run no job; with every set ignored nothing runs, also right after an execution
        # whose values the executor still holds.
        st.reset()
        ids = (ctypes.c_int32 * 3)(5, 7, 9)
        operations = (ctypes.c_ushort * 3)()
        status = (ctypes.c_ushort * 3)()
        st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(3))
        st.set_attr(v.SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))
        st.set_attr(SQL_ATTR_PARAM_OPERATION_PTR, ctypes.cast(operations, ctypes.c_void_p))
        st.bind(1, v.SQL_C_SLONG, v.SQL_INTEGER, ids, 0)
        # operations (0 SQL_PARAM_PROCEED, 1 SQL_PARAM_IGNORE), statuses (7 SQL_PARAM_UNUSED), ids inserted
        for ops, statuses, inserted in [((1, 0, 1), [7, 0, 7], [7]), ((1, 1, 1), [7, 7, 7], []),
                                        ((0, 1, 0), [0, 7, 0], [5, 9]), ((1, 1, 1), [7, 7, 7], [])]:
            operations[:] = ops
            status[:] = (9, 9, 9)
            mark = c.run.mark()
            st.execute()
            sent = [b["query"] for b in c.queries(mark) if not b.get("dryRun")]
            c.expect((list(status), len(sent)) == (statuses, len(inserted)),
                     "operations %r: statuses %r, %d jobs" % (ops, list(status), len(sent)))
            kept += inserted
        with c.connect() as check:
            got = [r[0] for r in check.cursor().execute("SELECT id FROM ds2.arrayed ORDER BY id")]
        c.expect(got == sorted(kept), "ignored sets: table holds %r" % got)
        st.set_attr(SQL_ATTR_PARAM_OPERATION_PTR, None)
        # A value that does not fit its column size stops the array before any set runs: that set
        # is in error, the others unused.
        st.reset()
        texts = ctypes.create_string_buffer(b"31".ljust(8, b"\0") + b"3200".ljust(8, b"\0") + b"33", 24)
        lengths = (v.SQLLEN * 3)(v.SQL_NTS, v.SQL_NTS, v.SQL_NTS)
        status[:] = (9, 9, 9)
        st.call("SQLBindParameter", 1, v.SQL_PARAM_INPUT, v.SQL_C_CHAR, v.SQL_VARCHAR, 2, 0,
                ctypes.cast(texts, ctypes.c_void_p), 8, lengths)
        mark = c.run.mark()
        got_rc, records = execute_with_records(c, st)
        sent = [b["query"] for b in c.queries(mark) if not b.get("dryRun")]
        c.expect((got_rc, list(status), len(sent)) == (v.SQL_ERROR, [7, 5, 7], 0),
                 "a value too long: return code %d, statuses %r, %d jobs" % (got_rc, list(status), len(sent)))
        c.expect([(r[0], r[3]) for r in records] == [("22001", 2)], "a value too long: records %r" % records)
        st.reset()
        st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(1))
        # A cancel ends the array at the set it stops: the later sets never run.
        st.prepare("SELECT ? AS v /* standin:polls=100000 */")
        ids = (ctypes.c_int32 * 3)(1, 2, 3)
        status = (ctypes.c_ushort * 3)(9, 9, 9)
        done = v.SQLULEN()
        st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(3))
        st.set_attr(v.SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))
        st.set_attr(v.SQL_ATTR_PARAMS_PROCESSED_PTR, ctypes.cast(ctypes.byref(done), ctypes.c_void_p))
        st.bind(1, v.SQL_C_SLONG, v.SQL_INTEGER, ids, 0)
        mark = c.run.mark()
        outcome = {}

        def execute():
            try:
                outcome["rc"] = st.execute()
            except OdbcError as e:
                outcome["error"] = e

        worker = threading.Thread(target=execute)
        worker.start()
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and not polls_of(c, mark):
            time.sleep(0.05)
        st.cancel()
        worker.join(60)
        err = outcome.get("error")
        c.expect(err is not None and err.state == "HY008" and (list(status), done.value) == ([5, 7, 7], 1),
                 "cancelled array: %r, statuses %r, %d sets processed" % (err or outcome, list(status), done.value))
        c.expect(len([b for b in c.queries(mark) if not b.get("dryRun")]) == 1, "the cancelled array ran one job")
        st.reset()
        st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(1))
    finally:
        st.close()
        cn.close()
    # pyodbc's fast executemany binds the sets as one parameter array.
    with c.connect() as cn:
        cur = cn.cursor()
        cur.fast_executemany = True
        cur.executemany("INSERT INTO ds2.arrayed VALUES (?)", [(10,), (11,), (12,), (13,)])
        got = [r[0] for r in cur.execute("SELECT id FROM ds2.arrayed WHERE id >= 10 ORDER BY id")]
    c.expect(got == [10, 11, 12, 13], "executemany inserted %r" % got)


def check_parameter_array_warnings(c):
    """A set whose value posts a warning as it is converted (a digit cut from a NUMERIC(5,2)) is
    SQL_PARAM_SUCCESS_WITH_INFO in the status array, its record on its row; the others are
    SQL_PARAM_SUCCESS, and each set runs with its value."""
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    try:
        st.prepare("SELECT ? AS v")
        values = (ctypes.c_double * 3)(1.5, 0.125, 2.0)
        status = (ctypes.c_ushort * 3)(9, 9, 9)
        st.keep += [values, status]
        st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(3))
        st.set_attr(v.SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))
        st.call("SQLBindParameter", 1, v.SQL_PARAM_INPUT, v.SQL_C_DOUBLE, v.SQL_NUMERIC, 5, 2,
                ctypes.cast(values, ctypes.c_void_p), 0, None)
        rc, records = execute_with_records(c, st)
        walked = walk_results(st) if rc in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO) else None
        c.expect((rc, list(status)) == (v.SQL_SUCCESS_WITH_INFO, [0, 6, 0]),
                 "warned set: return code %d, statuses %r" % (rc, list(status)))
        c.expect([(r[0], r[3]) for r in records] == [("01S07", 2)], "warned set: records %r" % records)
        c.expect(walked == [(["v"], [("1.50",)]), (["v"], [("0.12",)]), (["v"], [("2.00",)])],
                 "warned set: results %r" % walked)
    finally:
        st.close()
        cn.close()


def walk_results(st):
    """Every result of the execution in order: (column names, rows as texts), SQLMoreResults between."""
    walked = []
    while True:
        names = [st.describe_col(i)[0] for i in range(1, st.num_result_cols() + 1)]
        walked.append((names, st.fetch_all()))
        if st.more_results() == v.SQL_NO_DATA:
            return walked


def check_parameter_arrays_of_selects(c):
    """An array of parameters on a statement that returns rows gives one result set per set, in set order,
    each with its own rows (SQL_PAS_NO_BATCH); a set in error has none. The rows come from the stand-in's
    tables as the test knows them."""
    cn = c.dm.connect("DSN=" + DSN)
    c.expect(cn.get_info(154, "i") == 2, "SQL_PARAM_ARRAY_SELECTS %r" % cn.get_info(154, "i"))
    st = cn.statement()

    def people_from(k):
        return [(str(i), n) for i, n, _ in PEOPLE if i >= k]

    alltypes = {1: [("1",)], 0: [(str(-2 ** 63),)]}
    # statement, values, statuses (0 SQL_PARAM_SUCCESS, 5 SQL_PARAM_ERROR), columns, rows of each result
    cases = [("SELECT c_int FROM ds1.alltypes WHERE c_bool = ?", (1, 1, 0), [0, 0, 0], ["c_int"],
              [alltypes[1], alltypes[1], alltypes[0]]),
             ("SELECT id, name FROM ds1.people WHERE id >= ? ORDER BY id", (4, 1, 6), [0, 0, 0], ["id", "name"],
              [people_from(4), people_from(1), people_from(6)]),
             ("SELECT id, name FROM ds1.people WHERE id >= ? ORDER BY id", (6, 6, 2), [0, 0, 0], ["id", "name"],
              [people_from(6), people_from(6), people_from(2)]),
             # 2 is no BOOL: that set fails for its row and gives no result.
             ("SELECT c_int FROM ds1.alltypes WHERE c_bool = ?", (0, 2, 1), [0, 5, 0], ["c_int"],
              [alltypes[0], alltypes[1]])]
    try:
        for sql, values, statuses, names, results in cases:
            st.reset()
            st.prepare(sql)
            ids = (ctypes.c_int32 * 3)(*values)
            status = (ctypes.c_ushort * 3)(9, 9, 9)
            done = v.SQLULEN()
            st.keep += [status, done]
            st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(3))
            st.set_attr(v.SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))
            st.set_attr(v.SQL_ATTR_PARAMS_PROCESSED_PTR, ctypes.cast(ctypes.byref(done), ctypes.c_void_p))
            st.bind(1, v.SQL_C_SLONG, v.SQL_INTEGER, ids, 0)
            want = [(names, rows) for rows in results]
            # Twice on the one prepared statement: the second execution gives the same results.
            for attempt in (1, 2):
                mark = c.run.mark()
                got_rc, _ = execute_with_records(c, st)
                sent = [b for b in c.queries(mark) if not b.get("dryRun")]
                walked = walk_results(st) if got_rc in (v.SQL_SUCCESS, v.SQL_SUCCESS_WITH_INFO) else None
                # A value refused by the driver sends no job for its set.
                c.expect((list(status), done.value, len(sent)) == (statuses, 3, statuses.count(0)),
                         "%s %r (%d): statuses %r, %d processed, %d jobs" % (sql, values, attempt, list(status),
                                                                           done.value, len(sent)))
                c.expect(walked == want, "%s %r (%d): results %r, expected %r" % (sql, values, attempt, walked,
                                                                                 want))
                st.call("SQLFreeStmt", v.SQL_CLOSE)
        # A result left unread, or read in part, does not move into the next one.
        st.reset()
        st.prepare("SELECT id, name FROM ds1.people WHERE id >= ? ORDER BY id")
        ids = (ctypes.c_int32 * 3)(1, 3, 5)
        st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(3))
        st.bind(1, v.SQL_C_SLONG, v.SQL_INTEGER, ids, 0)
        st.execute()
        skipped = st.more_results()
        first = st.call("SQLFetch")
        more = st.more_results()
        c.expect((skipped, first, more) == (v.SQL_SUCCESS, v.SQL_SUCCESS, v.SQL_SUCCESS),
                 "skipping results: %r" % ((skipped, first, more),))
        c.expect(st.fetch_all() == people_from(5) and st.more_results() == v.SQL_NO_DATA,
                 "the third result after skipping the others")
        # Every set failing leaves the statement describing its columns, as a failed execution does; it
        # runs again once its table is back.
        admin = cn.statement()
        st.reset()
        admin.exec_direct("CREATE TABLE ds2.arrayed_rows (id INT64, name STRING)")
        st.prepare("SELECT id, name FROM ds2.arrayed_rows WHERE id >= ? ORDER BY id")
        admin.exec_direct("DROP TABLE ds2.arrayed_rows")
        ids = (ctypes.c_int32 * 3)(1, 2, 3)
        status = (ctypes.c_ushort * 3)(9, 9, 9)
        st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(3))
        st.set_attr(v.SQL_ATTR_PARAM_STATUS_PTR, ctypes.cast(status, ctypes.c_void_p))
        st.bind(1, v.SQL_C_SLONG, v.SQL_INTEGER, ids, 0)
        for attempt in (1, 2):
            got_rc, records = execute_with_records(c, st)
            described = [st.describe_col(n) for n in range(1, st.num_result_cols() + 1)]
            c.expect((got_rc, list(status), [r[3] for r in records]) == (v.SQL_ERROR, [5, 5, 5], [1, 2, 3]),
                     "every set failing (%d): %d, statuses %r, records %r" % (attempt, got_rc, list(status), records))
            c.expect(described == [("id", v.SQL_BIGINT), ("name", v.SQL_VARCHAR)],
                     "every set failing (%d): columns %r" % (attempt, described))
        admin.exec_direct("CREATE TABLE ds2.arrayed_rows (id INT64, name STRING)")
        admin.exec_direct("INSERT INTO ds2.arrayed_rows VALUES (1, 'a'), (3, 'c')")
        st.execute()
        c.expect(walk_results(st) == [(["id", "name"], [("1", "a"), ("3", "c")]), (["id", "name"], [("3", "c")]),
                                      (["id", "name"], [("3", "c")])], "the array runs once the table is back")
        admin.close()
        # Results of many pages each: every set's later pages come from its own job.
        paged = c.dm.connect("DSN=%s;RowsFetchedPerBlock=2" % DSN)
        pst = paged.statement()
        try:
            pst.prepare("SELECT id, name FROM ds1.people WHERE id >= ? ORDER BY id")
            ids = (ctypes.c_int32 * 3)(1, 2, 6)
            pst.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(3))
            pst.bind(1, v.SQL_C_SLONG, v.SQL_INTEGER, ids, 0)
            mark = c.run.mark()
            pst.execute()
            walked = walk_results(pst)
            # The two sets of more than two rows ask their own jobs for later pages.
            paged_jobs = {e["path"] for e in c.requests(mark, "GET") if "pageToken=" in (e.get("query") or "")}
            c.expect(walked == [(["id", "name"], people_from(k)) for k in (1, 2, 6)] and len(paged_jobs) == 2,
                     "results of two rows a page: %r, later pages of %r" % (walked, paged_jobs))
        finally:
            pst.close()
            paged.close()
        # One set is one result, as before.
        st.reset()
        st.prepare("SELECT id, name FROM ds1.people WHERE id >= ? ORDER BY id")
        st.set_attr(v.SQL_ATTR_PARAMSET_SIZE, ctypes.c_void_p(1))
        ids = ctypes.c_int32(3)
        st.bind(1, v.SQL_C_SLONG, v.SQL_INTEGER, ids, 0)
        st.execute()
        c.expect(walk_results(st) == [(["id", "name"], people_from(3))], "one set: one result")
    finally:
        st.close()
        cn.close()


def put_all(st, pieces):
    """Answers SQLParamData with the pieces, each value in all of them; the final return code."""
    token = ctypes.c_void_p()
    rc = v.SQL_NEED_DATA
    while rc == v.SQL_NEED_DATA:
        rc = st.dm.lib.SQLParamData(st.h, ctypes.byref(token))
        for piece in pieces if rc == v.SQL_NEED_DATA else []:
            st.dm.lib.SQLPutData(st.h, ctypes.cast(ctypes.c_char_p(piece), ctypes.c_void_p), len(piece))
    return rc


def check_data_at_execution(c):
    """Values sent in pieces (SQL_DATA_AT_EXEC and SQL_LEN_DATA_AT_EXEC) are joined; an execution abandoned
    in its need-data phase, by SQLCancel or by a failing job, leaves the prepared statement usable."""
    with c.connect() as cn:
        cn.cursor().execute("CREATE TABLE ds2.pieces (id INT64, a STRING, b STRING)")
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    failure = {"status": 400, "json": {"error": {"code": 400, "message": "Injected failure",
                                                 "errors": [{"reason": "invalidQuery", "message": "Injected"}]}}}
    try:
        st.prepare("INSERT INTO ds2.pieces VALUES (?, ?, ?)")
        ident = ctypes.c_int32()
        st.bind(1, v.SQL_C_SLONG, v.SQL_INTEGER, ident, 0)
        st.bind(2, v.SQL_C_CHAR, v.SQL_VARCHAR, ctypes.c_char(), v.SQL_DATA_AT_EXEC, size=100)
        st.bind(3, v.SQL_C_CHAR, v.SQL_VARCHAR, ctypes.c_char(), SQL_LEN_DATA_AT_EXEC_OFFSET - 11, size=100)
        expected = []
        # id, how the execution ends ("cancel" in its need-data phase, "fail": its job is refused), pieces
        for number, end, pieces in [(1, None, [b"hel", b"lo ", b"world"]), (2, "cancel", [b"x"]),
                                    (3, None, [b"again"]), (4, "fail", [b"y"]), (5, None, [b"after", b"wards"])]:
            ident.value = number
            if end == "fail":
                c.run.scenario(service="corvanta", method="POST", path_regex=r"/corvanta/v2/projects/p/jobs",
                               answers=[failure])
            rc = st.dm.lib.SQLExecute(st.h)
            if end == "cancel":
                token = ctypes.c_void_p()
                st.dm.lib.SQLParamData(st.h, ctypes.byref(token))
                st.dm.lib.SQLPutData(st.h, ctypes.cast(ctypes.c_char_p(b"part"), ctypes.c_void_p), 4)
                st.cancel()
                continue
            rc = put_all(st, pieces) if rc == v.SQL_NEED_DATA else rc
            records = c.dm.diag(v.SQL_HANDLE_STMT, st.h)
            if end == "fail":
                c.expect(rc == v.SQL_ERROR and records[:1] and "Injected failure" in records[0][2],
                         "a refused job: %d %r" % (rc, records))
                continue
            c.expect(rc == v.SQL_SUCCESS, "execution %d: %d %r" % (number, rc, records))
            expected.append((number, b"".join(pieces).decode(), b"".join(pieces).decode()))
        with c.connect() as check:
            got = [tuple(r) for r in check.cursor().execute("SELECT id, a, b FROM ds2.pieces ORDER BY id")]
        c.expect(got == expected, "the table holds %r, expected %r" % (got, expected))
    finally:
        c.run.admin("/scenarios/clear", {})
        st.close()
        cn.close()


def check_row_counts(c):
    with c.connect() as cn:
        cur = cn.cursor()
        cur.execute("CREATE TABLE ds2.counted (id INT64, v INT64)")
        cur.execute("INSERT INTO ds2.counted VALUES (1, 0), (2, 0), (3, 0)")
        c.expect(cur.rowcount == 3, "INSERT row count %d" % cur.rowcount)
        mark = c.run.mark()
        cur.execute("UPDATE ds2.counted SET v = 1 WHERE id >= 2")
        c.expect(cur.rowcount == 2, "UPDATE row count %d" % cur.rowcount)
        c.expect(not c.requests(mark, "GET", contains="/jobs/"), "the count came from the answer, no jobs.get")
        # A parameterized UPDATE is an inserted job: its count comes with the poll that finds it done.
        cur.execute("UPDATE ds2.counted SET v = ? WHERE id <= ?", 7, 2)
        c.expect(cur.rowcount == 2, "parameterized UPDATE row count %d" % cur.rowcount)
        # Without the count in the answer the driver asks jobs.get; the stand-in leaves it out there too.
        mark = c.run.mark()
        try:
            cur.execute("DELETE FROM ds2.counted WHERE id = 3 /* standin:no_dml_count */")
            c.expect(False, "a DML job without any count gave the row count %d" % cur.rowcount)
        except c.pyodbc.Error as e:
            c.expect(state_of(e) == "HY000" and "Unable to find number of affected DML rows." in str(e),
                     "a DML job without any count: %s" % e)
        c.expect(len(c.requests(mark, "GET", contains="/jobs/")) == 1, "one jobs.get asks for the count")
    # Counts of 2^31 and more through SQLRowCount (pyodbc keeps only 32 bits of a row count itself):
    # whole where SQLLEN has 64 bits, unknown (-1) with a warning where it has 32, in a statement of its
    # own and as a script's child.
    wide = ctypes.sizeof(v.SQLLEN) == 8
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    try:
        for rows in (2 ** 31, 5000000000):
            want = (rows, v.SQL_SUCCESS) if wide else (-1, v.SQL_SUCCESS_WITH_INFO)
            st.exec_direct("UPDATE ds2.counted SET v = 2 WHERE id = 1 /* standin:dml_rows=%d */" % rows)
            got = (st.row_count(), st.dm.lib.SQLRowCount(st.h, ctypes.byref(v.SQLLEN())))
            c.expect(got == want, "UPDATE of %d rows: row count and return code %r, expected %r" % (rows, got, want))
            st.exec_direct("SELECT 1 AS a; UPDATE ds2.counted SET v = 3 WHERE id = 1 /* standin:dml_rows=%d */" % rows)
            st.fetch_all()
            st.more_results()
            c.expect(st.row_count() == want[0], "script UPDATE of %d rows: row count %d" % (rows, st.row_count()))
            st.reset()
    finally:
        st.close()
        cn.close()


# --- 2. dialects ------------------------------------------------------------------------------------

def check_dialects(c):
    cases = [
        # dialect key, statement, rows, useLegacySql sent
        ("SQLDialect=1", "SELECT name FROM `p.ds1.people` WHERE id = 3", [("Chen",)], False),
        ("SQLDialect=0", "SELECT name FROM [p:ds1.people] WHERE id = 3", [("Chen",)], True),
    ]
    for key, sql, rows, legacy in cases:
        mark = c.run.mark()
        with c.connect(key) as cn:
            got = [tuple(r) for r in cn.cursor().execute(sql)]
        sent = c.queries(mark)
        c.expect(got == rows, "%s: rows %r" % (key, got))
        c.expect(len(sent) == 1 and sent[0]["query"] == sql and sent[0].get("useLegacySql") is legacy,
                 "%s: sent %r" % (key, sent))
    # A legacy prepare learns its columns from a dry run of the statement wrapped in a LIMIT 0 query, and
    # runs the statement as the application wrote it.
    cn = c.dm.connect("DSN=%s;SQLDialect=0" % DSN)
    st = cn.statement()
    try:
        mark = c.run.mark()
        st.prepare("SELECT name FROM [ds1.people] WHERE id = 4")
        dry = c.queries(mark)
        c.expect(len(dry) == 1 and dry[0].get("dryRun") is True and dry[0].get("useLegacySql") is True and
                 dry[0]["query"] == "SELECT * FROM (SELECT name FROM [ds1.people] WHERE id = 4) LIMIT 0",
                 "legacy dry run %r" % dry)
        mark = c.run.mark()
        st.execute()
        c.expect(st.fetch_all() == [("Dara",)], "legacy prepared rows")
        sent = c.queries(mark)
        c.expect(len(sent) == 1 and sent[0]["query"] == "SELECT name FROM [ds1.people] WHERE id = 4",
                 "legacy execution %r" % sent)
        # A line comment at the end stays inside the wrapper.
        st.reset()
        st.prepare("SELECT name FROM [ds1.people] WHERE id = 4 -- c")
        st.execute()
        c.expect(st.fetch_all() == [("Dara",)], "legacy prepared rows after a line comment")
    finally:
        st.close()
        cn.close()
    # A parameter of the legacy dialect is not a query parameter.
    mark = c.run.mark()
    with c.connect("SQLDialect=0") as cn:
        try:
            cn.cursor().execute("SELECT name FROM [ds1.people] WHERE id = ?", 2).fetchall()
        except c.pyodbc.Error:
            pass
    c.expect(all("queryParameters" not in b and "parameterMode" not in b for b in c.queries(mark)),
             "legacy SQL sends no query parameters")


def check_default_dataset(c):
    """The default dataset goes out as its project and dataset on every road a job takes: jobs.query,
    jobs.insert (a KMS key asks for it) and the transaction statements of a session."""
    want = {"projectId": "p", "datasetId": "ds1"}
    for keys, autocommit in (("DefaultDataset=ds1", True), ("DefaultDataset=p:ds1;KMSKeyName=k", True),
                             ("DefaultDataset=ds1;EnableSession=1", False)):
        mark = c.run.mark()
        cn = c.connect(keys, autocommit=autocommit)
        try:
            got = [tuple(r) for r in cn.cursor().execute("SELECT name FROM people WHERE id = 3")]
            if not autocommit:
                cn.commit()
        except c.pyodbc.Error as e:
            got = str(e)
        finally:
            cn.close()
        sent = [b.get("defaultDataset") for b in c.queries(mark)]
        c.expect(got == [("Chen",)], "%s: rows %r" % (keys, got))
        c.expect(len(sent) >= (1 if autocommit else 3) and all(d == want for d in sent),
                 "%s: default datasets sent %r" % (keys, sent))


# --- 3. long jobs -----------------------------------------------------------------------------------

def polls_of(c, since):
    return [e for e in c.requests(since, "GET", contains="/queries/")]


def check_long_job(c):
    mark = c.run.mark()
    with c.connect() as cn:
        rows = cn.cursor().execute("SELECT id FROM ds1.people WHERE id < 3 ORDER BY id /* standin:polls=3 */").fetchall()
    c.expect([r[0] for r in rows] == [1, 2], "rows after polling %r" % rows)
    polls = polls_of(c, mark)
    c.expect(len(polls) == 3, "three polls after a not-complete answer, got %d" % len(polls))
    jobs = {re.search(r"/queries/([^/?]+)", e["path"]).group(1) for e in polls}
    c.expect(len(jobs) == 1, "every poll names the same job: %r" % jobs)
    c.expect(all("timeoutMs=10000" in (e.get("query") or "") for e in polls), "each poll asks the server to wait")
    gaps = [b["time"] - a["time"] for a, b in zip(polls, polls[1:])]
    # Back-off: about 250 then 500 ms, each within 15 %.
    c.expect(len(gaps) == 2 and gaps[0] >= 0.2 and gaps[1] >= 0.42, "back-off between polls %r" % gaps)


def check_cancel(c):
    """SQLCancel from another thread while the job is polled, for a jobs.query statement and for a
    parameterized one (an inserted job)."""
    cn = c.connect()
    for statement in (("SELECT id FROM ds1.people /* standin:polls=100000 */",),
                      ("SELECT id FROM ds1.people WHERE id > ? /* standin:polls=100000 */", 0)):
        cur = cn.cursor()
        mark = c.run.mark()
        outcome = {}

        def execute():
            try:
                cur.execute(*statement)
                outcome["rows"] = cur.fetchall()
            except c.pyodbc.Error as e:
                outcome["error"] = e

        worker = threading.Thread(target=execute)
        worker.start()
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and len(polls_of(c, mark)) < 2:
            time.sleep(0.05)
        c.expect(len(polls_of(c, mark)) >= 2, "%s: the job is being polled" % statement[0])
        cur.cancel()
        worker.join(60)
        c.expect(not worker.is_alive(), "%s: the cancelled call returned" % statement[0])
        err = outcome.get("error")
        c.expect(err is not None and state_of(err) == "HY008" and "The query was canceled." in str(err),
                 "%s: cancel ended the call with %r" % (statement[0], err or outcome))
        polls = polls_of(c, mark)
        job = re.search(r"/queries/([^/?]+)", polls[0]["path"]).group(1) if polls else "?"
        cancels = c.requests(mark, "POST", suffix="/jobs/%s/cancel" % job)
        c.expect(len(cancels) == 1, "%s: one jobs.cancel for job %s: %d" % (statement[0], job, len(cancels)))
        # The cursor runs its next statement normally.
        try:
            again = [r[0] for r in cur.execute("SELECT id FROM ds1.people WHERE id = 1")]
            c.expect(again == [1], "the statement after a cancel: %r" % again)
        except c.pyodbc.Error as e:
            c.expect(False, "the statement after a cancel failed: %s" % e)
    cn.close()


def run_held(call, held, cancel=None):
    """Runs call on a thread of its own. With a cancel, calls it 0.3 s after held() first finds the
    request the call waits on. Gives the ODBC error the call raised (or None), its value, and the
    seconds from the cancel (else from the start) to its end; infinite when it did not return."""
    outcome = {}

    def run():
        try:
            outcome["value"] = call()
        except OdbcError as e:
            outcome["error"] = e
        outcome["end"] = time.monotonic()

    worker = threading.Thread(target=run, daemon=True)
    start = time.monotonic()
    worker.start()
    if cancel:
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and worker.is_alive() and not held():
            time.sleep(0.02)
        time.sleep(0.3)
        start = time.monotonic()
        cancel()
    worker.join(30)
    return outcome.get("error"), outcome.get("value"), outcome.get("end", float("inf")) - start


# Routes of the two ways a statement is dry-run: jobs.query for a plain one, jobs.insert for one with
# parameter markers.
DRY_RUN_ROUTES = [("SELECT id, name FROM ds1.people", r".*/queries"),
                  ("SELECT id, name FROM ds1.people WHERE id = ?", r".*/jobs")]
SERVER_ERROR = {"status": 500, "json": {"error": {"code": 500, "message": "backend boom", "status": "INTERNAL"}}}
# name, answers of the dry run's route, keys, the prepare's SQLSTATE and message part (None: it succeeds)
DRY_RUN_FAULTS = [
    ("one server error, retried", [SERVER_ERROR], "", None, None),
    ("server errors past the retries", [SERVER_ERROR] * 5, "", "HY000", "backend boom"),
    ("a reset", [{"reset": True}], "", "08S01", "Connection reset by peer"),
    ("a stall", [{"delay_ms": 20000}], "StallTimeout=2", "HYT01", "stalled"),
]


def check_prepare_when_the_dry_run_fails(c):
    """A dry run that meets a fault of the service or the network: SQLPrepare fails with the fault
    (it does not prepare a statement without columns or parameters) or, once the retry got an answer,
    describes the statement; the same handle then prepares and runs the statement."""
    for sql, route in DRY_RUN_ROUTES:
        for name, answers, keys, state, text in DRY_RUN_FAULTS:
            cn = c.dm.connect("DSN=%s%s" % (DSN, ";" + keys if keys else ""))
            st = cn.statement()
            c.run.admin("/scenarios/clear", {})
            c.run.scenario(service="corvanta", method="POST", path_regex=route, answers=answers)
            what = "%s, %s" % (sql, name)
            try:
                st.prepare(sql)
                c.expect(state is None and st.num_result_cols() == 2 and st.num_params() == sql.count("?"),
                         "%s: prepared with %d columns, %d parameters" % (what, st.num_result_cols(), st.num_params()))
            except OdbcError as e:
                c.expect(state is not None and e.state == state and text in e.text,
                         "%s: SQLPrepare failed with %s %s" % (what, e.state, e.text))
            c.run.admin("/scenarios/clear", {})
            st.prepare(sql)
            if "?" in sql:
                st.bind(1, v.SQL_C_SBIGINT, v.SQL_BIGINT, ctypes.c_int64(2), 0)
            st.execute()
            c.expect(st.fetch_all() == ([("2", "Brian")] if "?" in sql else [(str(i), n) for i, n, _ in PEOPLE]),
                     "%s: the statement runs after it" % what)
            st.close()
            cn.close()


def check_cancel_during_prepare(c):
    """SQLCancel from another thread while SQLPrepare waits for the dry run's answer ends the prepare
    with HY008 soon after, through unixODBC and iODBC; a cancel between calls does not reach the next
    prepare."""
    iodbc = v.DriverManager("libiodbc.so.2")
    managers = [("unixODBC", c.dm, "DSN=" + DSN), ("iODBC", iodbc, v.connection_string(c.run, driver=sys.argv[1]))]
    for (manager, dm, text), (sql, route) in [(m, r) for m in managers for r in DRY_RUN_ROUTES]:
        what = "%s, %s" % (manager, sql)
        cn = dm.connect(text)
        st = cn.statement()
        c.run.admin("/scenarios/clear", {})
        c.run.scenario(service="corvanta", method="POST", path_regex=route, answers=[{"delay_ms": 20000}])
        mark = c.run.mark()
        err, value, took = run_held(lambda: st.prepare(sql), lambda: c.requests(mark, "POST"), st.cancel)
        c.expect(err is not None and err.state == "HY008", "%s: the prepare ended with %r" % (what, err or value))
        c.expect(took < 2, "%s: the prepare ended %.1f s after the cancel" % (what, took))
        c.run.admin("/scenarios/clear", {})
        st.cancel()
        st.prepare(sql)
        c.expect(st.num_result_cols() == 2, "%s: prepared again after the cancel" % what)
        st.close()
        cn.close()
    iodbc.close()


SQL_ATTR_QUERY_TIMEOUT = 0
SCRIPT = "SELECT 1 AS a; SELECT 2 AS b; SELECT 3 AS c"
PARAMETERIZED = "SELECT id FROM ds1.people WHERE id > ?"


def held_calls():
    """name, what runs before (given the statement), the call that waits, the held route (method,
    path, query). Neither SQLRowCount nor SQLNumResultCols asks the service: the execution read
    what they give."""
    def bound(st):
        st.bind(1, v.SQL_C_SBIGINT, v.SQL_BIGINT, ctypes.c_int64(0), 0)

    def prepared(sql):
        def before(st):
            if "?" in sql:
                bound(st)
            st.prepare(sql)
        return before

    def script_read(st):
        st.exec_direct(SCRIPT)
        st.fetch_all()

    return [
        # The first jobs.insert of these calls is the dry run.
        ("SQLPrepare, jobs.insert", bound, lambda st: st.prepare(PARAMETERIZED), ("POST", r".*/jobs", None)),
        ("SQLExecDirect, jobs.insert", bound, lambda st: st.exec_direct(PARAMETERIZED), ("POST", r".*/jobs", None)),
        ("SQLExecute, jobs.query", prepared("SELECT id FROM ds1.people"), lambda st: st.execute(),
         ("POST", r".*/queries", None)),
        ("SQLExecute, jobs.insert", prepared(PARAMETERIZED), lambda st: st.execute(), ("POST", r".*/jobs", None)),
        ("SQLExecDirect, the job's first poll", None, lambda st: st.exec_direct("SELECT id FROM ds1.people /* standin:polls=1 */"),
         ("GET", r".*/queries/.*", None)),
        ("SQLExecDirect of a script, jobs.list", None, lambda st: st.exec_direct(SCRIPT),
         ("GET", r".*/jobs", "parentJobId")),
        ("SQLExecDirect of a script, the first child's results", None, lambda st: st.exec_direct(SCRIPT),
         ("GET", r".*/queries/script_job_.*", None)),
        ("SQLMoreResults, the next child's results", script_read, lambda st: st.more_results(),
         ("GET", r".*/queries/script_job_.*", None)),
        ("SQLMoreResults, the next child's jobs.get", script_read, lambda st: st.more_results(),
         ("GET", r".*/jobs/script_job_.*", None)),
    ]


def check_cancel_reaches_every_waiting_call(c):
    """Each statement call that waits for an answer of the service: SQLCancel from another thread ends
    it with HY008, and SQL_ATTR_QUERY_TIMEOUT with HYT00, soon after; the handle then runs a
    statement again."""
    cn = c.dm.connect("DSN=" + DSN)
    cases = [(k, h) for k in held_calls() for h in ("cancel", "timeout")]
    for (name, before, call, (method, path, query)), how in cases:
        what = "%s held, %s" % (name, how)
        c.run.admin("/scenarios/clear", {})
        st = cn.statement()
        try:
            if how == "timeout":
                st.set_attr(SQL_ATTR_QUERY_TIMEOUT, ctypes.c_void_p(1))
            if before:
                before(st)
            spec = dict(service="corvanta", method=method, path_regex=path, answers=[{"delay_ms": 20000}])
            if query:
                spec["query_regex"] = query
            c.run.scenario(**spec)
            mark = c.run.mark()

            def held():
                return [e for e in c.requests(mark, method) if re.fullmatch(path, e["path"])
                        and (query is None or query in (e.get("query") or ""))]

            cancel = (lambda: st.dm.lib.SQLCancel(st.h)) if how == "cancel" else None
            err, value, took = run_held(lambda: call(st), held, cancel)
            c.expect(took != float("inf"), "%s: the call returned" % what)
            want, limit = ("HY008", 1.5) if how == "cancel" else ("HYT00", 3.0)
            print("  %s: %s after %.2f s" % (what, err.state if err else value, took))
            c.expect(err is not None and err.state == want, "%s: the call ended with %r" % (what, err or value))
            c.expect(took < limit, "%s: the call ended %.2f s after the %s" % (what, took, how))
            c.run.admin("/scenarios/clear", {})
            st.dm.lib.SQLFreeStmt(st.h, v.SQL_CLOSE)
            st.dm.lib.SQLFreeStmt(st.h, v.SQL_RESET_PARAMS)
            st.exec_direct("SELECT id FROM ds1.people WHERE id = 1")
            c.expect(st.fetch_all() == [("1",)], "%s: the statement runs after it" % what)
        except OdbcError as e:
            c.expect(False, "%s: %s" % (what, e))
        finally:
            st.close()
    cn.close()



def check_query_timeout_spans_the_whole_call(c):
    """SQLExecDirect with a marker dry-runs and then executes: one query time-out bounds both, so a
    dry run and an execution each answered after 0.7 s end the call with HYT00 at 1 s."""
    cn = c.dm.connect("DSN=" + DSN)
    st = cn.statement()
    try:
        st.set_attr(SQL_ATTR_QUERY_TIMEOUT, ctypes.c_void_p(1))
        st.bind(1, v.SQL_C_SBIGINT, v.SQL_BIGINT, ctypes.c_int64(0), 0)
        c.run.scenario(service="corvanta", method="POST", path_regex=r".*/jobs",
                       answers=[{"delay_ms": 700}, {"delay_ms": 700}])
        start = time.monotonic()
        try:
            st.exec_direct(PARAMETERIZED)
            err = None
        except OdbcError as e:
            err = e
        took = time.monotonic() - start
        c.expect(err is not None and err.state == "HYT00" and took < 1.3,
                 "dry run and execution of 0.7 s each: %r after %.2f s" % (err, took))
    finally:
        c.run.admin("/scenarios/clear", {})
        st.close()
        cn.close()

def check_signals_reach_the_application_thread(c):
    """A Perl DBI program that cancels a fetch from its SIGALRM handler, as DBD::ODBC shows it: the
    driver's threads block the process's signals, so the handler runs on the program's own thread
    (a handler run on a thread of the driver crashes Perl) and its cancel ends the waiting fetch."""
    gate = "signals-%d" % c.run.mark()
    c.run.scenario(service="corvanta", method="GET", path_regex=r".*/queries/.*", query_regex="pageToken",
                   answers=[{"pass": True, "hold": gate}])
    perl = r'''
use strict; use warnings; use DBI; use POSIX qw(:signal_h);
my $dbh = DBI->connect("dbi:ODBC:DSN=%s;HTAPI_ActivationThreshold=4294967295", "", "", {RaiseError => 1, PrintError => 0});
my $sth = $dbh->prepare("SELECT * FROM generated.rows_250000");
my $ran = "";
POSIX::sigaction(SIGALRM, POSIX::SigAction->new(sub { $ran = readlink("/proc/thread-self"); $sth->cancel }));
$sth->execute;
$sth->{RaiseError} = 0;
my ($rows, $threads, $open) = (0, 0, 0);
while ($sth->fetchrow_arrayref) {
    # the first page holds 100000 rows; the fetch after its last waits on the held page
    alarm(1) if ++$rows == 100000;
    next unless $rows == 1000;
    # SIGINT, SIGUSR1, SIGALRM, SIGTERM and SIGCHLD blocked on every thread but this one
    for my $task (glob("/proc/$$/task/*")) {
        next if $task eq "/proc/$$/task/$$";
        open(my $status, "<", "$task/status") or next;
        my ($mask) = map { /^SigBlk:\s+(\S+)/ ? $1 : () } <$status>;
        # a thread that ended between the listing and the read has no mask left
        next unless defined $mask;
        $threads++;
        $open++ if (hex(substr($mask, -8)) & 0x16202) != 0x16202;
    }
}
print "threads ", ($threads ? "some" : "none"), ", open $open\n";
print "handler on ", ($ran eq "$$/task/$$" ? "the program's thread" : "'$ran'"), "\n";
print "fetch $rows ", ($sth->state // ""), "\n";
''' % DSN
    try:
        out = subprocess.run(["perl", "-e", perl], capture_output=True, text=True, timeout=120)
    finally:
        c.run.admin("/gate", {"name": gate, "open": True})
        c.run.admin("/scenarios/clear", {})
    c.expect(out.returncode == 0 and out.stdout.splitlines() == [
        "threads some, open 0", "handler on the program's thread", "fetch 100000 HY008"],
        "Perl DBI cancel from SIGALRM: %d %r %r" % (out.returncode, out.stdout, out.stderr))


def check_timeout(c):
    mark = c.run.mark()
    with c.connect("Timeout=1") as cn:
        try:
            cn.cursor().execute("SELECT id FROM ds1.people /* standin:polls=100000 */")
            c.expect(False, "a job that never ends did not time out")
        except c.pyodbc.Error as e:
            c.expect(state_of(e) == "HY000" and "Timed out polling the job." in str(e), "time-out: %s" % e)
    c.expect(len(polls_of(c, mark)) >= 2, "it polled before timing out")


# --- 4. scripts and transactions --------------------------------------------------------------------

def check_script(c):
    with c.connect() as cn:
        cur = cn.cursor()
        cur.execute("CREATE TABLE ds2.scripted (id INT64, v INT64)")
        cur.execute("INSERT INTO ds2.scripted VALUES (1, 5), (2, 5), (3, 5)")
        cur.execute("SELECT 'first' AS a; UPDATE ds2.scripted SET v = 0 WHERE id <= 2; "
                    "SELECT COUNT(*) AS n FROM ds2.scripted WHERE v = 0")
        walked = [("rows", [tuple(r) for r in cur.fetchall()])]
        while cur.nextset():
            walked.append(("rows", [tuple(r) for r in cur.fetchall()]) if cur.description else
                          ("count", cur.rowcount))
    c.expect(walked == [("rows", [("first",)]), ("count", 2), ("rows", [(2,)])], "script results %r" % walked)
    # DECLARE and SET only evaluate expressions: they give no result, and the script runs.
    with c.connect() as cn:
        cur = cn.cursor()
        cur.execute("DECLARE n INT64 DEFAULT 1; SELECT 'declared' AS a; SET n = 2; "
                    "UPDATE ds2.scripted SET v = 1 WHERE id = 3; SET n = 3")
        walked = [("rows", [tuple(r) for r in cur.fetchall()])]
        while cur.nextset():
            walked.append(("rows", [tuple(r) for r in cur.fetchall()]) if cur.description else ("count", cur.rowcount))
    c.expect(walked == [("rows", [("declared",)]), ("count", 1)], "script with DECLARE and SET: %r" % walked)


def check_script_goes_on_after_a_failed_result(c):
    """A script's result that cannot be read fails its SQLMoreResults; the next SQLMoreResults shows the
    result after it with its own columns and rows, and the one after that finds no more."""
    c.run.scenario(service="corvanta", method="GET", path_regex=r"/corvanta/v2/projects/p/queries/script_job_.*",
                   answers=[{"pass": True}, {"status": 404, "json": {"error": {
                       "code": 404, "message": "Not found: Job p:gone", "errors": [{"reason": "notFound"}]}}}])
    cn = c.dm.connect("DSN=%s" % DSN)
    st = cn.statement()
    walked = []
    try:
        st.exec_direct("SELECT 1 AS a; SELECT 2 AS b; SELECT 'three' AS c, 3 AS d")
        walked.append(st.fetch_all())
        for _ in range(3):
            try:
                if st.more_results() == v.SQL_NO_DATA:
                    walked.append("no more")
                    continue
                walked.append(([st.describe_col(i)[0] for i in range(1, st.num_result_cols() + 1)], st.fetch_all()))
            except OdbcError as e:
                walked.append("error: %s" % e)
    finally:
        c.run.admin("/scenarios/clear", {})
        st.close()
        cn.close()
    c.expect(len(walked) == 4 and walked[0] == [("1",)] and "Not found: Job p:gone" in walked[1] and
             walked[2] == (["c", "d"], [("three", "3")]) and walked[3] == "no more",
             "the script's results around the failed one: %r" % walked)

def check_datetime_escapes(c):
    """Date, time and timestamp escapes become the standard dialect's literals and run end to end."""
    with c.connect() as cn:
        cur = cn.cursor()
        cur.execute("CREATE TABLE ds2.stamped (id INT64, d DATE, t TIME, at TIMESTAMP)")
        mark = c.run.mark()
        cur.execute("INSERT INTO ds2.stamped VALUES "
                    "(1, {d '2024-02-29'}, {t '12:34:56'}, {ts '2024-02-29 12:34:56.5'}), "
                    "(2, {d '1999-12-31'}, {t '23:59:59'}, {ts '1999-12-31 23:59:59'})")
        c.expect(cur.rowcount == 2, "INSERT of escapes: row count %d" % cur.rowcount)
        sent = c.queries(mark)
        c.expect(len(sent) == 1 and "DATE '2024-02-29', TIME '12:34:56', TIMESTAMP '2024-02-29 12:34:56.5'"
                 in sent[0]["query"], "the escapes as literals: %r" % sent)
        rows = [tuple(r) for r in cur.execute("SELECT id, d, t, at FROM ds2.stamped WHERE "
                                              "at > {ts '2000-01-01 00:00:00'} OR d = {d '1999-12-31'} ORDER BY id")]
    c.expect(rows == [(1, datetime.date(2024, 2, 29), datetime.time(12, 34, 56),
                       datetime.datetime(2024, 2, 29, 12, 34, 56, 500000)),
                      (2, datetime.date(1999, 12, 31), datetime.time(23, 59, 59),
                       datetime.datetime(1999, 12, 31, 23, 59, 59))], "rows chosen by escapes %r" % rows)


def sessions_of(bodies):
    out = []
    for b in bodies:
        props = {p["key"]: p["value"] for p in b.get("connectionProperties", [])}
        out.append((b["query"], b.get("createSession"), props.get("session_id")))
    return out


def check_transactions(c):
    with c.connect() as cn:
        cn.cursor().execute("CREATE TABLE ds2.txn (id INT64)")
    mark = c.run.mark()
    cn = c.connect("EnableSession=1", autocommit=False)
    cur = cn.cursor()
    cur.execute("INSERT INTO ds2.txn VALUES (1)")
    cn.commit()
    cur.execute("INSERT INTO ds2.txn VALUES (2)")
    cn.rollback()
    cn.close()
    sent = sessions_of(c.queries(mark))
    texts = [s[0] for s in sent]
    c.expect(texts == ["begin transaction;", "INSERT INTO ds2.txn VALUES (1)", "commit transaction;",
                       "begin transaction;", "INSERT INTO ds2.txn VALUES (2)", "rollback transaction;"],
             "transaction statements %r" % texts)
    c.expect(sent and sent[0][1] is True and sent[0][2] is None, "the first job creates the session: %r" % sent[:1])
    ids = {s[2] for s in sent[1:]}
    c.expect(len(ids) == 1 and None not in ids and all(s[1] is False for s in sent[1:]),
             "the later jobs run in that one session: %r" % sent)
    with c.connect() as cn:
        kept = [r[0] for r in cn.cursor().execute("SELECT id FROM ds2.txn ORDER BY id")]
    c.expect(kept == [1], "committed rows stay, rolled back ones go: %r" % kept)


def check_reconnect_session(c):
    """A connection handle connected again after SQLDisconnect runs in a session of its own, not in the
    one of its earlier connection. The driver is loaded directly: unixODBC frees the driver's handle at
    SQLDisconnect, iODBC and a direct load keep it."""
    dm = v.DriverManager(sys.argv[1])
    dbc = dm.alloc(v.SQL_HANDLE_DBC, dm.env)
    text = v.connection_string(c.run, EnableSession=1).encode()
    cn = v.Connection(dm, dbc)
    try:
        mark = c.run.mark()
        for round_ in range(2):
            out, size = ctypes.create_string_buffer(4096), ctypes.c_short()
            dm.check(dm.lib.SQLDriverConnect(dbc, None, text, v.SQL_NTS, out, 4096, ctypes.byref(size),
                                             v.SQL_DRIVER_NOPROMPT), v.SQL_HANDLE_DBC, dbc, "SQLDriverConnect")
            st = cn.statement()
            try:
                st.exec_direct("SELECT %d AS n" % round_)
                st.fetch_all()
            finally:
                st.close()
            dm.lib.SQLDisconnect(dbc)
        sent = sessions_of(c.queries(mark))
        c.expect([s[1:] for s in sent] == [(True, None), (True, None)],
                 "each connect of the handle asks for a new session: %r" % sent)
    finally:
        dm.lib.SQLFreeHandle(v.SQL_HANDLE_DBC, dbc)
        dm.close()


# --- 5. service errors ------------------------------------------------------------------------------

ONE = {"name": "one", "type": "INTEGER"}


def answer_of(fields, cells, jobless=False):
    """A finished jobs.query answer of one row of the given cells; no schema when fields is None."""
    doc = {"kind": "query", "jobComplete": True, "totalRows": "1", "rows": [{"f": [{"v": v} for v in cells]}]}
    if jobless:
        doc["queryId"] = "qx"
    else:
        doc["jobReference"] = {"projectId": "p", "jobId": "jx", "location": "US"}
    if fields is not None:
        doc["schema"] = {"fields": fields}
    return {"json": doc}


DECLARED_NUMERICS = [{"name": "n_10_2", "type": "NUMERIC", "precision": "10", "scale": "2"},
                     {"name": "n_5_0", "type": "NUMERIC", "precision": "5", "scale": "0"},
                     {"name": "bn_40_10", "type": "BIGNUMERIC", "precision": "40", "scale": "10"},
                     {"name": "n", "type": "NUMERIC"}, {"name": "bn", "type": "BIGNUMERIC"},
                     {"name": "n_7", "type": "NUMERIC", "precision": "7"}]
# The cells of each row, and whether each has the scale of its column (a text with more fraction digits
# than the column declares keeps them).
DECLARED_ROWS = [
    (["12345678.12", "99999", "123456789012345678901234567890.0123456789", "12.5", "-3.25", "1234567"], [True] * 6),
    (["-99999999.99", "-12345", "-1", "-99999999999999999999999999999.999999999", "1", "-9999999"], [True] * 6),
    (["7.1", "3.0", "2.00000000000", "1", "2.5", "0"], [True] * 6),
    (["1.125", "42", "5.00000000001", "3", "4", "12"], [False, True, False, True, True, True]),
]


def as_decimal(text):
    import decimal
    try:
        return decimal.Decimal(text)
    except decimal.InvalidOperation:
        return None


def check_declared_numeric_scales(c):
    """A NUMERIC or BIGNUMERIC column whose precision and scale the service declares gives its values at
    that scale: read as SQL_C_CHAR into a buffer of its DISPLAY_SIZE + 1 bytes each is whole, with the
    scale's fraction digits and its value; pyodbc's Decimals have the scale's exponent, and Perl DBI, which
    sizes its buffers from the description, fetches every row. Columns without them keep their type's
    scale, SQL_C_DOUBLE reads are the values, and a text with more fraction digits keeps them."""
    import decimal
    # A precision without a scale declares scale 0, which the service leaves out.
    scales = [int(f.get("scale", 0 if "precision" in f else 9 if f["type"] == "NUMERIC" else 38))
              for f in DECLARED_NUMERICS]
    answer = {"json": dict(answer_of(DECLARED_NUMERICS, [])["json"], totalRows=str(len(DECLARED_ROWS)),
                           rows=[{"f": [{"v": x} for x in cells]} for cells, _ in DECLARED_ROWS])}
    sql = "SELECT " + ", ".join(f["name"] for f in DECLARED_NUMERICS) + " FROM declared"
    c.run.admin("/scenarios/clear", {})
    c.run.scenario(service="corvanta", method="POST", path_regex=r"/corvanta/v2/projects/p/queries",
                   answers=[answer] * 6)
    try:
        odbc = v.Odbc("DSN=%s" % DSN)
        try:
            odbc.execute(sql)
            displays = []
            for i in range(1, len(DECLARED_NUMERICS) + 1):
                size = v.SQLLEN()
                odbc.statement.call("SQLColAttribute", i, 6, None, 0, None, ctypes.byref(size))  # DISPLAY_SIZE
                displays.append(size.value)
                got = odbc.statement.describe_col(i, True)[2:]
                field = DECLARED_NUMERICS[i - 1]
                c.expect(got == (int(field.get("precision", 38 if field["type"] == "NUMERIC" else 77)),
                                 scales[i - 1]), "column %d is described as %r" % (i, got))
            r = 0
            while odbc.fetch():
                cells, at_scale = DECLARED_ROWS[r]
                for i, sent in enumerate(cells):
                    text = odbc.get(i + 1, v.SQL_C_CHAR, displays[i] + 1).decode("ascii")
                    fraction = len(text.partition(".")[2])
                    c.expect(as_decimal(text) == decimal.Decimal(sent) and len(text) <= displays[i] and
                             (fraction == scales[i] if at_scale[i] else fraction >= len(sent.partition(".")[2])),
                             "row %d column %d: %r as %r (display size %d)" % (r, i + 1, sent, text, displays[i]))
                r += 1
            c.expect(r == len(DECLARED_ROWS), "%d rows read as text" % r)
            odbc.close_cursor()
            odbc.execute(sql)
            r = 0
            while odbc.fetch():
                for i, sent in enumerate(DECLARED_ROWS[r][0]):
                    number = odbc.get(i + 1, v.SQL_C_DOUBLE)
                    c.expect(number == float(sent), "row %d column %d: %r as the double %r" % (r, i + 1, sent, number))
                r += 1
        finally:
            odbc.close()
        with c.connect() as cn:
            rows = [tuple(x) for x in cn.cursor().execute(sql).fetchall()]
        for r, (cells, at_scale) in enumerate(DECLARED_ROWS):
            got = rows[r] if r < len(rows) else ()
            c.expect(len(got) == len(cells) and
                     all(g == decimal.Decimal(x) and (g.as_tuple().exponent == -s or not a)
                         for g, x, s, a in zip(got, cells, scales, at_scale)),
                     "pyodbc row %d: %r for %r" % (r, got, cells))
        perl = r"""
use DBI;
my $dbh = DBI->connect("dbi:ODBC:DSN=%s", "", "", {RaiseError => 0, PrintError => 0});
my $sth = $dbh->prepare("%s");
$sth->execute or print "execute ", $sth->state, "\n";
while (my $row = $sth->fetchrow_arrayref) { print join(" ", @$row), "\n"; }
print "end ", ($sth->err ? $sth->state . " " . $sth->errstr : "clean"), "\n";
""" % (DSN, sql)
        out = subprocess.run(["perl", "-e", perl], capture_output=True, text=True, timeout=120)
        lines = out.stdout.splitlines()
        values = [[as_decimal(x) for x in line.split(" ")] for line in lines[:-1]]
        c.expect(out.returncode == 0 and lines[-1:] == ["end clean"] and
                 values == [[decimal.Decimal(x) for x in cells] for cells, _ in DECLARED_ROWS],
                 "Perl DBI: %d %r %r" % (out.returncode, out.stdout, out.stderr))
    finally:
        c.run.admin("/scenarios/clear", {})


def check_row_width(c):
    """A row of other cells than the result's columns ends the fetch with HY000 naming both counts, after
    the rows before it (in arrays, the array that holds it fails): the legacy dialect describes a RECORD column as one column for each of its fields,
    and the service nests them in one cell; canned rows of one cell too few or too many."""
    with c.connect("SQLDialect=0") as cn:
        try:
            rows = cn.cursor().execute("SELECT * FROM [ds1.alltypes]").fetchall()
            c.expect(False, "legacy SELECT * gives rows %r" % rows[:1])
        except c.pyodbc.Error as e:
            c.expect(state_of(e) == "HY000" and "a row holds 18 cells for 19 result columns" in str(e),
                     "legacy SELECT *: %s" % e)
    two = [{"name": "a", "type": "INTEGER"}, {"name": "b", "type": "STRING"}]
    for name, bad in (("short", ["3"]), ("long", ["3", "c", "x"])):
        answer = {"json": dict(answer_of(two, [])["json"], totalRows="3",
                               rows=[{"f": [{"v": x} for x in cells]} for cells in (["1", "a"], ["2", "b"], bad)])}
        c.run.admin("/scenarios/clear", {})
        c.run.scenario(service="corvanta", method="POST", path_regex=r"/corvanta/v2/projects/p/queries",
                       answers=[answer] * 2)
        for rows_at_once in (1, 10):
            # Bound arrays of rows_at_once rows: the rows before the bad one, then its error.
            cn = c.dm.connect("DSN=%s" % DSN)
            st = cn.statement()
            try:
                st.exec_direct("SELECT a, b FROM t")
                st.set_attr(27, ctypes.c_void_p(rows_at_once))  # SQL_ATTR_ROW_ARRAY_SIZE
                fetched = v.SQLULEN()
                st.set_attr(26, ctypes.byref(fetched))  # SQL_ATTR_ROWS_FETCHED_PTR
                numbers = (ctypes.c_longlong * rows_at_once)()
                indicators = (v.SQLLEN * rows_at_once)()
                st.call("SQLBindCol", 1, v.SQL_C_SBIGINT, numbers, 8, indicators)
                got = []
                error = None
                try:
                    while st.call("SQLFetch") != v.SQL_NO_DATA:
                        got += list(numbers[:fetched.value])
                except OdbcError as e:
                    error = e
                want = "a row holds %d cells for 2 result columns" % len(bad)
                # An array holding the bad row fails whole.
                c.expect(error is not None and error.state == "HY000" and want in error.text and
                         got == ([1, 2] if rows_at_once == 1 else []),
                         "%s row, arrays of %d: %s after %r" % (name, rows_at_once, error, got))
            finally:
                st.close()
                cn.close()
    c.run.admin("/scenarios/clear", {})


def check_service_errors(c):
    quota = {"status": 403, "json": {"error": {"code": 403, "message": "Quota exceeded: too many bytes",
                                               "errors": [{"reason": "quotaExceeded", "message": "Quota"}]}}}
    rate = {"status": 403, "json": {"error": {"code": 403, "message": "Exceeded rate limits",
                                              "errors": [{"reason": "rateLimitExceeded", "message": "Rate"}]}}}
    denied = {"status": 403, "json": {"error": {"code": 403, "message": "Access Denied: Table p:ds1.people",
                                                "errors": [{"reason": "accessDenied", "message": "Denied"}]}}}
    cases = [
        # name, connection keys, scenario answers, statement, SQLSTATE (None: rows), text, jobs.query sent
        ("missing table", "", [], "SELECT * FROM ds1.nosuch", "42S02",
         "Not found: Table p:ds1.nosuch was not found in location US", 1),
        # A parameterized statement is refused by its dry run (jobs.insert) at prepare.
        ("missing table, parameterized", "", [], ("SELECT * FROM ds1.nosuch WHERE id = ?", 1), "42S02",
         "Not found: Table p:ds1.nosuch was not found in location US", 0),
        # A script is an inserted job run at once: its error comes with the poll, whose 404 is not refined.
        ("missing table in a script", "", [], "SELECT 1 AS a; SELECT * FROM ds1.nosuch", "HY000",
         "The service answered with HTTP status 404 (notFound): Not found: Table p:ds1.nosuch", 0),
        ("missing dataset", "", [], "SELECT * FROM nods.t", "HY000", "Not found: Dataset p:nods", 1),
        ("invalid query", "", [], "SELEC 1", "42000", "Syntax error", 1),
        ("quota, then served", "", [quota, quota], "SELECT 1 AS one", None, "", 3),
        ("rate limit, then served", "", [rate], "SELECT 1 AS one", None, "", 2),
        ("server error twice, then served", "", [{"status": 500, "json": {"error": {"code": 500, "message": "x"}}},
                                                  {"status": 503, "json": {"error": {"code": 503, "message": "y"}}}],
         "SELECT 1 AS one", None, "", 3),
        ("access denied", "", [denied], "SELECT 1 AS one", "42000", "Access Denied: Table p:ds1.people", 1),
        ("a table without its dataset", "", [], "CREATE TABLE unqualified (id INT64)", "42000",
         'Table "unqualified" must be qualified with a dataset', 1),
        # Answers the statement cannot be read from.
        ("an answer without a job or a query id", "", [{"json": {"kind": "query", "jobComplete": True}}],
         "SELECT 1 AS one", "HY000", "The jobs.query answer holds neither a job reference nor a query ID.", 1),
        ("rows that are no rows", "", [{"json": {"kind": "query", "jobComplete": True, "totalRows": "1",
                                                  "jobReference": {"projectId": "p", "jobId": "jx", "location": "US"},
                                                  "schema": {"fields": [{"name": "one", "type": "INTEGER"}]},
                                                  "rows": [["1"]]}}],
         "SELECT 1 AS one", "HY000", 'an entry of its "rows" is not a row object', 1),
        # Rows whose columns cannot be told: a field without its type or name would shift the cells
        # of the later fields, rows without a schema would pass as a statement without a result.
        ("a field without a type", "", [answer_of(fields=[{"name": "a"}, ONE], cells=["7", "1"])],
         "SELECT 1 AS one", "HY000", 'The schema is malformed: one of its fields has no "name" or no "type".', 1),
        ("a field without a name, jobless", "", [answer_of(fields=[{"type": "STRING"}, ONE], cells=["7", "1"],
                                                           jobless=True)],
         "SELECT 1 AS one", "HY000", 'The schema is malformed: one of its fields has no "name" or no "type".', 1),
        ("rows without a schema", "", [answer_of(fields=None, cells=["1"])], "SELECT 1 AS one", "HY000",
         "The result is malformed: it holds rows but its schema names no column.", 1),
        ("rows whose fields are no array, jobless", "", [answer_of(fields=ONE, cells=["1"], jobless=True)],
         "SELECT 1 AS one", "HY000", "The result is malformed: it holds rows but its schema names no column.", 1),
        ("rows of no fields", "", [answer_of(fields=[], cells=["1"])], "SELECT 1 AS one", "HY000",
         "The result is malformed: it holds rows but its schema names no column.", 1),
        # Rows nested far deeper than a stack holds: JSON that does not parse, after the retries
        # of a body that did not parse.
        ("rows nested too deep", "", [{"status": 200, "headers": {"Content-Type": "application/json"}, "repeat": 10,
                                       "body": '{"kind": "query", "jobComplete": true, "rows": [{"f": [{"v": %s}]}]}'
                                               % ("[" * 200000 + "]" * 200000)}],
         "SELECT 1 AS one", "HY000", "(1100203) The JSON text holds an invalid value.", 5),
        ("quota beyond the time budget", "Timeout=2", [dict(quota, repeat=200)], "SELECT 1 AS one", "HY000",
         "Error happened in ExecuteRetriable. Error Code:403. Error Message:Quota exceeded: too many bytes", None),
    ]
    for name, keys, answers, sql, state, text, count in cases:
        c.run.admin("/scenarios/clear", {})
        if answers:
            c.run.scenario(service="corvanta", method="POST", path_regex=r"/corvanta/v2/projects/p/queries",
                           answers=answers)
        mark = c.run.mark()
        with c.connect(keys) as cn:
            try:
                rows = cn.cursor().execute(*(sql if isinstance(sql, tuple) else (sql,))).fetchall()
                c.expect(state is None and [tuple(r) for r in rows] == [(1,)], "%s: rows %r" % (name, rows))
            except c.pyodbc.Error as e:
                c.expect(state == state_of(e) and text in str(e), "%s: %s, expected %s %s" % (name, e, state, text))
        sent = len(c.requests(mark, "POST", suffix="/queries"))
        c.expect(count is None and sent > 1 or count == sent, "%s: %d jobs.query sent" % (name, sent))
    c.run.admin("/scenarios/clear", {})


# --- 6. escapes -------------------------------------------------------------------------------------

# dialect key, application text, the text the service receives (escapes rewritten by the dialect's function tables)
NATIVE = [
    ("SQLDialect=1", "SELECT {fn UCASE(name)} FROM ds1.people WHERE id = 1",
     "SELECT UPPER(name) FROM ds1.people WHERE id = 1"),
    ("SQLDialect=1", "SELECT name FROM ds1.people WHERE {fn LENGTH(name)} = {fn ABS(-3)}",
     "SELECT name FROM ds1.people WHERE CHAR_LENGTH(RTRIM(CAST(name AS STRING),' ')) = ABS(-3)"),
    ("SQLDialect=1", "SELECT {fn UCASE({fn LCASE(name)})} FROM ds1.people WHERE id = 1",
     "SELECT UPPER(LOWER(name)) FROM ds1.people WHERE id = 1"),
    # Escapes inside literals, quoted identifiers and comments stay as they are.
    ("SQLDialect=1", "SELECT '{fn UCASE(x)}' AS `{fn u}` FROM ds1.people WHERE id = 1 /* {fn UCASE(y)} */",
     "SELECT '{fn UCASE(x)}' AS `{fn u}` FROM ds1.people WHERE id = 1 /* {fn UCASE(y)} */"),
    ("SQLDialect=1", "SELECT {fn UCASE(name)} FROM ds1.people # isn't {fn LCASE(x)}\nWHERE name <> '{fn UCASE(y)}'",
     "SELECT UPPER(name) FROM ds1.people # isn't {fn LCASE(x)}\nWHERE name <> '{fn UCASE(y)}'"),
    ("SQLDialect=0", "SELECT {fn UCASE(name)} FROM [ds1.people] WHERE id = 1",
     "SELECT UPPER(name) FROM [ds1.people] WHERE id = 1"),
]
# dialect key, text, SQLSTATE and message of the refusal
MALFORMED = [
    ("SQLDialect=1", "SELECT {fn NOW}", "Wrong number of arguments in the escape sequence: NOW()."),
    ("SQLDialect=1", "SELECT {fn SOUNDEX(name)} FROM ds1.people",
     "The scalar function SOUNDEX is not supported in this SQL dialect."),
    ("SQLDialect=1", "SELECT {guid '12345678-1234-1234-1234-123456789012'}",
     "The ODBC escape sequence is not supported in this SQL dialect."),
    ("SQLDialect=0", "SELECT {fn CHAR(65)}", "The scalar function CHAR is not supported in this SQL dialect."),
]


def check_native_sql(c):
    for key, text, rewritten in NATIVE:
        cn = c.dm.connect("DSN=%s;%s" % (DSN, key))
        try:
            native = cn.native_sql(text)
            c.expect(native == rewritten, "%s SQLNativeSql(%r) gave %r" % (key, text, native))
            mark = c.run.mark()
            st = cn.statement()
            try:
                st.exec_direct(text)
                st.fetch_all()
            except OdbcError:
                pass  # the stand-in's SQLite knows only some of the dialect's functions
            st.close()
            sent = c.queries(mark)
            c.expect(len(sent) == 1 and sent[0]["query"] == rewritten, "%s SQLExecDirect sent %r" % (key, sent))
        finally:
            cn.close()
    with c.connect() as cn:
        rows = [r[0] for r in cn.cursor().execute("SELECT {fn UCASE(name)} FROM ds1.people WHERE id <= 2 ORDER BY id")]
    c.expect(rows == ["ADA", "BRIAN"], "rows of the rewritten statement %r" % rows)
    # LENGTH leaves trailing blanks out; the legacy dialect's translation runs on the stand-in's SQLite too.
    texts = ["ab  ", " a ", "   "]
    with c.connect("SQLDialect=0") as cn:
        row = cn.cursor().execute("SELECT %s FROM ds1.people WHERE id = 1" % ", ".join(
            "{fn LENGTH('%s')}" % t for t in texts)).fetchone()
    c.expect([int(n) for n in row] == [len(t.rstrip(" ")) for t in texts], "LENGTH of %r: %r" % (texts, row))
    # A malformed escape is refused by both calls with the same diagnostic, and nothing is sent.
    for key, text, message in MALFORMED:
        cn = c.dm.connect("DSN=%s;%s" % (DSN, key))
        try:
            for call in ("SQLNativeSql", "SQLExecDirect"):
                mark = c.run.mark()
                st = cn.statement()
                try:
                    cn.native_sql(text) if call == "SQLNativeSql" else st.exec_direct(text)
                    c.expect(False, "%s %s(%r) was accepted" % (key, call, text))
                except OdbcError as e:
                    c.expect(e.state == "HY000" and message in e.text, "%s %s(%r): %s %s" % (key, call, text, e.state,
                                                                               e.text))
                finally:
                    st.close()
                c.expect(not c.queries(mark), "%s %s(%r): nothing is sent" % (key, call, text))
        finally:
            cn.close()
    # With SQL_ATTR_NOSCAN on, a statement's text goes out as written, through SQLExecDirect and
    # SQLPrepare alike, a malformed escape too; SQLNativeSql still translates.
    cn = c.dm.connect("DSN=%s" % DSN)
    try:
        for text in (NATIVE[0][1], MALFORMED[0][1]):
            for call in ("SQLExecDirect", "SQLPrepare"):
                st = cn.statement()
                st.set_attr(SQL_ATTR_NOSCAN, SQL_NOSCAN_ON)
                mark = c.run.mark()
                try:
                    if call == "SQLExecDirect":
                        st.exec_direct(text)
                    else:
                        st.prepare(text)
                        st.execute()
                except OdbcError:
                    pass  # the service does not know the escape
                st.close()
                sent = [q["query"] for q in c.queries(mark)]
                c.expect(sent and all(s == text for s in sent), "NOSCAN %s(%r) sent %r" % (call, text, sent))
        native = cn.native_sql(NATIVE[0][1])
        c.expect(native == NATIVE[0][2], "SQLNativeSql(%r) with NOSCAN statements gave %r" % (NATIVE[0][1], native))
    finally:
        cn.close()


def check_escape_markers(c):
    """A marker in an escape's argument stays one marker in its translation: the statement takes the
    parameters the application wrote, and RIGHT gives the last characters."""
    with c.connect() as cn:
        for n in (0, 2, 10):
            rows = [r[0] for r in cn.cursor().execute(
                "SELECT {fn RIGHT(name, ?)} FROM ds1.people WHERE id <= ? ORDER BY id", n, 3)]
            want = [name[-n:] if n else "" for _, name, _ in PEOPLE[:3]]
            c.expect(rows == want, "RIGHT(name, %d): %r, expected %r" % (n, rows, want))


# SQL_CONVERT_<type> information types and the SQL_CVT_ bits of their targets, in bit order; the
# date-time targets by their ODBC 3 names.
CONVERT_SOURCES = [("BIGINT", 53), ("BINARY", 54), ("BIT", 55), ("CHAR", 56), ("DATE", 57), ("DECIMAL", 58),
                   ("DOUBLE", 59), ("FLOAT", 60), ("INTEGER", 61), ("LONGVARCHAR", 62), ("NUMERIC", 63), ("REAL", 64),
                   ("SMALLINT", 65), ("TIME", 66), ("TIMESTAMP", 67), ("TINYINT", 68), ("VARBINARY", 69),
                   ("VARCHAR", 70), ("LONGVARBINARY", 71), ("WCHAR", 122), ("INTERVAL_DAY_TIME", 123),
                   ("INTERVAL_YEAR_MONTH", 124), ("WLONGVARCHAR", 125), ("WVARCHAR", 126), ("GUID", 173)]
CONVERT_TARGETS = ["CHAR", "NUMERIC", "DECIMAL", "INTEGER", "SMALLINT", "FLOAT", "REAL", "DOUBLE", "VARCHAR",
                   "LONGVARCHAR", "BINARY", "VARBINARY", "BIT", "TINYINT", "BIGINT", "TYPE_DATE", "TYPE_TIME",
                   "TYPE_TIMESTAMP", "LONGVARBINARY", "INTERVAL_YEAR_MONTH", "INTERVAL_DAY_TIME", "WCHAR",
                   "WLONGVARCHAR", "WVARCHAR", "GUID"]


# SQLGetInfo type, then a call of each function its bits name (in bit order, None where the bit names
# no function call: LOCATE with a start position is checked as written).
FUNCTION_CLAIMS = [
    (50, ["CONCAT('a', 'b')", "INSERT('abc', 2, 1, 'x')", "LEFT('abc', 2)", "LTRIM(' a')", "LENGTH('a ')",
          "LOCATE('b', 'abc', 2)", "LCASE('A')", "REPEAT('a', 2)", "REPLACE('abc', 'b', 'x')", "RIGHT('abc', 2)",
          "RTRIM('a ')", "SUBSTRING('abc', 2, 1)", "UCASE('a')", "ASCII('a')", "CHAR(65)", "DIFFERENCE('a', 'b')",
          "LOCATE('b', 'abc')", "SOUNDEX('a')", "SPACE(2)", "BIT_LENGTH('a')", "CHAR_LENGTH('a')",
          "CHARACTER_LENGTH('a')", "OCTET_LENGTH('a')", "POSITION('a' IN 'b')"]),
    (49, ["ABS(-1)", "ACOS(1)", "ASIN(1)", "ATAN(1)", "ATAN2(1, 2)", "CEILING(1.5)", "COS(0)", "COT(1)", "EXP(1)",
          "FLOOR(1.5)", "LOG(2)", "MOD(7, 3)", "SIGN(-2)", "SIN(0)", "SQRT(4)", "TAN(0)", "PI()", "RAND()",
          "DEGREES(1)", "LOG10(100)", "POWER(2, 3)", "RADIANS(1)", "ROUND(1.5, 0)", "TRUNCATE(1.5, 0)"]),
    (52, ["NOW()", "CURDATE()", "DAYOFMONTH(d)", "DAYOFWEEK(d)", "DAYOFYEAR(d)", "MONTH(d)", "QUARTER(d)", "WEEK(d)",
          "YEAR(d)", "CURTIME()", "HOUR(t)", "MINUTE(t)", "SECOND(t)", None, None, "DAYNAME(d)", "MONTHNAME(d)",
          "CURRENT_DATE()", "CURRENT_TIME()", "CURRENT_TIMESTAMP()", "EXTRACT(YEAR FROM d)"]),
    (51, [None, None, "IFNULL(a, 1)"]),
]
INTERVALS = ["FRAC_SECOND", "SECOND", "MINUTE", "HOUR", "DAY", "WEEK", "MONTH", "QUARTER", "YEAR"]


def check_function_claims(c):
    """Every scalar function and every TIMESTAMPADD and TIMESTAMPDIFF interval that SQLGetInfo claims,
    in each dialect, is one SQLNativeSql translates."""
    for keys in ("SQLDialect=1", "SQLDialect=0"):
        cn = c.dm.connect("DSN=%s;%s" % (DSN, keys))
        try:
            calls = []
            for code, functions in FUNCTION_CLAIMS:
                mask = cn.get_info(code, "i")
                calls += [f for bit, f in enumerate(functions) if f and mask & (1 << bit)]
            for code, function, args in ((109, "TIMESTAMPADD", "1, ts"), (110, "TIMESTAMPDIFF", "ts, ts")):
                mask = cn.get_info(code, "i")
                calls += ["%s(SQL_TSI_%s, %s)" % (function, i, args) for bit, i in enumerate(INTERVALS)
                          if mask & (1 << bit)]
            c.expect(len(calls) > 20, "%s: %d functions claimed" % (keys, len(calls)))
            for call in calls:
                try:
                    cn.native_sql("SELECT {fn %s}" % call)
                except OdbcError as e:
                    c.expect(False, "%s: %s is claimed but refused: %s" % (keys, call, e))
        finally:
            cn.close()


def check_convert_claims(c):
    """Every conversion SQLGetInfo claims for CONVERT is one SQLNativeSql translates into a CAST, in
    each dialect and character type; a dialect that does not translate CONVERT claims none."""
    for keys in ("SQLDialect=1", "SQLDialect=1;UseWVarChar=1", "SQLDialect=0", "SQLDialect=0;UseWVarChar=1"):
        cn = c.dm.connect("DSN=%s;%s" % (DSN, keys))
        try:
            functions = cn.get_info(48, "i")  # SQL_CONVERT_FUNCTIONS
            claimed = 0
            for source, code in CONVERT_SOURCES:
                mask = cn.get_info(code, "i")
                for bit, target in enumerate(CONVERT_TARGETS):
                    if not mask & (1 << bit):
                        continue
                    claimed += 1
                    text = "SELECT {fn CONVERT(x, SQL_%s)}" % target
                    try:
                        native = cn.native_sql(text)
                        c.expect(native.startswith("SELECT CAST(x AS "),
                                 "%s: %s to %s is claimed, %r gives %r" % (keys, source, target, text, native))
                    except OdbcError as e:
                        c.expect(False, "%s: %s to %s is claimed, %r fails: %s" % (keys, source, target, text, e))
            translated = cn.native_sql("SELECT {fn CONVERT(x, SQL_BIGINT)}").startswith("SELECT CAST(")
            c.expect(bool(functions & 1) == translated and (claimed > 0) == translated,
                     "%s: SQL_CONVERT_FUNCTIONS %#x, %d conversions claimed, CONVERT translated: %s"
                     % (keys, functions, claimed, translated))
            c.expect(functions & 2, "%s: CAST is offered (SQL_CONVERT_FUNCTIONS %#x)" % (keys, functions))
        finally:
            cn.close()


# --- 7. SQLGetInfo ----------------------------------------------------------------------------------

# name, information type, kind (s text, h 16-bit, i 32-bit), the fixed answer
GETINFO = [
    ("SQL_CATALOG_TERM", 42, "s", "project"), ("SQL_SCHEMA_TERM", 39, "s", "dataset"),
    ("SQL_TABLE_TERM", 45, "s", "table"), ("SQL_CATALOG_NAME_SEPARATOR", 41, "s", "."),
    ("SQL_IDENTIFIER_QUOTE_CHAR", 29, "s", "`"), ("SQL_DBMS_NAME", 17, "s", "Corvanta"),
    ("SQL_DBMS_VER", 18, "s", "2"), ("SQL_SERVER_NAME", 13, "s", "Yondar"),
    ("SQL_SPECIAL_CHARACTERS", 94, "s", ""), ("SQL_KEYWORDS", 89, "s", ""),
    ("SQL_CATALOG_NAME", 10003, "s", "Y"), ("SQL_ACCESSIBLE_TABLES", 19, "s", "Y"),
    ("SQL_COLUMN_ALIAS", 87, "s", "Y"), ("SQL_EXPRESSIONS_IN_ORDERBY", 27, "s", "Y"),
    ("SQL_OUTER_JOINS", 38, "s", "Y"), ("SQL_PROCEDURES", 21, "s", "Y"),
    ("SQL_ACCESSIBLE_PROCEDURES", 20, "s", "N"), ("SQL_INTEGRITY", 73, "s", "N"),
    ("SQL_LIKE_ESCAPE_CLAUSE", 113, "s", "N"), ("SQL_MAX_ROW_SIZE_INCLUDES_LONG", 103, "s", "N"),
    ("SQL_MULT_RESULT_SETS", 36, "s", "N"), ("SQL_ORDER_BY_COLUMNS_IN_SELECT", 90, "s", "N"),
    ("SQL_ROW_UPDATES", 11, "s", "N"), ("SQL_DATA_SOURCE_READ_ONLY", 25, "s", "N"),
    ("SQL_MAX_SCHEMA_NAME_LEN", 32, "h", 1024), ("SQL_MAX_TABLE_NAME_LEN", 35, "h", 1024),
    ("SQL_MAX_CATALOG_NAME_LEN", 34, "h", 128), ("SQL_MAX_COLUMN_NAME_LEN", 30, "h", 128),
    ("SQL_MAX_IDENTIFIER_LEN", 10005, "h", 255), ("SQL_MAX_COLUMNS_IN_TABLE", 101, "h", 10000),
    ("SQL_MAX_TABLES_IN_SELECT", 106, "h", 1000), ("SQL_IDENTIFIER_CASE", 28, "h", 3),
    ("SQL_QUOTED_IDENTIFIER_CASE", 93, "h", 3), ("SQL_CONCAT_NULL_BEHAVIOR", 22, "h", 0),
    ("SQL_CORRELATION_NAME", 74, "h", 2), ("SQL_NULL_COLLATION", 85, "h", 1), ("SQL_TXN_CAPABLE", 46, "h", 1),
    ("SQL_CATALOG_USAGE", 92, "i", 1), ("SQL_CONVERT_FUNCTIONS", 48, "i", 3), ("SQL_SQL_CONFORMANCE", 118, "i", 1),
    ("SQL_DATETIME_LITERALS", 119, "i", 4), ("SQL_SYSTEM_FUNCTIONS", 51, "i", 4),
    ("SQL_DEFAULT_TXN_ISOLATION", 26, "i", 8), ("SQL_TXN_ISOLATION_OPTION", 72, "i", 8),
    ("SQL_PARAM_ARRAY_ROW_COUNTS", 153, "i", 2), ("SQL_PARAM_ARRAY_SELECTS", 154, "i", 2),
]


def check_getinfo(c):
    cn = c.dm.connect("DSN=" + DSN)
    try:
        for name, code, kind, want in GETINFO:
            try:
                got = cn.get_info(code, kind)
            except OdbcError as e:
                got = e
            c.expect(got == want, "%s = %r, expected %r" % (name, got, want))
    finally:
        cn.close()


# --- isql -------------------------------------------------------------------------------------------

def check_isql(c):
    """isql (ANSI calls) and iusql (wide calls) run the same script."""
    # isql asks for ODBC 2 behaviour, where 42S02 reads S0002; iusql prints only the message of an error.
    for tool, state in (("isql", "[S0002]"), ("iusql", "")):
        if not shutil.which(tool):
            c.expect(False, tool + " is missing")
            continue
        table = "ds2.%s_counted" % tool
        script = ("SELECT name FROM ds1.people WHERE id = 2\n"
                  "SELECT {fn UCASE(name)} AS up FROM ds1.people WHERE id = 3\n"
                  "SELECT * FROM ds1.nosuch\n"
                  "CREATE TABLE %s (id INT64)\n"
                  "INSERT INTO %s VALUES (1), (2), (3)\n"
                  "UPDATE %s SET id = id + 10 WHERE id >= 2\n"
                  "UPDATE %s SET id = 1 WHERE id = 1 /* standin:dml_rows=5000000000 */\n") % ((table,) * 4)
        done = subprocess.run([tool, "-v", DSN], env=c.setup.env(), input=script.encode(), stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=120)
        out = done.stdout.decode("utf-8", "replace")
        c.expect(done.returncode == 0 and "Connected!" in out, "%s connects: %s" % (tool, out))
        c.expect(re.search(r"\|\s*Brian\s*\|", out) is not None and "1 rows fetched" in out,
                 "%s shows the row: %s" % (tool, out))
        c.expect("SQLRowCount returns 2" in out, "%s shows the UPDATE's row count: %s" % (tool, out))
        big = "5000000000" if ctypes.sizeof(v.SQLLEN) == 8 else "-1"
        c.expect("SQLRowCount returns %s\n" % big in out,
                 "%s shows a count beyond 32 bits as %s: %s" % (tool, big, out))
        c.expect(re.search(r"\|\s*CHEN\s*\|", out) is not None, "%s runs the rewritten escape: %s" % (tool, out))
        c.expect(state in out and "Table or view not found: Not found: Table p:ds1.nosuch" in out,
                 "%s shows the service error: %s" % (tool, out))


CHECKS = [check_select_rows, check_prepare_describe, check_prepared_shape_is_the_executed_one,
          check_params_described_as_columns,
          check_described_digits_keep_fractions, check_char_parameters_not_utf8, check_described_sizes_bind_values,
          check_text_into_bytes, check_failed_execution_keeps_columns, check_parameter_types,
          check_output_parameters, check_unsigned_into_int64, check_values_take_the_parameter_type,
          check_integral_floats_into_int64,
          check_python_parameters, check_long_column_names,
          check_parameter_arrays, check_default_type_parameter_arrays, check_parameter_array_warnings, check_parameter_arrays_of_selects, check_data_at_execution, check_row_counts, check_dialects,
          check_default_dataset,
          check_long_job, check_cancel, check_prepare_when_the_dry_run_fails, check_cancel_during_prepare, check_cancel_reaches_every_waiting_call,
          check_query_timeout_spans_the_whole_call,
          check_signals_reach_the_application_thread, check_timeout, check_script,
          check_script_goes_on_after_a_failed_result, check_datetime_escapes, check_transactions,
          check_reconnect_session,
          check_service_errors, check_declared_numeric_scales, check_row_width,
          check_native_sql, check_escape_markers, check_function_claims, check_convert_claims, check_getinfo, check_isql]


def main():
    chosen = [a for a in sys.argv[3:] if not a.startswith("--")]
    order = list(CHECKS)
    if "--shuffle" in sys.argv:
        seed = random.randrange(1 << 30)
        print("shuffled with seed %d" % seed)
        random.Random(seed).shuffle(order)
    v.run_checks(order, DSN, lambda run, setup, pyodbc: Context(run, setup, pyodbc, v.DriverManager()), chosen)


if __name__ == "__main__":
    main()
