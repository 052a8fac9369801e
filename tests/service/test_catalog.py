#!/usr/bin/python3
"""Tests of the stand-in's catalog routes: paging by maxResults and pageToken, the warehouse project
agreeing with what the jobs routes query, the catalog-only fixture, the errors, and the scenario
matching by query and the gates that hold answers.

    test_catalog.py [--universe other|default] [unittest arguments]"""
import json
import os
import sys
import threading
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import client  # noqa: E402
from client import bearer  # noqa: E402

UNIVERSE = "other"
RUN = None
TOKEN = None
BASE = "/corvanta/v2/projects"


def setUpModule():
    global RUN, TOKEN
    RUN = client.Run(universe=UNIVERSE)
    TOKEN = RUN.mint("sa")


def tearDownModule():
    RUN.stop()


def call(method, path, body=None):
    conn = RUN.connect()
    try:
        data = None if body is None else json.dumps(body).encode()
        status, _, out = conn.call(method, path, data, dict(bearer(TOKEN), **({"Content-Type": "application/json"}
                                                                             if data else {})))
        return status, json.loads(out) if out else None
    finally:
        conn.close()


def get(path, **query):
    pairs = [("prettyPrint", "false")] + list(query.items())
    return call("GET", path + "?" + urllib.parse.urlencode(pairs))


def every_page(path, key, **query):
    """Every entry in page order, and the number of pages."""
    entries, pages, token = [], 0, None
    while True:
        q = dict(query, **({"pageToken": token} if token else {}))
        status, doc = get(path, **q)
        assert status == 200, (path, q, doc)
        entries += doc.get(key, [])
        pages += 1
        token = doc.get("nextPageToken")
        if not token:
            return entries, pages


class Paging(unittest.TestCase):
    def test_projects_in_pages_of_the_asked_size(self):
        projects, pages = every_page(BASE, "projects", maxResults="2")
        ids = [p["projectReference"]["projectId"] for p in projects]
        self.assertEqual(ids, ["p", "alpha-proj", "beta-proj", "empty-proj", "gamma-proj"])
        self.assertEqual(pages, 3)
        self.assertEqual([p["id"] for p in projects], ids)

    def test_routines_at_most_a_thousand_and_tokens_checked(self):
        routines, pages = every_page(BASE + "/alpha-proj/datasets/sales/routines", "routines",
                                     readMask="routineType,language,arguments", maxResults="2")
        self.assertEqual(pages, 3)
        proc = routines[0]
        self.assertEqual(proc["routineReference"]["routineId"], "proc_a")
        self.assertNotIn("definitionBody", proc)  # outside the read mask
        self.assertEqual({a.get("mode") for a in proc["arguments"]}, {"IN", "OUT", "INOUT", None})
        status, doc = get(BASE + "/alpha-proj/datasets/empty_ds/routines", readMask="routineType,language,arguments")
        self.assertEqual((status, doc), (200, {}))
        status, _ = get(BASE + "/alpha-proj/datasets/sales/tables", maxResults="2", pageToken="nonsense")
        self.assertEqual(status, 400)
        status, _ = get(BASE + "/alpha-proj/datasets/sales/routines", maxResults="2")
        self.assertEqual(status, 400)  # no read mask


class Warehouse(unittest.TestCase):
    def test_the_warehouse_project_is_what_the_jobs_routes_query(self):
        datasets, _ = every_page(BASE + "/p/datasets", "datasets", filter="type:any")
        self.assertEqual([d["datasetReference"]["datasetId"] for d in datasets][:2], ["ds1", "ds2"])
        status, doc = call("POST", BASE + "/p/queries?prettyPrint=false",
                           {"query": "SELECT * FROM ds1.alltypes", "useLegacySql": False})
        self.assertEqual(status, 200, doc)
        status, table = get(BASE + "/p/datasets/ds1/tables/alltypes")
        self.assertEqual(status, 200, table)
        self.assertEqual(table["schema"]["fields"], doc["schema"]["fields"])
        status, view = get(BASE + "/p/datasets/ds1/tables/v_people")
        status2, doc = call("POST", BASE + "/p/queries?prettyPrint=false",
                            {"query": "SELECT * FROM ds1.v_people", "useLegacySql": False})
        self.assertEqual((status, status2), (200, 200))
        self.assertEqual(view["schema"]["fields"], doc["schema"]["fields"])
        self.assertEqual(view["type"], "VIEW")

    def test_a_table_a_statement_creates_is_listed(self):
        status, doc = call("POST", BASE + "/p/queries?prettyPrint=false",
                           {"query": "CREATE TABLE ds2.made_here (id INT64, name STRING)", "useLegacySql": False})
        self.assertEqual(status, 200, doc)
        tables, _ = every_page(BASE + "/p/datasets/ds2/tables", "tables", maxResults="1")
        self.assertIn("made_here", [t["tableReference"]["tableId"] for t in tables])
        status, table = get(BASE + "/p/datasets/ds2/tables/made_here")
        self.assertEqual([(f["name"], f["type"]) for f in table["schema"]["fields"]],
                         [("id", "INTEGER"), ("name", "STRING")])


class Fixture(unittest.TestCase):
    def test_table_kinds_keys_and_errors(self):
        tables, _ = every_page(BASE + "/alpha-proj/datasets/sales/tables", "tables", maxResults="5")
        kinds = {t["tableReference"]["tableId"]: t.get("type") for t in tables}
        self.assertEqual(kinds["v_leg"], "VIEW")
        self.assertEqual(kinds["mv"], "MATERIALIZED_VIEW")
        self.assertIsNone(kinds["notype"])
        views = {t["tableReference"]["tableId"]: t.get("view") for t in tables}
        self.assertEqual(views["v_leg"], {"useLegacySql": True})
        self.assertIsNone(views["v_nodef"])
        status, items = get(BASE + "/alpha-proj/datasets/sales/tables/order_items")
        fks = items["tableConstraints"]["foreignKeys"]
        self.assertEqual(fks[1]["referencedTable"]["datasetId"], "hr")
        self.assertEqual(len(fks[1]["columnReferences"]), 2)
        status, cafe = get(BASE + "/alpha-proj/datasets/sales/tables/" + urllib.parse.quote("caf\u00e9"))
        self.assertEqual((status, cafe["schema"]["fields"][0]["name"]), (200, "prix \u20ac"))
        for path, code in ((BASE + "/alpha-proj/datasets/sales/tables/ghost", 404),
                           (BASE + "/alpha-proj/datasets/nope/tables", 404), (BASE + "/extra-403/datasets", 403)):
            status, doc = get(path, **({"filter": "type:any"} if path.endswith("datasets") else {}))
            self.assertEqual(status, code, doc)
        status, doc = get(BASE + "/extra-empty/datasets", filter="type:any", maxResults="1")
        self.assertEqual((status, doc.get("datasets")), (200, None))


class Scenarios(unittest.TestCase):
    def test_a_page_chosen_by_its_query_fails_and_a_held_answer_waits_for_its_gate(self):
        path = BASE + "/alpha-proj/datasets/sales/tables"
        RUN.scenario(service="corvanta", path=path, query_regex="pageToken=pos-4(&|$)",
                     answers=[{"status": 500, "json": {"error": {"code": 500, "message": "boom"}}}])
        self.assertEqual(get(path, maxResults="2")[0], 200)
        self.assertEqual(get(path, maxResults="2", pageToken="pos-4")[0], 500)
        self.assertEqual(get(path, maxResults="2", pageToken="pos-4")[0], 200)
        RUN.scenario(service="corvanta", path=path, answers=[{"pass": True, "hold": "g1"}])
        mark = RUN.mark()
        got = []
        worker = threading.Thread(target=lambda: got.append(get(path, maxResults="2")[0]))
        worker.start()
        deadline = time.monotonic() + 20
        while not RUN.journal(mark) and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertEqual(len(RUN.journal(mark)), 1)
        self.assertEqual(got, [])
        RUN.admin("/gate", {"name": "g1", "open": True})
        worker.join(20)
        self.assertEqual(got, [200])


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--universe":
        UNIVERSE = sys.argv[2]
        del sys.argv[1:3]
    unittest.main(verbosity=2)
