"""An application of the ODBC 2 calls (a C client, VantuOdbc2Client.c) through unixODBC and through
iODBC against the stand-in, with its handles from SQLAllocEnv and SQLAllocConnect, from SQLAllocHandle
with SQL_OV_ODBC2, and, for the same calls, from an application that declares ODBC 3:

- the date and time columns of a result, of SQLGetTypeInfo and of SQLColumns, and the parameters
  of a statement, carry the codes of the application's version (9, 10, 11 or 91, 92, 93), and
  SQLColumns and SQLGetTypeInfo name their columns as that version names them;
- SQL_C_DATE, SQL_C_TIME, SQL_C_TIMESTAMP and SQL_C_DEFAULT receive the values the stand-in's
  table holds (Python's datetime reads them from its fixture);
- calls made to fail give the SQLSTATEs of the application's version, through SQLError and
  SQLGetDiagRec alike, each record once;
- statement options set on a statement or on its connection, connection options,
  SQL_CURRENT_QUALIFIER, SQLExtendedFetch rowsets, bound row-wise by SQL_BIND_TYPE of the
  connection too, SQLSetParam, SQLParamOptions, SQLCancel on an open cursor, SQLTransact in a
  session, an UPDATE of no row and an array with a failing set.

    vantu_odbc2_test.py <driver library> <messages folder> <client for unixODBC> <client for iODBC>
"""
import datetime
import decimal
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

sys.path.insert(0, v.SERVICE)
import jobs_routes  # noqa: E402  (the stand-in's fixture tables)

failures = []

# The application's version: how it allocates its handles, and the version that follows.
VERSIONS = (("alloc", 2), ("2", 2), ("3", 3))
# SQL codes of DATE, TIME and TIMESTAMP by version.
DATE_CODES = {2: (9, 10, 11), 3: (91, 92, 93)}
# The ODBC 3 SQLSTATE of each failing call and the ODBC 2 SQLSTATE that an ODBC 2 application reads;
# True where iODBC refuses the call itself, with the states of its own choice.
STATES = [
    ("SQLSetStmtOption of a keyset cursor", 1, "01S02", "01S02", False),
    ("SQLGetData past the last column", -1, "07009", "S1002", False),
    ("SQLGetData of no C type", -1, "HY003", "S1003", True),
    ("SQLGetData into a negative length", -1, "HY090", "S1090", True),
    ("SQLGetData truncated", 1, "01004", "01004", False),
    ("SQLGetData out of range", -1, "22003", "22003", False),
    ("SQLColAttributes of no field", -1, "HY091", "S1091", False),
    ("SQLColAttributes past the last column", -1, "07009", "S1002", False),
    ("SQLDescribeCol past the last column", -1, "07009", "S1002", False),
    ("SQLExtendedFetch after SQLFetch", -1, "HY010", "S1010", True),
    ("SQLExecDirect with an open cursor", -1, "24000", "24000", True),
    ("SQLFetch without a cursor", -1, "HY010", "S1010", True),
    ("SQLSetStmtOption of no option", -1, "HY092", "S1092", False),
    ("SQLGetStmtOption of no option", -1, "HY092", "S1092", False),
    ("SQLExecDirect of a missing table", -1, "42S02", "S0002", False),
    ("SQLExecDirect of bad syntax", -1, "42000", "37000", False),
    ("SQLExecDirect of a number that is none", -1, "22018", "22005", False),
    ("SQLExecDirect of a date as SQL_DATE", 0, "", "", False),
    ("SQLGetTypeInfo of no type", -1, "HY004", "S1004", False),
    ("SQLColumns of a negative length", -1, "HY090", "S1090", True),
    ("SQLExecDirect past its time-out", -1, "HYT00", "S1T00", False),
    ("SQLGetConnectOption of no option", -1, "HY092", "S1092", False),
]
# Result-column names that ODBC 2 and ODBC 3 give differently, by position (from 1).
TYPE_INFO_NAMES = {2: {3: "PRECISION", 11: "MONEY", 12: "AUTO_INCREMENT"},
                   3: {3: "COLUMN_SIZE", 11: "FIXED_PREC_SCALE", 12: "AUTO_UNIQUE_VALUE"}}
COLUMNS_NAMES = {2: {1: "TABLE_QUALIFIER", 2: "TABLE_OWNER", 7: "PRECISION", 8: "LENGTH", 9: "SCALE", 10: "RADIX"},
                 3: {1: "TABLE_CAT", 2: "TABLE_SCHEM", 7: "COLUMN_SIZE", 8: "BUFFER_LENGTH", 9: "DECIMAL_DIGITS",
                     10: "NUM_PREC_RADIX"}}
CASES = ["describe", "bind", "typeinfo", "columns", "states", "options", "extended", "parameters", "parameter_types",
         "cancel", "arrays", "rowwise"]


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


def run_client(client, how, connection, cases):
    """The client's lines by case: {case: [fields of each line]}."""
    # Standard error apart: a sanitizer's notes there end in no line break.
    done = subprocess.run([client, how, connection] + cases, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=300)
    text = done.stdout.decode("utf-8", "replace")
    check(done.returncode == 0 and text.rstrip().endswith("end"), "%s %s: exit %d\n%s%s" % (
        client, how, done.returncode, text, done.stderr.decode("utf-8", "replace")))
    lines = {}
    current = None
    for line in text.splitlines():
        fields = line.split("\t")
        if fields[0] == "case":
            current = lines.setdefault(fields[1], [])
        elif current is not None and fields[0] != "end":
            current.append(fields)
    return lines


def of(lines, kind):
    return [f[1:] for f in lines if f[0] == kind]


def calls(lines):
    """The "call" lines other than the SQL_NO_DATA that ends a fetch loop."""
    return [f for f in lines if f[0] == "call" and not (f[1] == "SQLFetch" and f[2] == "100")]


# --- the oracle: the stand-in's fixture rows ----------------------------------------------------

def fixture_cells():
    """(date, time, datetime, timestamp) texts of each non-NULL row of ds1.alltypes, as the client
    prints them, in the order of c_int descending."""
    names = [c[0] for c in jobs_routes.ALLTYPES]
    rows = [dict(zip(names, r)) for r in jobs_routes.ALLTYPES_ROWS if r[names.index("c_int")] is not None]
    out = []
    for row in sorted(rows, key=lambda r: -r["c_int"]):
        day = datetime.date.fromisoformat(row["c_date"])
        time = datetime.time.fromisoformat(row["c_time"])
        local = datetime.datetime.fromisoformat(row["c_datetime"])
        micros = int(decimal.Decimal(row["c_timestamp"]).scaleb(6))
        stamp = datetime.datetime(1970, 1, 1) + datetime.timedelta(microseconds=micros)
        out.append(("date=%04d-%02d-%02d" % (day.year, day.month, day.day),
                    "time=%02d:%02d:%02d" % (time.hour, time.minute, time.second),
                    "datetime=" + text_of(local), "timestamp=" + text_of(stamp)))
    return out


def text_of(stamp):
    return "%04d-%02d-%02d %02d:%02d:%02d.%09d" % (stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute,
                                                    stamp.second, stamp.microsecond * 1000)


def people():
    return {p[0]: p[1] for p in jobs_routes.PEOPLE}


# --- the checks of one run ------------------------------------------------------------------------

def check_describe(what, version, lines):
    date, time, stamp = DATE_CODES[version]
    columns = of(lines, "column")
    attributes = of(lines, "attributes")
    # name, SQL type, SQL_COLUMN_LENGTH (the bytes of the C structure of SQL_C_DEFAULT)
    want = [("c_date", date, 6), ("c_time", time, 6), ("c_datetime", stamp, 16), ("c_timestamp", stamp, 16)]
    got = [(c[1], int(c[2]), int(a[2])) for c, a in zip(columns, attributes)][:4]
    check(got == want, "%s: date and time columns %r" % (what, got))
    check(all(c[2] == a[1] for c, a in zip(columns, attributes)),
          "%s: SQLColAttributes(SQL_COLUMN_TYPE) differs from SQLDescribeCol: %r %r" % (what, columns, attributes))
    # SQL_COLUMN_PRECISION and SQL_COLUMN_SCALE are the column size and digits SQLDescribeCol gives.
    check(all((c[3], c[4]) == (a[3], a[4]) for c, a in zip(columns, attributes)),
          "%s: precision and scale %r %r" % (what, columns, attributes))
    check(calls(lines) == [], "%s: %r" % (what, calls(lines)))


def check_bind(what, lines):
    rows = [tuple(f[1:]) for f in of(lines, "dates")]
    cells = fixture_cells()
    check(rows == cells + [("null", "-1", "-1", "-1")], "%s: bound rows\n %r\nwant %r" % (what, rows, cells))
    # The TIME cell has fractional seconds, which SQL_C_TIME drops with a warning.
    check([f[0] for f in of(lines, "dates")] == ["1", "0", "0"], "%s: fetch codes %r" % (what, of(lines, "dates")))
    first = cells[0]
    day = first[0][len("date="):]
    got = {f[0]: tuple(f[1:]) for f in of(lines, "getdata")}
    want = {"datetime as date": ("1", "6", "value=" + first[2][len("datetime="):][:10]),
            "timestamp as default": ("0", "16", "value=" + first[3][len("timestamp="):]),
            "date as timestamp": ("0", "16", "value=%s 00:00:00.000000000" % day),
            "timestamp as time": ("1", "6", "value=" + first[3][len("timestamp=") + 11:][:8])}
    check(got == want, "%s: SQLGetData\n %r\nwant %r" % (what, got, want))


def check_typeinfo(what, version, lines):
    date, time, stamp = DATE_CODES[version]
    names = {int(c[0]): c[1] for c in of(lines, "column")}
    check(all(names.get(k) == n for k, n in TYPE_INFO_NAMES[version].items()),
          "%s: SQLGetTypeInfo columns %r" % (what, names))
    requested = {}
    current = None
    for f in lines:
        if f[0] == "typeinfo":
            current = requested.setdefault(int(f[1]), [])
        elif f[0] == "row":
            current.append((f[1], int(f[2])))
    every = dict(requested[0])
    check((every.get("DATE"), every.get("TIME"), every.get("TIMESTAMP"), every.get("DATETIME")) ==
          (date, time, stamp, stamp), "%s: DATA_TYPE of the date and time types %r" % (what, requested[0]))
    for codes in ((9, 91), (10, 92), (11, 93)):
        check(requested[codes[0]] == requested[codes[1]] and requested[codes[0]] != [] and
              all(t == DATE_CODES[version][codes[0] - 9] for _, t in requested[codes[0]]),
              "%s: SQLGetTypeInfo(%d) %r, SQLGetTypeInfo(%d) %r" % (what, codes[0], requested[codes[0]], codes[1],
                                                                   requested[codes[1]]))


def check_columns(what, version, lines):
    date, time, stamp = DATE_CODES[version]
    names = {int(c[0]): c[1] for c in of(lines, "column")}
    check(all(names.get(k) == n for k, n in COLUMNS_NAMES[version].items()), "%s: SQLColumns columns %r" % (what,
                                                                                                           names))
    codes = {"DATE": date, "TIME": time, "DATETIME": stamp, "TIMESTAMP": stamp}
    types = {r[3]: int(r[4]) for r in of(lines, "row")}
    want = {name: codes[kind] for name, kind, _ in jobs_routes.ALLTYPES if kind in codes}
    check({n: types.get(n) for n in want} == want, "%s: DATA_TYPE %r, want %r" % (what, types, want))


def check_states(what, version, manager, lines):
    got = {f[0]: f[1:] for f in of(lines, "state")}
    for call, rc, state3, state2, refused_by_iodbc in STATES:
        want = state3 if version == 3 else state2
        if not check(call in got, "%s: no line of %s" % (what, call)):
            continue
        code, errors, records = got[call]
        errors, records = errors.split(",") if errors else [], records.split(",") if records else []
        if manager == "iODBC" and refused_by_iodbc:
            # iODBC's own refusal, after which it also reads the driver's records of the call before.
            check(int(code) == rc and errors[:1] != [] and errors == records, "%s: %s returned %s with %r" % (
                what, call, code, errors))
            continue
        check(int(code) == rc and errors == ([want] if want else []) and errors == records,
              "%s: %s returned %s with SQLError %r and SQLGetDiagRec %r, want %d and %s" % (
                  what, call, code, errors, records, rc, want or "no record"))
    message = of(lines, "message")
    syntax = "42000" if version == 3 else "37000"
    # The text that fits, its length the whole length, and SQLError then has no record left.
    check(len(message) == 2 and message[0][:2] == ["1", syntax] and int(message[0][2]) > 8 and
          message[0][3] == "[Orvex]" and message[1] == ["100"], "%s: a short message buffer: %r" % (what, message))


def check_options(what, lines):
    got = {f[0]: f[1] for f in of(lines, "option")}
    want = {"SQL_MAX_ROWS": "2", "SQL_QUERY_TIMEOUT": "7", "SQL_ROWSET_SIZE": "3", "SQL_NOSCAN": "1",
            "SQL_BIND_TYPE": "0", "SQL_RETRIEVE_DATA": "1", "SQL_ACCESS_MODE": "1", "SQL_AUTOCOMMIT": "1",
            "SQL_LOGIN_TIMEOUT": "9", "SQL_MAX_ROWS of the connection": "4",
            "SQL_QUERY_TIMEOUT of the connection": "11", "SQL_MAX_ROWS of an existing statement": "4",
            "SQL_QUERY_TIMEOUT of a new statement": "11"}
    check(got == want, "%s: options read back\n %r\nwant %r" % (what, got, want))
    rows = {f[0]: int(f[1]) for f in of(lines, "rows")}
    check(rows == {"SQL_MAX_ROWS of the statement": 2, "SQL_MAX_ROWS of the connection": 4} and len(people()) > 4,
          "%s: rows under SQL_MAX_ROWS %r" % (what, rows))
    texts = {f[0]: f[1] for f in of(lines, "text")}
    check(texts == {"SQL_CURRENT_QUALIFIER": "p", "SQL_CURRENT_QUALIFIER set": "alpha-proj"},
          "%s: SQL_CURRENT_QUALIFIER %r" % (what, texts))
    check(calls(lines) == [], "%s: %r" % (what, calls(lines)))


def check_extended(what, lines):
    ids = sorted(people())
    rowsets = of(lines, "rowset")
    want = []
    for start in range(0, len(ids), 3):
        part = ids[start:start + 3]
        want.append(["0", str(len(part))] + ["0"] * len(part))
    check(rowsets == want + [["100"]], "%s: rowsets %r, want %r" % (what, rowsets, want))
    check(of(lines, "cell") == [[str(i), "date=2024-02-29"] for i in ids], "%s: cells %r" % (what, of(lines, "cell")))


def check_row_wise(what, lines):
    # SQL_BIND_TYPE of the connection binds the rows of a statement made before it and of one made after.
    ids = sorted(people())[:3]
    names = people()
    for which in ("before", "after"):
        bind = [f[1:] for f in of(lines, "bind") if f[0] == which]
        check(len(bind) == 1 and bind[0][0] == bind[0][1], "%s: SQL_BIND_TYPE of the statement %s: %r" % (
            what, which, bind))
        slots = [f[1:] for f in of(lines, "slot") if f[0] == which]
        want = [[str(i), str(n), "4", names[n], str(len(names[n].encode("utf-8")))] for i, n in enumerate(ids)]
        check(slots == want + [["3", "untouched"]], "%s: rows bound row-wise in the statement %s\n %r\nwant %r" % (
            what, which, slots, want))
    check(calls(lines) == [], "%s: %r" % (what, calls(lines)))


def check_parameters(what, lines):
    names = people()
    rows = [f[0] for f in of(lines, "row")]
    check(rows == [names[3], "1", names[2], names[5]] and of(lines, "processed") == [["3"]],
          "%s: rows %r, processed %r" % (what, rows, of(lines, "processed")))
    check(calls(lines) == [], "%s: %r" % (what, calls(lines)))


def check_parameter_types(what, version, lines):
    date, time, stamp = DATE_CODES[version]
    check([int(f[1]) for f in of(lines, "param")] == [date, time, stamp, stamp],
          "%s: parameters described %r" % (what, of(lines, "param")))


def check_cancel(what, lines):
    # The cancel closed the cursor: the statement runs again.
    check(of(lines, "state") == [["SQLExecDirect after the cancel", "0", "", ""]] and calls(lines) == [],
          "%s: %r" % (what, lines))


def check_arrays(what, version, lines):
    # An UPDATE of no row is SQL_NO_DATA to an ODBC 3 application, SQL_SUCCESS to an ODBC 2 one.
    count = of(lines, "count")
    check(count == [["100" if version == 3 else "0", "0"]] or (version == 3 and count == [["100", "-7"]]),
          "%s: UPDATE of no row %r" % (what, count))
    state = "22018" if version == 3 else "22005"
    # The value that is no number stops the array before any set runs.
    check(of(lines, "state") == [["SQLExecDirect of a failing set", "-1", state, state]] and
          of(lines, "sets") == [["7", "5", "7"]], "%s: array %r" % (what, lines))


def check_transact(what, lines):
    rows = {f[0]: f[1] for f in of(lines, "rows")}
    check(rows == {"after a rollback": "0"} and [f[0] for f in of(lines, "row")] == ["2"] and calls(lines) == [],
          "%s: transactions %r" % (what, lines))


def main():
    driver, messages, unix_client, iodbc_client = sys.argv[1:5]
    run = v.start_standin(time_limit=900)
    setup = None
    try:
        setup = v.Setup(driver, messages, "vantu")
        setup.apply()
        iodbc = v.connection_string(run, driver=os.path.abspath(driver))
        managers = (("unixODBC", unix_client, v.connection_string(run, dsn="vantu")), ("iODBC", iodbc_client, iodbc))
        for manager, client, connection in managers:
            for how, version in VERSIONS:
                what = "%s, %s" % (manager, {"alloc": "SQLAllocEnv", "2": "SQL_OV_ODBC2", "3": "SQL_OV_ODBC3"}[how])
                print(what)
                lines = run_client(client, how, connection, CASES)
                missing = [c for c in CASES if c not in lines]
                if not check(missing == [], "%s: no output of %r" % (what, missing)):
                    continue
                check_describe(what, version, lines["describe"])
                check_bind(what, lines["bind"])
                check_typeinfo(what, version, lines["typeinfo"])
                check_columns(what, version, lines["columns"])
                check_states(what, version, manager, lines["states"])
                check_options(what, lines["options"])
                check_extended(what, lines["extended"])
                check_parameters(what, lines["parameters"])
                check_parameter_types(what, version, lines["parameter_types"])
                check_cancel(what, lines["cancel"])
                check_arrays(what, version, lines["arrays"])
                check_row_wise(what, lines["rowwise"])
                table = "transact=ds2.odbc2_%s_%s" % (manager.lower(), how)
                session = run_client(client, how, connection + ";EnableSession=1", [table])
                check_transact(what, session.get(table, []))
    finally:
        run.stop()
        if setup:
            setup.remove()
    if failures:
        v.fail("%d checks failed" % len(failures))
    print("PASS")


if __name__ == "__main__":
    main()
