#!/usr/bin/python3
"""A process that forks while it holds a connection and a partly fetched statement of the warehouse
driver, through unixODBC against the stand-in: the child frees what it inherited (or leaves it to its
exit), which neither crashes nor hangs it nor disturbs the parent, whose fetch then goes on to the
last row; a call on an inherited statement in the child is refused with HY000; a connection the
child makes itself runs its queries, asynchronous ones too once the parent has run one. Through Perl
DBI (DBD::ODBC, with and without AutoInactiveDestroy) and pyodbc (os.fork and multiprocessing), on
pages or, with --storage, over the storage read path in the stand-in's namespace, where the child's
own results go over pages.

    vantu_fork_test.py <driver library> <messages folder> [check...] [--storage]
"""
import os
import signal
import sys

import vantu_dm as v

DSN = "vantufork"
# The results stay on pages, or with --storage go over the storage read service (gRPC), whose host
# name resolves in the stand-in's own namespace only.
STORAGE = "--storage" in sys.argv
CONNECT = DSN + ";HTAPI_ActivationThreshold=%d" % (1 if STORAGE else 4294967295)
ROWS = 250000
BIG = "SELECT * FROM generated.rows_%d" % ROWS
PEOPLE = "SELECT id, name FROM ds1.people ORDER BY id"
PEOPLE_ROWS = "1 Ada,2 Brian,3 Chen,4 Dara,5 \u00c9mile"
FIRST_IDS = ",".join(str(i) for i in range(10))
# The parent's rows: ids 0 to ROWS-1 in order, so their count and sum witness a complete result.
PARENT_LINE = "parent rows %d sum %d ordered 1" % (ROWS, ROWS * (ROWS - 1) // 2)


class Context(v.Checks):
    def __init__(self, run, setup):
        self.run = run
        self.setup = setup
        v.Checks.__init__(self)

    def program(self, argv, name, streams=True):
        """Runs a client program; its exit status (negative for a signal) and its output lines. Its
        large results went the road of the run (the stand-in's journal of streams read)."""
        mark = self.run.mark()
        status, text = v.run_in_group(argv, self.setup.env(), 300)
        print("  %s: exit %d\n    %s" % (name, status, text.replace("\n", "\n    ")))
        if streams:
            read = [e for e in self.run.journal(mark, "grpc") if e.get("method") == "ReadRows"]
            self.expect(bool(read) == STORAGE, "%s: %d streams read" % (name, len(read)))
        return status, text.splitlines()


def signal_name(status):
    return ("signal %s" % signal.Signals(-status).name) if status < 0 else ("exit %d" % status)


# The parent reads a few rows, forks, waits for its child and then reads the rest; the child runs the
# named ending. The child's status and lines come after the parent's last line.
PERL = r'''
use strict; use warnings; use DBI; use POSIX ();
my ($dsn, $ending, $query, $people) = @ARGV;
my $dbh = DBI->connect("dbi:ODBC:DSN=$dsn", "", "", {RaiseError => 1, PrintError => 0,
    AutoInactiveDestroy => ($ending =~ /inactive/ ? 1 : 0)});
my $sth = $dbh->prepare($query);
$sth->execute;
my ($rows, $sum, $ordered) = (0, 0, 1);
my $take = sub { my $id = $_[0]; $ordered = 0 if $id != $rows; $rows++; $sum += $id; };
for (1 .. 10) { $take->($sth->fetchrow_arrayref->[0]); }
$| = 1;
my $pid = fork();
die "fork: $!" unless defined $pid;
if ($pid == 0) {
    if ($ending =~ /call/) {
        # A fetch on the inherited statement is refused, and says why.
        $sth->{RaiseError} = 0;
        my $row = $sth->fetchrow_arrayref;
        print "child fetch ", (defined $row ? "row" : "refused " . ($sth->state // "")), "\n";
    }
    if ($ending =~ /own/) {
        my $own = DBI->connect("dbi:ODBC:DSN=$dsn", "", "", {RaiseError => 1, PrintError => 0});
        my $names = $own->selectall_arrayref($people);
        print "child own ", join(",", map { "$_->[0] $_->[1]" } @$names), "\n";
        # A large result of its own, left after a few rows: its readers stop in this process.
        my $big = $own->prepare($query);
        $big->execute;
        my @first = map { $big->fetchrow_arrayref->[0] } 1 .. 10;
        $big->finish;
        print "child own first ", join(",", @first), "\n";
        $own->disconnect;
    }
    if ($ending =~ /undef/) {
        undef $sth;
        undef $dbh;
        print "child freed\n";
    }
    if ($ending =~ /disconnect/) {
        $sth->finish;
        $dbh->disconnect;
        print "child disconnected\n";
    }
    exit 0;
}
waitpid($pid, 0);
my $status = $?;
while (my $row = $sth->fetchrow_arrayref) { $take->($row->[0]); }
print "parent rows $rows sum $sum ordered $ordered\n";
print "child status ", ($status & 127 ? "signal " . ($status & 127) : "exit " . ($status >> 8)), "\n";
$sth->finish;
$dbh->disconnect;
'''


def run_forking(c, name, program, ending):
    """Runs a program that forks while it reads BIG; gives the lines it printed."""
    label = "%s %s" % (name, ending)
    status, lines = c.program(program + [CONNECT, ending, BIG, PEOPLE], label)
    c.expect(status == 0, "%s: the program ends normally: %s" % (label, signal_name(status)))
    c.expect(PARENT_LINE in lines, "%s: the parent reads every row: %r" % (label, lines))
    c.expect("child status exit 0" in lines, "%s: the child ends normally: %r" % (label, lines))
    return lines


def perl_fork(c, ending):
    return run_forking(c, "perl", ["perl", "-e", PERL], ending)


def check_perl_child_exits(c):
    """The child leaves the inherited handles to its exit, where DBI frees them."""
    perl_fork(c, "exit")
    perl_fork(c, "exit inactive")


def check_perl_child_frees(c):
    for ending in ("undef", "undef inactive", "disconnect"):
        lines = perl_fork(c, ending)
        want = "child disconnected" if "disconnect" in ending else "child freed"
        c.expect(want in lines, "perl %s: the child's free returns: %r" % (ending, lines))


def check_perl_child_calls_and_connects(c):
    lines = perl_fork(c, "call own undef")
    c.expect("child fetch refused HY000" in lines, "the child's fetch is refused with HY000: %r" % lines)
    c.expect("child own " + PEOPLE_ROWS in lines, "the child's own connection queries: %r" % lines)
    c.expect("child own first " + FIRST_IDS in lines, "the child's own large result: %r" % lines)


PYTHON = r'''
import gc, os, sys
import pyodbc
pyodbc.pooling = False
dsn, ending, query, people = sys.argv[1:5]

def own_rows():
    own = pyodbc.connect("DSN=" + dsn, autocommit=True)
    names = ",".join("%d %s" % (r[0], r[1]) for r in own.cursor().execute(people).fetchall())
    # A large result of its own, left after a few rows: its readers stop in this process.
    big = own.cursor().execute(query)
    first = [big.fetchone()[0] for _ in range(10)]
    big.close()
    own.close()
    return names + " first " + ",".join(map(str, first))

cn = pyodbc.connect("DSN=" + dsn, autocommit="manual" not in ending)
cur = cn.cursor()
cur.execute(query)
ids = [cur.fetchone()[0] for _ in range(10)]
sys.stdout.flush()
if ending.startswith("multiprocessing"):
    import multiprocessing
    def child(writer):
        out = []
        if "call" in ending:
            try:
                cur.fetchone()
                out.append("child fetch row")
            except pyodbc.Error as e:
                out.append("child fetch refused " + e.args[0])
        out.append("child own " + own_rows())
        writer.send(out)
    context = multiprocessing.get_context("fork")
    reader, writer = context.Pipe(duplex=False)
    process = context.Process(target=child, args=(writer,))
    process.start()
    writer.close()
    try:
        lines = reader.recv()
    except EOFError:
        lines = ["child sent nothing"]
    for line in lines:
        print(line)
    process.join()
    status = process.exitcode
else:
    pid = os.fork()
    if pid == 0:
        if "call" in ending:
            try:
                cur.fetchone()
                print("child fetch row")
            except pyodbc.Error as e:
                print("child fetch refused " + e.args[0])
        if "own" in ending:
            print("child own " + own_rows())
        if "close" in ending:
            cur.close()
            cn.close()
        del cur, cn
        gc.collect()
        print("child freed")
        sys.stdout.flush()
        # The ordinary end of a process: exit handlers and static destructors run.
        sys.exit(0)
    _, raw = os.waitpid(pid, 0)
    status = -os.WTERMSIG(raw) if os.WIFSIGNALED(raw) else os.WEXITSTATUS(raw)
ids += [r[0] for r in cur.fetchall()]
print("parent rows %d sum %d ordered %d" % (len(ids), sum(ids), int(ids == list(range(len(ids))))))
print("child status " + ("signal %d" % -status if status < 0 else "exit %d" % status))
cur.close()
cn.close()
'''


def python_fork(c, ending):
    return run_forking(c, "python", ["/usr/bin/python3", "-c", PYTHON], ending)


def check_python_fork(c):
    """os.fork: the child drops the inherited objects to the collector, or closes them first (a
    connection without autocommit rolls back first, which the child cannot)."""
    for ending in ("gc", "close", "manual close", "call own close"):
        lines = python_fork(c, ending)
        c.expect("child freed" in lines, "python %s: the child's free returns: %r" % (ending, lines))
        if "call" in ending:
            c.expect("child fetch refused HY000" in lines, "python: the child's fetch is refused: %r" % lines)
            c.expect("child own %s first %s" % (PEOPLE_ROWS, FIRST_IDS) in lines,
                     "python: the child's own connection queries: %r" % lines)


def check_python_multiprocessing(c):
    lines = python_fork(c, "multiprocessing call")
    c.expect("child fetch refused HY000" in lines, "multiprocessing: the child's fetch is refused: %r" % lines)
    c.expect("child own %s first %s" % (PEOPLE_ROWS, FIRST_IDS) in lines,
             "multiprocessing: the child's own connection queries: %r" % lines)


# The parent runs a query asynchronously (the workers of the process's task pool start in it), then
# forks; the child runs one asynchronously on a connection of its own and polls it to its end.
ASYNC = r'''
import ctypes, os, sys, time
sys.path.insert(0, sys.argv[1])
import vantu_dm as v
dsn, people = sys.argv[2:4]
SQL_ATTR_ASYNC_ENABLE, SQL_STILL_EXECUTING = 4, 2

def asynchronous_rows(cn):
    dm = cn.dm
    st = cn.statement()
    st.call("SQLSetStmtAttr", SQL_ATTR_ASYNC_ENABLE, ctypes.c_void_p(1), 0)
    started = rc = dm.lib.SQLExecDirect(st.h, people.encode(), v.SQL_NTS)
    while rc == SQL_STILL_EXECUTING:
        time.sleep(0.01)
        rc = dm.lib.SQLExecDirect(st.h, people.encode(), v.SQL_NTS)
    st.call("SQLSetStmtAttr", SQL_ATTR_ASYNC_ENABLE, ctypes.c_void_p(0), 0)
    rows = ",".join("%s %s" % tuple(r) for r in st.fetch_all())
    st.call("SQLFreeStmt", 1)  # SQL_DROP
    return "%s %d %s" % ("started" if started == SQL_STILL_EXECUTING else "ran", rc, rows)

# The parent's connection stays open over the fork, and with it the driver and its task pool.
kept = v.DriverManager().connect("DSN=" + dsn)
print("parent " + asynchronous_rows(kept))
sys.stdout.flush()
pid = os.fork()
if pid == 0:
    print("child " + asynchronous_rows(v.DriverManager().connect("DSN=" + dsn)))
    sys.stdout.flush()
    os._exit(0)
_, raw = os.waitpid(pid, 0)
print("child status " + ("signal %d" % os.WTERMSIG(raw) if os.WIFSIGNALED(raw) else "exit %d" % os.WEXITSTATUS(raw)))
print("parent again " + asynchronous_rows(kept))
kept.close()
'''


def check_python_asynchronous_in_child(c):
    status, lines = c.program(["/usr/bin/python3", "-c", ASYNC, v.HERE, CONNECT, PEOPLE], "python asynchronous",
                              streams=False)
    want = "started 0 " + PEOPLE_ROWS
    c.expect(status == 0 and lines[:4] == ["parent " + want, "child " + want, "child status exit 0",
                                           "parent again " + want],
             "an asynchronous query in the parent and then in the child: %s %r" % (signal_name(status), lines))


CHECKS = [check_perl_child_exits, check_perl_child_frees, check_perl_child_calls_and_connects, check_python_fork,
          check_python_multiprocessing, check_python_asynchronous_in_child]


def main():
    if "san" in os.environ.get("LD_PRELOAD", ""):
        # Seen with clang 14's runtime: a parent thread held an allocator lock at the fork, and the
        # child's next malloc waited on it for good.
        print("skipped: a sanitizer runtime's allocator takes no lock at fork, so a forked child's malloc can wait "
              "forever on a lock another thread of the parent held")
        sys.exit(77)
    if STORAGE:
        code = v.in_default_universe(sys.argv)
        if code is not None:
            sys.exit(code)
    chosen = [a for a in sys.argv[3:] if not a.startswith("--")]
    v.run_checks(CHECKS, DSN, lambda run, setup, pyodbc: Context(run, setup), chosen)


if __name__ == "__main__":
    main()
