"""Perl DBI with DBD::ODBC through unixODBC against the stand-in: a Perl program connects by DSN and
by DRIVER=, reads rows with fetchrow_arrayref, fetchall_arrayref and selectall_hashref, binds
placeholders of each type, reads long strings under LongReadLen and LongTruncOk and with a larger
DefaultStringColumnLength, round-trips Unicode text with odbc_utf8_on and without it, asks
table_info, column_info, primary_key_info, type_info_all and get_info, reads $DBI::err, errstr and
state, commits and rolls back with AutoCommit off in a session, counts rows of do and execute_array,
re-executes one statement many times and disconnects with a statement still active. It writes what
it read as JSON (text as the hexadecimal digits of its UTF-8 bytes); Python judges it against the
stand-in's fixture tables and against the driver's own answers by another road.

    vantu_perl_dbi_test.py <driver library> <messages folder>
"""
import datetime
import decimal
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantu_dm as v  # noqa: E402

sys.path.insert(0, v.SERVICE)
import catalog_routes  # noqa: E402  (the stand-in's fixture catalog)
import jobs_routes  # noqa: E402  (the stand-in's fixture tables)

DSN = "vantu"
LONG = 20000  # characters of the long string, more than the default string column length of 16384
UNICODE = "caf\u00e9 \u20ac \U0001F600 \u4e2d"

PERL = r'''
use strict; use warnings; use DBI; use JSON::PP;
my ($dsn, $driver_string, $long, $table) = @ARGV;
my %out;
sub hex_of { my ($s) = @_; return undef unless defined $s; utf8::encode($s) if utf8::is_utf8($s); return unpack("H*", $s); }
sub row_hex { return [map { hex_of($_) } @{$_[0]}]; }
sub err_of { return {err => (defined $DBI::err ? "$DBI::err" : undef), state => $DBI::state, errstr => $DBI::errstr}; }
my %attr = (RaiseError => 0, PrintError => 0, PrintWarn => 0, AutoCommit => 1);

# Connections by DSN and by DRIVER=.
my $dbh = DBI->connect("dbi:ODBC:$dsn", "", "", \%attr) or die "connect: $DBI::errstr";
my $by_driver = DBI->connect("dbi:ODBC:$driver_string", "", "", \%attr);
$out{by_driver} = $by_driver ? $by_driver->selectrow_arrayref("SELECT name FROM ds1.people WHERE id = 2")->[0] : err_of();
$by_driver->disconnect if $by_driver;
$out{dbms_name} = $dbh->get_info(17);
$out{identifier_quote} = $dbh->get_info(29);

# Rows.
$out{people} = [map { row_hex($_) } @{$dbh->selectall_arrayref("SELECT id, name, score FROM ds1.people ORDER BY id")}];
my $by_id = $dbh->selectall_hashref("SELECT id, name FROM ds1.people", "id");
$out{people_by_id} = {map { $_ => hex_of($by_id->{$_}{name}) } keys %$by_id};
my $sth = $dbh->prepare("SELECT c_int, c_bool, c_float, c_numeric, c_string, c_bytes, c_date, c_time, c_datetime, "
                        . "c_timestamp FROM ds1.alltypes ORDER BY c_int DESC");
$sth->execute;
$out{alltypes_names} = [@{$sth->{NAME}}];
$out{alltypes_types} = [@{$sth->{TYPE}}];
my @cells;
while (my $row = $sth->fetchrow_arrayref) { push @cells, row_hex($row); }
$out{alltypes} = \@cells;

# Placeholders of each type, each matching the first row of ds1.alltypes.
my @typed = (["c_int", DBI::SQL_INTEGER, 1], ["c_int", DBI::SQL_BIGINT, "1"], ["c_float", DBI::SQL_DOUBLE, 1.5],
             ["c_string", DBI::SQL_VARCHAR, "hello"], ["c_string", DBI::SQL_WVARCHAR, "hello"],
             ["c_bool", DBI::SQL_BIT, 1], ["c_date", DBI::SQL_TYPE_DATE, "2024-02-29"],
             ["c_date", DBI::SQL_DATE, "2024-02-29"],
             ["c_datetime", DBI::SQL_TYPE_TIMESTAMP, "2024-02-29 12:34:56.123456"],
             ["c_datetime", DBI::SQL_VARCHAR, "2024-02-29 12:34:56.123456"],
             ["c_bytes", DBI::SQL_VARBINARY, "\x00\x01\xfe\xff"]);
for my $t (@typed) {
    my $s = $dbh->prepare("SELECT c_int FROM ds1.alltypes WHERE $t->[0] = ?");
    $s->bind_param(1, $t->[2], $t->[1]);
    $out{typed}{"$t->[0] $t->[1]"} = $s->execute ? [map { $_->[0] } @{$s->fetchall_arrayref}] : err_of();
}

# Long strings: the column is described at the default string column length.
sub long_read {
    my ($h, $read_len, $trunc_ok) = @_;
    local $h->{LongReadLen} = $read_len;
    local $h->{LongTruncOk} = $trunc_ok;
    my $s = $h->prepare("SELECT ? AS v");
    $s->bind_param(1, "x" x $long, DBI::SQL_LONGVARCHAR);
    return err_of() unless $s->execute;
    my $r = $s->fetchrow_arrayref;
    return err_of() unless $r;
    (my $xs = $r->[0]) =~ s/[^x]//g;
    return {length => length($xs)};
}
$out{long_no_trunc} = long_read($dbh, 100, 0);
$out{long_trunc_ok} = long_read($dbh, 100, 1);
my $wide = DBI->connect("dbi:ODBC:$dsn;DefaultStringColumnLength=" . ($long * 2), "", "", \%attr);
$out{long_wider_column} = long_read($wide, 100, 0);
$wide->disconnect;

# Unicode text, as bytes and with odbc_utf8_on.
my $text = "caf\x{e9} \x{20ac} \x{1F600} \x{4e2d}";
my $bytes = $text; utf8::encode($bytes);
my $s = $dbh->prepare("SELECT ? AS u"); $s->execute($bytes);
$out{unicode_bytes} = hex_of($s->fetchrow_arrayref->[0]);
{
    my $u = DBI->connect("dbi:ODBC:$dsn", "", "", {%attr, odbc_utf8_on => 1});
    my $us = $u->prepare("SELECT ? AS u"); $us->execute($text);
    my $back = $us->fetchrow_arrayref->[0];
    $out{unicode_flagged} = {same => ($back eq $text ? 1 : 0), utf8 => (utf8::is_utf8($back) ? 1 : 0)};
    my $name = $u->selectrow_arrayref("SELECT name FROM ds1.people WHERE id = 5")->[0];
    $out{unicode_name} = {text => hex_of($name), utf8 => (utf8::is_utf8($name) ? 1 : 0)};
    $us = $u->prepare("SELECT id FROM ds1.people WHERE name = ?"); $us->execute($name);
    $out{unicode_name_param} = [map { $_->[0] } @{$us->fetchall_arrayref}];
    $u->disconnect;
}

# Catalog methods.
$s = $dbh->table_info("p", "ds1", "%", "TABLE");
$out{tables} = [map { [$_->{TABLE_CAT}, $_->{TABLE_SCHEM}, $_->{TABLE_NAME}, $_->{TABLE_TYPE}] } @{$s->fetchall_arrayref({})}];
$s = $dbh->column_info("p", "ds1", "people", undef);
$out{columns} = [map { [$_->{COLUMN_NAME}, $_->{DATA_TYPE}, $_->{ORDINAL_POSITION}] } @{$s->fetchall_arrayref({})}];
$s = $dbh->prepare("SELECT * FROM ds1.people"); $s->execute;
$out{people_described} = [[@{$s->{NAME}}], [@{$s->{TYPE}}]];
$s->finish;
$out{primary_key} = [$dbh->primary_key("alpha-proj", "sales", "order_items")];
$s = $dbh->primary_key_info("alpha-proj", "sales", "order_items");
$out{primary_key_info} = [map { [$_->{COLUMN_NAME}, $_->{KEY_SEQ}] } @{$s->fetchall_arrayref({})}];
my $ti = $dbh->type_info_all;
my $index = $ti->[0];
$out{type_info} = [map { [$_->[$index->{TYPE_NAME}], $_->[$index->{DATA_TYPE}]] } @{$ti}[1 .. $#$ti]];
$out{type_info_timestamp} = [map { $_->{TYPE_NAME} } $dbh->type_info(DBI::SQL_TYPE_TIMESTAMP)];

# Errors.
$s = $dbh->prepare("SELECT * FROM ds1.no_such_table");
$out{error_missing} = err_of();
$dbh->do("SELEC 1");
$out{error_syntax} = err_of();
$out{error_cleared} = $dbh->do("SELECT 1") ? err_of() : "failed";

# Row counts.
$dbh->do("CREATE TABLE $table (id INT64, name STRING)");
$out{do_insert} = $dbh->do("INSERT INTO $table VALUES (1, 'a'), (2, 'b'), (3, 'c')");
$out{do_update_none} = $dbh->do("UPDATE $table SET name = 'z' WHERE id = 99");
$out{do_update} = $dbh->do("UPDATE $table SET name = 'z' WHERE id >= ?", undef, 2);
my @status;
$s = $dbh->prepare("INSERT INTO $table VALUES (?, ?)");
$out{execute_array} = $s->execute_array({ArrayTupleStatus => \@status}, [10, 11], ["x", "y"]);
$out{execute_array_status} = \@status;
$out{table_rows} = $dbh->selectall_arrayref("SELECT id, name FROM $table ORDER BY id");

# Transactions in a session.
{
    my $t = DBI->connect("dbi:ODBC:$dsn;EnableSession=1", "", "", \%attr);
    $t->{AutoCommit} = 0;
    $t->do("INSERT INTO $table VALUES (100, 'rolled back')");
    $out{rollback} = $t->rollback ? 1 : err_of();
    $t->do("INSERT INTO $table VALUES (101, 'committed')");
    $out{commit} = $t->commit ? 1 : err_of();
    $t->{AutoCommit} = 1;
    $out{after_transactions} = [map { $_->[0] } @{$t->selectall_arrayref("SELECT id FROM $table WHERE id >= 100")}];
    $t->disconnect;
}
$dbh->do("DROP TABLE $table");

# One statement executed again and again.
my $again = $dbh->prepare("SELECT name FROM ds1.people WHERE id = ?");
my @names;
for my $i (0 .. 199) { $again->execute(($i % 5) + 1); push @names, hex_of($again->fetchrow_arrayref->[0]); $again->finish; }
$out{again} = \@names;

# A disconnect with a statement still active.
my $active = $dbh->prepare("SELECT * FROM generated.rows_50000");
$active->execute;
$active->fetchrow_arrayref;
$out{active_before} = $active->{Active} ? 1 : 0;
$out{disconnect} = $dbh->disconnect ? 1 : 0;
# The statement handle is only destroyed now: unixODBC freed its statement with the connection, so
# no call may use it any more (DBD::ODBC would hand SQLFetch the freed handle).
undef $active;
print JSON::PP->new->canonical->encode(\%out), "\n";
'''

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


def text(hexadecimal):
    return None if hexadecimal is None else bytes.fromhex(hexadecimal).decode("utf-8")


def expected_alltypes():
    """The cells of the chosen columns of ds1.alltypes as DBD::ODBC gives them, by c_int descending."""
    names = [c[0] for c in jobs_routes.ALLTYPES]
    out = []
    for row in sorted(jobs_routes.ALLTYPES_ROWS, key=lambda r: 1 << 64 if r[1] is None else -r[1]):
        cell = dict(zip(names, row))
        if cell["c_int"] is None:
            out.append([None] * 10)
            continue
        stamp = datetime.datetime(1970, 1, 1) + datetime.timedelta(
            microseconds=int(decimal.Decimal(cell["c_timestamp"]).scaleb(6)))
        out.append([str(cell["c_int"]), str(cell["c_bool"]), cell["c_float"], cell["c_numeric"], cell["c_string"],
                    cell["c_bytes"], cell["c_date"], cell["c_time"], cell["c_datetime"], stamp])
    return out


def check_rows(out):
    people = jobs_routes.PEOPLE
    got = [[text(c) for c in row] for row in out["people"]]
    check([r[:2] for r in got] == [[str(i), n] for i, n, _ in people] and
          [None if r[2] is None else float(r[2]) for r in got] == [s for _, _, s in people], "people: %r" % got)
    check({int(k): text(n) for k, n in out["people_by_id"].items()} == {i: n for i, n, _ in people},
          "selectall_hashref: %r" % out["people_by_id"])
    check(out["by_driver"] == text(out["people"][1][1]), "by DRIVER=: %r" % out["by_driver"])
    wanted = expected_alltypes()
    for got_row, want in zip(out["alltypes"], wanted):
        if want[0] is None:
            check(got_row == [None] * 10, "NULL row: %r" % got_row)
            continue
        cells = [bytes.fromhex(c) for c in got_row]
        as_text = [c.decode("utf-8", "replace") for c in cells]
        floats = float(as_text[2]) if as_text[2] != "NaN" else "NaN"
        want_float = float(want[2]) if want[2] != "NaN" else "NaN"
        local = datetime.datetime.fromisoformat(want[8])
        check(as_text[:2] == want[:2] and floats == want_float and
              decimal.Decimal(as_text[3]) == decimal.Decimal(want[3]) and as_text[4] == want[4] and
              cells[5] == want[5] and as_text[6] == want[6] and
              datetime.time.fromisoformat(as_text[7]) == datetime.time.fromisoformat(want[7]) and
              datetime.datetime.fromisoformat(as_text[8]) == local and
              datetime.datetime.fromisoformat(as_text[9]) == want[9],
              "alltypes row %r, want %r" % (as_text, want))
    check(len(out["alltypes"]) == len(wanted), "alltypes rows: %d" % len(out["alltypes"]))


def check_placeholders(out):
    first = min(r[1] for r in jobs_routes.ALLTYPES_ROWS if r[1] is not None and r[1] > 0)
    for case, got in sorted(out["typed"].items()):
        check(isinstance(got, list) and [str(i) for i in got] == [str(first)], "placeholder %s: %r" % (case, got))


def check_long_strings(out):
    # The value is longer than the column DBD::ODBC binds for a VARCHAR of the default length.
    check(out["long_no_trunc"].get("err") and "01004" in out["long_no_trunc"]["errstr"],
          "LongTruncOk off: %r" % out["long_no_trunc"])
    check(out["long_trunc_ok"] == {"length": 16384}, "LongTruncOk on: %r" % out["long_trunc_ok"])
    check(out["long_wider_column"] == {"length": LONG}, "a wider string column: %r" % out["long_wider_column"])


def check_unicode(out):
    check(text(out["unicode_bytes"]) == UNICODE, "UTF-8 bytes: %r" % out["unicode_bytes"])
    check(out["unicode_flagged"] == {"same": 1, "utf8": 1}, "odbc_utf8_on: %r" % out["unicode_flagged"])
    check(out["unicode_name"] == {"text": "\u00c9mile".encode().hex(), "utf8": 1},
          "odbc_utf8_on name: %r" % out["unicode_name"])
    check(out["unicode_name_param"] == ["5"], "odbc_utf8_on name as a parameter: %r" % out["unicode_name_param"])


def check_catalog(out):
    tables = [t[2] for t in out["tables"]]
    check(all(t[:2] == ["p", "ds1"] and t[3] == "TABLE" for t in out["tables"]) and "people" in tables and
          "alltypes" in tables, "table_info: %r" % out["tables"])
    names, types = out["people_described"]
    check([[str(c) for c in col] for col in out["columns"]] ==
          [[n, str(t), str(i + 1)] for i, (n, t) in enumerate(zip(names, types))],
          "column_info %r against the described columns %r" % (out["columns"], out["people_described"]))
    keys = catalog_routes._alpha()["datasets"]["sales"]["tables"]["order_items"]["tableConstraints"]["primaryKey"]
    check(out["primary_key"] == keys["columns"] and
          [[str(c) for c in k] for k in out["primary_key_info"]] == [[c, str(i + 1)] for i, c in
                                                                      enumerate(keys["columns"])],
          "primary keys: %r %r" % (out["primary_key"], out["primary_key_info"]))
    type_names = [t[0] for t in out["type_info"]]
    check(len(type_names) == len(set(type_names)) and ["TIMESTAMP", "93"] in [[n, str(t)] for n, t in out["type_info"]]
          and out["type_info_timestamp"] == [n for n, t in out["type_info"] if str(t) == "93"],
          "type_info_all %r, type_info(SQL_TYPE_TIMESTAMP) %r" % (out["type_info"], out["type_info_timestamp"]))
    check(out["dbms_name"] == "Corvanta" and out["identifier_quote"] == "`", "get_info: %r %r" % (
        out["dbms_name"], out["identifier_quote"]))


def check_errors(out):
    missing, syntax = out["error_missing"], out["error_syntax"]
    check(missing["err"] and missing["state"] == "42S02" and "no_such_table" in (missing["errstr"] or ""),
          "a missing table: %r" % missing)
    check(syntax["err"] and syntax["state"] == "42000" and "[Orvex]" in (syntax["errstr"] or ""),
          "bad syntax: %r" % syntax)
    check(not out["error_cleared"]["err"], "after a good statement: %r" % out["error_cleared"])


def check_counts_and_transactions(out):
    check((str(out["do_insert"]), str(out["do_update_none"]), str(out["do_update"])) == ("3", "0E0", "2"),
          "do: %r %r %r" % (out["do_insert"], out["do_update_none"], out["do_update"]))
    check(str(out["execute_array"]) == "2" and [str(s) for s in out["execute_array_status"]] == ["1", "1"],
          "execute_array: %r %r" % (out["execute_array"], out["execute_array_status"]))
    check([[str(c) for c in r] for r in out["table_rows"]] == [["1", "a"], ["2", "z"], ["3", "z"], ["10", "x"],
                                                                ["11", "y"]],
          "rows: %r" % out["table_rows"])
    check((out["rollback"], out["commit"], [str(i) for i in out["after_transactions"]]) == (1, 1, ["101"]),
          "transactions: %r %r %r" % (out["rollback"], out["commit"], out["after_transactions"]))


def check_again_and_disconnect(out):
    names = {i: n for i, n, _ in jobs_routes.PEOPLE}
    check([text(n) for n in out["again"]] == [names[(i % 5) + 1] for i in range(200)], "executed again: %r" % (
        out["again"][:10],))
    check((out["active_before"], out["disconnect"]) == (1, 1),
          "disconnect with an active statement: %r" % ([out[k] for k in ("active_before", "disconnect")],))


def main():
    driver, messages = sys.argv[1], sys.argv[2]
    if shutil.which("perl") is None or subprocess.call(["perl", "-MDBD::ODBC", "-MJSON::PP", "-e", "1"]) != 0:
        v.fail("Perl DBI with DBD::ODBC and JSON::PP is not installed")
    run = v.start_standin(time_limit=600)
    setup = None
    try:
        setup = v.Setup(driver, messages, DSN, v.standin_keys(run))
        setup.apply()
        driver_string = v.connection_string(run)
        done = subprocess.run(["perl", "-e", PERL, "DSN=" + DSN, driver_string, str(LONG), "ds2.perl_dbi_rows"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=400)
        stderr = done.stderr.decode("utf-8", "replace")
        lines = done.stdout.decode("utf-8", "replace").splitlines()
        if not check(done.returncode == 0 and lines, "perl: exit %d\n%s\n%s" % (done.returncode, lines, stderr)):
            v.fail("the Perl program failed")
        out = json.loads(lines[-1])
        for judge in (check_rows, check_placeholders, check_long_strings, check_unicode, check_catalog, check_errors,
                      check_counts_and_transactions, check_again_and_disconnect):
            try:
                judge(out)
            except (KeyError, TypeError, ValueError, AttributeError) as e:
                check(False, "%s: %r" % (judge.__name__, e))
    finally:
        run.stop()
        if setup:
            setup.remove()
    if failures:
        v.fail("%d checks failed" % len(failures))
    print("PASS")


if __name__ == "__main__":
    main()
