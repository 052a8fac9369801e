#!/usr/bin/python3
"""Tests of the stand-in's jobs routes over SQLite: cell texts of every column type, pages, positional
parameters, DML counts, polling and cancel, jobs.insert with dry runs, scripts and jobs.list,
sessions, errors, large-result datasets and generated results.

    test_jobs.py [--universe other|default] [unittest arguments]"""
import base64
import json
import os
import sys
import unittest
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import client  # noqa: E402
from client import bearer  # noqa: E402

UNIVERSE = "other"
RUN = None
TOKEN = None
BASE = "/corvanta/v2/projects/p"


def setUpModule():
    global RUN, TOKEN
    RUN = client.Run(universe=UNIVERSE)
    TOKEN = RUN.mint("sa")


def tearDownModule():
    RUN.stop()


def call(method, path, body=None):
    conn = RUN.connect()
    try:
        data = None if body is None else json.dumps(body, separators=(",", ":")).encode()
        headers = dict(bearer(TOKEN), **({"Content-Type": "application/json"} if data is not None else {}))
        status, _, out = conn.call(method, path, data, headers)
        try:
            return status, json.loads(out) if out else None
        except ValueError:
            return status, out
    finally:
        conn.close()


def query(sql, **members):
    body = {"query": sql, "dryRun": False, "useLegacySql": False, "timeoutMs": 10000}
    body.update(members)
    return call("POST", BASE + "/queries?prettyPrint=false", body)


def cells(doc):
    return [[c["v"] for c in r["f"]] for r in doc.get("rows", [])]


def scratch_table():
    name = "ds2.t_" + uuid.uuid4().hex[:10]
    status, doc = query("CREATE TABLE %s (id INT64, name STRING)" % name)
    assert status == 200, doc
    status, doc = query("INSERT INTO %s VALUES (1, 'a'), (2, 'b'), (3, 'c')" % name)
    assert status == 200, doc
    return name


class Select(unittest.TestCase):
    def test_every_column_type_as_the_service_writes_it(self):
        status, doc = query("SELECT * FROM `p.ds1.alltypes` ORDER BY rowid")
        self.assertEqual(status, 200, doc)
        self.assertTrue(doc["jobComplete"])
        self.assertEqual(doc["totalRows"], "3")
        self.assertNotIn("pageToken", doc)
        fields = {f["name"]: f for f in doc["schema"]["fields"]}
        self.assertEqual(fields["c_array"]["mode"], "REPEATED")
        self.assertEqual([f["name"] for f in fields["c_struct"]["fields"]], ["a", "b"])
        self.assertEqual(fields["c_range"]["rangeElementType"], {"type": "DATE"})
        names = [f["name"] for f in doc["schema"]["fields"]]
        rows = [dict(zip(names, r)) for r in cells(doc)]
        expected = {
            "c_bool": ["true", "false", None],
            "c_int": ["1", "-9223372036854775808", None],
            "c_float": ["1.5", "NaN", None],
            "c_numeric": ["123.456000000", "-99999999999999999999999999999.999999999", None],
            "c_bytes": [base64.b64encode(b"\x00\x01\xfe\xff").decode(), "", None],
            "c_date": ["2024-02-29", "0001-01-01", None],
            "c_time": ["23:59:59.999999", "00:00:00", None],
            "c_datetime": ["2024-02-29T12:34:56.123456", "9999-12-31T23:59:59.999999", None],
            "c_timestamp": ["1709210096.123456", "-1.5", None],
            "c_json": ['{"k":[1,2]}', "null", None],
            "c_array": [[{"v": "1"}, {"v": "2"}, {"v": "3"}], [], []],
            "c_struct": [{"f": [{"v": "7"}, {"v": "x"}]}, {"f": [{"v": None}, {"v": None}]}, None],
            "c_range": ["[2024-01-01, 2024-02-01)", "[UNBOUNDED, 2024-02-01)", None],
            # Picosecond text only on request; epoch microseconds otherwise.
            "c_timestamp_picos": ["1709210096.123456", "0", None],
        }
        self.assertEqual(fields["c_timestamp_picos"]["timestampPrecision"], "12")
        self.assertNotIn("timestampPrecision", fields["c_timestamp"])
        for column, want in expected.items():
            with self.subTest(column):
                self.assertEqual([r[column] for r in rows], want)
                self.assertEqual(fields[column]["type"], {
                    "c_bool": "BOOLEAN", "c_int": "INTEGER", "c_float": "FLOAT", "c_numeric": "NUMERIC",
                    "c_bytes": "BYTES", "c_date": "DATE", "c_time": "TIME", "c_datetime": "DATETIME",
                    "c_timestamp": "TIMESTAMP", "c_json": "JSON", "c_array": "INTEGER", "c_struct": "RECORD",
                    "c_range": "RANGE", "c_timestamp_picos": "TIMESTAMP"}[column])

    def test_iso_timestamps_on_request(self):
        status, doc = query("SELECT c_timestamp, c_timestamp_picos FROM ds1.alltypes WHERE c_int = 1",
                            formatOptions={"timestampOutputFormat": "ISO8601_STRING"})
        self.assertEqual(cells(doc), [["2024-02-29T12:34:56.123456Z", "2024-02-29T12:34:56.123456789012Z"]])

    def test_iso_timestamps_are_exact_at_the_ends_of_their_range(self):
        # Every digit of the epoch seconds a table holds counts, and the year has four digits.
        held = ["-62135596800", "253402300799.999999", "-0.000001", "9223372036.854775", "1.5e9"]
        RUN.admin("/tables/make", {"table": "ds2.stamps", "rows": [[t] for t in held],
                                   "fields": [{"name": "ts", "type": "TIMESTAMP", "mode": "NULLABLE"}]})
        status, doc = query("SELECT ts FROM ds2.stamps ORDER BY rowid",
                            formatOptions={"timestampOutputFormat": "ISO8601_STRING"})
        self.assertEqual(status, 200, doc)
        self.assertEqual(cells(doc), [["0001-01-01T00:00:00.000000Z"], ["9999-12-31T23:59:59.999999Z"],
                                      ["1969-12-31T23:59:59.999999Z"], ["2262-04-11T23:47:16.854775Z"],
                                      ["2017-07-14T02:40:00.000000Z"]])
        status, doc = query("SELECT ts FROM ds2.stamps ORDER BY rowid")
        self.assertEqual(cells(doc), [[t] for t in held])

    def test_tables_made_through_the_admin_route(self):
        fields = [{"name": "id", "type": "INTEGER", "mode": "REQUIRED"}, {"name": "b", "type": "BYTES", "mode": "NULLABLE"},
                  {"name": "n", "type": "NUMERIC", "mode": "NULLABLE", "precision": "10", "scale": "2"},
                  {"name": "r", "type": "RECORD", "mode": "NULLABLE",
                   "fields": [{"name": "x", "type": "STRING", "mode": "NULLABLE"}]}]
        rows = [[1, base64.b64encode(b"\x00\xff").decode(), "1.5", '{"x": "\u00e9"}'], [2, None, None, None]]
        self.assertEqual(RUN.admin("/tables/make", {"table": "ds2.made", "fields": fields, "rows": rows}), {"rows": 2})
        status, doc = query("SELECT * FROM ds2.made ORDER BY id")
        self.assertEqual(status, 200, doc)
        self.assertEqual(doc["schema"]["fields"], fields)
        self.assertEqual(cells(doc), [["1", "AP8=", "1.5", {"f": [{"v": "\u00e9"}]}], ["2", None, None, None]])
        # Made again, it holds the new rows only.
        RUN.admin("/tables/make", {"table": "ds2.made", "fields": fields[:1], "rows": [[7]]})
        self.assertEqual(cells(query("SELECT * FROM ds2.made")[1]), [["7"]])
        with self.assertRaises(Exception):
            RUN.admin("/tables/make", {"table": "nowhere.t", "fields": fields[:1], "rows": []})

    def test_date_and_time_literals_are_the_values_tables_hold(self):
        table = "ds2.lit_" + uuid.uuid4().hex[:10]
        status, doc = query("CREATE TABLE %s (id INT64, d DATE, t TIME, dt DATETIME, ts TIMESTAMP)" % table)
        self.assertEqual(status, 200, doc)
        status, doc = query("INSERT INTO %s VALUES (1, DATE '2024-02-29', TIME '12:34:56.5', "
                            "DATETIME '2024-02-29 12:34:56', TIMESTAMP '2024-02-29 12:34:56.5'), "
                            "(2, DATE '1969-12-31', TIME '00:00:00', DATETIME '1969-12-31T23:59:59.25', "
                            "TIMESTAMP '1969-12-31 23:59:59.75+00:00')" % table)
        self.assertEqual((status, doc.get("numDmlAffectedRows")), (200, "2"), doc)
        status, doc = query("SELECT id, d, t, dt, ts FROM %s WHERE ts = TIMESTAMP '2024-02-29 12:34:56.5 UTC' "
                            "OR d = DATE '1969-12-31' ORDER BY id" % table)
        self.assertEqual(status, 200, doc)
        self.assertEqual(cells(doc), [["1", "2024-02-29", "12:34:56.5", "2024-02-29T12:34:56", "1709210096.5"],
                                      ["2", "1969-12-31", "00:00:00", "1969-12-31T23:59:59.250000", "-0.25"]])
        self.assertEqual([f["type"] for f in doc["schema"]["fields"]],
                         ["INTEGER", "DATE", "TIME", "DATETIME", "TIMESTAMP"])
        status, doc = query("SELECT DATE '2024-02-30'")
        self.assertEqual((status, doc["error"]["errors"][0]["reason"]), (400, "invalidQuery"), doc)
        self.assertIn("Invalid DATE literal '2024-02-30'", doc["error"]["message"])

    def test_pages_are_capped_by_their_size_too(self):
        status, doc = query("SELECT id, name FROM ds1.people ORDER BY id")
        whole = len(json.dumps(doc["rows"], separators=(",", ":")))
        RUN.admin("/jobs/page_bytes", {"bytes": whole // 2})
        try:
            for sql in ("SELECT id, name FROM ds1.people ORDER BY id", "SELECT * FROM generated.rows_40",
                        "SELECT * FROM generated.rows_40_seed_7"):
                with self.subTest(sql):
                    status, doc = query(sql, maxResults=100000)
                    total = int(doc["totalRows"])
                    pages, seen = [doc], len(doc["rows"])
                    while "pageToken" in pages[-1]:
                        path = "%s/queries/%s?maxResults=100000&pageToken=%s" % (
                            BASE, doc["jobReference"]["jobId"], pages[-1]["pageToken"])
                        pages.append(call("GET", path)[1])
                        seen += len(pages[-1]["rows"])
                    self.assertEqual(seen, total)
                    self.assertGreater(len(pages), 1)
                    for page in pages:
                        size = len(json.dumps(page["rows"], separators=(",", ":")))
                        self.assertTrue(size <= whole // 2 or len(page["rows"]) == 1, size)
        finally:
            RUN.admin("/jobs/page_bytes", {})
        self.assertNotIn("pageToken", query("SELECT * FROM generated.rows_40", maxResults=100000)[1])

    def test_pages_through_get_query_results(self):
        status, doc = query("SELECT id, name FROM ds1.people ORDER BY id", maxResults=2)
        self.assertEqual((doc["totalRows"], len(doc["rows"])), ("5", 2))
        job = doc["jobReference"]["jobId"]
        seen = cells(doc)
        token = doc["pageToken"]
        pages = 1
        while token:
            status, page = call("GET", "%s/queries/%s?prettyPrint=false&maxResults=2&pageToken=%s" % (BASE, job, token))
            self.assertEqual(status, 200, page)
            seen += cells(page)
            token = page.get("pageToken")
            pages += 1
        self.assertEqual(pages, 3)
        self.assertEqual([r[0] for r in seen], ["1", "2", "3", "4", "5"])
        self.assertEqual(seen[4][1], "Émile")
        self.assertEqual(call("GET", "%s/queries/%s?pageToken=bogus" % (BASE, job))[0], 400)

    def test_generated_result_of_any_size(self):
        status, doc = query("SELECT * FROM generated.rows_250000", maxResults=100000)
        self.assertEqual((doc["totalRows"], len(doc["rows"])), ("250000", 100000))
        job = doc["jobReference"]["jobId"]
        status, last = call("GET", "%s/queries/%s?maxResults=100000&startIndex=200000" % (BASE, job))
        self.assertEqual(len(last["rows"]), 50000)
        self.assertNotIn("pageToken", last)
        self.assertEqual(cells(last)[-1], ["249999", "row-249999", "124999.5", "true", "1700249999.5"])
        self.assertEqual(cells(doc)[0], ["0", "row-0", "0.0", "false", "1700000000.5"])

    def test_seeded_result_pages_and_checksum(self):
        # The checksum of the admin route, made in closed form from the drawn values, equals one made
        # here from the served text; the page token comes before the rows, then after them.
        import datetime
        import struct
        import zlib
        raw_conn = RUN.connect()

        def numeric(v):
            v = v.rstrip("0").rstrip(".") if "." in v else v
            return "0" if v in ("-0", "") else v

        def stamp(v):
            seconds, _, micros = v.partition(".")
            t = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=int(seconds), microseconds=int(micros))
            return t.strftime("%Y-%m-%d %H:%M:%S.%f")

        canonical = [str, str, lambda v: struct.pack(">d", float(v)).hex(), str,
                     lambda v: "1" if v == "true" else "0", numeric, stamp, str]

        def read(table, page):
            """(checksum, rows, where each later page has its token) of a result read page by page."""
            status, doc = query("SELECT * FROM generated.%s" % table, maxResults=page)
            self.assertEqual([f["type"] for f in doc["schema"]["fields"]],
                             ["INTEGER", "INTEGER", "FLOAT", "STRING", "BOOLEAN", "NUMERIC", "TIMESTAMP", "DATE"])
            job = doc["jobReference"]["jobId"]
            total, row, token, order = 0, 0, None, []
            while True:
                for r in cells(doc):
                    for c, v in enumerate(r):
                        text = "\x00" if v is None else canonical[c](v)
                        total += (8 * row + c + 1) * zlib.crc32(text.encode("utf-8"))
                    row += 1
                token = doc.get("pageToken")
                if token is None:
                    break
                path = "%s/queries/%s?maxResults=%d&pageToken=%s" % (BASE, job, page, token)
                status, _, body = raw_conn.call("GET", path, None, bearer(TOKEN))
                text = body.decode("utf-8")
                order.append(text.index('"pageToken"') > text.index('"rows"') if '"pageToken"' in text else None)
                doc = json.loads(text)
            return str(total % (1 << 64)), row, order

        n, seed, page = 2500, 99, 700
        checksum, row, order = read("rows_%d_seed_%d" % (n, seed), page)
        # With a budget of one byte the cache holds only the last page: each read renders its
        # pages again, alike.
        RUN.admin("/generated/cache_bytes", {"bytes": 1})
        try:
            self.assertEqual(read("rows_%d_seed_%d" % (n, seed + 1), page)[:2],
                             read("rows_%d_seed_%d" % (n, seed + 1), page)[:2])
            self.assertEqual(read("rows_%d_seed_%d" % (n, seed), page), (checksum, row, order))
        finally:
            RUN.admin("/generated/cache_bytes", {})
        # Strings of about 3000 characters: pages of 500 rows would pass a cap of 1 MB, so they are cut.
        RUN.admin("/jobs/page_bytes", {"bytes": 1 << 20})
        try:
            wide = read("rows_900_seed_7_wide_3000", 500)
        finally:
            RUN.admin("/jobs/page_bytes", {"bytes": 10 << 20})
        self.assertEqual(wide[:2], (RUN.admin("/generated/checksum", {"rows": 900, "seed": 7, "width": 3000})["checksum"], 900))
        self.assertGreaterEqual(len(wide[2]), 2)
        # With the marker every page has its token first.
        status, doc = query("SELECT * FROM generated.rows_%d_seed_%d -- standin:token_first" % (n, seed),
                            maxResults=page)
        path = "%s/queries/%s?maxResults=%d&pageToken=%s" % (BASE, doc["jobReference"]["jobId"], page,
                                                            doc["pageToken"])
        text = raw_conn.call("GET", path, None, bearer(TOKEN))[2].decode("utf-8")
        self.assertLess(text.index('"pageToken"'), text.index('"rows"'))
        raw_conn.close()
        self.assertEqual(row, n)
        self.assertEqual(order, [True, False, None])  # pages 2 to 4: after, before, none on the last
        self.assertEqual(checksum, RUN.admin("/generated/checksum", {"rows": n, "seed": seed})["checksum"])
        self.assertEqual(cells(query("SELECT * FROM generated.rows_3_seed_99")[1])[0][:2], ["0", "-9223372036854775808"])

    def test_real_page_delivered_in_chunks_with_gzip(self):
        import gzip
        status, doc = query("SELECT id, name FROM ds1.people ORDER BY id", maxResults=2)
        job = doc["jobReference"]["jobId"]
        path = "%s/queries/%s" % (BASE, job)
        RUN.scenario(path=path, answers=[{"pass": True, "chunked": 7, "gzip": True}])
        conn = RUN.connect()
        status, headers, body = conn.call("GET", path + "?maxResults=5", None, bearer(TOKEN))
        conn.close()
        self.assertEqual((headers["Transfer-Encoding"], headers["Content-Encoding"]), ("chunked", "gzip"))
        self.assertEqual([r[0] for r in cells(json.loads(gzip.decompress(body)))], ["1", "2", "3", "4", "5"])
        entry = [e for e in RUN.journal(0) if e["path"] == path][-1]
        self.assertIsNotNone(entry["scenario"])

    def test_table_names_of_both_dialects(self):
        cases = [
            ("standard, quoted whole", "SELECT COUNT(*) FROM `p.ds1.people`", False),
            ("standard, project prefix", "SELECT COUNT(*) FROM p.ds1.people", False),
            ("standard, dataset only", "SELECT COUNT(*) FROM ds1.people", False),
            ("legacy with project", "SELECT COUNT(*) FROM [p:ds1.people]", True),
            ("legacy without project", "SELECT COUNT(*) FROM [ds1.people]", True),
            ("legacy dry-run wrap", "SELECT * FROM (SELECT COUNT(*) FROM [p:ds1.people]) LIMIT 0", True),
        ]
        for name, sql, legacy in cases:
            with self.subTest(name):
                status, doc = query(sql, useLegacySql=legacy)
                self.assertEqual(status, 200, doc)
                self.assertEqual(cells(doc), [] if "LIMIT 0" in sql else [["5"]])

    def test_jobless_answer(self):
        status, doc = query("SELECT 1 AS one", jobCreationMode="JOB_CREATION_OPTIONAL")
        self.assertIn("queryId", doc)
        self.assertNotIn("jobReference", doc)
        self.assertEqual(cells(doc), [["1"]])

    def test_dry_run_gives_the_schema_only(self):
        status, doc = query("SELECT id, name FROM ds1.people WHERE id = ?", dryRun=True)
        self.assertEqual(status, 200, doc)
        self.assertEqual([(f["name"], f["type"]) for f in doc["schema"]["fields"]],
                         [("id", "INTEGER"), ("name", "STRING")])
        self.assertNotIn("rows", doc)

    def test_without_bearer_is_401(self):
        conn = RUN.connect()
        status, _, _ = conn.call("POST", BASE + "/queries", b'{"query":"SELECT 1"}', {"Content-Type": "application/json"})
        conn.close()
        self.assertEqual(status, 401)


class Parameters(unittest.TestCase):
    def test_positional_parameters_are_bound_not_spliced(self):
        sql = "SELECT name FROM ds1.people WHERE id = ? OR name = ?"
        cases = [
            ("INT64", [("INT64", "2"), ("STRING", "nobody")], [["Brian"]]),
            ("injection stays a value", [("INT64", None), ("STRING", "x' OR '1'='1")], []),
            ("null", [("INT64", None), ("STRING", None)], []),
        ]
        for name, params, want in cases:
            with self.subTest(name):
                mark = RUN.mark()
                qp = [{"parameterType": {"type": t}, "parameterValue": {"value": v}} for t, v in params]
                status, doc = query(sql, parameterMode="POSITIONAL", queryParameters=qp)
                self.assertEqual(status, 200, doc)
                self.assertEqual(cells(doc), want)
                self.assertEqual(json.loads(RUN.journal(mark)[-1]["body"])["query"], sql)

    def test_date_and_time_parameters_are_held_as_their_literals(self):
        table = "ds2.par_" + uuid.uuid4().hex[:10]
        status, doc = query("CREATE TABLE %s (id INT64, d DATE, t TIME, dt DATETIME, ts TIMESTAMP)" % table)
        self.assertEqual(status, 200, doc)
        values = [("DATE", "2024-02-29"), ("TIME", "23:59:59.999999"), ("DATETIME", "2024-02-29 12:34:56.123456"),
                  ("TIMESTAMP", "2024-02-29 12:34:56.654321"), ("INT64", "1")]
        qp = [{"parameterType": {"type": t}, "parameterValue": {"value": v}} for t, v in values]
        status, doc = query("INSERT INTO %s (d, t, dt, ts, id) VALUES (?, ?, ?, ?, ?)" % table,
                            parameterMode="POSITIONAL", queryParameters=qp)
        self.assertEqual(status, 200, doc)
        status, doc = query("INSERT INTO %s VALUES (2, DATE '2024-02-29', TIME '23:59:59.999999', "
                            "DATETIME '2024-02-29 12:34:56.123456', TIMESTAMP '2024-02-29 12:34:56.654321')" % table)
        self.assertEqual(status, 200, doc)
        status, doc = query("SELECT d, t, dt, ts FROM %s ORDER BY id" % table)
        self.assertEqual(status, 200, doc)
        self.assertEqual(cells(doc), [["2024-02-29", "23:59:59.999999", "2024-02-29T12:34:56.123456",
                                       "1709210096.654321"]] * 2)
        qp = [{"parameterType": {"type": "TIMESTAMP"}, "parameterValue": {"value": "2024-02-30 00:00:00"}}]
        status, doc = query("SELECT ? AS v", parameterMode="POSITIONAL", queryParameters=qp)
        self.assertEqual((status, doc["error"]["errors"][0]["reason"]), (400, "invalidQuery"), doc)
        self.assertIn("Invalid TIMESTAMP parameter value '2024-02-30 00:00:00'", doc["error"]["message"])

    def test_values_not_of_their_type_are_invalid(self):
        # type, value, whether the service takes it
        cases = [("INT64", "-7", True), ("INT64", "+9223372036854775807", True), ("INT64", "1.5", False),
                 ("INT64", "1e+015", False), ("INT64", "abc", False), ("INT64", "9223372036854775808", False),
                 ("FLOAT64", "1e+020", True), ("FLOAT64", "-Infinity", True), ("FLOAT64", "NaN", True),
                 ("FLOAT64", "1.5.2", False), ("BOOL", "TRUE", True), ("BOOL", "false", True), ("BOOL", "yes", False),
                 ("BOOL", "1", False), ("BYTES", "AP8=", True), ("BYTES", "A*8=", False)]
        for t, v, taken in cases:
            with self.subTest(type=t, value=v):
                qp = [{"parameterType": {"type": t}, "parameterValue": {"value": v}}]
                status, doc = query("SELECT ? AS v", parameterMode="POSITIONAL", queryParameters=qp)
                if taken:
                    self.assertEqual(status, 200, doc)
                    continue
                self.assertEqual((status, doc["error"]["errors"][0]["reason"]), (400, "invalidQuery"), doc)
                self.assertIn("Invalid %s parameter value '%s'" % (t, v), doc["error"]["message"])

    def test_wrong_parameter_count_is_invalid(self):
        qp = [{"parameterType": {"type": "INT64"}, "parameterValue": {"value": "1"}}]
        status, doc = query("SELECT ? + ?", parameterMode="POSITIONAL", queryParameters=qp)
        self.assertEqual(status, 400)
        self.assertEqual(doc["error"]["errors"][0]["reason"], "invalidQuery")


class Dml(unittest.TestCase):
    def test_row_counts_in_the_answer_and_through_jobs_get(self):
        table = scratch_table()
        status, doc = query("UPDATE %s SET name = 'z' WHERE id >= 2" % table)
        self.assertEqual((doc["numDmlAffectedRows"], doc["dmlStats"]["updatedRowCount"]), ("2", "2"))
        status, doc = query("/* standin:no_dml_count */ DELETE FROM %s WHERE id = 1" % table)
        self.assertNotIn("numDmlAffectedRows", doc)
        status, job = call("GET", "%s/jobs/%s?prettyPrint=false" % (BASE, doc["jobReference"]["jobId"]))
        self.assertEqual(job["statistics"]["query"]["statementType"], "DELETE")
        self.assertNotIn("numDmlAffectedRows", job["statistics"]["query"])
        status, doc = query("SELECT name FROM %s ORDER BY id" % table)
        self.assertEqual(cells(doc), [["z"], ["z"]])
        # A count of any size, in the answer and through jobs.get.
        status, doc = query("UPDATE %s SET name = 'y' WHERE id = 2 -- standin:dml_rows=5000000000" % table)
        self.assertEqual(doc["numDmlAffectedRows"], "5000000000")
        job = call("GET", "%s/jobs/%s" % (BASE, doc["jobReference"]["jobId"]))[1]
        self.assertEqual(job["statistics"]["query"]["numDmlAffectedRows"], "5000000000")

    def test_a_request_id_that_came_before_is_not_run_again(self):
        table = scratch_table()
        sql = "INSERT INTO %s VALUES (9, 'n')" % table
        answers = [query(sql, requestId=rid)[1] for rid in ("r-" + table, "r-" + table, "s-" + table)]
        self.assertEqual(answers[0]["jobReference"], answers[1]["jobReference"])
        self.assertNotEqual(answers[0]["jobReference"], answers[2]["jobReference"])
        self.assertEqual(cells(query("SELECT name FROM %s WHERE id = 9" % table)[1]), [["n"], ["n"]])

    def test_tables_need_their_dataset_outside_sessions_and_scripts(self):
        name = "unq_" + uuid.uuid4().hex[:8]
        for sql in ("CREATE TABLE %s (id INT64)" % name, "CREATE OR REPLACE TEMP TABLE %s AS SELECT 1 AS a" % name,
                    "/* made */ CREATE VIEW IF NOT EXISTS %s AS SELECT 1 AS a" % name):
            with self.subTest(sql):
                status, doc = query(sql)
                self.assertEqual((status, doc["error"]["errors"][0]["reason"]), (400, "invalidQuery"), doc)
                self.assertEqual(doc["error"]["message"],
                                 'Table "%s" must be qualified with a dataset (e.g. dataset.table).' % name)
        status, doc = query("CREATE TEMP TABLE %s (id INT64); INSERT INTO %s VALUES (4); SELECT id FROM %s"
                            % (name, name, name))
        self.assertEqual(status, 200, doc)
        status, doc = query("CREATE TEMP TABLE %s AS SELECT 5 AS id" % name, createSession=True)
        self.assertEqual(status, 200, doc)
        props = [{"key": "session_id", "value": doc["sessionInfo"]["sessionId"]}]
        self.assertEqual(cells(query("SELECT id FROM %s" % name, connectionProperties=props)[1]), [["5"]])
        self.assertEqual(query("SELECT id FROM %s" % name)[0], 404, "outside the session there is no such table")


class Polling(unittest.TestCase):
    def test_not_complete_until_polled_then_rows(self):
        status, doc = query("/* standin:polls=3 */ SELECT 7 AS n")
        self.assertFalse(doc["jobComplete"])
        job = doc["jobReference"]["jobId"]
        answers = [call("GET", "%s/queries/%s?timeoutMs=10000" % (BASE, job))[1] for _ in range(3)]
        self.assertEqual([a["jobComplete"] for a in answers], [False, False, True])
        self.assertEqual(cells(answers[-1]), [["7"]])

    def test_cancel_while_running_stops_the_job(self):
        status, doc = query("/* standin:polls=50 */ SELECT 1")
        job = doc["jobReference"]["jobId"]
        status, answer = call("POST", "%s/jobs/%s/cancel" % (BASE, job), None)
        self.assertEqual(status, 200)
        status, doc = call("GET", "%s/queries/%s" % (BASE, job))
        self.assertEqual(status, 400)
        self.assertIn("stopped", doc["error"]["errors"][0]["reason"])
        self.assertEqual(call("GET", "%s/jobs/%s" % (BASE, job))[1]["status"]["errorResult"]["reason"], "stopped")

    def test_admin_sets_the_polls_of_the_next_job(self):
        RUN.admin("/jobs/polls", {"polls": 1})
        self.assertFalse(query("SELECT 1")[1]["jobComplete"])
        self.assertTrue(query("SELECT 1")[1]["jobComplete"])


class Insert(unittest.TestCase):
    def insert(self, sql, dry=False, **query_members):
        job_id = "cvOdbcJob_" + uuid.uuid4().hex
        q = {"query": sql, "useQueryCache": True, "useLegacySql": False, "createSession": False}
        q.update(query_members)
        body = {"jobReference": {"projectId": "p", "jobId": job_id, "location": "US"},
                "configuration": {"dryRun": dry, "query": q}}
        status, doc = call("POST", BASE + "/jobs?prettyPrint=false", body)
        return job_id, status, doc

    def test_dry_run_reports_parameter_types_and_tables(self):
        _, status, doc = self.insert("SELECT name FROM ds1.people WHERE id = ? AND score > ? AND name = ?", dry=True)
        self.assertEqual(status, 200, doc)
        stats = doc["statistics"]["query"]
        self.assertEqual([p["parameterType"]["type"] for p in stats["undeclaredQueryParameters"]],
                         ["INT64", "FLOAT64", "STRING"])
        self.assertEqual(stats["referencedTables"], [{"projectId": "p", "datasetId": "ds1", "tableId": "people"}])
        self.assertEqual([f["name"] for f in stats["schema"]["fields"]], ["name"])

    def test_insert_then_poll_for_rows(self):
        job, status, doc = self.insert("SELECT id FROM ds1.people WHERE id < 3 ORDER BY id")
        self.assertEqual((status, doc["jobReference"]["jobId"]), (200, job))
        self.assertEqual(doc["status"]["state"], "RUNNING")
        status, page = call("GET", "%s/queries/%s?prettyPrint=false&maxResults=100&location=US" % (BASE, job))
        self.assertEqual(cells(page), [["1"], ["2"]])
        status, got = call("GET", "%s/jobs/%s?prettyPrint=false&location=US" % (BASE, job))
        dest = got["configuration"]["query"]["destinationTable"]
        self.assertEqual(sorted(dest), ["datasetId", "projectId", "tableId"])
        self.assertEqual(call("POST", BASE + "/jobs", {"jobReference": {"jobId": job},
                                                         "configuration": {"query": {"query": "SELECT 1"}}})[0], 409)

    def test_script_children_through_jobs_list(self):
        table = scratch_table()
        sql = "SELECT 1 AS a; DECLARE x INT64; UPDATE %s SET name = 'q' WHERE id = 1; SELECT name FROM %s WHERE id = 1" \
              % (table, table)
        job, status, doc = self.insert(sql)
        self.assertEqual(doc["statistics"]["query"]["statementType"], "SCRIPT")
        listed, token = [], None
        while True:
            path = "%s/jobs?prettyPrint=false&parentJobId=%s&projection=full&maxResults=3" % (BASE, job)
            status, page = call("GET", path + ("&pageToken=" + token if token else ""))
            self.assertEqual(status, 200, page)
            listed += page["jobs"]
            token = page.get("nextPageToken")
            if not token:
                break
        kinds = [(j["statistics"]["query"]["statementType"], j["statistics"]["scriptStatistics"]["evaluationKind"])
                 for j in listed]
        self.assertEqual(kinds, [("SELECT", "STATEMENT"), ("UPDATE", "STATEMENT"), ("SCRIPT", "EXPRESSION"),
                                 ("SELECT", "STATEMENT")])
        self.assertEqual(listed[1]["statistics"]["query"]["numDmlAffectedRows"], "1")
        status, page = call("GET", "%s/queries/%s" % (BASE, job))
        self.assertEqual(cells(page), [["q"]])
        path = "%s/jobs?parentJobId=%s&maxResults=1&pageToken=1&pageToken=2" % (BASE, job)
        self.assertEqual(call("GET", path)[0], 400, "a repeated pageToken is refused")

    def test_large_results_dataset_is_made_on_demand(self):
        ds = "_cvodbc_temp_" + uuid.uuid4().hex[:8]
        dest = {"projectId": "p", "datasetId": ds, "tableId": "t1"}
        _, status, doc = self.insert("SELECT 1", allowLargeResults=True, destinationTable=dest)
        self.assertEqual(status, 404)
        self.assertIn("Not found: Dataset p:%s" % ds, doc["error"]["errors"][0]["message"])
        body = {"defaultTableExpirationMs": "3600000", "datasetReference": {"projectId": "p", "datasetId": ds}}
        status, made = call("POST", BASE + "/datasets?prettyPrint=false", body)
        self.assertEqual((status, made["datasetReference"]["datasetId"]), (200, ds))
        self.assertEqual(call("POST", BASE + "/datasets", body)[0], 409)
        job, status, doc = self.insert("SELECT 1", allowLargeResults=True, destinationTable=dest)
        self.assertEqual(status, 200, doc)
        self.assertEqual(doc["configuration"]["query"]["destinationTable"], dest)
        self.assertEqual(call("GET", "%s/jobs/%s" % (BASE, job))[1]["configuration"]["query"]["destinationTable"],
                         dest)


class Sessions(unittest.TestCase):
    def test_transaction_in_a_session(self):
        table = scratch_table()
        status, doc = query("begin transaction;", createSession=True)
        session = doc["sessionInfo"]["sessionId"]
        props = [{"key": "session_id", "value": session}]
        status, doc = query("DELETE FROM %s" % table, createSession=False, connectionProperties=props)
        self.assertEqual(doc["numDmlAffectedRows"], "3")
        self.assertNotIn("sessionInfo", doc)
        status, doc = query("rollback transaction;", connectionProperties=props)
        self.assertEqual(status, 200, doc)
        status, doc = query("SELECT COUNT(*) AS n FROM %s" % table)
        self.assertEqual(cells(doc), [["3"]])
        status, doc = query("SELECT 1", connectionProperties=[{"key": "session_id", "value": "session_nope"}])
        self.assertEqual(status, 400)


class Errors(unittest.TestCase):
    def test_service_errors(self):
        cases = [
            ("table", "SELECT * FROM ds1.nosuch", 404, "notFound", "Not found: Table p:ds1.nosuch"),
            ("dataset", "SELECT * FROM nods.t", 404, "notFound", "Not found: Dataset p:nods"),
            ("syntax", "SELEC 1", 400, "invalidQuery", "Syntax error"),
            ("empty", "  ", 400, "invalid", "Syntax error"),
        ]
        for name, sql, code, reason, text in cases:
            with self.subTest(name):
                status, doc = query(sql)
                self.assertEqual(status, code, doc)
                err = doc["error"]
                self.assertEqual((err["code"], err["errors"][0]["reason"]), (code, reason))
                self.assertIn(text, err["message"])
                self.assertEqual(err["message"], err["errors"][0]["message"])

    def test_unknown_job_and_bad_bodies(self):
        self.assertEqual(call("GET", BASE + "/queries/job_nope")[0], 404)
        self.assertEqual(call("GET", BASE + "/jobs/job_nope")[0], 404)
        conn = RUN.connect()
        status, _, _ = conn.call("POST", BASE + "/queries", b"not json", bearer(TOKEN))
        conn.close()
        self.assertEqual(status, 400)

    def test_scenarios_come_before_the_jobs_routes(self):
        path = BASE + "/queries"
        RUN.scenario(service="corvanta", method="POST", path=path, answers=[
            {"status": 403, "json": {"error": {"code": 403, "message": "rate", "errors": [
                {"reason": "rateLimitExceeded", "message": "rate"}]}}},
            {"status": 500, "json": {"error": {"code": 500}}, "repeat": 2},
            {"status": 200, "body": "<html>"}])
        got = [query("SELECT 1") for _ in range(5)]
        self.assertEqual([g[0] for g in got[:4]], [403, 500, 500, 200])
        self.assertEqual(got[3][1], b"<html>")
        self.assertEqual(got[4][1]["jobComplete"], True)


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--universe":
        UNIVERSE = sys.argv[2]
        del sys.argv[1:3]
    unittest.main(verbosity=2)
