#!/usr/bin/python3
"""A timeline of one fetch process from a `perf sched record` of it: for each bucket of time (10 ms by
default) and each processor given, the share of the bucket that the process's first thread (the
application's, R), its other threads (the page workers and helpers, W), other tasks (O) and nothing
(idle, I) ran there, from the process's first slice to its last.

    sched_timeline.py <perf sched data> <processors, e.g. 4,5> [--bucket-ms N] [--comm NAME]

The process is the first task named NAME (default bench_peer_fetc, the name the kernel keeps of
bench_peer_fetch) to run on the processors."""
import argparse
import collections
import re
import subprocess
import sys

SLICE = re.compile(r"\s*([\d.]+)\s+\[(\d+)\]\s+(.*?)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s*$")
TASK = re.compile(r"(.*)\[(\d+)(?:/(\d+))?\]$")


def slices(path, cpus):
    """(end us, cpu, name, tid, pid, run us) of every slice that ran on the processors."""
    out = subprocess.run(["perf", "sched", "timehist", "-i", path, "-C", cpus], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, check=True).stdout.decode("utf-8", "replace")
    for line in out.splitlines()[3:]:
        m = SLICE.match(line)
        if not m:
            continue
        end, cpu, task, _, _, run = m.groups()
        t = TASK.match(task)
        name, tid, pid = (t.group(1), t.group(2), t.group(3) or t.group(2)) if t else (task, "", "")
        yield round(float(end) * 1e6), int(cpu), name, tid, pid, round(float(run) * 1e3)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("data")
    parser.add_argument("cpus")
    parser.add_argument("--bucket-ms", type=int, default=10)
    parser.add_argument("--comm", default="bench_peer_fetc")
    args = parser.parse_args()
    cpus = [int(c) for c in args.cpus.split(",")]
    rows = list(slices(args.data, args.cpus))
    pid = next((r[4] for r in rows if r[2] == args.comm), None)
    if pid is None:
        sys.exit("no task %s ran on processors %s" % (args.comm, args.cpus))
    ours = [r for r in rows if r[4] == pid]
    start = min(end - run for end, _, _, _, _, run in ours)
    stop = max(end for end, _, _, _, _, _ in ours)
    bucket = 1000 * args.bucket_ms
    count = (stop - start) // bucket + 1
    shares = [[collections.Counter() for _ in cpus] for _ in range(count)]
    for end, cpu, name, tid, task_pid, run in rows:
        if cpu not in cpus:
            continue
        kind = "I" if name == "<idle>" else ("O" if task_pid != pid else ("R" if tid == pid else "W"))
        at = max(end - run, start)
        while at < min(end, stop):
            i = (at - start) // bucket
            upto = min(end, stop, start + (i + 1) * bucket)
            shares[i][cpus.index(cpu)][kind] += upto - at
            at = upto
    print("per %d ms and processor: %% of the application's thread (R), the process's other threads (W), "
          "other tasks (O), idle (I)" % args.bucket_ms)
    print("  ms  " + " | ".join("cpu %-14d" % c for c in cpus))
    totals = collections.Counter()
    for i, row in enumerate(shares):
        cells = []
        for share in row:
            cells.append("R%3.0f W%3.0f O%2.0f I%3.0f" % tuple(100.0 * share[k] / bucket for k in "RWOI"))
            totals.update(share)
        print("%4d  %s" % (i * args.bucket_ms, " | ".join(cells)))
    print("total ms: " + " ".join("%s=%.1f" % (k, totals[k] / 1000.0) for k in "RWOI"))


if __name__ == "__main__":
    main()
