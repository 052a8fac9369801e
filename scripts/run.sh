#!/usr/bin/env bash
# The main job: installs what is missing, builds the driver, installs it into build/prefix and
# registers it with unixODBC.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" plain
cmake --install "$top/build/plain" >/dev/null

lib=$(find "$top/build/prefix" -name 'libyondarcorvantaodbc.so' | head -n1)
template=$(mktemp)
trap 'rm -f "$template"' EXIT
cat > "$template" <<INI
[Yondar Corvanta ODBC]
Description=ODBC driver for the Corvanta data warehouse
Driver=$lib
INI
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" odbcinst -i -d -r -f "$template" >/dev/null
echo "driver installed at $lib and registered with unixODBC as \"Yondar Corvanta ODBC\""
odbcinst -q -d -n "Yondar Corvanta ODBC"
