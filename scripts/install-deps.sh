#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent: when everything is
# present it only reads the package database.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config file binutils
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev python3 python3-pyodbc
  # libraries
  libicu-dev libfast-float-dev libexpat1-dev zlib1g-dev libssl-dev libcurl4-openssl-dev
  libboost-dev libboost-filesystem-dev libboost-regex-dev libboost-date-time-dev
  libgrpc++-dev libprotobuf-dev protobuf-compiler protobuf-compiler-grpc libabsl-dev
  libavro-dev rapidjson-dev
  # driver managers: unixODBC to build against, the iODBC runtime to test under
  unixodbc unixodbc-dev odbcinst libiodbc2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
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
