#!/usr/bin/env bash
# The main job: installs what is missing, builds the driver, installs it into build/prefix and
# registers it with unixODBC; then starts the local stand-in of the warehouse service with its
# sample data, runs a query through isql, prints its rows and stops the stand-in.
#   ORVEX_RUN_DRIVER=<library>   no install or build: register and query this library
#   ORVEX_RUN_ODBCSYSINI=<dir>   register in <dir>/odbcinst.ini instead of the system file
#   ORVEX_RUN_QUERY=<sql>        the query (default: the sample table ds1.people)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
name="Yondar Corvanta ODBC"
query=${ORVEX_RUN_QUERY:-SELECT id, name, score FROM ds1.people ORDER BY id}

if [ -z "${ORVEX_RUN_DRIVER:-}" ]; then
  "$top/scripts/install-deps.sh"
  # Quick when the tree is current: the build only checks what changed.
  "$top/scripts/build.sh" plain
  cmake --install "${ORVEX_BUILD_ROOT:-$top/build}/plain" >/dev/null
  lib=$(find "${ORVEX_BUILD_ROOT:-$top/build}/prefix" -name 'libyondarcorvantaodbc.so' | head -n1)
else
  lib=$ORVEX_RUN_DRIVER
fi
[ -f "$lib" ] || { echo "the driver library is missing: $lib" >&2; exit 1; }

run=$(mktemp -d "${TMPDIR:-/tmp}/orvex-run.XXXXXX")
standin=(/usr/bin/python3 "$top/tests/service/standin.py")
cleanup() {
  "${standin[@]}" stop --dir "$run/standin" >/dev/null 2>&1 || true
  rm -rf "$run"
}
trap cleanup EXIT

cat > "$run/driver.ini" <<INI
[$name]
Description=ODBC driver for the Corvanta data warehouse
Driver=$lib
INI
if [ -n "${ORVEX_RUN_ODBCSYSINI:-}" ]; then
  mkdir -p "$ORVEX_RUN_ODBCSYSINI"
  export ODBCSYSINI=$ORVEX_RUN_ODBCSYSINI ODBCINSTINI=odbcinst.ini
  odbcinst -i -d -r -f "$run/driver.ini" >/dev/null
else
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" odbcinst -i -d -r -f "$run/driver.ini" >/dev/null
fi
echo "driver installed at $lib and registered with unixODBC as \"$name\""

# The stand-in answers on loopback under "localhost" names; it stops by itself after 5 minutes.
"${standin[@]}" start --dir "$run/standin" --time-limit 300 > "$run/start.json"
read -r fragment key < <(/usr/bin/python3 -c '
import json, sys
info = json.load(open(sys.argv[1]))
print(info["connection"], info["fixtures"]["service_account"])' "$run/start.json")
connection="Driver={$name};Catalog=p;OAuthMechanism=0;KeyFile=$key;$fragment"
echo "connection string: $connection"
echo "query: $query"
# isql reads the statement from its input; -k connects with the string, -d and -c print the
# rows delimited with a header line.
for proxy in HTTP_PROXY http_proxy HTTPS_PROXY https_proxy ALL_PROXY all_proxy; do unset "$proxy"; done
echo "$query" | isql -k "$connection" -b -v -d'|' -c
