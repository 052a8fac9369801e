#!/usr/bin/python3
"""Writes the seeds of the fuzz targets over the service's answers and the user's credential files
from a run of the stand-in (tests/service): its key and configuration files, its connection-string
fragment, its token answers and its jobs answers (pages of every column type, of generated rows with
the page token before and after the rows, DML, dry runs, listed jobs, refusals), byte for byte as it
sent them, and the cells of its pages of every column type.

    standin_corpus.py [corpus folder]   (default: tests/fuzz/corpus beside this script)

Each seed goes to <folder>/<target>/standin_<name>; the seeds of a target whose input begins with a
selector byte (page_parser, nested_value, job_answers, token_answers) begin with the byte the target reads."""
import json
import os
import sys
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "service"))
import client  # noqa: E402
from client import bearer  # noqa: E402

# The status tables of job_answers.cpp and token_answers.cpp: a seed's first byte holds the kind
# in its high half and the index of its status in the low one.
JOB_STATUSES = [200, 200, 200, 200, 204, 400, 401, 403, 404, 409, 500, 502, 503, 302, 0, 599]
JOB_KINDS = {"query": 0, "dry_query": 1, "results": 2, "get": 3, "insert": 4, "dry_insert": 5, "list": 6}
TOKEN_STATUSES = [200, 200, 200, 200, 200, 204, 400, 401, 403, 404, 500, 503, 302, 0, 200, 599]
TOKEN_KINDS = {"token": 0, "code": 1, "impersonated": 2}
BASE = "/corvanta/v2/projects/p"
FORM = {"Content-Type": "application/x-www-form-urlencoded"}


class Seeds:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def write(self, target, name, data):
        path = os.path.join(self.folder, target)
        os.makedirs(path, exist_ok=True)
        with open(os.path.join(path, "standin_" + name), "wb") as f:
            f.write(data)
        self.count += 1

    def job(self, name, kind, status, body):
        self.write("job_answers", name, bytes([(JOB_KINDS[kind] << 4) | JOB_STATUSES.index(status)]) + body)

    def token(self, name, kind, status, body):
        self.write("token_answers", name, bytes([(TOKEN_KINDS[kind] << 4) | TOKEN_STATUSES.index(status)]) + body)

    def cells(self, name, doc):
        """The cell texts of a page, and its nested and repeated cells with their schema texts."""
        fields = doc["schema"]["fields"]
        for r, row in enumerate(doc.get("rows", [])):
            for field, cell in zip(fields, row["f"]):
                label = "%s_%d_%s" % (name, r, field["name"])
                value = cell["v"]
                if isinstance(value, str):
                    self.write("cell_text", label, value.encode("utf-8"))
                elif value is not None:
                    repeated = field.get("mode") == "REPEATED"
                    schema = field["type"] if repeated and field["type"] != "RECORD" else json.dumps(field)
                    # nested_value.cpp: bit 0 repeated, bit 1 ISO timestamps, bits 2-5 precision.
                    flags = (1 if repeated else 0) | (2 if "iso" in name else 0)
                    text = (schema + "\n" + json.dumps(cell, separators=(",", ":"))).encode("utf-8")
                    self.write("nested_value", label, bytes([flags]) + text)

    def page(self, name, body, cuts=0):
        # Whole and cut at a few points, nested values as JSON and as their first scalar.
        for json_flag in (0, 1):
            self.write("page_parser", "%s_%d_%d" % (name, json_flag, cuts), bytes([(cuts << 1) | json_flag]) + body)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "corpus")
    seeds = Seeds(folder)
    run = client.Run(universe="other")
    try:
        token = run.mint("sa")

        def call(service, method, path, body=None, headers=None):
            conn = run.connect(service)
            try:
                status, _, out = conn.call(method, path, body, headers)
                return status, out
            finally:
                conn.close()

        def corvanta(method, path, doc=None):
            data = None if doc is None else json.dumps(doc, separators=(",", ":")).encode()
            headers = dict(bearer(token), **({"Content-Type": "application/json"} if data is not None else {}))
            return call("corvanta", method, path, data, headers)

        def query(sql, **members):
            doc = {"query": sql, "dryRun": False, "useLegacySql": False, "timeoutMs": 10000}
            doc.update(members)
            return corvanta("POST", BASE + "/queries?prettyPrint=false", doc)

        # Credential files, as the run wrote them.
        for name, path in sorted(run.info["fixtures"].items()):
            if os.path.isfile(path) and path.endswith(".json"):
                with open(path, "rb") as f:
                    seeds.write("credential_files", name, f.read())

        # The connection-string fragment the stand-in hands its tests, with a driver and a DSN.
        fragment = run.info["connection"]
        seeds.write("connection_string", "fragment", fragment.encode())
        seeds.write("connection_string", "driver_first",
                    ("DRIVER={Corvanta ODBC};" + fragment + ";PWD={a}}b;c};ProjectId=p").encode())
        seeds.write("connection_string", "dsn_first", ("DSN=corvanta;" + fragment + ";DRIVER=x").encode())

        # Pages: every column type (epoch and ISO timestamps), generated and seeded rows with the page
        # token before and after the rows, and a statement without rows.
        for name, sql, members, cuts in [
                ("alltypes", "SELECT * FROM `p.ds1.alltypes` ORDER BY rowid", {}, 0),
                ("alltypes_iso", "SELECT * FROM `p.ds1.alltypes` ORDER BY rowid",
                 {"formatOptions": {"timestampOutputFormat": "ISO8601_STRING"}}, 5),
                ("people", "SELECT * FROM ds1.people ORDER BY id", {"maxResults": 3}, 9),
                ("events", "SELECT * FROM ds1.events", {}, 17),
                ("generated", "SELECT * FROM generated.rows_40", {"maxResults": 25}, 33),
                ("generated_token_last", "SELECT * FROM generated.rows_40 -- standin:token_last",
                 {"maxResults": 25}, 0),
                ("seeded", "SELECT * FROM generated.rows_30_seed_7", {"maxResults": 20}, 65),
                ("empty", "SELECT * FROM ds1.people WHERE id < 0", {}, 0)]:
            status, body = query(sql, **members)
            seeds.page(name, body, cuts)
            if name.startswith("alltypes"):
                seeds.cells(name, json.loads(body))
            seeds.job("query_" + name, "query", status, body)
            reference = json.loads(body).get("jobReference")
            if reference and json.loads(body).get("pageToken"):
                page_token = urllib.parse.quote(json.loads(body)["pageToken"])
                status, rest = corvanta("GET", "%s/queries/%s?prettyPrint=false&maxResults=25&pageToken=%s" %
                                        (BASE, reference["jobId"], page_token))
                seeds.page(name + "_next", rest, cuts)
                seeds.job("results_" + name, "results", status, rest)

        # Other answers of the jobs operations, refusals among them.
        seeds.job("dry_query", "dry_query", *query("SELECT name FROM ds1.people WHERE id = ?", dryRun=True))
        seeds.job("query_bad_sql", "query", *query("SELEKT 1"))
        seeds.job("query_jobless", "query", *query("SELECT 1 AS a", jobCreationMode="JOB_CREATION_OPTIONAL"))
        status, body = query("CREATE TABLE ds2.corpus_t (id INT64, name STRING)")
        seeds.job("query_ddl", "query", status, body)
        status, body = query("INSERT INTO ds2.corpus_t VALUES (1, 'a'), (2, 'b')")
        seeds.job("query_dml", "query", status, body)
        dml_job = json.loads(body)["jobReference"]["jobId"]
        seeds.job("get_dml", "get", *corvanta("GET", "%s/jobs/%s?prettyPrint=false" % (BASE, dml_job)))
        seeds.job("get_missing", "get", *corvanta("GET", "%s/jobs/nosuchjob?prettyPrint=false" % BASE))
        run.admin("/jobs/polls", {"polls": 1})
        seeds.job("query_running", "query", *query("SELECT 1 AS a"))
        insert = {"jobReference": {"projectId": "p", "jobId": "cvOdbcJob_corpus", "location": "US"},
                  "configuration": {"dryRun": False, "query": {
                      "query": "SELECT 1 AS a; SELECT name FROM ds1.people WHERE id = 1", "useLegacySql": False}}}
        seeds.job("insert_script", "insert", *corvanta("POST", BASE + "/jobs?prettyPrint=false", insert))
        seeds.job("insert_again", "insert", *corvanta("POST", BASE + "/jobs?prettyPrint=false", insert))
        insert["jobReference"]["jobId"] = "cvOdbcJob_corpus_dry"
        insert["configuration"]["dryRun"] = True
        seeds.job("insert_dry", "dry_insert", *corvanta("POST", BASE + "/jobs?prettyPrint=false", insert))
        seeds.job("list_children", "list", *corvanta(
            "GET", "%s/jobs?prettyPrint=false&parentJobId=cvOdbcJob_corpus&projection=full&maxResults=1" % BASE))
        seeds.job("get_script", "get", *corvanta("GET", "%s/jobs/cvOdbcJob_corpus?prettyPrint=false" % BASE))

        # Token answers: grants and refusals of the token service, the exchange and impersonation.
        def form(fields):
            return "&".join("%s=%s" % (k, urllib.parse.quote_plus(v)) for k, v in fields).encode()
        user = [("client_id", "c"), ("client_secret", "s"), ("refresh_token", "r"), ("grant_type", "refresh_token"),
                ("prettyPrint", "false")]
        seeds.token("refresh", "token", *call("oauth2", "POST", "/token", form(user), FORM))
        seeds.token("refresh_code", "code", *call("oauth2", "POST", "/token", form(user), FORM))
        bad = [(k, "x" if k == "refresh_token" else v) for k, v in user]
        seeds.token("refresh_refused", "token", *call("oauth2", "POST", "/token", form(bad), FORM))
        seeds.token("grant_unsupported", "token", *call("oauth2", "POST", "/token", form([("grant_type", "x")]), FORM))
        audience = "//iam.yondarapis.com/projects/1/locations/global/workloadIdentityPools/pool/providers/prov"
        exchange = [("audience", audience), ("grant_type", "urn:ietf:params:oauth:grant-type:token-exchange"),
                    ("requested_token_type", "urn:ietf:params:oauth:token-type:access_token"),
                    ("scope", "https://www.yondarapis.com/auth/cloud-platform"), ("subject_token", "subject-1"),
                    ("subject_token_type", "urn:ietf:params:oauth:token-type:jwt")]
        seeds.token("exchange", "token", *call("sts", "POST", "/v1/token", form(exchange), FORM))
        impersonate = json.dumps({"scope": ["https://www.yondarapis.com/auth/cloud-platform"],
                                  "lifetime": "600s"}).encode()
        path = "/v1/projects/-/serviceAccounts/t%40p.test:generateAccessToken"
        seeds.token("impersonate", "impersonated", *call(
            "iam", "POST", path, impersonate, dict(bearer(token), **{"Content-Type": "application/json"})))
        seeds.token("impersonate_refused", "impersonated", *call(
            "iam", "POST", path, b'{"lifetime":"0s"}', dict(bearer(token), **{"Content-Type": "application/json"})))
    finally:
        run.stop()
    print("%d seeds under %s" % (seeds.count, folder))


if __name__ == "__main__":
    main()
