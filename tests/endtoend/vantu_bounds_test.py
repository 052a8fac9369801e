#!/usr/bin/python3
"""The application's buffers to the byte, against the stand-in: a C client places every output buffer
so that its last byte is the last one before a protected page (and again with a canary after it) and
calls each function that writes text into it at every length from 0 to the full length and two more,
narrow and wide, then with a negative length and with one far beyond the buffer: SQLGetInfo (and
SQLGetFunctions into arrays of their exact sizes), SQLGetConnectAttr, SQLGetDiagRec and
SQLGetDiagField, SQLDescribeCol, SQLColAttribute, SQLGetDescField and SQLGetDescRec,
SQLDriverConnect's and SQLBrowseConnect's out strings, SQLNativeSql, SQLGetCursorName,
SQLDataSources (unixODBC's own), SQLGetData in
parts (text, wide text, binary and numbers) and of every column type and NULL, catalog results read
as text, bound row arrays, row-wise at an offset and column-wise, and partial rowsets. Inputs end at
the protected page without a terminator, with lengths that cut them (inside a character, an escape,
a literal or a comment), zero and negative ones: statement text, connection strings, attributes,
cursor names, every catalog function's names, bound parameters and parameter arrays, data at
execution and descriptor names.

The driver is loaded directly (its wide text UTF-32, and UTF-16 by DriverManagerEncoding), through
unixODBC (UTF-16) and through iODBC (UTF-32; its ANSI forms are its own conversions, so the wide
ones alone are run there); a cell and a column name once more loaded directly for an application
whose narrow text is Shift_JIS.

    vantu_bounds_test.py <driver library> <messages folder> <vantu_bounds program> [case...]
"""
import ctypes.util
import re
import sys

import vantu_dm as v

DSN = "vantubounds"
CASES = ["info", "connattr", "diag", "describe", "nativesql", "cursorname", "getdata", "cells", "catalog", "bind",
         "inputs", "params", "sources", "connect", "browse"]


def main():
    driver, messages, program = sys.argv[1], sys.argv[2], sys.argv[3]
    cases = [c for c in sys.argv[4:] or CASES if c != "sjis"]
    narrow = ["sjis"] if not sys.argv[4:] or "sjis" in sys.argv[4:] else []
    run = v.start_standin()
    setups = []
    failures = []
    try:
        keys = dict(v.standin_keys(run), **v.PAGE_ROAD)
        plain = v.Setup(driver, messages, DSN, keys)
        utf16 = v.Setup(driver, messages, DSN, keys, driver_keys={"DriverManagerEncoding": "UTF-16"})
        sjis = v.Setup(driver, messages, DSN, keys, driver_keys={"ANSIENCODING": "Shift_JIS"})
        setups = [plain, utf16, sjis]
        direct = v.connection_string(run, **v.PAGE_ROAD)
        manager = ctypes.util.find_library("odbc") or "libodbc.so.2"
        # The unit size of wide text, and the manager: u unixODBC, i iODBC; s narrow text in Shift_JIS.
        ways = (("loaded directly", plain, [driver, direct, "4"], cases),
                ("loaded directly, UTF-16", utf16, [driver, direct, "2"], cases),
                ("through unixODBC", plain, [manager, "DSN=" + DSN, "2u"], cases),
                ("through iODBC", plain, ["libiodbc.so.2", v.connection_string(run, driver=driver, **v.PAGE_ROAD),
                                          "4i"], cases),
                ("loaded directly, Shift_JIS", sjis, [driver, direct, "4s"], narrow))
        for what, setup, arguments, chosen in ways:
            if not chosen:
                continue
            print(what)
            status, output = v.run_in_group([program] + arguments + chosen, setup.env(), 300)
            print("\n".join(line for line in output.splitlines() if not line.startswith(("Orvex", "orvex"))))
            if status != 0:
                failures.append("%s: exit %d (3: a write or a read past a buffer)" % (what, status))
            # Found anywhere in a line: a sanitizer's warnings end without a line break.
            seen = re.findall(r"done (\S+) checks \d+", output)
            if seen != chosen:
                failures.append("%s: %d of %d cases ran" % (what, len(seen), len(chosen)))
    finally:
        run.stop()
        for setup in setups:
            setup.remove()
    if failures:
        v.fail("; ".join(failures))
    print("PASS")


if __name__ == "__main__":
    main()
