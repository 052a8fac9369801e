"""Storage read service of the stand-in: CreateReadSession and the server-streaming ReadRows of the
project's own .proto (Source/VantuAPI/HighThroughputAPI/Proto/storage.proto, whose Python code
protoc and grpc_python_plugin generate into the run folder), over gRPC with TLS on the run's CA.

Tables, by path "projects/P/datasets/D/tables/T": the destination table of a job of the jobs routes
(dataset "_anon", table "anon_<job id>", or the destination a jobs.insert named), holding that job's
result; the fixture tables of the SQLite datasets; and the generated results under dataset
"generated" ("rows_N", "rows_N_seed_S"), as the jobs routes serve them. The rows go out as Avro blocks in the
service's shapes: every scalar a union with null (a REQUIRED one bare), dates as days, times and timestamps in
microseconds, NUMERIC and BIGNUMERIC as 16 and 32 bytes of two's complement, records and ranges in
unions, arrays bare; with picosecond precision asked for, a picosecond timestamp column is ISO text.
python3-avro writes the rows of fixture tables and query results; the generated results
("generated.rows_N", "generated.rows_N_seed_S") are written by hand from precomputed cells and kept
within a byte budget, so that large reads are served from memory.

A session has one stream unless its table holds no rows. A block holds at most BLOCK_ROWS rows and
about BLOCK_BYTES bytes; a scenario may set "rows_per_block".

Scenarios (admin /scenario) with "service": "read_api", "method": "CreateReadSession" or
"ReadRows", "path": the table path (optional), and answers of these members:
  "code", "message"        a status name and text: the call ends with it (for ReadRows after
                           "after_blocks" blocks, default 0)
  "no_streams"             the session comes without a stream
  "schema"                 the session reports this schema text instead
  "display_names"          {column: text}: the session reports these display names instead
  "read_options"           {field: value}: the session's serialization options differ from those asked
  "rows_per_block"         block size of the session (CreateReadSession) or of the call (ReadRows)
  "delay_ms", "at_block"   ReadRows waits before block at_block (default 0)
  "hold", "at_block"       ReadRows waits before that block until the gate opens or the call ends
                           (a "grpc_hold" entry marks the start of the wait); CreateReadSession
                           waits before its answer the same way
  "empty_at"               ReadRows sends a response without rows before that block
  "row_count_delta", "at_block"   ReadRows reports that block's row count off by this many rows
  "cut_bytes", "at_block"  ReadRows sends that block without its last N bytes
  "bytes_b64", "at_block"  ReadRows sends these bytes (base64) as that block's rows, with the row
                           count of the rows they stand for ("row_count" another)
  "end_at"                 ReadRows ends with OK before that block, as if the stream had no more rows

Journal entries {"kind": "grpc", "listener": "read_api", "method", "path" (table path), "headers"
(call metadata), "token" (the accepted bearer), "routing" (x-yond-request-params), "user_agent",
"status" (gRPC code number), "code" (its name), "message", "scenario", ...}: CreateReadSession adds
"session", "streams", "request" (parent, max_stream_count, data_format, display names, picos);
ReadRows adds "stream", "offset", "blocks" ([first row, rows] of each block sent), "rows" and
"cancelled" (the client cancelled the call). An entry is written when its call ends.

The held front (start line "read_api_held": port, connection fragment) is a second way into the
service: a TCP listener beside it that relays every connection to it, except while a hold is set
(admin POST /read_api/hold {"ms": N, "gate": name}; {} clears it). A connection accepted under a
hold is sent nothing, so that the client's TLS handshake waits, until the hold's time has passed or
its gate opens (whichever comes first of those given), and is then relayed. Journal entries
{"kind": "read_api_hold", "conn", "event": "held"} when a held connection is accepted, then
"event": "ended" with "how" ("client closed": the client gave the attempt up first; "released")
and "held_ms"."""
import base64
import datetime
import decimal
import importlib
import io
import json
import os
import re
import select
import socket
import struct
import subprocess
import sys
import threading
import time
import uuid
from concurrent import futures

import jobs_routes as jr
from proxy import relay

HERE = os.path.dirname(os.path.abspath(__file__))
PROTO_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "Source", "VantuAPI", "HighThroughputAPI", "Proto"))
BLOCK_ROWS = 10000
BLOCK_BYTES = 1 << 20
CACHE_BUDGET = 320 << 20
PICOS_SQL_TYPE = "yondar.sqlType.TIMESTAMP_PICOS"
AVRO_NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
EPOCH_DAY = datetime.date(1970, 1, 1).toordinal()


def generated_modules(folder):
    """storage_pb2 and storage_pb2_grpc, generated into folder by protoc and grpc_python_plugin."""
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["protoc", "-I", PROTO_DIR, "--python_out=" + folder, "--grpc_python_out=" + folder,
                    "--plugin=protoc-gen-grpc_python=/usr/bin/grpc_python_plugin",
                    os.path.join(PROTO_DIR, "storage.proto")], check=True, capture_output=True)
    if folder not in sys.path:
        sys.path.insert(0, folder)
    return importlib.import_module("storage_pb2"), importlib.import_module("storage_pb2_grpc")


# --- Avro binary encoding of the hand-written blocks -------------------------------------------

def zigzag(n):
    """The variable-length zig-zag encoding of a long."""
    n = (n << 1) ^ (n >> 63)
    out = bytearray()
    while n & ~0x7F:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    out.append(n)
    return bytes(out)


def _union(value):
    return b"\x00" if value is None else b"\x02" + value


def _long(v):
    return zigzag(v)


def _string(v):
    data = v.encode("utf-8")
    return zigzag(len(data)) + data


def _bytes(v):
    return zigzag(len(v)) + v


def _double(v):
    return struct.pack("<d", v)


def _boolean(v):
    return b"\x01" if v else b"\x00"


# --- schemas and values ------------------------------------------------------------------------

def decimal_digits(field):
    """(precision, scale) of a NUMERIC or BIGNUMERIC column: those it declares (a precision alone has
    scale 0), else the type's own."""
    big = field["type"] == "BIGNUMERIC"
    if "precision" in field:
        return int(field["precision"]), int(field.get("scale", 0))
    return (77, 38) if big else (38, 9)


def _scalar_schema(field, picos):
    t = field["type"]
    if t == "TIMESTAMP" and "timestampPrecision" in field and picos:
        return {"type": "string", "sqlType": PICOS_SQL_TYPE}
    if t in ("NUMERIC", "BIGNUMERIC"):
        precision, scale = decimal_digits(field)
        return {"type": "bytes", "logicalType": "decimal", "precision": precision, "scale": scale}
    return {
        "BOOLEAN": "boolean", "INTEGER": "long", "FLOAT": "double", "STRING": "string", "BYTES": "bytes",
        "DATE": {"type": "int", "logicalType": "date"},
        "TIME": {"type": "long", "logicalType": "time-micros"},
        "DATETIME": {"type": "string", "logicalType": "datetime"},
        "TIMESTAMP": {"type": "long", "logicalType": "timestamp-micros"},
        "GEOGRAPHY": {"type": "string", "sqlType": "GEOGRAPHY"},
        "JSON": {"type": "string", "sqlType": "JSON"},
        "INTERVAL": {"type": "string", "sqlType": "INTERVAL"},
    }.get(t, "string")


def avro_name(name, index):
    return name if AVRO_NAME.fullmatch(name) else "_f%d" % index


def _type_schema(field, picos, namespace):
    """The Avro type of a column's value (not yet in its union with null)."""
    t = field["type"]
    name = avro_name(field["name"], 0)
    if t == "RECORD":
        inner = namespace + "." + name
        return {"type": "record", "name": name, "namespace": namespace,
                "fields": [{"name": avro_name(f["name"], i),
                            "type": _field_type(f, picos, inner)} for i, f in enumerate(field["fields"])]}
    if t == "RANGE":
        element = {"name": "e", "type": (field.get("rangeElementType") or {}).get("type", "DATE")}
        bound = ["null", _scalar_schema(element, picos)]
        return {"type": "record", "name": name, "namespace": namespace, "sqlType": "RANGE",
                "fields": [{"name": "start", "type": bound}, {"name": "end", "type": bound}]}
    return _scalar_schema(field, picos)


def _field_type(field, picos, namespace):
    one = _type_schema(field, picos, namespace)
    if field.get("mode") == "REPEATED":
        return {"type": "array", "items": one}
    # A column that cannot be NULL is its type alone, without a union with null.
    if field.get("mode") == "REQUIRED":
        return one
    return ["null", one]


def avro_schema(fields, display_names, picos):
    """The session's schema: a record of one field per column, in column order."""
    out = []
    for i, f in enumerate(fields):
        entry = {"name": avro_name(f["name"], i), "type": _field_type(f, picos, "root")}
        if display_names:
            entry["displayName"] = f["name"]
        out.append(entry)
    return {"type": "record", "name": "Root", "namespace": "root", "fields": out}


def plain_schema(node):
    """The schema without the attributes the Avro writer would act on: values go in already encoded."""
    if isinstance(node, list):
        return [plain_schema(n) for n in node]
    if not isinstance(node, dict):
        return node
    out = {k: plain_schema(v) for k, v in node.items() if k not in ("logicalType", "precision", "scale")}
    if set(out) == {"type"} and isinstance(out["type"], str):
        return out["type"]
    return out


# Exact for every NUMERIC and BIGNUMERIC (the default context keeps 28 digits).
EXACT = decimal.Context(prec=100)


def _micros_of_seconds(text):
    return int(decimal.Decimal(text).scaleb(6, EXACT).to_integral_value(decimal.ROUND_FLOOR, EXACT))


def _micros_of_iso(text):
    whole, _, fraction = text.rstrip("Z").partition(".")
    stamp = datetime.datetime.fromisoformat(whole)
    return (stamp - datetime.datetime(1970, 1, 1)) // datetime.timedelta(microseconds=1) + \
        int((fraction + "000000")[:6])


def _timestamp_micros(value):
    if isinstance(value, str) and "T" in value:
        return _micros_of_iso(value)
    return _micros_of_seconds(str(value))


def _unscaled(value, scale, size):
    unscaled = int(decimal.Decimal(str(value)).scaleb(scale, EXACT).to_integral_value(decimal.ROUND_HALF_EVEN, EXACT))
    return unscaled.to_bytes(size, "big", signed=True)


def _time_micros(text):
    t = datetime.time.fromisoformat(text)
    return ((t.hour * 60 + t.minute) * 60 + t.second) * 1000000 + t.microsecond


def _scalar_value(value, field, picos):
    t = field["type"]
    if t == "BOOLEAN":
        return value.lower() == "true" if isinstance(value, str) else bool(value)
    if t == "INTEGER":
        return int(value)
    if t == "FLOAT":
        return float(value)
    if t in ("NUMERIC", "BIGNUMERIC"):
        return _unscaled(value, decimal_digits(field)[1], 16 if t == "NUMERIC" else 32)
    if t == "BYTES":
        return value if isinstance(value, bytes) else str(value).encode("utf-8")
    if t == "DATE":
        return datetime.date.fromisoformat(str(value)).toordinal() - EPOCH_DAY
    if t == "TIME":
        return _time_micros(str(value))
    if t == "TIMESTAMP":
        if "timestampPrecision" in field and picos:
            return str(value)
        return _timestamp_micros(value)
    if isinstance(value, bytes):
        return value.decode("utf-8", "replace")
    return str(value)


def _range_value(value, field, picos):
    element = {"name": "e", "type": (field.get("rangeElementType") or {}).get("type", "DATE")}
    start, _, end = str(value).strip()[1:-1].partition(",")
    bounds = [b.strip() for b in (start, end)]
    return {k: None if b == "UNBOUNDED" else _scalar_value(b, element, picos) for k, b in zip(("start", "end"), bounds)}


def avro_value(value, field, picos):
    """A column's value as the plain Avro writer takes it."""
    if field.get("mode") == "REPEATED":
        if value is None:
            return []
        items = json.loads(value) if isinstance(value, str) else value
        one = dict(field, mode="NULLABLE")
        return [avro_value(item, one, picos) for item in items]
    if value is None:
        return None
    if field["type"] == "RECORD":
        obj = json.loads(value) if isinstance(value, str) else value
        return {avro_name(f["name"], i): avro_value(obj.get(f["name"]), f, picos) for i, f in enumerate(field["fields"])}
    if field["type"] == "RANGE":
        return _range_value(value, field, picos)
    return _scalar_value(value, field, picos)


# --- row sources -------------------------------------------------------------------------------

class Rows(jr.Result):
    """Rows held in memory (a fixture table or a query result), written by python3-avro."""

    def block(self, start, count, schema, picos):
        import avro.io
        import avro.schema
        writer = avro.io.DatumWriter(avro.schema.parse(json.dumps(plain_schema(schema))))
        names = [f["name"] for f in schema["fields"]]
        buf = io.BytesIO()
        encoder = avro.io.BinaryEncoder(buf)
        n = 0
        for row in self.rows[start:start + count]:
            writer.write({name: avro_value(v, f, picos) for name, v, f in zip(names, row, self.fields)}, encoder)
            n += 1
            if buf.tell() >= BLOCK_BYTES:
                break
        return buf.getvalue(), n


class Cached:
    """Blocks of a generated result, kept within a byte budget shared by all generated results."""
    lock = threading.Lock()
    blocks = {}
    size = 0

    def block(self, start, count, schema, picos):
        end = min(self.total, start + count)
        key = (self.key, start, end)
        with Cached.lock:
            data = Cached.blocks.get(key)
        if data is None:
            data = self.encode(start, end)
            with Cached.lock:
                if key not in Cached.blocks:
                    while Cached.blocks and Cached.size + len(data) > CACHE_BUDGET:
                        Cached.size -= len(Cached.blocks.pop(next(iter(Cached.blocks))))
                    Cached.blocks[key] = data
                    Cached.size += len(data)
        return data, end - start


class GeneratedRows(Cached):
    """generated.rows_N: the five columns of jobs_routes.Generated, row by row."""

    def __init__(self, result):
        self.fields = result.fields
        self.total = result.total
        self.key = ("generated", result.total)

    @staticmethod
    def encode(start, end):
        parts = []
        for i in range(start, end):
            parts.append(b"\x02" + zigzag(i) + b"\x02" + _string("row-%d" % i) + b"\x02" + _double(i * 0.5) +
                         (b"\x02\x01" if i % 2 else b"\x02\x00") + b"\x02" + zigzag((1700000000 + i) * 1000000 + 500000))
        return b"".join(parts)


class SeededRows(Cached):
    """generated.rows_N_seed_S: the row number, then the seven cells of entry i % period, each
    encoded once per seed."""
    tails = {}

    def __init__(self, result):
        self.fields = result.fields
        self.total = result.total
        self.seed = result.seed
        self.width = result.width
        self.key = ("seeded", result.total, result.seed, result.width)

    def _tails(self):
        with Cached.lock:
            tails = SeededRows.tails.get((self.seed, self.width))
        if tails is None:
            fields = jr.SEEDED_FIELDS[1:]
            cells = [[_union(None if v is None else self._plain(c, v, fields[c])) for v in values]
                     for c, values in enumerate(jr.seeded_values(self.seed, self.width))]
            tails = [b"".join(cells[c][k % size] for c, size in enumerate(jr.SEEDED_SIZES))
                     for k in range(jr.SEEDED_PERIOD)]
            with Cached.lock:
                SeededRows.tails[(self.seed, self.width)] = tails
        return tails

    @staticmethod
    def _plain(column, v, field):
        if column == 5:  # (seconds, microseconds)
            return zigzag(v[0] * 1000000 + v[1])
        if column == 6:  # a proleptic ordinal
            return zigzag(v - EPOCH_DAY)
        value = _scalar_value(v, field, False)
        return {"INTEGER": _long, "FLOAT": _double, "STRING": _string, "BOOLEAN": _boolean,
                "NUMERIC": _bytes}[field["type"]](value)

    def encode(self, start, end):
        tails = self._tails()
        period = jr.SEEDED_PERIOD
        return b"".join(b"\x02" + zigzag(i) + tails[i % period] for i in range(start, end))


def source_of(result):
    if isinstance(result, jr.Seeded):
        return SeededRows(result)
    if isinstance(result, jr.Generated):
        return GeneratedRows(result)
    return Rows(result.fields, result.rows)


# --- the service -------------------------------------------------------------------------------

class Abort(Exception):
    def __init__(self, code, message):
        super().__init__(message)
        self.code = code
        self.message = message


class Service:
    def __init__(self, standin):
        import grpc
        self.grpc = grpc
        self.standin = standin
        self.pb, self.pb_grpc = generated_modules(os.path.join(standin.dir, "proto"))
        self.lock = threading.Lock()
        self.sessions = {}  # stream name -> session
        self.count = 0

    # --- helpers ---
    def code(self, name):
        return getattr(self.grpc.StatusCode, name)

    def table(self, path):
        m = re.fullmatch(r"projects/([^/]+)/datasets/([^/]+)/tables/([^/]+)", path)
        if not m:
            raise Abort("INVALID_ARGUMENT", "Invalid table name: %s" % path)
        project, dataset, table = m.groups()
        wh = self.standin.jobs.wh
        if dataset == "_anon" and table.startswith("anon_"):
            try:
                job = wh.find(project, table[len("anon_"):])
            except jr.ServiceError:
                job = None
            if job is not None and job.result is not None:
                return source_of(job.result)
        generated = re.fullmatch(r"rows_(\d+)(?:_seed_(\d+)(?:_wide_(\d+))?)?", table) if dataset == "generated" else None
        if generated:
            n = int(generated.group(1))
            return source_of(jr.Generated(n) if generated.group(2) is None
                             else jr.Seeded(n, int(generated.group(2)), int(generated.group(3) or 0)))
        dest = {"projectId": project, "datasetId": dataset, "tableId": table}
        with wh.lock:
            jobs = [j for j in wh.jobs.values() if j.destination == dest and j.result is not None]
        if jobs:
            return source_of(jobs[-1].result)
        if dataset in wh.datasets():
            db = wh.connect()
            try:
                rows = db.execute("SELECT * FROM %s.%s ORDER BY rowid" % (dataset, table)).fetchall()
                return Rows(wh.table_fields(db, dataset, table), rows)
            except Exception:  # noqa: B902 (sqlite3 errors and bad names alike)
                pass
            finally:
                db.close()
        raise Abort("NOT_FOUND", "Not found: Table %s:%s.%s" % (project, dataset, table))

    def begin(self, method, path, context):
        """The call's journal entry so far and the scenario answer for it; refuses a missing or
        unknown bearer."""
        from standin import Request
        metadata = [[k, v if isinstance(v, str) else repr(v)] for k, v in context.invocation_metadata()]
        req = Request("read_api", context.peer(), method, path, [tuple(m) for m in metadata], b"")
        req.service = "read_api"
        entry = {"kind": "grpc", "listener": "read_api", "conn": context.peer(), "service": "read_api",
                 "method": method, "path": path, "headers": metadata, "token": None,
                 "routing": req.header("x-yond-request-params"), "user_agent": req.header("user-agent")}
        with self.standin.lock:
            self.standin.requests += 1
            over = self.standin.requests > self.standin.max_requests
        if over:
            self.standin.stop("request cap of %d reached" % self.standin.max_requests)
            raise Abort("RESOURCE_EXHAUSTED", "request cap reached")
        token, why = self.standin.bearer_problem(req)
        if why is not None:
            self.finish(entry, "UNAUTHENTICATED", "Request had invalid authentication credentials (%s)." % why)
            raise Abort("UNAUTHENTICATED", "Request had invalid authentication credentials (%s)." % why)
        entry["token"] = token
        scenario, spec, _ = self.standin.scenarios.take(req, lambda r: None)
        entry["scenario"] = scenario
        return entry, spec or {}

    def finish(self, entry, code, message=""):
        entry["code"] = code
        entry["status"] = self.code(code).value[0]
        entry["message"] = message
        self.standin.journal.add(entry)

    def fail(self, context, error):
        context.abort(self.code(error.code), error.message)

    # --- CreateReadSession ---
    def CreateReadSession(self, request, context):
        entry = None
        try:
            session_in = request.read_session
            entry, spec = self.begin("CreateReadSession", session_in.table, context)
            options = session_in.read_options.avro_serialization_options
            display = options.enable_display_name_attribute
            picos = options.picos_timestamp_precision == self.pb.TIMESTAMP_PRECISION_PICOS
            entry["request"] = {"parent": request.parent, "max_stream_count": request.max_stream_count,
                                "data_format": session_in.data_format, "display_names": display, "picos": picos,
                                "has_serialization_options": session_in.read_options.HasField(
                                    "avro_serialization_options"),
                                "has_picos": options.picos_timestamp_precision != 0}
            if spec.get("hold"):
                ended = threading.Event()
                context.add_callback(ended.set)
                self.standin.journal.add({"kind": "grpc_hold", "method": "CreateReadSession"})
                gate = self.standin.gate(spec["hold"])
                while not gate.opened.is_set() and not ended.is_set() and not self.standin.stop_event.is_set():
                    ended.wait(0.05)
                if ended.is_set():
                    raise Abort("CANCELLED", "the client cancelled the call")
            if "code" in spec:
                raise Abort(spec["code"], spec.get("message", ""))
            source = self.table(session_in.table)
            schema = avro_schema(source.fields, display, picos)
            reported = dict(schema)
            if spec.get("display_names"):
                reported["fields"] = [dict(f, displayName=spec["display_names"].get(f.get("displayName"),
                                                                                   f.get("displayName")))
                                      for f in schema["fields"]]
            text = spec["schema"] if "schema" in spec else json.dumps(reported)
            with self.lock:
                self.count += 1
                name = "projects/%s/locations/us/sessions/s%d_%s" % (
                    request.parent.partition("/")[2], self.count, uuid.uuid4().hex[:8])
            reply = self.pb.ReadSession(name=name, data_format=self.pb.AVRO, table=session_in.table)
            reply.avro_schema.schema = text
            reply.read_options.avro_serialization_options.CopyFrom(options)
            for key, value in (spec.get("read_options") or {}).items():
                setattr(reply.read_options.avro_serialization_options, key, value)
            streams = []
            if source.total > 0 and not spec.get("no_streams"):
                stream = name + "/streams/0"
                reply.streams.add(name=stream)
                streams.append(stream)
                with self.lock:
                    self.sessions[stream] = {"table": session_in.table, "source": source, "schema": schema,
                                             "picos": picos, "rows_per_block": int(spec.get("rows_per_block",
                                                                                            BLOCK_ROWS))}
            entry.update({"session": name, "streams": streams})
            self.finish(entry, "OK")
            return reply
        except Abort as e:
            if entry is not None and "code" not in entry:
                self.finish(entry, e.code, e.message)
            self.fail(context, e)
        except Exception as e:  # a fault of the stand-in: visible, never silent
            self.standin.journal.add({"kind": "fault", "error": repr(e)})
            self.fail(context, Abort("INTERNAL", "stand-in fault: %r" % (e,)))

    # --- ReadRows ---
    def ReadRows(self, request, context):
        with self.lock:
            session = self.sessions.get(request.read_stream)
        path = session["table"] if session else ""
        entry = None
        ended = threading.Event()
        context.add_callback(ended.set)
        try:
            entry, spec = self.begin("ReadRows", path, context)
            entry.update({"stream": request.read_stream, "offset": request.offset, "blocks": [], "rows": 0,
                          "cancelled": False})
            if session is None:
                raise Abort("NOT_FOUND", "Not found: read stream %s" % request.read_stream)
            source = session["source"]
            per_block = int(spec.get("rows_per_block", session["rows_per_block"]))
            after = int(spec.get("after_blocks", 0)) if "code" in spec else None
            at_block = int(spec.get("at_block", 0))
            start = request.offset
            if start < 0 or start > source.total:
                raise Abort("OUT_OF_RANGE", "Offset %d is outside the stream's %d rows" % (start, source.total))
            index = 0
            while True:
                if after is not None and index == after:
                    raise Abort(spec["code"], spec.get("message", ""))
                if start >= source.total:
                    break
                if spec.get("end_at") is not None and index == int(spec["end_at"]):
                    break
                if index == at_block and spec.get("delay_ms"):
                    ended.wait(spec["delay_ms"] / 1000.0)
                if index == at_block and spec.get("hold"):
                    self.standin.journal.add({"kind": "grpc_hold", "stream": request.read_stream, "at_block": index})
                    gate = self.standin.gate(spec["hold"])
                    while not gate.opened.is_set() and not ended.is_set() and not self.standin.stop_event.is_set():
                        ended.wait(0.05)
                if spec.get("empty_at") is not None and index == int(spec["empty_at"]):
                    yield self.pb.ReadRowsResponse(row_count=0)
                if ended.is_set():
                    break
                data, n = source.block(start, per_block, session["schema"], session["picos"])
                reported = n
                if index == at_block:
                    reported += int(spec.get("row_count_delta", 0))
                    data = data[:len(data) - int(spec.get("cut_bytes", 0))]
                    if "bytes_b64" in spec:
                        data = base64.b64decode(spec["bytes_b64"])
                        reported = int(spec.get("row_count", reported))
                response = self.pb.ReadRowsResponse(row_count=reported)
                response.avro_rows.serialized_binary_rows = data
                # Counted when offered: the call may end while the block is on its way.
                entry["blocks"].append([start, n])
                entry["rows"] += n
                start += n
                index += 1
                yield response
        except Abort as e:
            if entry is not None:
                self.finish(entry, e.code, e.message)
                entry = None
            self.fail(context, e)
        except Exception as e:  # a fault of the stand-in: visible, never silent
            self.standin.journal.add({"kind": "fault", "error": repr(e)})
            if entry is not None:
                self.finish(entry, "INTERNAL", "stand-in fault: %r" % (e,))
                entry = None
            self.fail(context, Abort("INTERNAL", "stand-in fault: %r" % (e,)))
        finally:
            if entry is not None:
                entry["cancelled"] = not context.is_active()
                self.finish(entry, "CANCELLED" if entry["cancelled"] else "OK")


class HeldFront:
    """The held front of the storage read service (see the module's text)."""

    def __init__(self, standin, upstream):
        self.standin = standin
        self.upstream = upstream
        self.lock = threading.Lock()
        self.hold = None
        self.count = 0
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind((upstream[0], 0))
        self.sock.listen(64)
        self.sock.settimeout(0.2)
        self.port = self.sock.getsockname()[1]

    def set_hold(self, req, body):
        hold = None
        if body.get("ms") is not None or body.get("gate"):
            hold = {"ms": body.get("ms"), "gate": body.get("gate")}
        with self.lock:
            self.hold = hold
        from standin import Answer
        return Answer.json(200, {})

    def serve(self):
        stop = self.standin.stop_event
        while not stop.is_set():
            try:
                client, _ = self.sock.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            with self.lock:
                self.count += 1
                conn, hold = self.count, self.hold
            threading.Thread(target=self.connection, args=(client, conn, hold), daemon=True).start()
        self.sock.close()

    def held(self, client, conn, hold):
        """Waits out the hold, keeping what the client sends; (how it ended, the bytes sent)."""
        journal = self.standin.journal
        journal.add({"kind": "read_api_hold", "conn": conn, "event": "held"})
        start = time.monotonic()
        end = start + hold["ms"] / 1000.0 if hold.get("ms") is not None else None
        gate = self.standin.gate(hold["gate"]) if hold.get("gate") else None
        sent = b""
        how = "released"
        stop = self.standin.stop_event
        while not stop.is_set():
            now = time.monotonic()
            if (end is not None and now >= end) or (gate is not None and gate.opened.is_set()):
                break
            ready, _, _ = select.select([client], [], [], 0.02 if end is None else min(0.02, end - now))
            if ready:
                try:
                    data = client.recv(65536)
                except OSError:
                    data = b""
                if not data:
                    how = "client closed"
                    break
                sent += data
        journal.add({"kind": "read_api_hold", "conn": conn, "event": "ended", "how": how,
                     "held_ms": int((time.monotonic() - start) * 1000)})
        return how, sent

    def connection(self, client, conn, hold):
        stop = self.standin.stop_event
        upstream = None
        try:
            sent = b""
            if hold is not None:
                how, sent = self.held(client, conn, hold)
                if how != "released":
                    return
            upstream = socket.create_connection(self.upstream, timeout=10)
            upstream.settimeout(None)
            if sent:
                upstream.sendall(sent)
            relay(client, upstream, stop)
        except OSError:
            pass
        finally:
            for s in (client, upstream):
                if s is not None:
                    try:
                        s.close()
                    except OSError:
                        pass


def register(standin):
    import grpc
    service = Service(standin)
    standin.storage = service
    server = grpc.server(futures.ThreadPoolExecutor(max_workers=16), options=[
        # the driver pings every 10 s during calls
        ("grpc.keepalive_permit_without_calls", 1),
        ("grpc.http2.min_ping_interval_without_data_ms", 1000),
        ("grpc.http2.max_ping_strikes", 0),
        ("grpc.max_send_message_length", -1),
        ("grpc.max_receive_message_length", -1),
    ])
    service.pb_grpc.add_CorvantaReadServicer_to_server(service, server)
    cert, key = standin.tls["good"]
    with open(cert, "rb") as c, open(key, "rb") as k:
        credentials = grpc.ssl_server_credentials([(k.read(), c.read())])
    host, port = standin.read_api_address
    standin.read_api_port = server.add_secure_port("%s:%d" % (host, port), credentials)
    if standin.read_api_port == 0:
        raise SystemExit("the storage read service cannot listen on %s:%d" % (host, port))
    server.start()
    standin.on_stop.append(lambda: server.stop(0))
    front = HeldFront(standin, (host, standin.read_api_port))
    standin.admin_hooks["/read_api/hold"] = front.set_hold
    threading.Thread(target=front.serve, daemon=True).start()
    standin.extras["read_api_held"] = {"port": front.port,
                                       "connection": standin.fragment(standin.port, read_api_port=front.port)}
