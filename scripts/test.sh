#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
# Usage: scripts/test.sh [extra ctest arguments, e.g. -L xbase]
#
# By hand: the developers' build, RelWithDebInfo in build/ (through ccache when installed),
# and every suite.
# Under CI=true (.ci/run): the format check of the tracked sources, then one build of
# everything in build-sanitize/ with the address, leak and undefined-behaviour sanitizers
# and the one-definition check (cmake/KvOdr.cmake), and every suite (foundation, security,
# xbase, esocial, service, app, e2e, ui, with MariaDB) run there. A sanitizer finding, or
# two classes of one name in a program, fails the build or the test that meets it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)
ci=${CI:-false}

if [ "$ci" != true ]; then
  cache=()
  if command -v ccache >/dev/null; then
    cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # Warnings are errors for the project's own builds.
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WARNINGS_AS_ERRORS=ON \
    "${cache[@]}" >/dev/null
  cmake --build build -j"$jobs"
  # Servers the tests talk to (MariaDB on loopback) are started here when present.
  [ -x scripts/start-test-services.sh ] && source scripts/start-test-services.sh
  ctest --test-dir build --output-on-failure -j"$jobs" "$@"
  exit 0
fi

# CI has 90 minutes, may run on 2 cores, and has no compiler cache. The sanitizer build
# takes some 34 minutes of processor time (it took 43 before the precompiled headers), so
# on 2 cores about 17 minutes on a quiet machine and 26 on a loaded shared one; its suites
# 4 to 5 more. The plain build would add as much again, so CI builds once, with the
# sanitizers. Kept lean:
#  - precompiled headers (KV_PRECOMPILED_HEADERS): most of a file's compilation was the
#    headers it includes (the event classes, GoogleTest, Qt); each target now reads them once;
#  - Ninja: a target's files compile while the libraries it links are still being built,
#    so neither core waits at the end of a library;
#  - no compiler cache: a clean build never hits it, and would only crowd it;
#  - -Og -g1: the sanitizers check the same at any optimisation; -O2 with full debug
#    information compiles the sanitized code about three times slower (-O1: about 1.3 times),
#    and line tables are all a report needs;
#  - no compressed debug information (-g1 is small; compressing costs time);
#  - the tests share their sample installations and keys within the build tree;
#  - ctest runs twice as many tests as cores: many wait on a child process or a server.
phase() { echo "== $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }
df -h . | awk 'NR == 2 { print "== disk: " $4 " free of " $2 }'
phase "format check (clang-format, .clang-format)"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

phase "build with the address, leak and undefined-behaviour sanitizers"
flags="-Og -g1 -DNDEBUG"
# Ninja for a new build folder (one kept from an earlier run keeps its generator).
generator=()
[ -f build-sanitize/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build-sanitize "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKV_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
  -DKV_SANITIZE=address,undefined -DKV_CHECK_ODR=ON -DKV_PRECOMPILED_HEADERS=ON \
  -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER= >/dev/null
cmake --build build-sanitize -j"$jobs"
du -sh build-sanitize | awk '{ print "== build: " $1 }'

phase "every suite under the sanitizers"
source scripts/start-test-services.sh
ctest --test-dir build-sanitize --output-on-failure -j"$((2 * jobs))" "$@"
phase "done"
