#!/usr/bin/python3
"""Fetches results with FLOAT and NUMERIC columns through the warehouse driver under valgrind's memcheck,
whose long double arithmetic runs at double precision: isql and iusql (SQLGetData into SQL_C_CHAR and
SQL_C_WCHAR) and a C client of bound row arrays as text, narrow and wide. Each run completes without
a memcheck error (isql and iusql without a definite leak either) and writes, byte for byte, what the
same run writes without valgrind; the row arrays write what isql writes.

    vantu_memcheck_test.py <driver library> <messages folder> <text rows client> <suppressions>
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

DSN = "vantumc"
# Past the float column's table of 1013 values (the type's edges among them), in pages of 400 rows
# that end inside row arrays; the NaN and the edges of the typed table; its exact numbers, whose
# cells are converted from their text alone.
STATEMENTS = ["SELECT * FROM generated.rows_1100_seed_7",
              "SELECT c_float, c_int, c_string FROM ds1.alltypes",
              "SELECT c_numeric, c_bignumeric FROM ds1.alltypes"]
ARRAY = "250"
# The clients free their environment, which unloads the driver and with it the caches of the ICU
# it loaded: their leaks are not checked.
LEAKS = ["--leak-check=full", "--errors-for-leak-kinds=definite"]


def run(command, env, stdin=None):
    done = subprocess.run(command, env=env, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=600)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def main():
    driver, messages, client, suppressions = sys.argv[1:5]
    standin = v.start_standin()
    setup = None
    failures = []
    try:
        keys = dict(v.standin_keys(standin), RowsFetchedPerBlock="400", **v.PAGE_ROAD)
        setup = v.Setup(driver, messages, DSN, keys)
        env = setup.env()
        text = "DSN=" + DSN
        memcheck = ["valgrind", "-q", "--error-exitcode=9", "--suppressions=" + suppressions]
        for statement in STATEMENTS:
            rows_of = {}
            runs = [("isql", ["isql", "-b", "-d|", DSN], (statement + "\n").encode(), LEAKS),
                    ("iusql", ["iusql", "-b", "-d|", DSN], (statement + "\n").encode(), LEAKS),
                    ("char rows", [client, text, statement, "char", ARRAY], None, []),
                    ("wchar rows", [client, text, statement, "wchar", ARRAY], None, [])]
            for name, command, stdin, leaks in runs:
                status, plain, errors = run(command, env, stdin)
                if status != 0:
                    failures.append("%s, %s: status %d: %s %s" % (name, statement, status, plain[-400:], errors))
                    continue
                status, checked, errors = run(memcheck + leaks + command, env, stdin)
                if status != 0:
                    failures.append("%s, %s under memcheck: status %d:\n%s" % (name, statement, status, errors[-4000:]))
                elif checked != plain:
                    failures.append("%s, %s: the output under memcheck differs from the output without it"
                                    % (name, statement))
                # The rows alone: isql ends with its own count lines.
                rows_of[name] = [line for line in plain.split(b"\n") if b"|" in line]
            if rows_of.get("isql") is not None and rows_of.get("char rows") != rows_of["isql"]:
                failures.append("char rows, %s: the row arrays write other rows than isql" % statement)
            if rows_of.get("char rows") is not None and rows_of.get("wchar rows") != rows_of["char rows"]:
                failures.append("wchar rows, %s: the wide row arrays write other rows than the narrow ones"
                                % statement)
            if not rows_of.get("isql"):
                failures.append("isql, %s: no rows" % statement)
    finally:
        standin.stop()
        if setup:
            setup.remove()
    if failures:
        v.fail("\n".join(failures))
    print("PASS")


if __name__ == "__main__":
    main()
