#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
  make cmake ninja-build g++ ccache python3   # toolchain
  clang-format                                # style check
  libgtest-dev libgmock-dev                   # tests
  libbenchmark-dev                            # benchmarks
  libcli11-dev libcsv-dev                     # lx command line, CSV input
  pkg-config libutf8proc-dev zlib1g-dev       # lx: Unicode transliteration, .gz files
  nlohmann-json3-dev                          # lx: JSON lines input
  help2man                                    # lx: the manual page
  python3-jsonschema                          # tests: lx output against its JSON Schema
  libshp-dev                                  # Zeb: dBase tables
  qt6-base-dev                                # Zeb: windows, printing, QtTest
  python3-pytest                              # tests of the import script
  clang-14 libclang-rt-14-dev                 # fuzzing and ThreadSanitizer (make fuzz)
  python3-dev pybind11-dev python3-pybind11   # the lexorin Python package
  python3-setuptools python3-wheel python3-pip python3-venv
  python3-pandas python3-dask python3-distributed
  postgresql-15 postgresql-server-dev-15      # the PostgreSQL extension and its server tests
  python3-psycopg2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=600 update
$sudo apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
