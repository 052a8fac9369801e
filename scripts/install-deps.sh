#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (the list is scripts/packages.txt).
# Idempotent: when everything is present it only reads the package database.
#   scripts/install-deps.sh            the packages of scripts/packages.txt
#   scripts/install-deps.sh PKG...     only the packages named
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -gt 0 ]; then
  packages=("$@")
else
  # ORVEX_PACKAGES_SKIP: packages of the list this machine does without (the i386 root leaves out
  # the fuzzing and compiling tools it never runs).
  mapfile -t packages < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$top/scripts/packages.txt" |
    grep -v -x -F -f <(printf '%s\n' ${ORVEX_PACKAGES_SKIP:-} ""))
fi

# One query for all: reading the package database is the slow part (the more so under emulation).
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
