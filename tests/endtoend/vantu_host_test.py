#!/usr/bin/python3
"""The warehouse driver in host processes it does not control, through pyodbc and unixODBC against the
stand-in in its default universe (where gRPC resolves the service's name): a process whose working
folder was removed, one holding more descriptors than select() can watch, one whose standard
descriptors are closed (its logs on), and one under an interval timer whose handler interrupts system
calls. In each, a connection reads a small result and one large enough for its road, on pages and over
the storage read path: every row, in order, and the process ends by itself.

    vantu_host_test.py <driver library> <messages folder> [case...]
"""
import os
import signal
import subprocess
import sys

import vantu_dm as v

DSN = "vantuhost"
ROWS = 30000
ROADS = (("pages", v.PAGE_ROAD), ("storage", v.STORAGE_ROAD))

# The client: the host's state is made first, then pyodbc is loaded; each road prints one line to the
# descriptor the case leaves for it.
CLIENT = r'''
import os, resource, signal, sys, tempfile
dsn, case, rows, roads = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
out = 1
if case == "working folder removed":
    folder = tempfile.mkdtemp()
    os.chdir(folder)
    os.rmdir(folder)
elif case == "descriptors above FD_SETSIZE":
    resource.setrlimit(resource.RLIMIT_NOFILE, (4096, 4096))
    held = [os.open("/dev/null", os.O_RDONLY) for _ in range(1100)]
elif case == "standard descriptors closed":
    out = os.dup(1)
    for fd in (0, 1, 2):
        os.close(fd)
elif case == "interval timer":
    signal.signal(signal.SIGALRM, lambda s, f: None)
    signal.siginterrupt(signal.SIGALRM, True)
    signal.setitimer(signal.ITIMER_REAL, 0.002, 0.002)
elif case == "SIGPIPE handler":
    signal.signal(signal.SIGPIPE, lambda s, f: None)

def disposition(number):
    # The handler the kernel holds, the first member of struct sigaction.
    import ctypes
    libc = ctypes.CDLL(None, use_errno=True)
    held = ctypes.create_string_buffer(512)
    libc.sigaction(number, None, held)
    return ctypes.c_void_p.from_buffer(held).value

pipe = disposition(signal.SIGPIPE)
import pyodbc
pyodbc.pooling = False
for road in roads:
    name, keys = road.split(":", 1)
    try:
        conn = pyodbc.connect("DSN=%s;%s" % (dsn, keys), autocommit=True, timeout=60)
        cur = conn.cursor()
        cur.execute("SELECT id, name FROM ds1.people ORDER BY id")
        people = ",".join(str(r[0]) for r in cur.fetchall())
        if case.startswith("descriptors run out") and name == "storage":
            # gRPC starts in a process with this many descriptors left: the read fails, the host lives on.
            hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
            resource.setrlimit(resource.RLIMIT_NOFILE, (256 if hard == resource.RLIM_INFINITY else min(256, hard), hard))
            filler = []
            try:
                while True:
                    filler.append(os.open("/dev/null", os.O_RDONLY))
            except OSError:
                pass
            for fd in filler[len(filler) - int(case.split()[-1]):]:
                os.close(fd)
            try:
                cur.execute("SELECT * FROM generated.rows_%d" % rows)
                short = "read %d rows" % len(cur.fetchall())
            except pyodbc.Error as e:
                short = "failed " + e.args[0]
            os.write(out, ("storage short of descriptors: %s\n" % short).encode())
            for fd in filler:
                try:
                    os.close(fd)
                except OSError:
                    pass
        cur.execute("SELECT * FROM generated.rows_%d" % rows)
        ids = [r[0] for r in cur.fetchall()]
        line = "%s people %s rows %d ordered %d" % (name, people, len(ids), int(ids == list(range(rows))))
        conn.close()
    except Exception as e:
        line = "%s error %s" % (name, e)
    os.write(out, (line + "\n").encode())
signal.setitimer(signal.ITIMER_REAL, 0)
if disposition(signal.SIGPIPE) != pipe:
    os.write(out, ("SIGPIPE's handler %r became %r\n" % (pipe, disposition(signal.SIGPIPE))).encode())
'''

CASES = ["working folder removed", "descriptors above FD_SETSIZE", "standard descriptors closed", "interval timer",
         "descriptors run out 0", "descriptors run out 3", "SIGPIPE handler"]


class Context(v.Checks):
    def __init__(self, run, setup):
        self.run = run
        self.setup = setup
        v.Checks.__init__(self)


def run(argv, env):
    """Runs a client in a process group of its own; its status, its output lines and, apart, what it
    wrote to stderr (a sanitizer's notes among them)."""
    program = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
    try:
        out, err = program.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        os.killpg(program.pid, signal.SIGKILL)
        out, err = program.communicate()
        err += b"\n(hung: killed)"
    return program.returncode, out.decode("utf-8", "replace").splitlines(), err.decode("utf-8", "replace")


def check_cases(c):
    roads = ["%s:%s;RowsFetchedPerBlock=%d;LogLevel=%d;LogPath=%s" % (
        name, ";".join("%s=%s" % kv for kv in keys.items()), ROWS // 10, 6, c.setup.logs) for name, keys in ROADS]
    chosen = [a for a in sys.argv[3:] if not a.startswith("--")]
    for case in CASES:
        if chosen and case not in chosen:
            continue
        if case == "descriptors run out 0" and "san" in os.environ.get("LD_PRELOAD", ""):
            # The sanitizer checks a vtable pointer's memory through a pipe, and finds none free.
            print("%s: skipped, a sanitizer runtime needs a descriptor of its own" % case)
            continue
        mark = c.run.mark()
        status, lines, notes = run(["/usr/bin/python3", "-c", CLIENT, DSN, case, str(ROWS)] + roads, c.setup.env())
        print("%s: exit %d\n  %s\n  stderr: %s" % (case, status, "\n  ".join(lines), notes))
        want = ["%s people 1,2,3,4,5 rows %d ordered 1" % (name, ROWS) for name, _ in ROADS]
        if case.startswith("descriptors run out"):
            want.insert(1, "storage short of descriptors: failed HY000")
        c.expect(status == 0 and lines == want, "%s: exit %d, %r" % (case, status, lines))
        streams = [e for e in c.run.journal(mark, "grpc") if e.get("method") == "ReadRows"]
        c.expect(len(streams) == 1, "%s: %d streams read" % (case, len(streams)))


def main():
    code = v.in_default_universe(sys.argv)
    if code is not None:
        sys.exit(code)
    v.run_checks([check_cases], DSN, lambda run, setup, pyodbc: Context(run, setup))


if __name__ == "__main__":
    main()
