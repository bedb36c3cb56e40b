#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
# Usage: scripts/test.sh [extra ctest arguments, e.g. -L xbase]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
# Servers the tests talk to (MariaDB on loopback) are started here when present.
[ -x scripts/start-test-services.sh ] && source scripts/start-test-services.sh
ctest --test-dir build --output-on-failure -j"$jobs" "$@"
