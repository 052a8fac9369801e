#!/usr/bin/python3
"""iodbctest (iODBC's manager linked into the program) runs the warehouse driver against the stand-in
from a connection string alone: no odbc.ini, no odbcinst.ini and no driver configuration file. It
connects, prints the rows of a query and reports the error of a query that fails.

    vantu_iodbctest_test.py <driver library> <messages folder>
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402


def main():
    driver = os.path.abspath(sys.argv[1])
    if shutil.which("iodbctest") is None:
        v.fail("iodbctest is not installed (package iodbc)")
    run = v.start_standin(time_limit=300)
    home = tempfile.mkdtemp(prefix="orvex-iodbctest-")
    try:
        # Nothing names a configuration file: an empty home and none of the managers' variables.
        env = {k: val for k, val in os.environ.items()
               if k not in v.PROXY_VARIABLES and not k.startswith(("ODBC", "ORVEX"))}
        env["HOME"] = home
        connection = v.connection_string(run, driver=driver)
        done = subprocess.run(["iodbctest", connection], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=120,
                              input=b"SELECT id, name FROM ds1.people ORDER BY id\n"
                                    b"SELECT * FROM nosuch.missing\nquit\n")
        out = done.stdout.decode("utf-8", "replace")
        print(out)
        if "Driver: " not in out or "SQLDriverConnect" in out:
            v.fail("iodbctest did not connect")
        if "Ada" not in out or "\u00c9mile" not in out or "returned 5 rows" not in out:
            v.fail("iodbctest: the rows of the query are missing")
        if "Dataset p:nosuch was not found" not in out or "SQLSTATE=" not in out or "[Orvex]" not in out:
            v.fail("iodbctest: the error of the failing query is missing")
    finally:
        run.stop()
        shutil.rmtree(home, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
