"""Catalog routes of the stand-in: projects.list, datasets.list, tables.list, tables.get and routines.list,
paged by maxResults and pageToken, over a fixture catalog.

Project "p" is the warehouse the jobs routes query (jobs_routes.py): its datasets, tables and views are
the SQLite ones, with the same columns, read afresh on every request, so a table a statement creates is
listed too; the catalog adds keys, descriptions, policy tags, a legacy view's flag and routines to them.
The other projects exist only in the catalog: views of both dialects, materialised views, external
tables, snapshots, an unsupported and a missing type, nested schemas, policy tags, primary keys and
foreign keys across datasets, a table that is listed but not found, a dataset whose id holds a full
stop, routines with arguments of every kind, and empty datasets and projects.

"extra-ok", "extra-403" and "extra-empty" are projects that projects.list does not list: their
datasets.list answers one dataset, 403 and {}.

POST /catalog/generated {"projects", "datasets", "tables", "latency_ms"} adds generated projects
"gen-<i>" (datasets "ds_<j>", tables "t_<k>" of three columns) to the listing; each catalog answer
of a generated project then waits latency_ms first, as the service's own processing would.

A page token names the position of the page's first entry; an unknown token is refused with 400."""
import re
import threading
import time
import urllib.parse

DEFAULT_PAGE = 50
READ_MASK = "routineType,language,arguments"
BASE = "/corvanta/v2/projects"
WAREHOUSE = "p"


def _f(name, type_, mode="NULLABLE", **extra):
    field = {"name": name, "type": type_, "mode": mode}
    field.update(extra)
    return field


def _ref(project, dataset, table):
    return {"projectId": project, "datasetId": dataset, "tableId": table}


def _arg(name, type_kind=None, mode=None, kind=None, **data_type):
    arg = {}
    if name is not None:
        arg["name"] = name
    if mode is not None:
        arg["mode"] = mode
    if kind is not None:
        arg["argumentKind"] = kind
    if type_kind is not None:
        arg["dataType"] = dict({"typeKind": type_kind}, **data_type)
    return arg


def _routine(routine_type, language, arguments, description=""):
    routine = {"routineType": routine_type, "definitionBody": "SELECT 1", "description": description}
    if language:
        routine["language"] = language
    if arguments is not None:
        routine["arguments"] = arguments
    return routine


ORDERS_FIELDS = [
    _f("id", "INT64", "REQUIRED", description="order number"),
    _f("name", "STRING", collation="und:ci", policyTags={"names": ["projects/alpha-proj/taxonomies/1/policyTags/2"]}),
    _f("code", "STRING", maxLength="10"),
    _f("amount", "NUMERIC", precision="10", scale="2", roundingMode="ROUND_HALF_EVEN"),
    _f("n_plain", "NUMERIC"), _f("bn_plain", "BIGNUMERIC"),
    _f("ts", "TIMESTAMP", timestampPrecision="12"),
    _f("address", "RECORD", fields=[_f("street", "STRING"), _f("city", "STRING"),
                                    _f("geo", "RECORD", fields=[_f("lat", "FLOAT64"), _f("lng", "FLOAT64")])]),
    _f("tags", "STRING", "REPEATED"),
    _f("period", "RANGE", rangeElementType={"type": "DATE"}),
    _f("raw", "BYTES"), _f("doc", "JSON"), _f("place", "GEOGRAPHY"), _f("span", "INTERVAL"),
    _f("day", "DATE"), _f("at", "TIME"), _f("local", "DATETIME", defaultValueExpression="CURRENT_DATETIME()"),
    _f("flag", "BOOL"), _f("ratio", "FLOAT64"), _f("odd", "FOO"),
]


def _alpha():
    sales = {
        "orders": {"type": "TABLE", "location": "US", "numRows": "3", "description": "orders of the shop",
                   "labels": {"team": "shop", "area": "sales"}, "schema": ORDERS_FIELDS,
                   "tableConstraints": {"primaryKey": {"columns": ["id"]}}},
        "Orders": {"type": "TABLE", "schema": [_f("id", "INT64")]},
        "order_items": {"type": "TABLE", "schema": [_f("order_id", "INT64"), _f("line_no", "INT64"),
                                                    _f("clerk", "STRING"), _f("clerk_site", "STRING")],
                        "tableConstraints": {
                            "primaryKey": {"columns": ["order_id", "line_no"]},
                            "foreignKeys": [
                                {"name": "fk_items_orders", "referencedTable": _ref("alpha-proj", "sales", "orders"),
                                 "columnReferences": [{"referencingColumn": "order_id", "referencedColumn": "id"}]},
                                {"name": "fk_items_clerks", "referencedTable": _ref("alpha-proj", "hr", "employees"),
                                 "columnReferences": [{"referencingColumn": "clerk", "referencedColumn": "name"},
                                                      {"referencingColumn": "clerk_site",
                                                       "referencedColumn": "site"}]}]}},
        "v_std": {"type": "VIEW", "schema": [_f("id", "INT64")],
                  "view": {"query": "SELECT id FROM sales.orders", "useLegacySql": False,
                           "privacyPolicy": {"aggregationThresholdPolicy": {"privacyUnitColumns": ["id"],
                                                                            "threshold": "9223372036854775807"}}}},
        "v_leg": {"type": "VIEW", "schema": [_f("id", "INTEGER")],
                  "view": {"query": "SELECT id FROM [alpha-proj:sales.orders]", "useLegacySql": True,
                           "userDefinedFunctionResources": [{"inlineCode": "var f = 1;"}]}},
        "v_nodef": {"type": "VIEW", "schema": [_f("id", "INT64")]},
        "mv": {"type": "MATERIALIZED_VIEW", "schema": [_f("total", "NUMERIC")]},
        "ext": {"type": "EXTERNAL", "schema": [_f("line", "STRING")]},
        "snap": {"type": "SNAPSHOT", "schema": [_f("id", "INT64")]},
        "clone1": {"type": "CLONE", "schema": [_f("id", "INT64")]},
        "notype": {"schema": [_f("id", "INT64")]},
        "caf\u00e9": {"type": "TABLE", "schema": [_f("prix \u20ac", "NUMERIC")]},
        "ghost": {"type": "TABLE", "missing": True},
    }
    routines = {
        "proc_a": _routine("PROCEDURE", "SQL", [
            _arg("x", "INT64", "IN"), _arg("y", "STRING", "OUT"), _arg("z", "FLOAT64", "INOUT"),
            _arg("w", "NUMERIC"), _arg("arr", "ARRAY", "IN", arrayElementType={"typeKind": "STRING"}),
            _arg("ts", "TIMESTAMP", "IN"),
            _arg("rec", "STRUCT", "IN", structType={"fields": [{"name": "a", "type": {"typeKind": "INT64"}}]}),
            _arg(None, "DATE", "IN")], "moves stock"),
        "fn_s": _routine("SCALAR_FUNCTION", "", [_arg("v", "INT64")]),
        "fn_any": _routine("SCALAR_FUNCTION", "SQL", [_arg("t", kind="ANY_TYPE")]),
        "tvf": _routine("TABLE_VALUED_FUNCTION", "SQL", [_arg("n", "INT64", "IN")]),
        "noargs": _routine("PROCEDURE", "SQL", None),
    }
    return {"friendlyName": "Alpha", "numericId": "1001", "datasets": {
        "sales": {"location": "US", "labels": {"b": "2", "a": "1"}, "tables": sales, "routines": routines},
        "Sales_Archive": {"location": "US", "tables": {"orders": {"type": "TABLE", "schema": [_f("id", "INT64")]}},
                          "routines": {}},
        "empty_ds": {"location": "EU", "tables": {}, "routines": {}},
        "hr": {"location": "US", "tables": {
            "employees": {"type": "TABLE", "schema": [_f("name", "STRING", "REQUIRED"), _f("site", "STRING")],
                          "tableConstraints": {"primaryKey": {"columns": ["name", "site"]}}}},
            "routines": {"hire": _routine("PROCEDURE", "SQL", [_arg("who", "STRING", "IN")])}},
    }}


def _fixture_projects():
    return {
        WAREHOUSE: {"friendlyName": "Warehouse", "numericId": "1000"},
        "alpha-proj": _alpha(),
        "beta-proj": {"friendlyName": "Beta", "numericId": "1002", "datasets": {
            "a.b": {"location": "US", "tables": {"t1": {"type": "TABLE", "schema": [_f("c", "STRING")]}},
                    "routines": {}},
            "beta_ds": {"location": "US", "tables": {"t1": {"type": "TABLE", "schema": [_f("c", "STRING")]}},
                        "routines": {}}}},
        "empty-proj": {"friendlyName": "Empty", "numericId": "1003", "datasets": {}},
        "gamma-proj": {"friendlyName": "Gamma", "numericId": "1004", "datasets": {
            "g1": {"location": "US", "tables": {}, "routines": {}}}},
    }


# Projects that exist without being listed: validated by name.
UNLISTED = {"extra-ok": {"datasets": {"only": {"location": "US", "tables": {}, "routines": {}}}},
            "extra-empty": {"datasets": {}}}
FORBIDDEN = {"extra-403"}

# What the catalog adds to the warehouse's own tables of project "p".
WAREHOUSE_EXTRAS = {
    ("ds1", "people"): {"description": "people and their scores", "tableConstraints": {
        "primaryKey": {"columns": ["id"]}}, "policy": {"name": ["projects/p/taxonomies/7/policyTags/1"]}},
    ("ds2", "events"): {"tableConstraints": {"foreignKeys": [
        {"name": "fk_events_people", "referencedTable": _ref(WAREHOUSE, "ds1", "people"),
         "columnReferences": [{"referencingColumn": "id", "referencedColumn": "id"}]}]}},
    ("ds1", "v_people_legacy"): {"legacy": True},
}
WAREHOUSE_VIEWS = [("ds1", "v_people", "SELECT id, name FROM people", "people"),
                   ("ds1", "v_people_legacy", "SELECT id, score FROM people", "people")]
WAREHOUSE_ROUTINES = {"ds1": {"top_people": _routine("PROCEDURE", "SQL", [_arg("n", "INT64", "IN")]),
                              "score_of": _routine("SCALAR_FUNCTION", "SQL", [_arg("id", "INT64", "IN")])}}


class NotFound(Exception):
    def __init__(self, what):
        super().__init__("Not found: %s" % what)


class Catalog:
    def __init__(self, standin):
        self.standin = standin
        self.projects = _fixture_projects()
        self.lock = threading.Lock()
        self.generated = None  # {"projects", "datasets", "tables", "latency_ms"}
        wh = standin.jobs.wh
        db = wh.connect()
        for ds, name, sql, base in WAREHOUSE_VIEWS:
            db.execute("CREATE VIEW %s.%s AS %s" % (ds, name, sql))
            # The jobs routes type a view's columns as those of its table.
            names = [c[1] for c in db.execute("PRAGMA %s.table_info(%s)" % (ds, name))]
            by_name = {f["name"]: f for f in wh.schemas["%s.%s" % (ds, base)]}
            wh.schemas["%s.%s" % (ds, name)] = [dict(by_name[n]) for n in names]
        db.close()

    # --- the warehouse project ---------------------------------------------------------------
    def _warehouse_tables(self, ds):
        wh = self.standin.jobs.wh
        if ds not in wh.datasets():
            raise NotFound("Dataset %s:%s" % (WAREHOUSE, ds))
        db = wh.connect()
        try:
            rows = db.execute("SELECT name, type FROM %s.sqlite_master WHERE type IN ('table', 'view') "
                              "ORDER BY name" % ds).fetchall()
            tables = {}
            for name, kind in rows:
                extra = WAREHOUSE_EXTRAS.get((ds, name), {})
                fields = [dict(f) for f in wh.table_fields(db, ds, name)]
                for f in fields:
                    tags = extra.get("policy", {}).get(f["name"])
                    if tags:
                        f["policyTags"] = {"names": tags}
                entry = {"type": "VIEW" if kind == "view" else "TABLE", "schema": fields, "location": "US"}
                if kind == "view":
                    entry["view"] = {"query": "SELECT * FROM %s.%s" % (ds, name),
                                     "useLegacySql": bool(extra.get("legacy"))}
                for key in ("description", "tableConstraints"):
                    if key in extra:
                        entry[key] = extra[key]
                tables[name] = entry
            return tables
        finally:
            db.close()

    # --- lookups -----------------------------------------------------------------------------
    def _generated_project(self, project):
        g = self.generated
        m = re.fullmatch(r"gen-(\d+)", project)
        return g is not None and m is not None and int(m.group(1)) < g["projects"]

    def project_list(self):
        out = [{"id": p, "projectReference": {"projectId": p}, "friendlyName": v["friendlyName"],
                "numericId": v["numericId"], "kind": "corvanta#project"} for p, v in self.projects.items()]
        g = self.generated
        if g is not None:
            out += [{"id": "gen-%d" % i, "projectReference": {"projectId": "gen-%d" % i},
                     "friendlyName": "Generated %d" % i, "numericId": str(2000 + i)} for i in range(g["projects"])]
        return out

    def datasets(self, project):
        """Ordered dataset ids of the project, with their entries."""
        if project in FORBIDDEN:
            raise PermissionError(project)
        if project == WAREHOUSE:
            return [(ds, {"location": "US"}) for ds in self.standin.jobs.wh.datasets()]
        if self._generated_project(project):
            return [("ds_%03d" % j, {"location": "US"}) for j in range(self.generated["datasets"])]
        known = self.projects.get(project) or UNLISTED.get(project)
        if known is None:
            raise NotFound("Project %s" % project)
        return list(known["datasets"].items())

    def dataset(self, project, ds):
        for name, entry in self.datasets(project):
            if name == ds:
                return entry
        raise NotFound("Dataset %s:%s" % (project, ds))

    def tables(self, project, ds):
        """Ordered (table id, resource without its reference)."""
        if project == WAREHOUSE:
            return list(self._warehouse_tables(ds).items())
        entry = self.dataset(project, ds)
        if self._generated_project(project):
            return [("t_%03d" % k, {"type": "TABLE", "schema": [_f("id", "INT64"), _f("name", "STRING"),
                                                                _f("at", "TIMESTAMP")]})
                    for k in range(self.generated["tables"])]
        return list(entry["tables"].items())

    def routines(self, project, ds):
        if project == WAREHOUSE:
            self.dataset(project, ds)
            return list(WAREHOUSE_ROUTINES.get(ds, {}).items())
        entry = self.dataset(project, ds)
        return list(entry.get("routines", {}).items())

    def latency(self, project):
        if self._generated_project(project) and self.generated.get("latency_ms"):
            time.sleep(self.generated["latency_ms"] / 1000.0)


def _page(req, entries, cap=None):
    """(start, count) of the page the request asks for, or a ServiceError answer."""
    q = dict(req.query_pairs())
    size = int(q.get("maxResults") or 0) or DEFAULT_PAGE
    if cap is not None:
        size = min(size, cap)
    token = q.get("pageToken")
    start = 0
    if token is not None:
        m = re.fullmatch(r"pos-(\d+)", token)
        if m is None or int(m.group(1)) >= len(entries):
            return None
        start = int(m.group(1))
    return start, size


def _paged(out, key, items, start, size):
    out[key] = items[start:start + size]
    if start + size < len(items):
        out["nextPageToken"] = "pos-%d" % (start + size)
    return out


class Routes:
    def __init__(self, standin):
        self.standin = standin
        self.catalog = Catalog(standin)

    @staticmethod
    def _error(code, message, status, reason):
        from standin import Answer
        return Answer.error(code, message, status, reason)

    def _checked(self, req, allowed, required=None):
        """The decoded query; None when it holds a parameter the operation has not, or lacks one."""
        pairs = req.query_pairs()
        if not pairs or pairs[0] != ("prettyPrint", "false"):
            return None
        names = [k for k, _ in pairs]
        if any(n not in allowed for n in names) or len(set(names)) != len(names):
            return None
        q = dict(pairs)
        for k, v in (required or {}).items():
            if q.get(k) != v:
                return None
        return q

    def wrap(fn):  # noqa: N805
        def call(self, req, m):
            parts = {k: urllib.parse.unquote(v) for k, v in m.groupdict().items()}
            try:
                if "project" in parts:
                    self.catalog.latency(parts["project"])
                return fn(self, req, **parts)
            except NotFound as e:
                return self._error(404, str(e), "NOT_FOUND", "notFound")
            except PermissionError as e:
                return self._error(403, "Access Denied: Project %s: User does not have permission" % e,
                                   "PERMISSION_DENIED", "accessDenied")
        return call

    def _answer(self, req, key, items, cap=None, extra=None):
        from standin import Answer
        page = _page(req, items, cap)
        if page is None:
            return self._error(400, "Invalid page token.", "INVALID_ARGUMENT", "invalid")
        out = dict(extra or {})
        return Answer.json(200, _paged(out, key, items, page[0], page[1]))

    @wrap
    def projects(self, req):
        if self._checked(req, ("prettyPrint", "maxResults", "pageToken")) is None:
            return self._error(400, "Unexpected query parameters: %s" % req.query, "INVALID_ARGUMENT", "invalid")
        items = self.catalog.project_list()
        return self._answer(req, "projects", items, extra={"kind": "corvanta#projectList", "totalItems": len(items)})

    @wrap
    def datasets(self, req, project):
        if self._checked(req, ("prettyPrint", "filter", "maxResults", "pageToken"), {"filter": "type:any"}) is None:
            return self._error(400, "Unexpected query parameters: %s" % req.query, "INVALID_ARGUMENT", "invalid")
        items = [{"kind": "corvanta#dataset", "id": "%s:%s" % (project, ds),
                  "datasetReference": {"projectId": project, "datasetId": ds}, "location": e.get("location", "US"),
                  "labels": e.get("labels", {}), "type": "DEFAULT"} for ds, e in self.catalog.datasets(project)]
        if not items:
            from standin import Answer
            return Answer.json(200, {"kind": "corvanta#datasetList", "etag": "e0"})
        return self._answer(req, "datasets", items, extra={"kind": "corvanta#datasetList", "etag": "e1"})

    @wrap
    def tables(self, req, project, dataset):
        if self._checked(req, ("prettyPrint", "maxResults", "pageToken")) is None:
            return self._error(400, "Unexpected query parameters: %s" % req.query, "INVALID_ARGUMENT", "invalid")
        items = []
        for table, e in self.catalog.tables(project, dataset):
            item = {"kind": "corvanta#table", "id": "%s:%s.%s" % (project, dataset, table),
                    "tableReference": _ref(project, dataset, table)}
            if "type" in e:
                item["type"] = e["type"]
            if e.get("labels"):
                item["labels"] = e["labels"]
            if "view" in e:
                item["view"] = {k: v for k, v in e["view"].items() if k in ("useLegacySql", "privacyPolicy")}
            items.append(item)
        if not items:
            from standin import Answer
            return Answer.json(200, {"kind": "corvanta#tableList", "totalItems": 0})
        return self._answer(req, "tables", items, extra={"kind": "corvanta#tableList", "totalItems": len(items)})

    @wrap
    def table(self, req, project, dataset, table):
        from standin import Answer
        if self._checked(req, ("prettyPrint",)) is None:
            return self._error(400, "Unexpected query parameters: %s" % req.query, "INVALID_ARGUMENT", "invalid")
        found = dict(self.catalog.tables(project, dataset)).get(table)
        if found is None or found.get("missing"):
            raise NotFound("Table %s:%s.%s" % (project, dataset, table))
        resource = {"kind": "corvanta#table", "id": "%s:%s.%s" % (project, dataset, table),
                    "tableReference": _ref(project, dataset, table)}
        for key, value in found.items():
            resource[key] = {"fields": value} if key == "schema" else value
        return Answer.json(200, resource)

    @wrap
    def routines(self, req, project, dataset):
        from standin import Answer
        if self._checked(req, ("prettyPrint", "readMask", "maxResults", "pageToken"), {"readMask": READ_MASK}) is None:
            return self._error(400, "Unexpected query parameters: %s" % req.query, "INVALID_ARGUMENT", "invalid")
        items = []
        for routine, r in self.catalog.routines(project, dataset):
            item = {"routineReference": {"projectId": project, "datasetId": dataset, "routineId": routine}}
            item.update({k: v for k, v in r.items() if k in READ_MASK.split(",")})
            items.append(item)
        if not items:
            return Answer.json(200, {})
        return self._answer(req, "routines", items, cap=1000)

    def generate(self, req, body):
        from standin import Answer
        with self.catalog.lock:
            self.catalog.generated = {k: int(body.get(k, 0)) for k in ("projects", "datasets", "tables", "latency_ms")}
        return Answer.json(200, self.catalog.generated)


def register(standin):
    r = Routes(standin)
    standin.catalog = r
    seg = r"(?P<%s>[^/]+)"
    standin.route("corvanta", "GET", BASE, r.projects)
    standin.route("corvanta", "GET", BASE + "/" + seg % "project" + "/datasets", r.datasets)
    ds = BASE + "/" + seg % "project" + "/datasets/" + seg % "dataset"
    standin.route("corvanta", "GET", ds + "/tables", r.tables)
    standin.route("corvanta", "GET", ds + "/tables/" + seg % "table", r.table)
    standin.route("corvanta", "GET", ds + "/routines", r.routines)
    standin.admin_hooks["/catalog/generated"] = r.generate
    standin.extras["catalog"] = {"warehouse_project": WAREHOUSE, "projects": list(r.catalog.projects)}
