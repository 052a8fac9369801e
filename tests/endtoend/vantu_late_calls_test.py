#!/usr/bin/python3
"""Calls on a statement that another thread's SQLDisconnect, SQLFreeHandle of the statement or of the
descriptor it fetches into overtakes, against the stand-in, with the driver loaded directly and through
unixODBC (Threading = 0, so that the calls reach the driver together): each call either runs before the
release or finds no statement (SQL_INVALID_HANDLE), and the release waits for the calls that run; never
a crash or a hang. The driver checks the handles it is given (EnableODBCHandleValidation), as a call
after the release can only be told from a call before it by the handle.

    vantu_late_calls_test.py <driver library> <messages folder> <vantu_late_calls program> [rounds [case...]]
"""
import ctypes.util
import re
import subprocess
import sys

import vantu_dm as v

DSN = "vantulatecalls"
CASES = ["close:disconnect", "execute:disconnect", "fetch:disconnect", "getdata:disconnect",
         "colattribute:disconnect", "diagrec:disconnect", "close:freestmt", "fetch:freestmt",
         "getdata:freestmt", "diagrec:freestmt", "fetch:freedesc", "info:freeconn", "close:freeconn"]


def main():
    driver, messages, program = sys.argv[1], sys.argv[2], sys.argv[3]
    rounds = sys.argv[4] if len(sys.argv) > 4 else "6"
    cases = sys.argv[5:] or CASES
    run = v.start_standin()
    setup = None
    failures = []
    try:
        # Long results stay on the page road.
        keys = dict(v.standin_keys(run), **v.PAGE_ROAD)
        setup = v.Setup(driver, messages, DSN, keys, driver_keys={"EnableODBCHandleValidation": "1"})
        env = setup.env()
        manager = ctypes.util.find_library("odbc") or "libodbc.so.2"
        # Through the manager the calls go to the driver's own functions with its own handles: with
        # Threading = 0 the manager's functions would race the release of the manager's own handle.
        for what, arguments in (("loaded directly", [driver, v.connection_string(run, **v.PAGE_ROAD), rounds]),
                                ("through unixODBC", [manager, "DSN=" + DSN, rounds, "--driver", driver])):
            print(what)
            command = [program] + arguments + cases
            try:
                done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                      timeout=120)
            except subprocess.TimeoutExpired as e:
                print((e.output or b"").decode(errors="replace"))
                failures.append("%s: the calls or a release hung" % what)
                continue
            output = done.stdout.decode(errors="replace")
            print(output)
            if done.returncode != 0:
                failures.append("%s: exit %d (a negative one is a signal)" % (what, done.returncode))
            # Found anywhere in a line: a sanitizer's warnings end without a line break.
            seen = re.findall(r"case (\S+) rounds \d+", output)
            if len(seen) != len(cases):
                failures.append("%s: %d of %d cases ran" % (what, len(seen), len(cases)))
    finally:
        run.stop()
        if setup:
            setup.remove()
    if failures:
        v.fail("; ".join(failures))
    print("PASS")


if __name__ == "__main__":
    main()
