#!/usr/bin/python3
"""The same fetch program (bench_peer_fetch, a process of its own per fetch) through unixODBC against
this driver over the local stand-in and against a peer driver (Debian's odbc-postgresql) over a
PostgreSQL cluster started here in a temporary folder and stopped at the end, on the same seeded
result of eight columns: bound SQL_C_CHAR row arrays, bound native C types and SQLGetData per cell,
and through pyodbc (fetchall, fetchmany; pyodbc_fetch.py), interleaved round by round. Both must return the stand-in's checksum over every cell. Prints rows/s,
the process CPU per row, the server's CPU (the stand-in's, the cluster's) and the peak RSS side by
side; with --sax the page bytes are captured once and bench_sax_pages parses them on one core in each round,
and curl asks for the same pages over TLS on that core and drops them (the CPU of receiving them alone);
curl also asks for them over as many connections at once as the driver has workers, on the fetches'
processors, and the rounds whose fetch took little longer than that hand-out are counted: there the
stand-in set the pace, not the driver.

    peer_fetch.py <build folder> [--rows N] [--rounds R] [--cpus LIST] [--modes char,native,getdata,...]
                  [--page ROWS] [--threads N] [--sax] [--rss ROWS,...:WIDTH,...]
                  [--profile FOLDER [--profile-tool perf|callgrind|sched]] [--baseline LIBRARY] [--token-first]

--baseline adds another build of this driver (its library, beside its message files) as a third
driver in the same interleaved rounds, so that a change is measured against the code before it.

--token-first adds this driver once more to the rounds ("tokfirst"), its pages asked of the stand-in
with every page token before the rows: the next page's request then never waits for a page's end, so
against "driver" it shows what the chain of page tokens costs.

--profile-tool sched records each profiled fetch with perf sched (PROFILE/<road>.sched) and prints
its timeline on the --cpus (sched_timeline.py).

--cpus runs every fetch program under taskset -c LIST, and the servers (the stand-in, the cluster) on the
processors left, where there are any. The roads take turns at being fetched first in a round."""
import argparse
import datetime
import json
import os
import pwd
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "endtoend"))
import vantu_dm as v  # noqa: E402
import jobs_routes as j  # noqa: E402  (the stand-in's seeded values, on the path vantu_dm sets)

SEED = 4242
PEER_DRIVER = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so"
TICKS = os.sysconf("SC_CLK_TCK")
# The roads of pyodbc_fetch.py; the others are bench_peer_fetch's.
PYODBC_ROADS = ("fetchall", "fetchmany")


def process_cpu(pid, children=False):
    """The CPU seconds of a process (and of its reaped children)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12]) + ((int(fields[13]) + int(fields[14])) if children else 0)
    return ticks / TICKS


def copy_escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def copy_rows(rows):
    """The seeded result as PostgreSQL COPY text, the same values the stand-in serves."""
    values = j.seeded_values(SEED)

    def cell(c, x):
        if x is None:
            return "\\N"
        if c == 1:
            return repr(x)
        if c == 2:
            return copy_escape(x)
        if c == 3:
            return "t" if x else "f"
        if c == 5:
            return (j.EPOCH + datetime.timedelta(seconds=x[0], microseconds=x[1])).strftime("%Y-%m-%d %H:%M:%S.%f")
        if c == 6:
            return datetime.date.fromordinal(x).isoformat()
        return str(x)

    tails = ["\t" + "\t".join(cell(c, values[c][k % size]) for c, size in enumerate(j.SEEDED_SIZES)) + "\n"
             for k in range(j.SEEDED_PERIOD)]
    chunk = 100000
    for start in range(0, rows, chunk):
        yield "".join("%d%s" % (i, tails[i % j.SEEDED_PERIOD]) for i in range(start, min(rows, start + chunk)))


def pin_away(pid, cpus, children=False):
    """Keeps a server (its threads, and with children its child processes') off the processors the
    fetch programs run on, when others are left: else it would take turns with them there."""
    if not cpus:
        return
    others = os.sched_getaffinity(0) - {int(c) for c in cpus.split(",")}
    if not others:
        return
    pids = [pid]
    if children:
        for entry in os.listdir("/proc"):
            try:
                with open("/proc/%s/stat" % entry) as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                        pids.append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    for p in pids:
        try:
            tasks = os.listdir("/proc/%d/task" % p)
        except OSError:
            continue  # it has ended
        for task in tasks:
            try:
                os.sched_setaffinity(int(task), others)
            except OSError:
                pass


class Cluster:
    """A PostgreSQL cluster in a temporary folder, reached through its socket there only."""

    def __init__(self, folder):
        self.folder = folder
        self.data = os.path.join(folder, "data")
        bins = sorted(os.listdir("/usr/lib/postgresql"))
        self.bin = os.path.join("/usr/lib/postgresql", bins[-1], "bin")
        # The server refuses to run as root: there it runs as the package's account, elsewhere as us.
        self.user = "postgres"
        if os.getuid() == 0:
            account = pwd.getpwnam(self.user)
            os.chown(folder, account.pw_uid, account.pw_gid)
        self.run_as([os.path.join(self.bin, "initdb"), "-A", "trust", "-U", "postgres", "-D", self.data,
                     "-E", "UTF8", "--locale=C"])
        self.run_as([os.path.join(self.bin, "pg_ctl"), "-D", self.data, "-l", os.path.join(folder, "log"), "-w",
                     "-o", "-k %s -c listen_addresses= -c port=5432 -c synchronize_seqscans=off "
                     "-c shared_buffers=256MB -c fsync=off" % folder, "start"])
        with open(os.path.join(self.data, "postmaster.pid")) as f:
            self.pid = int(f.readline())

    def run_as(self, cmd, **kw):
        prefix = ["runuser", "-u", self.user, "--"] if os.getuid() == 0 else []
        return subprocess.run(prefix + cmd, check=True, stdout=subprocess.DEVNULL, **kw)

    def psql(self, sql, data=None):
        cmd = [os.path.join(self.bin, "psql"), "-h", self.folder, "-U", "postgres", "-v", "ON_ERROR_STOP=1", "-q",
               "-c", sql]
        p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
        for part in data or ():
            p.stdin.write(part.encode("utf-8"))
        p.stdin.close()
        if p.wait() != 0:
            raise RuntimeError("psql failed: " + sql)

    def load(self, table, rows):
        self.psql("CREATE TABLE %s (id bigint, big bigint, f float8, s text, flag boolean, num numeric(38,9), "
                  "ts timestamp, d date)" % table)
        self.psql("COPY %s FROM STDIN" % table, copy_rows(rows))
        # The heap in the order of the ids, which a plain scan then returns.
        self.psql("CREATE INDEX %s_id ON %s (id)" % (table, table))
        self.psql("CLUSTER %s USING %s_id" % (table, table))
        self.psql("VACUUM ANALYZE %s" % table)

    def connection(self):
        return "Driver={PeerPostgres};Servername=%s;Port=5432;Database=postgres;Username=postgres" % self.folder

    def stop(self):
        self.run_as([os.path.join(self.bin, "pg_ctl"), "-D", self.data, "-m", "fast", "-w", "stop"])


def fetch(program, env, cpus, connection, sql, mode, server_pid, server_children, prefix=()):
    """One fetch by the program (pyodbc_fetch.py for the pyodbc roads) in a process of its own,
    under the prefix command (perf record) when one is given."""
    if mode in PYODBC_ROADS:
        program = ["/usr/bin/python3", os.path.join(HERE, "pyodbc_fetch.py")]
    cmd = (["taskset", "-c", cpus] if cpus else []) + list(prefix) + \
        (program if isinstance(program, list) else [program]) + [connection, sql, mode]
    before = process_cpu(server_pid, server_children)
    done = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=3600)
    server = process_cpu(server_pid, server_children) - before
    if done.returncode != 0:
        v.fail("%s %s ended with %d: %s" % (mode, connection.split(";")[0], done.returncode,
                                            done.stderr.decode("utf-8", "replace")))
    out = dict(kv.split("=") for kv in done.stdout.decode().split())
    out["server_cpu_seconds"] = server
    return out


def capture_pages(run, rows, page, folder):
    """The pages of the result as the service sends them, each in a file; their paths, and a curl
    command that asks for the same pages again over TLS and drops them."""
    token = run.mint("sa")
    paths = []
    targets = []
    token_before = ""
    body = json.dumps({"query": "SELECT * FROM generated.rows_%d_seed_%d" % (rows, SEED), "maxResults": page,
                       "timeoutMs": 10000})
    base = "/corvanta/v2/projects/p/queries"
    status, _, text = run.connect().call("POST", base + "?prettyPrint=false", body,
                                         dict(v.client.bearer(token), **{"Content-Type": "application/json"}))
    while True:
        if status != 200:
            v.fail("a page answered %d" % status)
        paths.append(os.path.join(folder, "page-%05d.json" % len(paths)))
        with open(paths[-1], "wb") as f:
            f.write(text)
        answer = json.loads(text)
        job = answer["jobReference"]["jobId"]
        targets.append("%s/%s?prettyPrint=false&maxResults=%d%s" % (
            base, job, page, ("&pageToken=" + token_before) if token_before else ""))
        if not answer.get("pageToken"):
            host = run.info["hosts"]["corvanta"]
            # The token goes in on curl's standard input, out of its command line.
            curl = ["curl", "-s", "-f", "--cacert", run.info["ca"], "--resolve", "%s:%d:127.0.0.1" % (host, run.port),
                    "-K", "-"]
            for target in targets:
                curl += ["-o", "/dev/null", "https://%s:%d%s" % (host, run.port, target)]
            return paths, (curl, 'header = "Authorization: Bearer %s"\n' % token)
        token_before = answer["pageToken"]
        status, _, text = run.connect().call(
            "GET", "%s/%s?prettyPrint=false&maxResults=%d&pageToken=%s" % (base, job, page, token_before),
            headers=v.client.bearer(token))


def keep_pages(run, rows):
    """Has the stand-in keep the rendered pages of a result of that many rows (some 200 bytes each)
    where a third of the memory left holds them."""
    needed = 256 * rows
    if needed <= j.SEEDED_CACHE_BYTES:
        return
    with open("/proc/meminfo") as f:
        available = next(int(line.split()[1]) * 1024 for line in f if line.startswith("MemAvailable:"))
    budget = min(needed, available // 3)
    run.admin("/generated/cache_bytes", {"bytes": budget})
    if budget < needed:
        print("the stand-in keeps %d MiB of the result's pages, not all: it renders the others in every round" %
              (budget >> 20), flush=True)


def first_cpu(args):
    """The first of the fetches' processors, where the one-core passes run."""
    return (args.cpus or "0").split(",")[0]


def sax_pass(args, paths):
    """One SAX pass over the captured pages on the first of the fetches' processors."""
    sax = subprocess.run(["taskset", "-c", first_cpu(args),
                          os.path.join(args.build, "bench", "bench_sax_pages"), str(args.rows)] + paths,
                         stdout=subprocess.PIPE, check=True).stdout.decode()
    return dict(kv.split("=") for kv in sax.split())


def receive_pass(args, curl):
    """The CPU seconds of curl asking for the captured pages once more over TLS on the first of the
    fetches' processors, and dropping them: what receiving the pages costs without parsing them."""
    command, config = curl
    child = subprocess.Popen(["taskset", "-c", first_cpu(args)] + command, stdin=subprocess.PIPE)
    child.stdin.write(config.encode())
    child.stdin.close()
    _, status, usage = os.wait4(child.pid, 0)
    if 0 != status:
        v.fail("curl asking for the pages ended with status %d" % status)
    return usage.ru_utime + usage.ru_stime


def delivery_pass(args, curl):
    """The wall seconds of curl asking for the captured pages over as many connections at once as
    the driver has workers, on the fetches' processors, and dropping them: how fast the stand-in
    hands out the pages to a client that costs next to nothing, a bound on any fetch's time; and
    curl's CPU seconds, which tell that the bound is the stand-in's where they are well below the
    wall seconds times the processors."""
    command, config = curl
    start = time.monotonic()
    parallel = ["--no-progress-meter", "--parallel", "--parallel-immediate", "--parallel-max", str(args.threads)]
    child = subprocess.Popen((["taskset", "-c", args.cpus] if args.cpus else []) + command[:1] + parallel + command[1:],
                             stdin=subprocess.PIPE)
    child.stdin.write(config.encode())
    child.stdin.close()
    _, status, usage = os.wait4(child.pid, 0)
    if 0 != status:
        v.fail("curl asking for the pages at once ended with status %d" % status)
    return time.monotonic() - start, usage.ru_utime + usage.ru_stime


def peak_rss(args, program, setup, run):
    """The peak RSS of one bound char fetch of this driver per process, for each row count and
    string width."""
    counts, widths = ([int(x) for x in part.split(",")] for part in args.rss.split(":"))
    print("%10s %6s %10s %10s %12s" % ("rows", "width", "row bytes", "rows/s", "peak RSS MiB"))
    for width in widths:
        for rows in counts:
            sql = "SELECT * FROM generated.rows_%d_seed_%d%s" % (rows, SEED, "_wide_%d" % width if width else "")
            expected = run.admin("/generated/checksum", {"rows": rows, "seed": SEED, "width": width})["checksum"]
            connection = v.connection_string(run, RowsFetchedPerBlock=args.page, **v.PAGE_ROAD)
            out = fetch(program, setup.env(), args.cpus, connection, sql, "char", run.info["pid"], False)
            if int(out["rows"]) != rows or out["checksum"] != expected:
                v.fail("%d rows of width %d: %s rows, checksum %s, expected %s" % (rows, width, out["rows"],
                                                                                out["checksum"], expected))
            row_bytes = sum(len(x) for x in j.seeded_tables(SEED, width)[0]) / j.SEEDED_PERIOD
            print("%10d %6d %10.0f %10.0f %12.1f" % (rows, width, row_bytes, rows / float(out["seconds"]),
                                                   int(out["peak_rss_kb"]) / 1024), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rows", type=int, default=1000000)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--cpus", default="")
    parser.add_argument("--modes", default="char,native,getdata,fetchall,fetchmany")
    parser.add_argument("--page", type=int, default=100000)
    parser.add_argument("--threads", type=int, default=8)
    parser.add_argument("--sax", action="store_true")
    parser.add_argument("--rss", default="", help="only this driver's peak RSS: ROWS,...:WIDTH,... "
                        "(string widths, 0 for rows of some 200 bytes), e.g. 100000,10000000:0,1900")
    parser.add_argument("--profile", default="", help="only this driver's fetches, each under perf record (DWARF call graphs) "
                        "into PROFILE/<road>.data")
    parser.add_argument("--profile-tool", default="perf", choices=("perf", "callgrind", "sched"),
                        help="perf record (sampled time), callgrind (instruction counts, repeatable) or perf sched "
                        "record (a timeline of the processors)")
    parser.add_argument("--token-first", action="store_true",
                        help="also fetch with every page token before the rows (road tokfirst)")
    parser.add_argument("--baseline", default="", help="another build's driver library, fetched as \"before\"")
    args = parser.parse_args()
    # The driver reads its message files from a folder given here: a relative one would be taken
    # from its own folder.
    args.build = os.path.abspath(args.build)
    driver = os.path.join(args.build, "cmake", "driver", "libyondarcorvantaodbc.so")
    program = os.path.join(args.build, "bench", "bench_peer_fetch")
    folder = tempfile.mkdtemp(prefix="orvex-peer-")
    os.chmod(folder, 0o755)  # the cluster's own user reaches its folder in it
    os.mkdir(os.path.join(folder, "odbc"))
    os.mkdir(os.path.join(folder, "pg"))
    setup = v.Setup(driver, os.path.join(args.build, "cmake", "driver"), log_level=None,
                    driver_keys={"MaxThreads": args.threads}, folder=os.path.join(folder, "odbc"))
    with open(os.path.join(setup.folder, "odbcinst.ini"), "a") as f:
        f.write("\n[PeerPostgres]\nDriver = %s\nThreading = 0\n" % PEER_DRIVER)
    baseline = None
    if args.baseline:
        args.baseline = os.path.abspath(args.baseline)
        os.mkdir(os.path.join(folder, "before"))
        baseline = v.Setup(args.baseline, os.path.dirname(args.baseline), log_level=None,
                           driver_keys={"MaxThreads": args.threads}, folder=os.path.join(folder, "before"))
    run = v.start_standin(time_limit=7200)
    pin_away(run.info["pid"], args.cpus)
    cluster = None
    try:
        if args.rss:
            peak_rss(args, program, setup, run)
            return
        if args.profile:
            sql = "SELECT * FROM generated.rows_%d_seed_%d" % (args.rows, SEED)
            connection = v.connection_string(run, RowsFetchedPerBlock=args.page, **v.PAGE_ROAD)
            fetch(program, setup.env(), "", connection, sql, "native", run.info["pid"], False)
            for mode in args.modes.split(","):
                if "callgrind" == args.profile_tool:
                    perf = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" +
                            os.path.join(args.profile, mode + ".callgrind"), "--"]
                elif "sched" == args.profile_tool:
                    perf = ["perf", "sched", "record", "-o", os.path.join(args.profile, mode + ".sched"), "--"]
                else:
                    perf = ["perf", "record", "--call-graph", "dwarf,16384", "-F", "2000", "-o",
                            os.path.join(args.profile, mode + ".data"), "--"]
                print(mode, fetch(program, setup.env(), args.cpus, connection, sql, mode, run.info["pid"], False,
                                  perf), flush=True)
                if "sched" == args.profile_tool:
                    subprocess.run([sys.executable, os.path.join(HERE, "sched_timeline.py"),
                                    os.path.join(args.profile, mode + ".sched"),
                                    args.cpus or ",".join(str(c) for c in range(os.cpu_count()))], check=True)
            return
        cluster = Cluster(os.path.join(folder, "pg"))
        table = "seeded_%d" % args.rows
        cluster.load(table, args.rows)
        # Backends are forked from the server, which they take their processors from.
        pin_away(cluster.pid, args.cpus, True)
        expected = run.admin("/generated/checksum", {"rows": args.rows, "seed": SEED})["checksum"]
        ours = v.connection_string(run, RowsFetchedPerBlock=args.page, **v.PAGE_ROAD)
        generated = "SELECT * FROM generated.rows_%d_seed_%d" % (args.rows, SEED)
        roads = [("driver", setup, ours, generated, run.info["pid"], False),
                 ("peer", setup, cluster.connection(), "SELECT * FROM %s" % table, cluster.pid, True)]
        if baseline:
            roads.insert(1, ("before", baseline, ours, generated, run.info["pid"], False))
        if args.token_first:
            roads.insert(1, ("tokfirst", setup, ours, generated + " /* standin:token_first */", run.info["pid"], False))
        # A first read renders the stand-in's pages into its memory, where they all fit (else the
        # stand-in renders some again in every round, and its CPU shows it).
        keep_pages(run, args.rows)
        fetch(program, setup.env(), "", ours, generated, "native", run.info["pid"], False)
        if os.environ.get("ORVEX_BENCH_DUMP"):
            for name, road_setup, connection, sql, pid, children in roads:
                for mode in args.modes.split(","):
                    print("%s %s:" % (name, mode), flush=True)
                    subprocess.run([program, connection, sql, mode], env=road_setup.env(), stdout=subprocess.DEVNULL)
        results = {}
        saxes = []
        receives = []
        deliveries = []
        if args.sax:
            paths, curl = capture_pages(run, args.rows, args.page, folder)
        for turn in range(args.rounds):
            if args.sax:
                saxes.append(sax_pass(args, paths))
                receives.append(receive_pass(args, curl))
                deliveries.append(delivery_pass(args, curl))
            for mode in args.modes.split(","):
                # Each road takes each place in the rounds in turn: the first fetch after the others
                # tends to be slower, which would favour the roads after it.
                for name, road_setup, connection, sql, pid, children in roads[turn % len(roads):] + \
                        roads[:turn % len(roads)]:
                    out = fetch(program, road_setup.env(), args.cpus, connection, sql, mode, pid, children)
                    if int(out["rows"]) != args.rows or out["checksum"] != expected:
                        v.fail("%s %s: %s rows, checksum %s, expected %s" % (name, mode, out["rows"], out["checksum"],
                                                                          expected))
                    results.setdefault((mode, name), []).append(out)
        print("%d rows, checksum %s, cpus %s" % (args.rows, expected, args.cpus or "all"))
        # "app ns/row": the fetch program's own checksum, inside "cpu ns/row" (0 for the pyodbc roads,
        # which sum after the clock); "thread ns/row": the CPU of the program's thread, its calls into
        # the driver and the checksum (0 for the pyodbc roads).
        print("%-8s %-7s %12s %10s %12s %12s %13s %14s %12s" % ("road", "driver", "rows/s", "exec ms", "cpu ns/row",
                                                                "app ns/row", "thread ns/row", "server ns/row",
                                                                "peak RSS MiB"))
        for mode in args.modes.split(","):
            rates = {}
            for name, *_ in roads:
                runs = results[(mode, name)]
                best = min(runs, key=lambda r: float(r["seconds"]))
                rates[name] = args.rows / float(best["seconds"])
                print("%-8s %-7s %12.0f %10.1f %12.0f %12.0f %13.0f %14.0f %12.1f" % (
                    mode, name, rates[name], 1000 * float(best["execute_seconds"]),
                    1e9 * float(best["cpu_seconds"]) / args.rows,
                    1e9 * float(best.get("app_cpu_seconds", 0)) / args.rows,
                    1e9 * float(best.get("thread_cpu_seconds", 0)) / args.rows, 1e9 * best["server_cpu_seconds"] / args.rows,
                    max(int(r["peak_rss_kb"]) for r in runs) / 1024))
            print("%-8s ratio   %12.2f" % (mode, rates["driver"] / rates["peer"]))
            # Every round's rows/s and CPU per row, and the driver against the peer in the same round.
            for name, *_ in roads:
                runs = results[(mode, name)]
                print("%-8s %-7s by round: rows/s %s (median %.0f); cpu ns/row %s (median %.0f)" % (
                    mode, name, " ".join("%.0f" % (args.rows / float(r["seconds"])) for r in runs),
                    statistics.median(args.rows / float(r["seconds"]) for r in runs),
                    " ".join("%.0f" % (1e9 * float(r["cpu_seconds"]) / args.rows) for r in runs),
                    statistics.median(1e9 * float(r["cpu_seconds"]) / args.rows for r in runs)))
            paired = [float(b["seconds"]) / float(a["seconds"])
                      for a, b in zip(results[(mode, "driver")], results[(mode, "peer")])]
            print("%-8s driver/peer rows/s in the same round: %s (median %.2f)" % (
                mode, " ".join("%.2f" % r for r in paired), statistics.median(paired)))
            if baseline:
                print("%-8s before  %12.2f" % (mode, rates["before"] / rates["peer"]))
                # Rounds swing more than most changes move the time: each round's driver against
                # its own round's before.
                paired = [float(a["seconds"]) / float(b["seconds"])
                          for a, b in zip(results[(mode, "driver")], results[(mode, "before")])]
                print("%-8s driver/before time in the same round: median %.3f, %.3f to %.3f" % (
                    mode, statistics.median(paired), min(paired), max(paired)))
                cpu = [float(a["cpu_seconds"]) / float(b["cpu_seconds"])
                       for a, b in zip(results[(mode, "driver")], results[(mode, "before")])]
                print("%-8s driver/before by round: time %s; cpu %s (median %.3f)" % (
                    mode, " ".join("%.3f" % r for r in paired), " ".join("%.3f" % r for r in cpu),
                    statistics.median(cpu)))
        if args.sax:
            # The best pass against each road's best round, as the rows/s above are taken.
            sax = min(saxes, key=lambda r: float(r["ns_per_row"]))
            sax_ns = float(sax["ns_per_row"])
            print("one-core SAX: " + " ".join("%s=%s" % kv for kv in sax.items()))
            print("one-core receive of the same pages (curl over TLS, dropped; its start and handshake included): %.1f cpu ns/row = %.2fx SAX" % (
                1e9 * min(receives) / args.rows, 1e9 * min(receives) / args.rows / sax_ns))
            median_sax = statistics.median(float(r["ns_per_row"]) for r in saxes)
            for mode in args.modes.split(","):
                runs = results[(mode, "driver")]
                best = min(runs, key=lambda r: float(r["seconds"]))
                # Each round's fetch against the pass that began the same round.
                paired = [1e9 * float(r["seconds"]) / args.rows / float(p["ns_per_row"]) for r, p in zip(runs, saxes)]
                print("%-8s against SAX: cpu %.2fx, fetch time %.2fx; medians: cpu %.2fx, fetch time %.2fx; "
                      "fetch time against its round's pass: median %.2fx, %.2fx to %.2fx" % (
                          mode, 1e9 * float(best["cpu_seconds"]) / args.rows / sax_ns,
                          1e9 * float(best["seconds"]) / args.rows / sax_ns,
                          1e9 * statistics.median(float(r["cpu_seconds"]) for r in runs) / args.rows / median_sax,
                          1e9 * statistics.median(float(r["seconds"]) for r in runs) / args.rows / median_sax,
                          statistics.median(paired), min(paired), max(paired)))
            # Where a round's fetch takes little longer than the stand-in takes to hand out the
            # same pages, the stand-in sets its time, not the driver.
            cores = len(args.cpus.split(",")) if args.cpus else len(os.sched_getaffinity(0))
            walls = [wall for wall, _ in deliveries]
            print("the stand-in hands out the pages to curl on %d connections on the fetches' processors in %.1f ms "
                  "at best, %.1f ms median (%.2fx SAX); curl keeps the processors busy %.0f%% (median)" % (
                      args.threads, 1000 * min(walls), 1000 * statistics.median(walls),
                      1e9 * statistics.median(walls) / args.rows / median_sax,
                      100 * statistics.median(cpu / wall / cores for wall, cpu in deliveries)))
            for mode in args.modes.split(","):
                runs = results[(mode, "driver")]
                paired = [float(r["seconds"]) / d for r, d in zip(runs, walls)]
                capped = sum(1 for x in paired if x < 1.15)
                busy = [float(r["cpu_seconds"]) / float(r["seconds"]) / cores for r in runs]
                print("%-8s fetch time against its round's hand-out: median %.2fx, %.2fx to %.2fx; %d of %d rounds "
                      "within 15%% of it (the stand-in's pace); the fetch's processors busy: median %.0f%%, "
                      "%.0f%% to %.0f%%" % (mode, statistics.median(paired), min(paired), max(paired), capped,
                                            len(paired), 100 * statistics.median(busy), 100 * min(busy),
                                            100 * max(busy)))
    finally:
        if cluster:
            cluster.stop()
        run.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
