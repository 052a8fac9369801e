#!/usr/bin/python3
"""The README's main job after the build: scripts/run.sh registers the built driver in a private
odbcinst.ini, starts the stand-in, runs its query through isql and prints the rows, which must be
the stand-in's sample rows; then the stand-in is stopped and its run folder gone.

    run_test.py <driver library> <run script>
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402
import jobs_routes  # noqa: E402  (the stand-in's sample data; vantu_dm puts tests/service on the path)


def main():
    driver, script = sys.argv[1:3]
    folder = tempfile.mkdtemp(prefix="orvex-run-test-")
    try:
        check(driver, script, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("PASS")


def check(driver, script, folder):
    odbcsysini, tmp = os.path.join(folder, "odbc"), os.path.join(folder, "tmp")
    os.mkdir(tmp)
    env = dict(os.environ, ORVEX_RUN_DRIVER=driver, ORVEX_RUN_ODBCSYSINI=odbcsysini, TMPDIR=tmp, HOME=folder)
    done = subprocess.run(["bash", script], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=240)
    out = done.stdout.decode("utf-8", "replace")
    print(out)
    if done.returncode != 0:
        v.fail("run.sh ended with %d: %s" % (done.returncode, done.stderr.decode("utf-8", "replace")))
    lines = out.splitlines()
    if "id|name|score" not in lines:
        v.fail("no header line of the rows")
    rows = lines[lines.index("id|name|score") + 1:]
    got = [r.split("|") for r in rows if r.count("|") == 2]
    expected = [(str(i), name, score) for i, name, score in jobs_routes.PEOPLE]
    if len(got) != len(expected):
        v.fail("%d rows printed, %d expected" % (len(got), len(expected)))
    for (i, name, score), (gi, gname, gscore) in zip(expected, got):
        if (gi, gname) != (i, name) or (score is None) != (gscore == "") or \
                (score is not None and float(gscore) != score):
            v.fail("row %s printed as %s|%s|%s" % (i, gi, gname, gscore))
    with open(os.path.join(odbcsysini, "odbcinst.ini")) as f:
        if "Driver=%s" % driver not in f.read().replace(" ", ""):
            v.fail("the driver is not registered in the private odbcinst.ini")
    if os.listdir(tmp):
        v.fail("the run left %s behind (the stand-in's folder)" % os.listdir(tmp))


if __name__ == "__main__":
    main()
