#!/usr/bin/python3
"""Large ARRAY and STRUCT cells read with SQLGetData in parts, through unixODBC (UTF-16 SQLWCHAR) and
iODBC (UTF-32 SQLWCHAR), against a canned answer of the stand-in: as SQL_C_CHAR and SQL_C_WCHAR, from
columns described as SQL_VARCHAR and as SQL_WVARCHAR (UseWVarChar=1), into 4096-byte buffers and into
one buffer that holds the whole value. The parts join to the text of the whole read, which Python's
json reads back as the canned values; every truncated part fills its buffer before the terminator,
posts 01004 and tells the bytes still to come (or SQL_NO_TOTAL), the last one its own length, and the
call after it gives SQL_NO_DATA; a bound buffer of 4096 bytes takes the value's start with 01004. The driver's log (LogLevel 4) shows each cell's JSON made once per
read, however many parts the read takes.

    vantu_nested_parts_test.py <driver library> <messages folder>
"""
import ctypes
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

DSN = "vantu"
QUERY_PATH = r"/corvanta/v2/projects/p/queries"
# The line the driver logs at LogLevel 4 (INFO) for each nested cell's JSON it makes.
MADE_LINE = "JSON of complex data (after conversion)"
ELEMENTS = 10000
PART = 4096
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def texts():
    """Strings of one- to four-byte characters, quotes, backslashes and control characters."""
    return ["\u00e9\U0001F600 %d \"q\"\\\t\u20ac" % i for i in range(ELEMENTS)]


def answer():
    fields = [{"name": "a", "type": "STRING", "mode": "REPEATED"},
              {"name": "r", "type": "RECORD", "mode": "NULLABLE",
               "fields": [{"name": "s", "type": "STRING", "mode": "NULLABLE"},
                          {"name": "t", "type": "STRING", "mode": "REPEATED"}]}]
    items = [{"v": t} for t in texts()]
    cells = [{"v": items}, {"v": {"f": [{"v": "first"}, {"v": items}]}}]
    return {"kind": "query", "jobComplete": True, "queryId": "q1", "totalRows": "1",
            "schema": {"fields": fields}, "rows": [{"f": cells}]}


def values(column, text):
    """The canned values that the cell's JSON text holds."""
    cell = json.loads(text)
    if column == 1:
        return [item["v"] for item in cell["v"]]
    record = cell["v"]["f"]
    return [record[0]["v"]] + [item["v"] for item in record[1]["v"]]


def managers(run):
    """(name, library, SQLWCHAR encoding, connection string) of each driver manager."""
    iodbc = v.connection_string(run, driver=sys.argv[1])
    return (("unixODBC", None, "utf-16-le", v.connection_string(run, DSN)),
            ("iODBC", "libiodbc.so.2", "utf-32-le", iodbc))


def read(odbc, column, c_type, unit, size, lefts):
    """The cell's bytes read in parts of a buffer of `size` bytes, and the first thing wrong with the
    parts' return codes, states and lengths (None when all is as it should be); each truncated part
    adds to lefts where it started and the bytes it said were left."""
    lib, h = odbc.dm.lib, odbc.statement.h
    room = (size // unit - 1) * unit
    data, wrong, last = b"", None, False
    for n in range(1, 100000):
        buffer = ctypes.create_string_buffer(b"\xab" * size, size)
        indicator = v.SQLLEN(12345)
        rc = lib.SQLGetData(h, column, c_type, buffer, v.SQLLEN(size), ctypes.byref(indicator))
        if rc == v.SQL_NO_DATA:
            if not last and wrong is None:
                wrong = "part %d: SQL_NO_DATA before the last part" % n
            return data, wrong
        if last:
            return data, wrong or "part %d: %d after the last part, not SQL_NO_DATA" % (n, rc)
        states = [d[0] for d in odbc.dm.diag(v.SQL_HANDLE_STMT, h)] if rc != v.SQL_SUCCESS else []
        if rc == v.SQL_SUCCESS:
            last = True
            got = indicator.value
            if wrong is None and (got < 0 or got > room or buffer.raw[got:got + unit] != b"\0" * unit):
                wrong = "part %d: last part of length %d, not terminated there" % (n, got)
            data += buffer.raw[:max(got, 0)]
            continue
        if rc != v.SQL_SUCCESS_WITH_INFO or states != ["01004"]:
            return data, "part %d: %d %r" % (n, rc, states)
        if wrong is None and buffer.raw[room:room + unit] != b"\0" * unit:
            wrong = "part %d: no terminator after %d bytes" % (n, room)
        data += buffer.raw[:room]
        left = indicator.value
        if left != v.SQL_NO_TOTAL and wrong is None and left <= room:
            wrong = "part %d: %d bytes left of a truncated part of %d" % (n, left, room)
        # What is left is checked against the whole value below, once it is known.
        lefts.append((len(data) - room, left))
    return data, wrong or "no end"


def bound(odbc, column, c_type, unit, size):
    """The cell fetched into a bound buffer of `size` bytes: its bytes before the terminator, the
    length told, and the states of the fetch."""
    lib, h = odbc.dm.lib, odbc.statement.h
    buffer = ctypes.create_string_buffer(b"\xab" * size, size)
    indicator = v.SQLLEN(12345)
    odbc.statement.call("SQLBindCol", column, c_type, ctypes.cast(buffer, ctypes.c_void_p), size,
                        ctypes.cast(ctypes.byref(indicator), ctypes.c_void_p))
    try:
        rc = lib.SQLFetch(h)
        states = [d[0] for d in odbc.dm.diag(v.SQL_HANDLE_STMT, h)] if rc != v.SQL_SUCCESS else []
    finally:
        lib.SQLFreeStmt(h, 2)  # SQL_UNBIND
    room = (size // unit - 1) * unit
    end = next((at for at in range(0, size - unit + 1, unit) if buffer.raw[at:at + unit] == b"\0" * unit), None)
    return (buffer.raw[:room] if end == room else None), indicator.value, (rc, states)


def made_lines(logs):
    count = 0
    for name in glob.glob(os.path.join(logs, "*")):
        with open(name, "rb") as f:
            count += sum(line.count(MADE_LINE.encode()) for line in f)
    return count


def nested_parts(run, logs):
    run.admin("/scenarios/clear", {})
    run.admin("/scenario", {"service": "corvanta", "method": "POST", "path": QUERY_PATH,
                            "answers": [{"status": 200, "json": answer(), "repeat": 1000}]})
    canned = texts()
    reads = 0
    try:
        for manager, library, wide, connection in managers(run):
            for described in ("0", "1"):
                odbc = v.Odbc(connection + ";UseWVarChar=" + described, library)
                try:
                    for c_type, encoding, unit in ((v.SQL_C_CHAR, "utf-8", 1),
                                                   (v.SQL_C_WCHAR, wide, 4 if wide == "utf-32-le" else 2)):
                        for column in (1, 2):
                            label = "%s, UseWVarChar=%s, C type %d, column %d" % (manager, described, c_type, column)
                            got = {}
                            for size in (PART, 1 << 24):
                                odbc.close_cursor_if_open()
                                odbc.execute("SELECT a, r FROM ds1.nested")
                                check(odbc.fetch(), "%s: no row" % label)
                                lefts = []
                                data, wrong = read(odbc, column, c_type, unit, size, lefts)
                                reads += 1
                                check(wrong is None, "%s, parts of %d: %s" % (label, size, wrong))
                                for at, left in lefts:
                                    check(left in (v.SQL_NO_TOTAL, len(data) - at),
                                          "%s, parts of %d: %d bytes left at byte %d of %d" % (
                                              label, size, left, at, len(data)))
                                got[size] = data
                            check(got[PART] == got[1 << 24], "%s: the parts (%d bytes) are not the whole value (%d)" % (
                                label, len(got[PART]), len(got[1 << 24])))
                            # The same cell bound to a buffer that cuts it.
                            odbc.close_cursor_if_open()
                            odbc.execute("SELECT a, r FROM ds1.nested")
                            cut, told, outcome = bound(odbc, column, c_type, unit, PART)
                            reads += 1
                            room = (PART // unit - 1) * unit
                            check(outcome == (v.SQL_SUCCESS_WITH_INFO, ["01004"]) and cut == got[PART][:room] and
                                  told in (v.SQL_NO_TOTAL, len(got[PART])),
                                  "%s, bound: %r, %d bytes told of %d, %s" % (
                                      label, outcome, told, len(got[PART]),
                                      "the value's start" if cut == got[PART][:room] else "not the value's start"))
                            want = canned if column == 1 else ["first"] + canned
                            try:
                                back = values(column, got[PART].decode(encoding))
                            except (ValueError, KeyError, TypeError) as e:
                                back = "not the JSON of the value: %s" % e
                            check(back == want, "%s: the JSON does not read back as the canned values" % label)
                finally:
                    odbc.close()
    finally:
        run.admin("/scenarios/clear", {})
    made = made_lines(logs)
    print("%d reads of a cell, %d nested values made" % (reads, made))
    check(made == reads, "%d nested values made for %d reads of a cell" % (made, reads))


def main():
    driver, messages = sys.argv[1], sys.argv[2]
    run = v.start_standin(time_limit=600)
    setup = None
    try:
        setup = v.Setup(driver, messages, DSN, log_level=4)
        setup.apply()
        nested_parts(run, setup.logs)
    finally:
        run.stop()
        if setup:
            setup.remove()
    if failures:
        v.fail("%d checks failed" % len(failures))
    print("PASS")


if __name__ == "__main__":
    main()
