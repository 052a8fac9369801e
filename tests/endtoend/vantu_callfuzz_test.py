#!/usr/bin/python3
"""Random sequences of ODBC calls from a seed against the stand-in, with the driver loaded directly
and through unixODBC: handles of every kind allocated and freed, attributes set and read (valid and
invalid values, at the wrong time), connects and disconnects, a small pool of statements prepared and
executed, columns and parameters bound with random C types, sizes and indicators, fetches, SQLGetData,
data at execution (sometimes left halfway), cursors closed, cancels from a second thread, catalog
functions and diagnostics, in ANSI and wide forms.

After every call: a return code the function may give; SQL_ERROR and SQL_SUCCESS_WITH_INFO leave a
record with a 5-character SQLSTATE; the call returns within a bound; a handle stays usable after an
error. Each statement's possible states are followed (S1 to S10) and the SQLSTATE a state refuses a
call with is checked where the driver answers (loaded directly). Every seed runs in a child process
of its own, so that a crash or a hang ends only that run; its calls are logged to a file whose end is
printed on a failure.

    vantu_callfuzz_test.py <driver library> <messages folder> [--seed S] [--seeds N] [--calls N]
                           [--seconds T] [--mode direct|manager|both] [--keep-logs]
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import random
import subprocess
import sys
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

HERE = os.path.abspath(__file__)
H = ctypes.c_void_p
S, US, I = ctypes.c_short, ctypes.c_ushort, ctypes.c_int32
L, UL = v.SQLLEN, v.SQLULEN
CALL_BOUND = 60  # seconds any one call may take
MAXROWS = 4  # the largest row array and parameter set the fuzzer sets; every array holds this many

T2 = [H, S] * 2
T3 = [H, S] * 3
T4 = [H, S] * 4
SIGNATURES = {
    "SQLAllocHandle": [S, H, H], "SQLFreeHandle": [S, H],
    "SQLSetEnvAttr": [H, I, H, I], "SQLGetEnvAttr": [H, I, H, I, H],
    "SQLSetConnectAttr": [H, I, H, I], "SQLGetConnectAttr": [H, I, H, I, H],
    "SQLSetStmtAttr": [H, I, H, I], "SQLGetStmtAttr": [H, I, H, I, H],
    "SQLDriverConnect": [H, H, H, S, H, S, H, US], "SQLConnect": [H] + T3, "SQLDisconnect": [H],
    "SQLPrepare": [H, H, I], "SQLExecute": [H], "SQLExecDirect": [H, H, I],
    "SQLNumParams": [H, H], "SQLDescribeParam": [H, US, H, H, H, H],
    "SQLBindParameter": [H, US, S, S, S, UL, S, H, L, H], "SQLBindCol": [H, US, S, H, L, H],
    "SQLFetch": [H], "SQLFetchScroll": [H, S, L], "SQLExtendedFetch": [H, US, L, H, H],
    "SQLGetData": [H, US, S, H, L, H], "SQLSetPos": [H, UL, US, US], "SQLMoreResults": [H],
    "SQLCloseCursor": [H], "SQLFreeStmt": [H, US], "SQLCancel": [H], "SQLNumResultCols": [H, H],
    "SQLDescribeCol": [H, US, H, S, H, H, H, H, H], "SQLColAttribute": [H, US, US, H, S, H, H],
    "SQLRowCount": [H, H], "SQLGetDiagRec": [S, H, S, H, H, H, S, H], "SQLGetDiagField": [S, H, S, S, H, S, H],
    "SQLEndTran": [S, H, S], "SQLNativeSql": [H, H, I, H, I, H], "SQLGetInfo": [H, US, H, S, H],
    "SQLGetTypeInfo": [H, S], "SQLTables": [H] + T4, "SQLColumns": [H] + T4, "SQLPrimaryKeys": [H] + T3,
    "SQLStatistics": [H] + T3 + [US, US], "SQLProcedures": [H] + T3, "SQLSpecialColumns": [H, US] + T3 + [US, US],
    "SQLParamData": [H, H], "SQLPutData": [H, H, L],
    "SQLGetDescField": [H, S, S, H, I, H], "SQLSetDescField": [H, S, S, H, I],
    "SQLGetDescRec": [H, S, H, S, H, H, H, H, H, H, H], "SQLCopyDesc": [H, H],
    "SQLGetCursorName": [H, H, S, H], "SQLSetCursorName": [H, H, S], "SQLGetFunctions": [H, US, H],
}
WIDE = {"SQLSetConnectAttr", "SQLGetConnectAttr", "SQLSetStmtAttr", "SQLGetStmtAttr", "SQLDriverConnect",
        "SQLConnect", "SQLPrepare", "SQLExecDirect", "SQLDescribeCol", "SQLColAttribute", "SQLGetDiagRec",
        "SQLGetDiagField", "SQLNativeSql", "SQLGetInfo", "SQLGetTypeInfo", "SQLTables", "SQLColumns",
        "SQLPrimaryKeys", "SQLStatistics", "SQLProcedures", "SQLSpecialColumns", "SQLGetDescField",
        "SQLSetDescField", "SQLGetDescRec", "SQLGetCursorName", "SQLSetCursorName"}

OK, INFO, NODATA, NEED, ERROR, STILL, INVALID = 0, 1, 100, 99, -1, 2, -2
BASE = {OK, INFO, ERROR}
# The return codes a function may give besides SQL_SUCCESS, SQL_SUCCESS_WITH_INFO and SQL_ERROR.
MORE_CODES = {
    "SQLFetch": {NODATA}, "SQLFetchScroll": {NODATA}, "SQLExtendedFetch": {NODATA}, "SQLGetData": {NODATA},
    "SQLMoreResults": {NODATA}, "SQLExecute": {NODATA, NEED}, "SQLExecDirect": {NODATA, NEED},
    "SQLParamData": {NODATA, NEED}, "SQLSetPos": {NODATA, NEED}, "SQLGetDiagRec": {NODATA},
    "SQLGetDiagField": {NODATA}, "SQLGetDescRec": {NODATA}, "SQLGetDescField": {NODATA},
    "SQLDriverConnect": {NODATA}, "SQLGetEnvAttr": {NODATA}, "SQLGetConnectAttr": {NODATA},
}
# The SQLSTATEs of an ODBC 2 application for those the model expects.
ODBC2_STATES = {"HY010": "S1010", "HY009": "S1009", "HY011": "S1011", "HY092": "S1092", "HY090": "S1090",
                "HY003": "S1003", "HY024": "S1000", "HY106": "S1106", "HYC00": "S1C00", "HY091": "S1091",
                "HY096": "S1096", "HY104": "S1104", "HY105": "S1105", "HY004": "S1004", "HY109": "S1109"}
# Argument errors, which a call may give before it looks at the state.
ARGUMENT_STATES = {"HY003", "HY009", "HY090", "HY091", "HY092", "HY024", "HY096", "HY104", "HY105", "HY106",
                   "07009", "HYC00", "HY004"}
ARGUMENT_STATES |= {ODBC2_STATES.get(x, x) for x in ARGUMENT_STATES} | {"S1002", "S1093"}
# Functions whose failures post no record of their own.
NO_RECORD = {"SQLGetDiagRec", "SQLGetDiagField", "SQLFreeHandle"}
SQL_DIAG_NUMBER, SQL_DIAG_SQLSTATE = 2, 4

# (kind, text, markers): a query, DML, a script of several results, a failing statement
POOL = [
    ("query", "SELECT id, name, score FROM ds1.people ORDER BY id", 0),
    ("query", "SELECT id, name FROM ds1.people WHERE id = ?", 1),
    ("query", "SELECT ? AS a, ? AS b", 2),
    ("query", "SELECT * FROM generated.rows_300_seed_3", 0),
    ("query", "SELECT id FROM ds1.people /* standin:polls=3 */", 0),
    ("query", "SELECT {d '2020-01-02'} AS d, {fn UCASE('x')} AS u", 0),
    ("dml", "UPDATE ds1.people SET name = name WHERE id = 0", 0),
    ("dml", "INSERT INTO ds2.callfuzz (id, name) VALUES (?, ?)", 2),
    ("script", "SELECT 1 AS a; SELECT 2 AS b, 3 AS c", 0),
    ("script", "SELECT 1 AS a; UPDATE ds1.people SET name = name WHERE id = 0; SELECT ? AS p", 1),
    ("bad", "SELEC 1", 0),
    ("bad", "SELECT ? + ? AS x FROM ds1.nowhere", 2),
]
SLOW = "SELECT id FROM ds1.people /* standin:polls=30 */"

# C types: (code, fixed size or None for a length-taking type)
C_TYPES = [(1, None), (-8, None), (-2, None), (-16, 4), (-18, 4), (-15, 2), (-17, 2), (-26, 1), (-28, 1),
           (-25, 8), (-27, 8), (8, 8), (7, 4), (-7, 1), (2, 19), (91, 6), (92, 6), (93, 16), (-11, 16),
           (103, 28), (101, 28), (110, 28), (9, 6), (10, 6), (11, 16), (99, None), (4, 4), (5, 2), (12345, None)]
SQL_TYPES = [1, 12, -1, -9, -10, 4, 5, -6, -5, 8, 6, 7, -7, -3, -4, 2, 3, 91, 92, 93, -11, 103, 999]
INDICATORS = ["len", "len", "nts", "null", "dae", "lendae", "zero", "odd", "default"]

STATES = ["S1", "P", "S4", "S4p", "S5", "S5p", "S6", "S6p", "S7", "S7p", "S8", "S8p", "S9", "S9p", "S10", "S10p"]
ALL = frozenset(STATES)


def prep(s):
    return s == "P" or s.endswith("p")


def base(s):
    return "P" if s == "P" else s.rstrip("p")


def at(b, s):
    """State b (S4...S10) with the preparedness of s."""
    return b + "p" if prep(s) else b


def closed(s):
    return "P" if prep(s) else "S1"


NEEDING = {"S8", "S9", "S10"}
CURSOR = {"S5", "S6", "S7"}


def on_a_row(s, o):
    """The refusals of a call on the cursor's row (SQLGetData, SQLSetPos): no cursor, or not on a row."""
    b = base(s)
    if b in NEEDING or b in ("S1", "P"):
        return "HY010", [s]
    if b in ("S4", "S5"):
        return "24000", [s]
    return None, [s]


class Failure(Exception):
    pass


# --- the worker: one seed's calls in a process of its own -------------------------------------

class Mem:
    """Buffers of the C heap (the sanitizer's and valgrind's when they run), each followed by a guard:
    free() fails the run when a call wrote past the buffer's end, whoever wrote (the driver, or the
    manager, which no sanitizer watches), before the write can reach a neighbouring block. Under
    AddressSanitizer the guard is poisoned too, so that the driver's write into it is reported where
    it is made."""
    libc = ctypes.CDLL(None)
    libc.malloc.restype = ctypes.c_void_p
    libc.malloc.argtypes = [ctypes.c_size_t]
    libc.free.argtypes = [ctypes.c_void_p]
    poison = getattr(libc, "__asan_poison_memory_region", None)
    unpoison = getattr(libc, "__asan_unpoison_memory_region", None)
    if poison is not None:
        poison.argtypes = unpoison.argtypes = [ctypes.c_void_p, ctypes.c_size_t]
        poison.restype = unpoison.restype = None
    GUARD = 64
    FILL = 0x5a

    def __init__(self, size, fill=b""):
        self.size = size
        self.addr = self.libc.malloc(max(size, 1) + self.GUARD)
        ctypes.memset(self.addr, self.FILL, max(size, 1) + self.GUARD)
        if fill:
            ctypes.memmove(self.addr, fill, min(len(fill), size))
        if self.poison:
            self.poison(self.addr + max(size, 1), self.GUARD)

    def free(self):
        if self.addr:
            if self.unpoison:
                self.unpoison(self.addr + max(self.size, 1), self.GUARD)
            guard = ctypes.string_at(self.addr + max(self.size, 1), self.GUARD)
            self.libc.free(self.addr)
            self.addr = None
            if guard != bytes([self.FILL]) * self.GUARD:
                past = max(i for i, b in enumerate(guard) if b != self.FILL) + 1 + max(self.size, 1) - self.size
                raise Failure("%d bytes were written past the end of a buffer of %d" % (past, self.size))

    def raw(self, n=None):
        return ctypes.string_at(self.addr, self.size if n is None else n)


class Handle:
    def __init__(self, kind, h, parent=None):
        self.kind, self.h, self.parent = kind, h, parent
        self.bufs = []  # buffers the driver may still read or write through this handle
        self.children = []


class Stmt(Handle):
    def __init__(self, h, conn):
        super().__init__(v.SQL_HANDLE_STMT, h, conn)
        self.states = frozenset(["S1"])
        self.kind_prepared = None  # the pool entry last prepared
        self.col_bufs, self.param_bufs = [], []
        self.ard = self.apd = None  # explicit descriptors
        self.dae = set()  # values (pointers) of parameters bound at execution
        self.named = False
        self.closed_by_cancel = False  # the last call was a cancel (SQLCloseCursor may then succeed)


class Worker:
    def __init__(self, library, mode, seed, conn_text, admin, dsn, log):
        self.lib = ctypes.CDLL(library)
        for name, args in SIGNATURES.items():
            for n in ([name, name + "W"] if name in WIDE else [name]):
                f = getattr(self.lib, n)
                f.argtypes = args
                f.restype = ctypes.c_short
        self.mode, self.direct = mode, mode == "direct"
        # Without a driver manager the driver's wide text is UTF-32 (the manager's UTF-16 otherwise).
        self.unit, self.wenc = (4, "utf-32-le") if self.direct else (2, "utf-16-le")
        self.rng = random.Random(seed)
        self.conn_text, self.admin_url, self.dsn = conn_text, admin, dsn
        self.log = log
        self.count = 0
        self.envs, self.conns, self.stmts, self.descs = [], [], [], []
        self.current = None  # (name, start) of the call running
        self.names = 0
        self.pending_failure = False

    # calls ------------------------------------------------------------------------------------

    def say(self, text):
        self.log.write(text + "\n")
        self.log.flush()

    def call(self, name, *args, wide=False, diag=None):
        """Calls the function (its W form when wide), checks its return code and, for SQL_ERROR and
        SQL_SUCCESS_WITH_INFO, the first record on diag=(kind, handle); returns (rc, outcome) where the
        outcome is ok, info, nodata, need, still or the SQLSTATE of an error."""
        fname = name + "W" if wide else name
        self.count += 1
        shown = ", ".join(self.show(a) for a in args)
        self.say("%d %s(%s)" % (self.count, fname, shown))
        self.current = (fname, time.monotonic())
        rc = getattr(self.lib, fname)(*args)
        self.current = None
        allowed = BASE | MORE_CODES.get(name, set())
        if rc not in allowed:
            raise Failure("%s returned %d, not one of %s" % (fname, rc, sorted(allowed)))
        outcome = {OK: "ok", INFO: "info", NODATA: "nodata", NEED: "need", STILL: "still"}.get(rc)
        if rc in (ERROR, INFO) and name not in NO_RECORD and diag is not None:
            state = self.first_state(*diag)
            if state is None:
                raise Failure("%s returned %d without a diagnostic record" % (fname, rc))
            if rc == ERROR:
                outcome = state
        elif rc == ERROR:
            outcome = "error"
        made = [a._obj.value for a in args if type(a).__name__ == "CArgObject" and isinstance(a._obj, H)]
        self.say("   -> %s%s" % (outcome, " (%s)" % made[0] if made and name == "SQLAllocHandle" else ""))
        return rc, outcome

    def show(self, a):
        if isinstance(a, Mem):
            return "buf%d" % a.size
        if isinstance(a, ctypes._SimpleCData):
            return repr(a.value)
        return repr(a) if not isinstance(a, bytes) else repr(a[:60])

    def first_state(self, kind, handle):
        wide = self.rng.random() < 0.5
        unit = self.unit if wide else 1
        state = Mem(6 * unit)
        native = ctypes.c_int32()
        text = Mem(1024 * unit)
        size = ctypes.c_short()
        fn = self.lib.SQLGetDiagRecW if wide else self.lib.SQLGetDiagRec
        rc = fn(kind, handle, 1, state.addr, ctypes.byref(native), text.addr, 1024, ctypes.byref(size))
        got = None
        if rc in (OK, INFO):
            raw = state.raw(5 * unit)
            got = raw.decode(self.wenc if wide else "latin-1", "replace")
            if len(got) != 5 or not got.isalnum():
                state.free()
                text.free()
                raise Failure("a diagnostic record with the SQLSTATE %r" % raw)
            size = min(max(size.value, 0), 1023)
            self.say("   %s %s" % (got, text.raw(size * unit).decode(self.wenc if wide else "utf-8", "replace")[:300]))
            number = ctypes.c_int32(-1)
            rc = self.lib.SQLGetDiagField(kind, handle, 0, SQL_DIAG_NUMBER, ctypes.byref(number), 0, None)
            if rc != OK or number.value < 1:
                raise Failure("SQL_DIAG_NUMBER gave %d (rc %d) after a record was read" % (number.value, rc))
        state.free()
        text.free()
        return got

    def text(self, s, wide):
        """The statement text as a buffer in the form's encoding, with its terminator."""
        data = (s + "\0").encode(self.wenc) if wide else (s.encode("utf-8") + b"\0")
        return Mem(len(data), data)

    # the model of a statement ----------------------------------------------------------------------

    def expect(self, st, call, rule, outcome):
        """rule(state) gives (expected outcome or None for any, next states for the outcome); the
        statement's possible states become those after the call. A state whose expected outcome is not
        the actual one is dropped; with none left the driver answered against the state tables."""
        nexts, wrong = set(), []
        odbc2 = self.direct and st.parent.parent.version == 2
        for s in st.states:
            want, after = rule(s, outcome)
            if odbc2 and want is not None:
                want = ODBC2_STATES.get(want, want)
            if not self.direct:
                # The manager answers from states of its own, which part from the driver's (a
                # refused prepare on an open cursor is the cursor's end to it): every state stays
                # possible.
                nexts |= set(after)
                continue
            if want is not None and not matches(want, outcome):
                wrong.append("%s in %s: %s, expected %s" % (call, s, outcome, want))
                continue
            nexts |= set(after)
        if not nexts:
            raise Failure("; ".join(sorted(wrong)))
        st.states = frozenset(nexts)
        # (a refused call keeps the cursor a cancel closed closable once more)
        if outcome in ("ok", "info", "nodata", "need") or call == "SQLCloseCursor":
            st.closed_by_cancel = False
        if len(st.states) < 4:
            self.say("   states %s" % ",".join(sorted(st.states)))

    def after_execution(self, s, outcome, kind, prepared):
        """The states after an execution of a statement of the kind that gave the outcome."""
        if outcome in ("ok", "info"):
            if kind == "dml":
                return [at("S4", "P" if prepared else "S1")]
            if kind == "query":
                return [at("S5", "P" if prepared else "S1")]
            return [at("S4", "P" if prepared else "S1"), at("S5", "P" if prepared else "S1")]
        if outcome == "nodata":
            return [at("S4", "P" if prepared else "S1")]
        if outcome == "need":
            return [at("S8", "P" if prepared else "S1")]
        if outcome == "still":
            raise Failure("an execution returned SQL_STILL_EXECUTING without asynchronous execution")
        return ["P" if prepared else "S1"]

    # actions -----------------------------------------------------------------------------------

    def pick(self, items):
        return self.rng.choice(items) if items else None

    def live_conns(self):
        return [c for c in self.conns if c.connected]

    def step(self):
        r = self.rng
        stmts = self.stmts
        actions = [
            (3, self.a_alloc_env), (2, self.a_free_env), (4, self.a_alloc_conn), (3, self.a_connect),
            (2, self.a_disconnect), (2, self.a_free_conn), (6, self.a_alloc_stmt), (3, self.a_free_stmt_handle),
            (3, self.a_alloc_desc), (2, self.a_free_desc), (5, self.a_conn_attr), (6, self.a_stmt_attr),
            (2, self.a_env_attr), (3, self.a_info), (2, self.a_native), (2, self.a_endtran),
        ]
        if stmts:
            actions += [
                (10, self.a_prepare), (6, self.a_execute), (10, self.a_exec_direct), (4, self.a_catalog),
                (8, self.a_bind_col), (8, self.a_bind_param), (14, self.a_fetch), (10, self.a_get_data),
                (2, self.a_set_pos), (4, self.a_more_results), (3, self.a_close_cursor), (5, self.a_free_stmt),
                (3, self.a_cancel), (3, self.a_cancel_race), (4, self.a_describe), (3, self.a_row_count),
                (6, self.a_param_data), (6, self.a_put_data), (3, self.a_desc_field), (2, self.a_copy_desc),
                (2, self.a_cursor_name), (2, self.a_diag_walk), (3, self.a_probe), (1, self.a_service_fails),
                (2, self.a_params_info),
            ]
        total = sum(w for w, _ in actions)
        x = r.uniform(0, total)
        for w, a in actions:
            x -= w
            if x <= 0:
                return a()
        return actions[-1][1]()

    def a_alloc_env(self):
        if len(self.envs) >= 3:
            return
        out = H()
        rc, _ = self.call("SQLAllocHandle", v.SQL_HANDLE_ENV, None, ctypes.byref(out))
        if rc != OK:
            raise Failure("an environment could not be allocated")
        env = Handle(v.SQL_HANDLE_ENV, out)
        env.version = None
        self.envs.append(env)
        if self.rng.random() < 0.85:
            version = self.rng.choice([3, 3, 2, 380, 7])
            rc, outcome = self.call("SQLSetEnvAttr", out, v.SQL_ATTR_ODBC_VERSION, H(version), 0,
                                    diag=(v.SQL_HANDLE_ENV, out))
            if rc in (OK, INFO):
                env.version = version
            elif version in (2, 3, 380):
                raise Failure("SQLSetEnvAttr of ODBC version %d refused: %s" % (version, outcome))

    def a_free_env(self):
        env = self.pick(self.envs)
        if env is None or (env is self.envs[0] and self.rng.random() < 0.9):
            return
        rc, outcome = self.call("SQLFreeHandle", v.SQL_HANDLE_ENV, env.h, diag=(v.SQL_HANDLE_ENV, env.h))
        if env.children:
            if rc == OK and self.direct:
                # The driver alone frees an environment with its connections (the manager refuses).
                for conn in list(env.children):
                    self.drop_conn(conn)
            elif rc == OK:
                raise Failure("an environment with connections was freed")
            else:
                return
        if rc != OK:
            raise Failure("an environment without connections was not freed: %s" % outcome)
        self.envs.remove(env)

    def a_env_attr(self):
        env = self.pick(self.envs)
        if env is None:
            return
        if self.rng.random() < 0.5:
            value = ctypes.c_int32()
            attr = self.rng.choice([200, 201, 202, 10001, 12345])
            self.call("SQLGetEnvAttr", env.h, attr, ctypes.byref(value), 4, None, diag=(v.SQL_HANDLE_ENV, env.h))
        else:
            attr, value = self.rng.choice([(200, 3), (200, 9), (201, 0), (202, 1), (10001, 1), (10001, 0),
                                           (12345, 1)])
            rc, outcome = self.call("SQLSetEnvAttr", env.h, attr, H(value), 0, diag=(v.SQL_HANDLE_ENV, env.h))
            if attr == 200 and rc in (OK, INFO):
                env.version = value

    def a_alloc_conn(self):
        env = self.pick(self.envs)
        if env is None or len(self.conns) >= 4:
            return
        out = H()
        rc, outcome = self.call("SQLAllocHandle", v.SQL_HANDLE_DBC, env.h, ctypes.byref(out),
                                diag=(v.SQL_HANDLE_ENV, env.h))
        if env.version is None and not self.direct:
            # (the driver alone takes the version for 3)
            if rc in (OK, INFO):
                raise Failure("a connection allocated on an environment without an ODBC version")
            if self.direct and outcome != "HY010":
                raise Failure("a connection on an environment without a version: %s, expected HY010" % outcome)
            return
        if rc not in (OK, INFO):
            raise Failure("a connection could not be allocated: %s" % outcome)
        if env.version is None:
            env.version = 3
        conn = Handle(v.SQL_HANDLE_DBC, out, env)
        conn.connected = False
        env.children.append(conn)
        self.conns.append(conn)

    def a_connect(self):
        conn = self.pick(self.conns)
        if conn is None:
            return
        wide = self.rng.random() < 0.5
        diag = (v.SQL_HANDLE_DBC, conn.h)
        if self.rng.random() < 0.8 or not self.dsn:
            text = self.conn_text
            if self.rng.random() < 0.15:
                text = self.rng.choice([text + ";Timeout=abc", "DSN=nowhere_at_all", text[:len(text) // 2]])
            t = self.text(text, wide)
            out = Mem(self.rng.choice([0, 8, 4096]) * (self.unit if wide else 1))
            size = ctypes.c_short()
            rc, outcome = self.call("SQLDriverConnect", conn.h, None, t.addr, v.SQL_NTS, out.addr if out.size else None,
                                    out.size // (self.unit if wide else 1), ctypes.byref(size), v.SQL_DRIVER_NOPROMPT,
                                    wide=wide, diag=diag)
            t.free()
            out.free()
            # A setting a connect was given stays with the connection (loaded directly): a bad one
            # fails the connects after it that do not name it.
            if text != self.conn_text:
                conn.tainted = True
            good = not getattr(conn, "tainted", False)
        else:
            d = self.text(self.dsn, wide)
            rc, outcome = self.call("SQLConnect", conn.h, d.addr, v.SQL_NTS, None, 0, None, 0, wide=wide, diag=diag)
            d.free()
            good = not self.direct
        if conn.connected:
            if rc in (OK, INFO):
                raise Failure("a connected connection connected again")
            if outcome != "08002":
                raise Failure("a connect on a connected connection: %s, expected 08002" % outcome)
            return
        if rc in (OK, INFO):
            conn.connected = True
            conn.autocommit = True
        elif good and outcome not in ("08S01", "HY000"):
            raise Failure("a connect with the stand-in's connection string failed: %s" % outcome)

    def release(self, h):
        for b in h.bufs:
            b.free()
        h.bufs = []

    def drop_stmt(self, st):
        for b in st.col_bufs + st.param_bufs:
            b.free()
        st.col_bufs, st.param_bufs = [], []
        self.release(st)
        self.stmts.remove(st)
        st.parent.children.remove(st)

    def forget_children(self, conn):
        for st in [s for s in self.stmts if s.parent is conn]:
            self.drop_stmt(st)
        for d in [d for d in self.descs if d.parent is conn]:
            self.release(d)
            self.descs.remove(d)
        conn.children = []
        self.release(conn)

    def drop_conn(self, conn):
        self.forget_children(conn)
        self.conns.remove(conn)
        conn.parent.children.remove(conn)

    def a_disconnect(self):
        conn = self.pick(self.conns)
        if conn is None:
            return
        needing = [st for st in self.stmts if st.parent is conn and st.states <= {at(b, s) for s in ALL
                                                                                   for b in NEEDING}]
        rc, outcome = self.call("SQLDisconnect", conn.h, diag=(v.SQL_HANDLE_DBC, conn.h))
        if not conn.connected:
            if rc in (OK, INFO) or outcome != "08003":
                raise Failure("a disconnect of a connection not connected: %s, expected 08003" % outcome)
            return
        if rc in (OK, INFO):
            if needing and self.direct:
                raise Failure("a disconnect with a statement that needs data succeeded")
            self.forget_children(conn)
            conn.connected = False
        elif not needing and outcome not in ("25000",):
            raise Failure("a disconnect failed: %s" % outcome)

    def a_free_conn(self):
        conn = self.pick(self.conns)
        if conn is None:
            return
        rc, outcome = self.call("SQLFreeHandle", v.SQL_HANDLE_DBC, conn.h, diag=(v.SQL_HANDLE_DBC, conn.h))
        if conn.connected:
            if rc == OK and self.direct:
                # The driver alone frees a connected connection with what it holds (the manager refuses).
                self.drop_conn(conn)
                return
            elif rc == OK:
                raise Failure("a connected connection was freed")
            else:
                return
        if rc != OK:
            raise Failure("a connection not connected was not freed: %s" % outcome)
        self.conns.remove(conn)
        conn.parent.children.remove(conn)
        self.release(conn)

    def a_alloc_stmt(self):
        conn = self.pick(self.conns)
        if conn is None or len(self.stmts) >= 6:
            return
        out = H()
        rc, outcome = self.call("SQLAllocHandle", v.SQL_HANDLE_STMT, conn.h, ctypes.byref(out),
                                diag=(v.SQL_HANDLE_DBC, conn.h))
        if not conn.connected:
            if rc in (OK, INFO) or outcome != "08003":
                raise Failure("a statement on a connection not connected: %s, expected 08003" % outcome)
            return
        if rc not in (OK, INFO):
            raise Failure("a statement could not be allocated: %s" % outcome)
        st = Stmt(out, conn)
        conn.children.append(st)
        self.stmts.append(st)

    def a_free_stmt_handle(self):
        st = self.pick(self.stmts)
        if st is None:
            return
        rc, outcome = self.call("SQLFreeHandle", v.SQL_HANDLE_STMT, st.h, diag=(v.SQL_HANDLE_STMT, st.h))
        if rc == ERROR and not self.direct:
            # The manager frees no statement that needs data: a cancel ends that first.
            self.call("SQLCancel", st.h, diag=(v.SQL_HANDLE_STMT, st.h))
            rc, outcome = self.call("SQLFreeHandle", v.SQL_HANDLE_STMT, st.h, diag=(v.SQL_HANDLE_STMT, st.h))
        if rc != OK:
            raise Failure("a statement was not freed: %s" % outcome)
        self.drop_stmt(st)

    def a_alloc_desc(self):
        conn = self.pick(self.live_conns())
        if conn is None or len(self.descs) >= 4:
            return
        out = H()
        rc, outcome = self.call("SQLAllocHandle", v.SQL_HANDLE_DESC, conn.h, ctypes.byref(out),
                                diag=(v.SQL_HANDLE_DBC, conn.h))
        if rc not in (OK, INFO):
            raise Failure("a descriptor could not be allocated: %s" % outcome)
        d = Handle(v.SQL_HANDLE_DESC, out, conn)
        self.descs.append(d)

    def a_free_desc(self):
        d = self.pick(self.descs)
        if d is None:
            return
        rc, outcome = self.call("SQLFreeHandle", v.SQL_HANDLE_DESC, d.h, diag=(v.SQL_HANDLE_DESC, d.h))
        users = [st for st in self.stmts if st.ard is d or st.apd is d]
        if rc != OK:
            if users and outcome == "HY010":
                return  # a statement using it needs data
            raise Failure("an explicit descriptor was not freed: %s" % outcome)
        for st in users:
            if st.ard is d:
                st.ard = None
            if st.apd is d:
                st.apd = None
        self.descs.remove(d)
        self.release(d)

    def a_conn_attr(self):
        conn = self.pick(self.conns)
        if conn is None:
            return
        r = self.rng
        wide = r.random() < 0.5
        diag = (v.SQL_HANDLE_DBC, conn.h)
        needing = conn.connected and any(st.parent is conn and all(base(s) in NEEDING for s in st.states)
                                         for st in self.stmts)
        if r.random() < 0.4:
            attr = r.choice([101, 102, 103, 104, 105, 106, 108, 109, 110, 111, 112, 113, 1209, 10001, 10014, 0, 12345])
            n = r.choice([0, 4, 8, 64, 512])
            buf = Mem(max(n, 8))
            size = ctypes.c_int32()
            # The manager answers the trace attributes (104, 105) itself, cut short without a record.
            self.call("SQLGetConnectAttr", conn.h, attr, buf.addr, n, ctypes.byref(size), wide=wide,
                      diag=diag if self.direct or attr not in (104, 105) else None)
            buf.free()
            return
        attr, value = r.choice([(102, 0), (102, 1), (102, 7), (113, 30), (113, 0), (103, 5), (101, 1), (101, 0),
                                (108, 2), (108, 8), (108, 3), (111, 0), (111, 1), (1209, 0), (10014, 1),
                                (0, 10), (12345, 1), (6, 1), (27, 2)])
        rc, outcome = self.call("SQLSetConnectAttr", conn.h, attr, H(value), 0, wide=wide, diag=diag)
        if needing and self.direct and attr in (113, 103):
            if outcome != "HY010":
                raise Failure("SQLSetConnectAttr while a statement needs data: %s, expected HY010" % outcome)
        if attr == 102 and rc in (OK, INFO):
            conn.autocommit = bool(value)

    def a_stmt_attr(self):
        st = self.pick(self.stmts)
        if st is None:
            return
        r = self.rng
        wide = r.random() < 0.5
        diag = (v.SQL_HANDLE_STMT, st.h)
        if r.random() < 0.4:
            attr = r.choice([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 19, 20, 21, 22, 25, 26, 27,
                             10010, 10011, 10012, 10013, -1, 12345])
            n = r.choice([4, 8, 8, 16, 0])
            buf = Mem(max(n, 8))
            size = ctypes.c_int32()
            rc, outcome = self.call("SQLGetStmtAttr", st.h, attr, buf.addr, n, ctypes.byref(size),
                                    wide=wide, diag=diag)
            buf.free()
            if attr == 14:
                self.expect(st, "row number", lambda s, o: (
                    "HY010" if base(s) in NEEDING else None if base(s) in ("S5", "S6", "S7") else "24000", [s]),
                    outcome)
            return
        choices = [(27, 1), (27, 2), (27, 4), (27, 0), (22, 1), (22, 3), (22, 4), (22, 0), (5, 0), (5, 0),
                   (1, 30), (1, 0), (0, 1), (6, 0), (6, 3), (7, 1), (7, 4), (10, 0), (10, 1), (2, 0), (8, 1),
                   (3, 0), (3, 100), (12, 1), (16, 1), (13, 1), (9, 1), (4, 0), (12345, 1), (19, 0), (15, 1)]
        attr, value = r.choice(choices)
        pointer_attrs = {25: MAXROWS * 2, 26: 8, 20: MAXROWS * 2, 21: 8}
        if r.random() < 0.2:
            attr = r.choice(list(pointer_attrs))
            buf = Mem(pointer_attrs[attr])
            st.bufs.append(buf)
            rc, outcome = self.call("SQLSetStmtAttr", st.h, attr, buf.addr if r.random() < 0.8 else None, 0,
                                    wide=wide, diag=diag)
        elif r.random() < 0.15:
            # an explicit descriptor as the row or parameter descriptor, or back to the implicit one
            attr = r.choice([10010, 10011, 10012, 10013])
            d = self.pick([d for d in self.descs if d.parent is st.parent]) if r.random() < 0.8 else None
            rc, outcome = self.call("SQLSetStmtAttr", st.h, attr, d.h if d else None, 0, wide=wide, diag=diag)
            if rc in (OK, INFO) and attr in (10010, 10011):
                if attr == 10010:
                    st.ard = d
                else:
                    st.apd = d
            if attr in (10012, 10013) and rc in (OK, INFO):
                raise Failure("an implementation descriptor was replaced")
        else:
            rc, outcome = self.call("SQLSetStmtAttr", st.h, attr, H(value), 0, wide=wide, diag=diag)
            if attr == 27:
                self.expect(st, "row array size", lambda s, o: ("HY010" if base(s) in NEEDING else
                                                                 None if value == 0 else "ok", [s]), outcome)
            if attr == 6 and value == 0:
                self.expect(st, "cursor type", lambda s, o: (
                    "HY011" if base(s) in NEEDING or s == "P" else "24000" if base(s) in CURSOR | {"S4"}
                    else "ok", [s]), outcome)
        # Sizes past the fuzzer's arrays are set back.
        for attr in (27, 22):
            got = UL()
            self.lib.SQLGetStmtAttr(st.h, attr, ctypes.byref(got), 0, None)
            if got.value > MAXROWS:
                self.say("   %d is %d: set to 1" % (attr, got.value))
                self.lib.SQLSetStmtAttr(st.h, attr, H(1), 0)

    def a_info(self):
        conn = self.pick(self.conns)
        if conn is None:
            return
        r = self.rng
        wide = r.random() < 0.5
        code = r.choice([0, 1, 2, 6, 10, 13, 17, 18, 25, 28, 29, 41, 44, 46, 47, 72, 77, 81, 86, 87, 94, 115, 144,
                         146, 151, 152, 168, 171, 10000, 10002, 10021, 20000, 65535, 1750])
        n = r.choice([0, 2, 4, 6, 64, 300])
        if code in (10, 171, 10000) and n < 64 and not self.direct:
            # The manager answers SQL_ODBC_VER, SQL_DM_VER and SQL_XOPEN_CLI_YEAR itself and writes
            # past (and before) a short buffer.
            return
        buf = Mem(max(n, 8))  # a number is written whole whatever the length
        size = ctypes.c_short()
        # The manager answers SQL_DATA_SOURCE_NAME (2), SQL_ODBC_VER (10) and SQL_DM_VER (171) itself,
        # cut short without a record.
        rc, outcome = self.call("SQLGetInfo", conn.h, code, buf.addr if n else None, n,
                                ctypes.byref(size), wide=wide,
                                diag=(v.SQL_HANDLE_DBC, conn.h) if self.direct or code not in (2, 10, 171) else None)
        buf.free()
        if r.random() < 0.2:
            funcs = (ctypes.c_ushort * 250)()
            self.call("SQLGetFunctions", conn.h, r.choice([0, 999, 12, 1, 58, 3000]), funcs,
                      diag=(v.SQL_HANDLE_DBC, conn.h))

    def a_native(self):
        conn = self.pick(self.conns)
        if conn is None:
            return
        r = self.rng
        wide = r.random() < 0.5
        unit = self.unit if wide else 1
        source = r.choice(["SELECT {fn CURDATE()}", "SELECT {d '2020-01-01'}", "{call p(?)}", "", "{fn",
                           "SELECT '{fn x}' ?"])
        src = self.text(source, wide)
        n = r.choice([0, 1, 5, 100])
        out = Mem(n * unit)
        size = ctypes.c_int32()
        length = r.choice([v.SQL_NTS, v.SQL_NTS, min(3, len(source)), 0, -7])
        self.call("SQLNativeSql", conn.h, src.addr, length, out.addr if n else None, n, ctypes.byref(size),
                  wide=wide, diag=(v.SQL_HANDLE_DBC, conn.h))
        src.free()
        out.free()

    def a_endtran(self):
        r = self.rng
        if r.random() < 0.2 and self.envs:
            env = self.pick(self.envs)
            kind, h = v.SQL_HANDLE_ENV, env.h
            conns = env.children
        else:
            conn = self.pick(self.conns)
            if conn is None:
                return
            kind, h = v.SQL_HANDLE_DBC, conn.h
            conns = [conn]
        op = r.choice([0, 1, 0, 1, 7])
        rc, outcome = self.call("SQLEndTran", kind, h, op, diag=(kind, h))
        # The manager refuses the type; the driver alone refuses it only inside a transaction.
        if op == 7 and rc in (OK, INFO) and not self.direct:
            raise Failure("SQLEndTran took completion type 7")
        if rc in (OK, INFO):
            # the cursors close or stay (by the cursor commit behaviour)
            for st in self.stmts:
                if st.parent in conns:
                    st.states = frozenset(st.states | {closed(s) for s in st.states if base(s) in CURSOR})

    # statements --------------------------------------------------------------------------------

    def a_prepare(self):
        st = self.pick(self.stmts)
        r = self.rng
        entry = r.choice(POOL)
        wide = r.random() < 0.5
        null = r.random() < 0.04
        t = None if null else self.text(entry[1], wide)
        rc, outcome = self.call("SQLPrepare", st.h, t.addr if t else None, v.SQL_NTS, wide=wide,
                                diag=(v.SQL_HANDLE_STMT, st.h))
        if t:
            t.free()

        def rule(s, o):
            b = base(s)
            if b in NEEDING:
                return "HY010", [s]
            if b in CURSOR:
                return "24000", [s]
            if null:
                return "HY009", [s]
            return None, ["P"] if o in ("ok", "info") else ["S1"]
        self.expect(st, "SQLPrepare", rule, outcome)
        if rc in (OK, INFO):
            st.kind_prepared = entry

    def a_execute(self):
        st = self.pick(self.stmts)
        kind = st.kind_prepared[0] if st.kind_prepared else "bad"
        rc, outcome = self.call("SQLExecute", st.h, diag=(v.SQL_HANDLE_STMT, st.h))

        def rule(s, o):
            b = base(s)
            if b in NEEDING:
                return "HY010", [s]
            if b in CURSOR:
                return ("24000" if prep(s) else "HY010"), [s]
            if not prep(s):
                return "HY010", [s]
            return None, self.after_execution(s, o, kind, True)
        self.expect(st, "SQLExecute", rule, outcome)

    def a_exec_direct(self):
        st = self.pick(self.stmts)
        r = self.rng
        entry = r.choice(POOL)
        wide = r.random() < 0.5
        t = self.text(entry[1], wide)
        length = v.SQL_NTS if r.random() < 0.9 else (t.size // (self.unit if wide else 1)) - 1
        rc, outcome = self.call("SQLExecDirect", st.h, t.addr, length, wide=wide, diag=(v.SQL_HANDLE_STMT, st.h))
        t.free()

        def rule(s, o):
            b = base(s)
            if b in NEEDING:
                return "HY010", [s]
            if b in CURSOR:
                return "24000", [s]
            return None, self.after_execution(s, o, entry[0], False)
        self.expect(st, "SQLExecDirect", rule, outcome)
        if rc in (OK, INFO, NEED, NODATA):
            st.kind_prepared = None

    def a_catalog(self):
        st = self.pick(self.stmts)
        r = self.rng
        wide = r.random() < 0.5
        texts = []

        def t(s):
            if s is None:
                return None, 0
            m = self.text(s, wide)
            texts.append(m)
            return m.addr, r.choice([v.SQL_NTS, v.SQL_NTS, len(s), 0])
        name = r.choice(["SQLTables", "SQLColumns", "SQLPrimaryKeys", "SQLStatistics", "SQLProcedures",
                         "SQLSpecialColumns", "SQLGetTypeInfo"])
        catalog = r.choice([None, "p", "%", "nowhere"])
        schema = r.choice([None, "ds1", "%", "d_1"])
        table = r.choice([None, "people", "%", "pe%"])
        if name == "SQLGetTypeInfo":
            args = [r.choice([0, 0, 4, 12, -9, 93, 999])]
        elif name in ("SQLTables", "SQLColumns"):
            args = [*t(catalog), *t(schema), *t(table), *t(r.choice([None, "TABLE", "%", "id"]))]
        elif name == "SQLStatistics":
            args = [*t(catalog), *t(schema), *t(table), r.choice([0, 1, 5]), r.choice([0, 1])]
        elif name == "SQLSpecialColumns":
            args = [r.choice([1, 2, 9]), *t(catalog), *t(schema), *t(table), r.choice([0, 1, 2]), r.choice([0, 1])]
        else:
            args = [*t(catalog), *t(schema), *t(table)]
        rc, outcome = self.call(name, st.h, *args, wide=wide, diag=(v.SQL_HANDLE_STMT, st.h))
        for m in texts:
            m.free()

        def rule(s, o):
            b = base(s)
            if b in NEEDING:
                return "HY010", [s]
            if b in CURSOR:
                return "24000", [s]
            return None, ["S5"] if o in ("ok", "info") else ["S1", s]
        self.expect(st, name, rule, outcome)
        if rc in (OK, INFO):
            st.kind_prepared = None

    def c_type_and_buffer(self, column):
        """A C type and a buffer for it: (code, buffer length, buffer size for MAXROWS rows)."""
        r = self.rng
        code, fixed = r.choice(C_TYPES)
        if fixed:
            length = r.choice([0, fixed, fixed, 100])
            return code, length, fixed * MAXROWS
        length = r.choice([0, 1, 2, 3, 5, 8, 16, 40, 300])
        if code == 99:
            return code, length, max(length, 32) * MAXROWS
        return code, length, max(length, 1) * MAXROWS

    def a_bind_col(self):
        st = self.pick(self.stmts)
        r = self.rng
        column = r.choice([0, 1, 1, 2, 3, 4, 9])
        unbind = r.random() < 0.1
        code, length, size = self.c_type_and_buffer(column)
        buf = Mem(size)
        ind = Mem(ctypes.sizeof(L) * MAXROWS)
        owner = st.ard if st.ard else st
        keep = owner.bufs if st.ard else st.col_bufs
        keep += [buf, ind]
        rc, outcome = self.call("SQLBindCol", st.h, column, code, None if unbind else buf.addr, length,
                                ind.addr if r.random() < 0.85 else None, diag=(v.SQL_HANDLE_STMT, st.h))
        self.expect(st, "SQLBindCol", lambda s, o: ("HY010" if base(s) in NEEDING else None, [s]), outcome)

    def param_value(self, code, fixed, length):
        """Bytes of a value for the C type (one element)."""
        r = self.rng
        if code in (1, 99, 12345):
            text = r.choice([b"1", b"42", b"abc", b"2020-01-02", b"-3.5", b"", "\u00e9".encode(), b"9" * 30])
            return text[:max(length - 1, 0)] + b"\0"
        if code == -8:
            return ("7" + "\u00e9x" * 5).encode(self.wenc)[:length] + b"\0" * self.unit
        if code == -2:
            return bytes(r.randrange(256) for _ in range(max(length, 0)))
        if code == 2:  # numeric: precision, scale, sign, value
            return bytes([r.choice([0, 5, 38, 60]), r.choice([0, 2, 200]), r.choice([0, 1, 2])]) + \
                bytes(r.randrange(256) for _ in range(16))
        if code in (91, 9):
            return ctypes.string_at(ctypes.byref(v.DATE_STRUCT(r.choice([2020, 0, -5]), r.choice([1, 13]),
                                                                r.choice([1, 31, 0]))), 6)
        if code in (93, 11):
            return ctypes.string_at(ctypes.byref(v.TIMESTAMP_STRUCT(2020, 2, r.choice([29, 30]), 25, 0, 0,
                                                                     r.choice([0, 999999999, 4000000000]))), 16)
        return bytes(r.randrange(256) for _ in range(fixed or 8))

    def a_bind_param(self):
        st = self.pick(self.stmts)
        r = self.rng
        number = r.choice([1, 1, 2, 2, 3, 0])
        code, fixed = r.choice(C_TYPES)
        sql_type = r.choice(SQL_TYPES)
        length = fixed or r.choice([0, 1, 4, 10, 40])
        element = fixed or max(length, 1)
        value = self.param_value(code, fixed, length)
        # A default C type takes the SQL type's own size; a zeroed tail ends text read to its terminator.
        stride = max(element, len(value), 32 if code == 99 else 0)
        buf = Mem(stride * MAXROWS + 8)
        ctypes.memset(buf.addr, 0, buf.size)
        for k in range(MAXROWS):
            ctypes.memmove(buf.addr + k * stride, value, len(value))
        ind = Mem(ctypes.sizeof(L) * MAXROWS)
        choice = r.choice(INDICATORS)
        n = {"len": len(value) if not fixed else fixed, "nts": v.SQL_NTS, "null": v.SQL_NULL_DATA,
             "dae": v.SQL_DATA_AT_EXEC, "lendae": -100 - r.choice([0, 5, 100]), "zero": 0,
             "odd": r.choice([-7, -1000000, 2 ** 31]), "default": v.SQL_DEFAULT_PARAM}[choice]
        if code in (1, 99) and choice == "len":
            n = len(value.rstrip(b"\0"))
        vals = (L * MAXROWS)(*[n] * MAXROWS)
        ctypes.memmove(ind.addr, vals, ctypes.sizeof(vals))
        owner = st.apd if st.apd else st
        keep = owner.bufs if st.apd else st.param_bufs
        keep += [buf, ind]
        direction = r.choice([1, 1, 1, 1, 2, 4, 0])
        length_given = element if r.random() < 0.9 else -5
        rc, outcome = self.call("SQLBindParameter", st.h, number, direction, code, sql_type,
                                r.choice([0, 1, 10, 38, 100, 2 ** 31]), r.choice([0, 2, 9, -1]),
                                buf.addr if r.random() < 0.95 else None, length_given,
                                ind.addr if r.random() < 0.9 else None, diag=(v.SQL_HANDLE_STMT, st.h))
        if rc in (OK, INFO) and choice in ("dae", "lendae"):
            st.dae.add(buf.addr)
        # A negative buffer length is refused (HY000) before the state is looked at.
        self.expect(st, "SQLBindParameter", lambda s, o: ("HY010" if base(s) in NEEDING and length_given >= 0 else None,
                                                          [s]), outcome)

    def a_fetch(self):
        st = self.pick(self.stmts)
        r = self.rng
        which = r.choice(["SQLFetch", "SQLFetch", "SQLFetchScroll", "SQLExtendedFetch"])
        diag = (v.SQL_HANDLE_STMT, st.h)
        if which == "SQLFetch":
            rc, outcome = self.call("SQLFetch", st.h, diag=diag)
            orientation = 1
        elif which == "SQLFetchScroll":
            orientation = r.choice([1, 1, 1, 2, 3, 4, 5, 6, 8, 0])
            rc, outcome = self.call("SQLFetchScroll", st.h, orientation, r.choice([0, 1, -1]), diag=diag)
        else:
            orientation = r.choice([1, 1, 2, 5])
            fetched = Mem(ctypes.sizeof(UL))
            statuses = Mem(2 * MAXROWS)
            rc, outcome = self.call("SQLExtendedFetch", st.h, orientation, 0, fetched.addr, statuses.addr, diag=diag)
            fetched.free()
            statuses.free()

        def rule(s, o):
            b = base(s)
            if b in NEEDING or b in ("S1", "P"):
                return "HY010", [s]
            if b == "S4":
                return "24000", [s]
            if which == "SQLExtendedFetch":
                if b == "S6":
                    return "HY010", [s]
                return None, [at("S7", s), s, closed(s)] if o not in ("ok", "info", "nodata") else [at("S7", s)]
            if b == "S7":
                return "HY010", [s]
            if o in ("ok", "info", "nodata"):
                return (None if orientation != 1 else "ok"), [at("S6", s)]
            return None, [s, at("S6", s), closed(s)]
        self.expect(st, which, rule, "ok" if outcome in ("ok", "info", "nodata") else outcome)

    def a_get_data(self):
        st = self.pick(self.stmts)
        r = self.rng
        column = r.choice([1, 1, 2, 3, 0, 50])
        code, fixed = r.choice(C_TYPES)
        if fixed:
            length, size = r.choice([fixed, 0, 3]), fixed
        else:
            length = r.choice([0, 1, 2, 3, 4, 7, 64, 4000])
            size = max(length, 32) if code == 99 else length
        buf = Mem(size)
        ind = Mem(ctypes.sizeof(L))
        rc, outcome = self.call("SQLGetData", st.h, column, code, buf.addr if size else None, length,
                                ind.addr if r.random() < 0.9 else None, diag=(v.SQL_HANDLE_STMT, st.h))
        buf.free()
        ind.free()
        self.expect(st, "SQLGetData", on_a_row, outcome)

    def a_set_pos(self):
        st = self.pick(self.stmts)
        r = self.rng
        rc, outcome = self.call("SQLSetPos", st.h, r.choice([0, 1, 2]), r.choice([0, 1, 2, 3, 4]),
                                r.choice([0, 1]), diag=(v.SQL_HANDLE_STMT, st.h))
        self.expect(st, "SQLSetPos", on_a_row, outcome)

    def a_more_results(self):
        st = self.pick(self.stmts)
        rc, outcome = self.call("SQLMoreResults", st.h, diag=(v.SQL_HANDLE_STMT, st.h))

        def rule(s, o):
            b = base(s)
            if b in NEEDING:
                return "HY010", [s]
            if b in ("S1", "P"):
                return "nodata", [s]
            if o == "nodata":
                return None, [closed(s)]
            if o in ("ok", "info"):
                return None, [at("S4", s), at("S5", s)]
            if o == "need":
                return None, [at("S8", s)]
            return None, [closed(s), s, at("S4", s), at("S5", s)]
        self.expect(st, "SQLMoreResults", rule, outcome)

    def a_close_cursor(self):
        st = self.pick(self.stmts)
        rc, outcome = self.call("SQLCloseCursor", st.h, diag=(v.SQL_HANDLE_STMT, st.h))

        after_cancel = st.closed_by_cancel

        def rule(s, o):
            b = base(s)
            if b in NEEDING:
                return "HY010", [s]
            if b in CURSOR:
                return "ok", [closed(s)]
            # The cursor a cancel closed may be closed once more (the managers still see it).
            return (None if after_cancel else "24000"), [s]
        self.expect(st, "SQLCloseCursor", rule, outcome)

    def a_free_stmt(self):
        st = self.pick(self.stmts)
        option = self.rng.choice([0, 0, 2, 3, 7])
        rc, outcome = self.call("SQLFreeStmt", st.h, option, diag=(v.SQL_HANDLE_STMT, st.h))

        def rule(s, o):
            if base(s) in NEEDING:
                return "HY010", [s]  # (before or after the option is looked at: HY092 counts as well)
            if option == 7:
                return "HY092", [s]
            return "ok", [closed(s)] if option == 0 else [s]
        self.expect(st, "SQLFreeStmt", rule, outcome)
        if rc in (OK, INFO):
            # Unbound buffers go (those of explicit descriptors stay with them).
            if option == 2 and st.ard is None:
                for b in st.col_bufs:
                    b.free()
                st.col_bufs = []
            if option == 3 and st.apd is None:
                for b in st.param_bufs:
                    b.free()
                st.param_bufs = []
                st.dae = set()

    def a_cancel(self):
        st = self.pick(self.stmts)
        rc, outcome = self.call("SQLCancel", st.h, diag=(v.SQL_HANDLE_STMT, st.h))

        def rule(s, o):
            b = base(s)
            if b in CURSOR or b in NEEDING:
                return "ok", [closed(s)]
            return "ok", [s]
        self.expect(st, "SQLCancel", rule, outcome)
        st.closed_by_cancel = True

    def a_cancel_race(self):
        """A slow query on another thread, cancelled from this one."""
        st = self.pick(self.stmts)
        # Closed first: a call that fails before the cancel loses its record to the cancel.
        self.admin("/scenarios/clear", {})
        for call, args in (("SQLCancel", ()), ("SQLFreeStmt", (0,))):
            rc, outcome = self.call(call, st.h, *args, diag=(v.SQL_HANDLE_STMT, st.h))
            if rc not in (OK, INFO):
                raise Failure("%s before a cancelled execution: %s" % (call, outcome))
        t = self.text(SLOW, False)
        self.say("%d race: SQLExecDirect(%s) on a thread, SQLCancel" % (self.count, SLOW))
        answer = []
        worker = threading.Thread(target=lambda: answer.append(self.lib.SQLExecDirect(st.h, t.addr, v.SQL_NTS)))
        worker.start()
        delay = self.rng.choice([0, 0.001, 0.01, 0.05, 0.2])
        self.say("   after %g s" % delay)
        time.sleep(delay)
        rc, outcome = self.call("SQLCancel", st.h, diag=(v.SQL_HANDLE_STMT, st.h))
        # A cancel that comes before the execution starts finds nothing to cancel: cancelled again
        # until it ends, as a watchdog does.
        deadline = time.monotonic() + CALL_BOUND
        worker.join(2)
        while worker.is_alive() and time.monotonic() < deadline:
            self.say("   the execution still runs: SQLCancel again")
            self.lib.SQLCancel(st.h)
            worker.join(2)
        if worker.is_alive():
            raise Failure("an execution went on %d s after its cancels" % CALL_BOUND)
        t.free()
        executed = answer[0]
        self.say("   execution -> %d" % executed)
        if executed not in (OK, INFO, ERROR):
            raise Failure("a cancelled execution returned %d" % executed)
        if executed == ERROR:
            state = self.first_state(v.SQL_HANDLE_STMT, st.h)
            if state is None:
                raise Failure("a cancelled execution failed without a record")
            self.say("   execution failed: %s" % state)
        if rc != OK:
            raise Failure("a cancel from another thread: %s" % outcome)
        st.kind_prepared = None
        st.states = frozenset(["S1", "S5"] if executed != ERROR else ["S1"])
        st.closed_by_cancel = True

    def a_describe(self):
        st = self.pick(self.stmts)
        r = self.rng
        wide = r.random() < 0.5
        unit = self.unit if wide else 1
        diag = (v.SQL_HANDLE_STMT, st.h)
        column = r.choice([1, 1, 2, 3, 0, 77])
        if r.random() < 0.5:
            n = r.choice([0, 1, 3, 64])
            name = Mem(n * unit)
            length, sql_type, digits, nullable = ctypes.c_short(), ctypes.c_short(), ctypes.c_short(), ctypes.c_short()
            size = UL()
            rc, outcome = self.call("SQLDescribeCol", st.h, column, name.addr if n else None, n, ctypes.byref(length),
                                    ctypes.byref(sql_type), ctypes.byref(size), ctypes.byref(digits),
                                    ctypes.byref(nullable), wide=wide, diag=diag)
            name.free()
            which = "SQLDescribeCol"
        else:
            field = r.choice([1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 22, 23, 27, 28, 29, 1001,
                              1002, 1003, 1005, 1006, 1008, 1011, 1012, 1013, 1099, 0, 5000])
            # Texts only are written through the character pointer, in the bytes given (odd ones too).
            n = r.choice([0, 1, 2, 3, 4, 7, 8, 64])
            buf = Mem(n)
            length, number = ctypes.c_short(), L()
            rc, outcome = self.call("SQLColAttribute", st.h, column, field, buf.addr if n else None, n,
                                    ctypes.byref(length), ctypes.byref(number), wide=wide, diag=diag)
            buf.free()
            which = "SQLColAttribute"
        count = ctypes.c_short()
        rc2, outcome2 = self.call("SQLNumResultCols", st.h, ctypes.byref(count), diag=diag)

        def rule(s, o):
            b = base(s)
            if b in NEEDING or b == "S1":
                return "HY010", [s]
            if b == "S4" and which == "SQLDescribeCol":
                return "24000", [s]
            return None, [s]
        self.expect(st, which, rule, outcome)
        self.expect(st, "SQLNumResultCols", lambda s, o: ("HY010" if base(s) in NEEDING or s == "S1" else "ok",
                                                          [s]), outcome2)

    def a_row_count(self):
        st = self.pick(self.stmts)
        n = L()
        rc, outcome = self.call("SQLRowCount", st.h, ctypes.byref(n), diag=(v.SQL_HANDLE_STMT, st.h))
        self.expect(st, "SQLRowCount", lambda s, o: ("HY010" if base(s) in NEEDING | {"S1", "P"} else "ok", [s]),
                    outcome)

    def a_params_info(self):
        st = self.pick(self.stmts)
        diag = (v.SQL_HANDLE_STMT, st.h)
        n = ctypes.c_short()
        rc, outcome = self.call("SQLNumParams", st.h, ctypes.byref(n), diag=diag)
        self.expect(st, "SQLNumParams", lambda s, o: ("HY010" if base(s) in NEEDING | {"S1"} else "ok", [s]),
                    outcome)
        t, size, digits, nullable = ctypes.c_short(), UL(), ctypes.c_short(), ctypes.c_short()
        rc, outcome = self.call("SQLDescribeParam", st.h, self.rng.choice([0, 1, 2, 5]), ctypes.byref(t),
                                ctypes.byref(size), ctypes.byref(digits), ctypes.byref(nullable), diag=diag)
        self.expect(st, "SQLDescribeParam", lambda s, o: ("HY010" if base(s) in NEEDING | {"S1"} else None, [s]),
                    outcome)

    def a_param_data(self):
        st = self.pick(self.stmts)
        token = H()
        rc, outcome = self.call("SQLParamData", st.h, ctypes.byref(token), diag=(v.SQL_HANDLE_STMT, st.h))
        kind = st.kind_prepared[0] if st.kind_prepared else "query"
        if rc == NEED and token.value not in st.dae and self.direct and st.apd is None:
            raise Failure("SQLParamData asked for the parameter at %r, not one bound at execution" % token.value)

        def rule(s, o):
            b = base(s)
            if b == "S8":
                return "need", [at("S9", s)]
            if b == "S10":
                if o == "need":
                    return None, [at("S9", s)]
                return None, self.after_execution(s, o, kind, prep(s))
            return "HY010", [s]
        self.expect(st, "SQLParamData", rule, outcome)

    def a_put_data(self):
        st = self.pick(self.stmts)
        r = self.rng
        piece = r.choice([b"ab", b"1", b"", b"\xc3", b"\xa9z", b"12345678", b"x" * 300])
        n = r.choice([len(piece), len(piece), v.SQL_NTS, v.SQL_NULL_DATA, 0, -9])
        # A parameter of a fixed-size C type is read whole whatever the length; text ends with a terminator.
        buf = Mem(max(len(piece) + 1, 32))
        ctypes.memset(buf.addr, 0, buf.size)
        ctypes.memmove(buf.addr, piece, len(piece))
        rc, outcome = self.call("SQLPutData", st.h, buf.addr if r.random() < 0.95 else None, n,
                                diag=(v.SQL_HANDLE_STMT, st.h))
        buf.free()

        def rule(s, o):
            b = base(s)
            if b in ("S9", "S10"):
                return None, [at("S10", s)] if o in ("ok", "info") else [s, at("S10", s), closed(s)]
            return "HY010", [s]
        self.expect(st, "SQLPutData", rule, outcome)

    def a_desc_field(self):
        r = self.rng
        st = self.pick(self.stmts)
        wide = r.random() < 0.5
        if r.random() < 0.5 and self.descs:
            d = self.pick(self.descs)
            h = d.h
            which = None
        else:
            which = r.choice([10010, 10011, 10012, 10013])
            got = H()
            rc, outcome = self.call("SQLGetStmtAttr", st.h, which, ctypes.byref(got), 0, None, wide=wide,
                                    diag=(v.SQL_HANDLE_STMT, st.h))
            if rc not in (OK, INFO) or not got.value:
                return
            h = got
        record = r.choice([0, 1, 1, 2, 3, -1, 200])
        field = r.choice([1001, 1002, 1003, 1005, 1006, 1013, 2, 20, 1008, 1011, 1012, 1099, 3, 6, 12345])
        if r.random() < 0.5:
            n = r.choice([2, 4, 8, 64])
            buf = Mem(max(n, 8))
            size = ctypes.c_int32()
            self.call("SQLGetDescField", h, record, field, buf.addr, n, ctypes.byref(size), wide=wide,
                      diag=(v.SQL_HANDLE_DESC, h))
            buf.free()
            if r.random() < 0.3:
                name = Mem(64 * (self.unit if wide else 1))
                n, t, sub, length, precision, scale, nullable = (ctypes.c_short(), ctypes.c_short(), ctypes.c_short(),
                                                                 L(), ctypes.c_short(), ctypes.c_short(),
                                                                 ctypes.c_short())
                self.call("SQLGetDescRec", h, record, name.addr, 64, ctypes.byref(n), ctypes.byref(t),
                          ctypes.byref(sub), ctypes.byref(length), ctypes.byref(precision), ctypes.byref(scale),
                          ctypes.byref(nullable), wide=wide, diag=(v.SQL_HANDLE_DESC, h))
                name.free()
            return
        # fields that change no buffer size the driver writes into (a type changed unbinds its record)
        field, value = r.choice([(1001, 0), (1001, 1), (1001, 3), (1002, 4), (1002, 1), (1002, 93), (1005, 5),
                                 (1006, 2), (1013, 1), (1099, 0), (20, 1), (2, 1), (12345, 1), (1010, 0), (1011, 1)])
        if field == 1010:
            value = 0  # only unbinding
        rc, outcome = self.call("SQLSetDescField", h, record, field, H(value), 0, wide=wide,
                                diag=(v.SQL_HANDLE_DESC, h))
        if which == 10012 and rc in (OK, INFO):
            raise Failure("the row implementation descriptor took field %d" % field)

    def a_copy_desc(self):
        r = self.rng
        st = self.pick(self.stmts)
        d = self.pick(self.descs)
        if d is None:
            return
        which = r.choice([10010, 10011, 10012])
        got = H()
        self.lib.SQLGetStmtAttr(st.h, which, ctypes.byref(got), 0, None)
        if not got.value:
            return
        # The target takes the source's pointers: the source's buffers stay as long as the connection.
        owner = st.ard if which == 10010 else st.apd if which == 10011 else None
        moved = (owner.bufs if owner else st.col_bufs if which == 10010 else st.param_bufs if which == 10011 else [])
        st.parent.bufs += moved
        moved[:] = []
        self.say("%d the descriptor %d of a statement" % (self.count, which))
        if r.random() < 0.5 or which == 10012:
            self.call("SQLCopyDesc", got, d.h, diag=(v.SQL_HANDLE_DESC, d.h))
        else:
            self.call("SQLCopyDesc", d.h, got, diag=(v.SQL_HANDLE_DESC, got))

    def a_cursor_name(self):
        st = self.pick(self.stmts)
        r = self.rng
        wide = r.random() < 0.5
        if r.random() < 0.5:
            n = r.choice([0, 1, 4, 64])
            buf = Mem(n * (self.unit if wide else 1))
            size = ctypes.c_short()
            rc, outcome = self.call("SQLGetCursorName", st.h, buf.addr if n else None, n, ctypes.byref(size),
                                    wide=wide, diag=(v.SQL_HANDLE_STMT, st.h))
            buf.free()
            return
        self.names += 1
        name = r.choice(["c%d_%d" % (id(self) % 1000, self.names), "SQL_CUR1", "", "x" * 200])
        t = self.text(name, wide)
        rc, outcome = self.call("SQLSetCursorName", st.h, t.addr, v.SQL_NTS, wide=wide, diag=(v.SQL_HANDLE_STMT, st.h))
        t.free()
        self.expect(st, "SQLSetCursorName", lambda s, o: (
            "HY010" if base(s) in NEEDING else "24000" if base(s) in CURSOR | {"S4"} else None, [s]), outcome)

    def a_diag_walk(self):
        r = self.rng
        h = self.pick(self.stmts + self.conns + self.descs + self.envs)
        wide = r.random() < 0.5
        unit = self.unit if wide else 1
        record = r.choice([0, 1, 2, 3, -1])
        if r.random() < 0.5:
            state = Mem(6 * unit)
            text = Mem(r.choice([0, 1, 10, 500]) * unit)
            native, size = ctypes.c_int32(), ctypes.c_short()
            self.call("SQLGetDiagRec", h.kind, h.h, record, state.addr, ctypes.byref(native),
                      text.addr if text.size else None, text.size // unit, ctypes.byref(size), wide=wide)
            state.free()
            text.free()
        else:
            field = r.choice([1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1247, -1248, -1249, 12345])
            n = r.choice([8, 8, 64, 2])
            # The manager takes a wide field's length in characters and writes the subclass origin
            # and the server name whole whatever the length: the buffer has room for what it writes.
            buf = Mem(max(n, 8) if self.direct or not wide else max(2 * n, 32))
            size = ctypes.c_short()
            self.call("SQLGetDiagField", h.kind, h.h, record, field, buf.addr, n, ctypes.byref(size),
                      wide=wide)
            buf.free()

    def a_service_fails(self):
        """The stand-in answers the next query with an error."""
        answer = self.rng.choice([
            {"status": 403, "json": {"error": {"code": 403, "message": "Access Denied",
                                               "errors": [{"reason": "accessDenied", "message": "Denied"}]}}},
            {"status": 400, "json": {"error": {"code": 400, "message": "Syntax error: x",
                                               "errors": [{"reason": "invalidQuery", "message": "x"}]}}},
        ])
        scenario = {"service": "corvanta", "method": "POST", "path_regex": r"/corvanta/v2/projects/p/queries",
                "answers": [answer]}
        self.admin("/scenario", scenario)
        self.say("%d the service fails the next query" % self.count)

    def admin(self, path, body):
        data = json.dumps(body).encode()
        req = urllib.request.Request(self.admin_url + path, data=data, method="POST")
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
        with opener.open(req, timeout=10) as r:
            r.read()

    def a_probe(self):
        """A statement is usable after whatever came before: a cancel and a close, then a query of one
        row read as text."""
        st = self.pick(self.stmts)
        self.admin("/scenarios/clear", {})
        diag = (v.SQL_HANDLE_STMT, st.h)
        self.say("%d probe" % self.count)
        for call, args in (("SQLCancel", ()), ("SQLFreeStmt", (0,)), ("SQLFreeStmt", (2,)), ("SQLFreeStmt", (3,))):
            rc, outcome = self.call(call, st.h, *args, diag=diag)
            if rc not in (OK, INFO):
                raise Failure("probe: %s%r: %s" % (call, args, outcome))
        st.states = frozenset([closed(s) for s in st.states])
        if st.ard is None:
            for b in st.col_bufs:
                b.free()
            st.col_bufs = []
        if st.apd is None:
            for b in st.param_bufs:
                b.free()
            st.param_bufs, st.dae = [], set()
        if st.ard is not None or st.apd is not None:
            return  # explicit descriptors may hold bindings of other statements
        # One row a rowset (a rowset of more refuses SQLGetData), one parameter set.
        self.lib.SQLSetStmtAttr(st.h, 27, H(1), 0)
        self.lib.SQLSetStmtAttr(st.h, 22, H(1), 0)
        t = self.text("SELECT 7 AS seven", False)
        rc, outcome = self.call("SQLExecDirect", st.h, t.addr, v.SQL_NTS, diag=diag)
        t.free()
        if rc not in (OK, INFO):
            raise Failure("probe: a query on a statement after a cancel and a close: %s" % outcome)
        rc, outcome = self.call("SQLFetch", st.h, diag=diag)
        if rc not in (OK, INFO):
            raise Failure("probe: the query's row: %s" % outcome)
        buf = Mem(16)
        ind = L()
        rc, outcome = self.call("SQLGetData", st.h, 1, 1, buf.addr, 16, ctypes.byref(ind), diag=diag)
        got = ctypes.string_at(buf.addr) if rc in (OK, INFO) else None
        buf.free()
        if got != b"7":
            raise Failure("probe: the query's cell read %r (%s)" % (got, outcome))
        rc, outcome = self.call("SQLCloseCursor", st.h, diag=diag)
        if rc not in (OK, INFO):
            raise Failure("probe: closing the query: %s" % outcome)
        # and its connection answers
        name = Mem(128)
        size = ctypes.c_short()
        rc, outcome = self.call("SQLGetInfo", st.parent.h, 17, name.addr, 128, ctypes.byref(size),
                                diag=(v.SQL_HANDLE_DBC, st.parent.h))
        name.free()
        if rc != OK:
            raise Failure("probe: SQL_DBMS_NAME of the statement's connection: %s" % outcome)
        st.states = frozenset(["S1"])
        st.kind_prepared = None

    # the run -----------------------------------------------------------------------------------

    def start(self):
        """One environment (ODBC 3), one connection and one statement to begin with."""
        self.a_alloc_env_fixed()
        self.a_alloc_conn()
        conn = self.conns[0]
        t = self.text(self.conn_text, False)
        rc, outcome = self.call("SQLDriverConnect", conn.h, None, t.addr, v.SQL_NTS, None, 0, None, 0,
                                diag=(v.SQL_HANDLE_DBC, conn.h))
        t.free()
        if rc not in (OK, INFO):
            raise Failure("the first connect failed: %s" % outcome)
        conn.connected, conn.autocommit = True, True
        self.a_alloc_stmt()

    def a_alloc_env_fixed(self):
        out = H()
        self.call("SQLAllocHandle", v.SQL_HANDLE_ENV, None, ctypes.byref(out))
        env = Handle(v.SQL_HANDLE_ENV, out)
        rc, _ = self.call("SQLSetEnvAttr", out, v.SQL_ATTR_ODBC_VERSION, H(3), 0, diag=(v.SQL_HANDLE_ENV, out))
        env.version = 3
        self.envs.append(env)

    def finish(self):
        """Everything freed in order; each release succeeds."""
        for st in list(self.stmts):
            self.call("SQLCancel", st.h, diag=(v.SQL_HANDLE_STMT, st.h))
            rc, outcome = self.call("SQLFreeHandle", v.SQL_HANDLE_STMT, st.h)
            if rc != OK:
                raise Failure("a statement was not freed at the end")
            self.drop_stmt(st)
        for d in list(self.descs):
            rc, _ = self.call("SQLFreeHandle", v.SQL_HANDLE_DESC, d.h)
            if rc != OK:
                raise Failure("a descriptor was not freed at the end")
            self.descs.remove(d)
            self.release(d)
        for conn in list(self.conns):
            if conn.connected:
                self.call("SQLEndTran", v.SQL_HANDLE_DBC, conn.h, 1, diag=(v.SQL_HANDLE_DBC, conn.h))
                rc, outcome = self.call("SQLDisconnect", conn.h, diag=(v.SQL_HANDLE_DBC, conn.h))
                if rc not in (OK, INFO):
                    raise Failure("a disconnect at the end: %s" % outcome)
            rc, _ = self.call("SQLFreeHandle", v.SQL_HANDLE_DBC, conn.h)
            if rc != OK:
                raise Failure("a connection was not freed at the end")
            self.release(conn)
        for env in self.envs:
            rc, _ = self.call("SQLFreeHandle", v.SQL_HANDLE_ENV, env.h)
            if rc != OK:
                raise Failure("an environment was not freed at the end")

    def watchdog(self):
        while True:
            time.sleep(1)
            current = self.current
            if current and time.monotonic() - current[1] > CALL_BOUND:
                self.say("HUNG: %s ran past %d s" % (current[0], CALL_BOUND))
                sys.stdout.write("HUNG: call %d, %s ran past %d s\n" % (self.count, current[0], CALL_BOUND))
                sys.stdout.flush()
                os._exit(3)


def matches(want, outcome):
    if want == "ok":
        return outcome in ("ok", "info", "nodata", "need")
    if want == "nodata":
        return outcome == "nodata"
    if want == "need":
        return outcome == "need"
    return outcome == want or (want not in ("ok", "nodata", "need") and outcome in ARGUMENT_STATES)


def worker_main(args):
    log = open(args.log, "w", encoding="utf-8")
    library = args.driver if args.mode == "direct" else (ctypes.util.find_library("odbc") or "libodbc.so.2")
    w = Worker(library, args.mode, args.seed, os.environ["FUZZ_CONNECTION"], os.environ["FUZZ_ADMIN"],
               os.environ.get("FUZZ_DSN"), log)
    threading.Thread(target=w.watchdog, daemon=True).start()
    try:
        w.start()
        for _ in range(args.calls):
            w.step()
        w.finish()
    except Failure as e:
        w.say("FAIL: %s" % e)
        print("FAIL after call %d: %s" % (w.count, e))
        sys.stdout.flush()
        os._exit(1)
    print("calls %d" % w.count)
    sys.stdout.flush()
    os._exit(0)


# --- the runner -------------------------------------------------------------------------------

def run_worker(argv, env, timeout, out_path):
    """Runs a worker in a process group of its own and ends the group once the worker is gone (a
    sanitizer's symbolizer may outlive it); its status and its output."""
    import signal
    with open(out_path, "wb") as out:
        worker = subprocess.Popen(argv, env=env, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            status = worker.wait(timeout=timeout)
            hung = False
        except subprocess.TimeoutExpired:
            status, hung = None, True
        try:
            os.killpg(worker.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        if hung:
            status = worker.wait()
    with open(out_path, "rb") as f:
        text = f.read().decode("utf-8", "replace")
    os.remove(out_path)
    return status, text + ("\n(hung: killed)" if hung else "")


def tail(path, n=60):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return "".join(f.readlines()[-n:])
    except OSError:
        return "(no log)"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("driver")
    p.add_argument("messages")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--seeds", type=int, default=0, help="seeds to run (0: as many as --seconds allow)")
    p.add_argument("--calls", type=int, default=400)
    p.add_argument("--seconds", type=float, default=60)
    p.add_argument("--mode", choices=["direct", "manager", "both"], default="both")
    p.add_argument("--keep-logs", action="store_true")
    p.add_argument("--wrap", default="", help="a command the workers run under (valgrind ...)")
    p.add_argument("--worker", action="store_true")
    p.add_argument("--log")
    args = p.parse_args()
    args.driver, args.messages = os.path.abspath(args.driver), os.path.abspath(args.messages)
    if args.worker:
        return worker_main(args)
    run = v.client.Run(universe="other", time_limit=max(600, int(args.seconds * 3) + 300), max_requests=10 ** 7)
    setup = None
    failures = []
    ran = 0
    try:
        setup = v.Setup(args.driver, args.messages, "vantufuzz", v.standin_keys(run), log_level=None)
        env = dict(setup.env(), FUZZ_CONNECTION=v.connection_string(run), FUZZ_ADMIN=run.admin_url,
                   FUZZ_DSN="vantufuzz", PYTHONMALLOC="malloc")
        # the table the inserts go to
        setup.apply()
        os.environ.update(env)
        dm = v.DriverManager()
        cn = dm.connect(v.connection_string(run))
        st = cn.statement()
        st.exec_direct("CREATE TABLE ds2.callfuzz (id INT64, name STRING)")
        st.close()
        cn.close()
        dm.close()
        modes = ["direct", "manager"] if args.mode == "both" else [args.mode]
        deadline = time.monotonic() + args.seconds
        seed = args.seed
        wrap = args.wrap.split()
        while (args.seeds and ran < args.seeds * len(modes)) or (not args.seeds and time.monotonic() < deadline):
            for mode in modes:
                log = os.path.join(setup.folder, "calls-%s-%d.log" % (mode, seed))
                command = wrap + ["/usr/bin/python3", HERE, args.driver, args.messages, "--worker", "--mode", mode,
                                  "--seed", str(seed), "--calls", str(args.calls), "--log", log]
                status, out = run_worker(command, env, (120 + args.calls) * (5 if wrap else 1), log + ".out")
                ran += 1
                line = out.strip().splitlines()[-1] if out.strip() else ""
                print("seed %d %s: status %d %s" % (seed, mode, status, line))
                if status != 0 or "ERROR: AddressSanitizer" in out:
                    failures.append("seed %d %s: status %d" % (seed, mode, status))
                    print(out[-6000:])
                    print("--- the last calls:\n" + tail(log))
                elif not args.keep_logs:
                    os.remove(log)
            seed += 1
    finally:
        if failures:
            print("the stand-in: %s (in %s)" % (run.stopped_reason(wait=0) or "running", run.dir))
        run.stop(remove=not failures)
        if setup and not args.keep_logs and not failures:
            setup.remove()
        elif setup:
            print("logs in " + setup.folder)
    print("%d runs" % ran)
    if failures:
        v.fail("%d runs failed: %s" % (len(failures), "; ".join(failures)))
    print("PASS")


if __name__ == "__main__":
    main()
