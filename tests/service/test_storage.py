#!/usr/bin/python3
"""Tests of the stand-in's storage read service over gRPC and TLS: sessions of fixture tables and of
job results, Avro blocks read back by python3-avro and compared with the jobs routes' cells, the
seeded checksum over the hand-written blocks, offsets, the bearer check and the scenarios' faults.

    test_storage.py [--universe other|default] [unittest arguments]"""
import base64
import datetime
import decimal
import io
import json
import os
import select
import socket
import struct
import sys
import unittest
import warnings
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import client  # noqa: E402
from client import bearer  # noqa: E402

import avro.errors  # noqa: E402
import avro.io  # noqa: E402
import avro.schema  # noqa: E402
import grpc  # noqa: E402

UNIVERSE = "other"
RUN = None
TOKEN = None
PB = None
STUB = None
BASE = "/corvanta/v2/projects/p"
warnings.simplefilter("ignore", avro.errors.IgnoredLogicalType)


def setUpModule():
    global RUN, TOKEN, PB, STUB
    RUN = client.Run(universe=UNIVERSE)
    TOKEN = RUN.mint("sa")
    PB, STUB = RUN.storage(TOKEN)


def tearDownModule():
    RUN.stop()


def query(sql, **members):
    body = dict({"query": sql, "useLegacySql": False, "maxResults": 100000}, **members)
    conn = RUN.connect()
    try:
        data = json.dumps(body).encode()
        status, _, out = conn.call("POST", BASE + "/queries", data,
                                   dict(bearer(TOKEN), **{"Content-Type": "application/json"}))
        return json.loads(out)
    finally:
        conn.close()


def table_of(job_doc):
    return "projects/p/datasets/_anon/tables/anon_" + job_doc["jobReference"]["jobId"]


def session(table, display=True, picos=False, stub=None):
    req = PB.CreateReadSessionRequest(parent="projects/p", max_stream_count=1)
    req.read_session.table = table
    req.read_session.data_format = PB.AVRO
    options = req.read_session.read_options.avro_serialization_options
    options.enable_display_name_attribute = display
    if picos:
        options.picos_timestamp_precision = PB.TIMESTAMP_PRECISION_PICOS
    return (stub or STUB).CreateReadSession(req, metadata=[("x-yond-request-params", "read_session.table=" + table)])


def read(sess, offset=0):
    """[(first row, rows decoded from the block)] of one ReadRows call."""
    reader = avro.io.DatumReader(avro.schema.parse(sess.avro_schema.schema))
    out, row = [], offset
    for r in STUB.ReadRows(PB.ReadRowsRequest(read_stream=sess.streams[0].name, offset=offset)):
        decoder = avro.io.BinaryDecoder(io.BytesIO(r.avro_rows.serialized_binary_rows))
        out.append((row, [reader.read(decoder) for _ in range(r.row_count)]))
        row += r.row_count
    return out


def rows_of(blocks):
    return [row for _, rows in blocks for row in rows]


def micros_of(stamp):
    return (stamp - datetime.datetime(1970, 1, 1, tzinfo=stamp.tzinfo)) // datetime.timedelta(microseconds=1)


def cell_text(v, field):
    """A value python3-avro read back, as the jobs routes write the cell of its column."""
    if field.get("mode") == "REPEATED":
        return [{"v": cell_text(item, dict(field, mode="NULLABLE"))} for item in v]
    if v is None:
        return None
    t = field["type"]
    if t == "BOOLEAN":
        return "true" if v else "false"
    if t == "FLOAT":
        return "NaN" if v != v else repr(v)
    if t == "BYTES":
        return base64.b64encode(v).decode()
    if t == "TIMESTAMP":
        micros = micros_of(v)
        whole = "%s%d.%06d" % ("-" if micros < 0 else "", abs(micros) // 1000000, abs(micros) % 1000000)
        return whole.rstrip("0").rstrip(".")
    if t in ("DATE", "TIME"):
        return v.isoformat()
    if t == "RECORD":
        return {"f": [{"v": cell_text(v[f["name"]], f)} for f in field["fields"]]}
    if t == "RANGE":
        return "[%s, %s)" % tuple("UNBOUNDED" if b is None else b.isoformat() for b in (v["start"], v["end"]))
    return str(v)


class Sessions(unittest.TestCase):
    def test_session_of_a_fixture_table_and_its_journal(self):
        mark = RUN.mark()
        sess = session("projects/p/datasets/ds1/tables/people")
        self.assertEqual(len(sess.streams), 1)
        self.assertTrue(sess.streams[0].name.startswith(sess.name + "/streams/"))
        self.assertTrue(sess.read_options.avro_serialization_options.enable_display_name_attribute)
        schema = json.loads(sess.avro_schema.schema)
        self.assertEqual([(f["name"], f["displayName"], f["type"]) for f in schema["fields"]],
                         [("id", "id", ["null", "long"]), ("name", "name", ["null", "string"]),
                          ("score", "score", ["null", "double"])])
        self.assertEqual([r["name"] for r in rows_of(read(sess))], ["Ada", "Brian", "Chen", "Dara", "Émile"])
        entries = RUN.wait_journal(mark, "grpc", 2)
        created, rows = entries[0], entries[1]
        self.assertEqual((created["method"], created["code"], created["token"]), ("CreateReadSession", "OK", TOKEN))
        self.assertEqual(created["routing"], "read_session.table=projects/p/datasets/ds1/tables/people")
        self.assertEqual(created["request"]["parent"], "projects/p")
        self.assertEqual((created["request"]["max_stream_count"], created["request"]["picos"]), (1, False))
        self.assertEqual((rows["method"], rows["offset"], rows["blocks"], rows["code"]), ("ReadRows", 0, [[0, 5]], "OK"))

    def test_display_names_and_picosecond_text_only_when_asked(self):
        plain = json.loads(session("projects/p/datasets/ds1/tables/alltypes", display=False).avro_schema.schema)
        self.assertTrue(all("displayName" not in f for f in plain["fields"]))
        self.assertEqual(plain["fields"][-1]["type"], ["null", {"type": "long", "logicalType": "timestamp-micros"}])
        sess = session("projects/p/datasets/ds1/tables/alltypes", picos=True)
        picos = json.loads(sess.avro_schema.schema)
        self.assertEqual(picos["fields"][-1]["type"], ["null", {"type": "string", "sqlType": "yondar.sqlType.TIMESTAMP_PICOS"}])
        self.assertEqual([r["c_timestamp_picos"] for r in rows_of(read(sess))],
                         ["2024-02-29T12:34:56.123456789012Z", "1970-01-01T00:00:00.000000000001Z", None])

    def test_fixture_values_equal_the_jobs_routes_cells(self):
        self.assertSameCells("SELECT * FROM ds1.alltypes ORDER BY rowid", 3)

    def test_generated_blocks_equal_the_pages(self):
        doc = self.assertSameCells("SELECT * FROM generated.rows_25000", 25000)
        blocks = read(session(table_of(doc)))
        self.assertEqual([(first, len(rows)) for first, rows in blocks], [(0, 10000), (10000, 10000), (20000, 5000)])

    def assertSameCells(self, sql, count):
        """The rows of the query's destination table read back from Avro equal the cells of its page."""
        doc = query(sql)
        fields = doc["schema"]["fields"]
        rest = [[c["v"] for c in r["f"]] for r in doc["rows"]]
        avro_rows = rows_of(read(session(table_of(doc))))
        self.assertEqual((len(avro_rows), len(rest)), (count, count))
        for i, f in enumerate(fields):
            with self.subTest(f["name"]):
                got = [cell_text(r[f["name"]], f) for r in avro_rows]
                want = [r[i] for r in rest]
                if f["type"] in ("NUMERIC", "BIGNUMERIC"):
                    got, want = [[None if v is None else decimal.Decimal(v) for v in vs] for vs in (got, want)]
                self.assertEqual(got, want)
        return doc

    def test_seeded_blocks_give_the_checksum_of_the_drawn_values(self):
        n, seed = 23000, 5
        doc = query("SELECT * FROM generated.rows_%d_seed_%d" % (n, seed), maxResults=10)
        total, row = 0, 0

        def canonical(c, v):
            if v is None:
                return "\x00"
            if c == 2:
                return struct.pack(">d", v).hex()
            if c == 4:
                return "1" if v else "0"
            if c == 5:
                text = format(v, "f")
                text = text.rstrip("0").rstrip(".") if "." in text else text
                return "0" if text in ("-0", "") else text
            if c == 6:
                return v.replace(tzinfo=None).strftime("%Y-%m-%d %H:%M:%S.%f")
            if c == 7:
                return v.isoformat()
            return str(v)

        names = [f["name"] for f in doc["schema"]["fields"]]
        for r in rows_of(read(session(table_of(doc)))):
            for c, name in enumerate(names):
                total += (8 * row + c + 1) * zlib.crc32(canonical(c, r[name]).encode("utf-8"))
            row += 1
        self.assertEqual(row, n)
        self.assertEqual(str(total % (1 << 64)), RUN.admin("/generated/checksum", {"rows": n, "seed": seed})["checksum"])

    def test_a_stream_read_from_an_offset(self):
        sess = session("projects/p/datasets/ds1/tables/people")
        self.assertEqual([(first, [r["id"] for r in rows]) for first, rows in read(sess, 3)], [(3, [4, 5])])
        self.assertEqual(read(sess, 5), [])

    def test_required_columns_are_bare_and_decimals_keep_their_declared_digits(self):
        def f(name, type_, mode="NULLABLE", **extra):
            return dict({"name": name, "type": type_, "mode": mode}, **extra)
        fields = [f("id", "INTEGER", "REQUIRED"), f("n", "NUMERIC", precision="10", scale="2"),
                  f("b", "BIGNUMERIC", precision="50", scale="20"), f("p", "NUMERIC", precision="5"),
                  f("r", "RECORD", "REQUIRED", fields=[f("x", "DATE", "REQUIRED"), f("y", "NUMERIC")])]
        RUN.admin("/tables/make", {"table": "ds2.digits", "fields": fields, "rows": [
            [1, "-12345678.99", "0.00000000000000000001", "12345", '{"x": "2024-02-29", "y": "1.5"}'],
            [2, None, None, None, '{"x": "0001-01-01", "y": null}']]})
        sess = session("projects/p/datasets/ds2/tables/digits")
        schema = json.loads(sess.avro_schema.schema)
        types = [field["type"] for field in schema["fields"]]
        self.assertEqual(types[:4], ["long", ["null", {"type": "bytes", "logicalType": "decimal", "precision": 10, "scale": 2}],
                                     ["null", {"type": "bytes", "logicalType": "decimal", "precision": 50, "scale": 20}],
                                     ["null", {"type": "bytes", "logicalType": "decimal", "precision": 5, "scale": 0}]])
        self.assertEqual(types[4]["type"], "record")
        self.assertEqual([field["type"] for field in types[4]["fields"]],
                         [{"type": "int", "logicalType": "date"},
                          ["null", {"type": "bytes", "logicalType": "decimal", "precision": 38, "scale": 9}]])

        def number(value, scale):
            if value is None or isinstance(value, decimal.Decimal):
                return value
            return decimal.Decimal(int.from_bytes(value, "big", signed=True)).scaleb(-scale)
        rows = rows_of(read(sess))
        self.assertEqual([(r["id"], number(r["n"], 2), number(r["b"], 20), number(r["p"], 0), r["r"]["x"],
                           number(r["r"]["y"], 9)) for r in rows],
                         [(1, decimal.Decimal("-12345678.99"), decimal.Decimal("1E-20"), 12345, datetime.date(2024, 2, 29),
                           decimal.Decimal("1.5")), (2, None, None, None, datetime.date(1, 1, 1), None)])

    def test_an_empty_table_has_no_stream(self):
        doc = query("SELECT * FROM ds1.people WHERE id > 100")
        self.assertEqual(len(session(table_of(doc)).streams), 0)

    def test_refusals(self):
        for stub, code in ((RUN.storage()[1], grpc.StatusCode.UNAUTHENTICATED),
                           (RUN.storage("sa-bogus")[1], grpc.StatusCode.UNAUTHENTICATED),
                           (None, grpc.StatusCode.NOT_FOUND)):
            with self.subTest(code):
                with self.assertRaises(grpc.RpcError) as caught:
                    session("projects/p/datasets/ds1/tables/nope", stub=stub)
                self.assertEqual(caught.exception.code(), code)


class Faults(unittest.TestCase):
    TABLE = "projects/p/datasets/ds1/tables/people"

    def tearDown(self):
        RUN.admin("/scenarios/clear", {})

    def test_break_after_blocks_then_resume(self):
        RUN.scenario(service="read_api", method="CreateReadSession", path=self.TABLE, answers=[{"rows_per_block": 1}])
        RUN.scenario(service="read_api", method="ReadRows", path=self.TABLE, answers=[
            {"after_blocks": 2, "code": "INTERNAL", "message": "Received RST_STREAM with error code 2"}])
        sess = session(self.TABLE)
        mark = RUN.mark()
        stream = STUB.ReadRows(PB.ReadRowsRequest(read_stream=sess.streams[0].name, offset=0))
        got = []
        with self.assertRaises(grpc.RpcError) as caught:
            for r in stream:
                got.append(r.row_count)
        self.assertEqual((got, caught.exception.code()), ([1, 1], grpc.StatusCode.INTERNAL))
        self.assertEqual([r["id"] for r in rows_of(read(sess, 2))], [3, 4, 5])
        entries = RUN.wait_journal(mark, "grpc", 2)
        self.assertEqual([(e["offset"], e["blocks"], e["code"]) for e in entries],
                         [(0, [[0, 1], [1, 1]], "INTERNAL"), (2, [[2, 1], [3, 1], [4, 1]], "OK")])

    def test_session_faults(self):
        RUN.scenario(service="read_api", method="CreateReadSession", answers=[
            {"code": "PERMISSION_DENIED", "message": "no read permission"}, {"no_streams": True},
            {"display_names": {"name": "other"}}, {"schema": "{not avro"}])
        with self.assertRaises(grpc.RpcError) as caught:
            session(self.TABLE)
        self.assertEqual((caught.exception.code(), caught.exception.details()),
                         (grpc.StatusCode.PERMISSION_DENIED, "no read permission"))
        self.assertEqual(len(session(self.TABLE).streams), 0)
        names = [f["displayName"] for f in json.loads(session(self.TABLE).avro_schema.schema)["fields"]]
        self.assertEqual(names, ["id", "other", "score"])
        self.assertEqual(session(self.TABLE).avro_schema.schema, "{not avro")

    def test_held_block_ends_with_the_callers_cancel(self):
        RUN.scenario(service="read_api", method="CreateReadSession", path=self.TABLE, answers=[{"rows_per_block": 2}])
        RUN.scenario(service="read_api", method="ReadRows", path=self.TABLE, answers=[{"hold": "never", "at_block": 1}])
        sess = session(self.TABLE)
        mark = RUN.mark()
        stream = STUB.ReadRows(PB.ReadRowsRequest(read_stream=sess.streams[0].name, offset=0))
        self.assertEqual(next(stream).row_count, 2)
        stream.cancel()
        entry = RUN.wait_journal(mark, "grpc")[0]
        self.assertEqual((entry["cancelled"], entry["code"], entry["blocks"]), (True, "CANCELLED", [[0, 2]]))

    def test_rowless_response_and_slow_block(self):
        RUN.scenario(service="read_api", method="ReadRows", path=self.TABLE, answers=[
            {"empty_at": 0, "delay_ms": 50, "rows_per_block": 3}])
        sess = session(self.TABLE)
        counts = [r.row_count for r in STUB.ReadRows(PB.ReadRowsRequest(read_stream=sess.streams[0].name))]
        self.assertEqual(counts, [0, 3, 2])

    def test_miscounted_cut_and_short_streams(self):
        RUN.scenario(service="read_api", method="CreateReadSession", path=self.TABLE, answers=[{"rows_per_block": 2}])
        sess = session(self.TABLE)
        whole = [(r.row_count, r.avro_rows.serialized_binary_rows)
                 for r in STUB.ReadRows(PB.ReadRowsRequest(read_stream=sess.streams[0].name))]
        RUN.scenario(service="read_api", method="ReadRows", path=self.TABLE, answers=[
            {"row_count_delta": -1, "at_block": 1}, {"cut_bytes": 3, "at_block": 0}, {"end_at": 2}])
        miscounted, cut, ended = [[(r.row_count, r.avro_rows.serialized_binary_rows)
                                   for r in STUB.ReadRows(PB.ReadRowsRequest(read_stream=sess.streams[0].name))]
                                  for _ in range(3)]
        self.assertEqual([n for n, _ in whole], [2, 2, 1])
        self.assertEqual(miscounted, [whole[0], (1, whole[1][1]), whole[2]])
        self.assertEqual(cut, [(2, whole[0][1][:-3])] + whole[1:])
        self.assertEqual(ended, whole[:2])

    def test_held_front_answers_nothing_while_held_then_relays(self):
        read_api, port = RUN.info["read_api"], RUN.info["read_api_held"]["port"]
        try:
            RUN.admin("/read_api/hold", {"gate": "front"})
            mark = RUN.mark()
            raw = socket.create_connection((read_api["address"], port), timeout=5)
            raw.sendall(b"\x16\x03\x01\x00\x05hello")
            self.assertEqual(select.select([raw], [], [], 0.3)[0], [])
            raw.close()
            self.assertEqual([(e["event"], e.get("how")) for e in RUN.wait_journal(mark, "read_api_hold", 2)],
                             [("held", None), ("ended", "client closed")])
            RUN.admin("/read_api/hold", {"ms": 300})
            mark = RUN.mark()
            with open(RUN.info["ca"], "rb") as f:
                credentials = grpc.composite_channel_credentials(grpc.ssl_channel_credentials(f.read()),
                                                                 grpc.access_token_call_credentials(TOKEN))
            channel = grpc.secure_channel("%s:%d" % (read_api["address"], port), credentials, options=[
                ("grpc.ssl_target_name_override", read_api["host"]), ("grpc.default_authority", read_api["host"])])
            stub = STUB.__class__(channel)
            self.assertEqual([r["id"] for r in rows_of(read(session(self.TABLE, stub=stub)))], [1, 2, 3, 4, 5])
            channel.close()
            ended = RUN.wait_journal(mark, "read_api_hold", 2)[1]
            self.assertEqual(ended["how"], "released")
            self.assertGreaterEqual(ended["held_ms"], 300)
        finally:
            RUN.admin("/read_api/hold", {})


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--universe":
        UNIVERSE = sys.argv[2]
        del sys.argv[1:3]
    unittest.main(verbosity=2)
