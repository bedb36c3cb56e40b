#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
# Usage: scripts/test.sh [extra ctest arguments, e.g. -L xbase]
# Under CI=true it also checks the format of the tracked sources first and then, unless
# KV_CI_SANITIZE=0 turns it off or the time left is too short, builds the fast suites again
# with the address, leak and undefined-behaviour sanitizers (own build folder, sharing only
# the compiler cache) and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)
ci=${CI:-false}

# Under CI the debug information is compressed (about a third of the disk for both builds),
# and the disk's free space is printed, so that a full disk is told apart from a failing build.
ci_flags=()
if [ "$ci" = true ]; then
  ci_flags=(-DKV_COMPRESS_DEBUG_INFO=ON)
  df -h . | awk 'NR == 2 { print "== disk: " $4 " free of " $2 }'
  echo "== format check (clang-format, .clang-format)"
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
fi

cache=()
if command -v ccache >/dev/null; then
  cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Warnings are errors for the project's own builds.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WARNINGS_AS_ERRORS=ON "${cache[@]}" \
  "${ci_flags[@]}" >/dev/null
cmake --build build -j"$jobs"
# Servers the tests talk to (MariaDB on loopback) are started here when present.
[ -x scripts/start-test-services.sh ] && source scripts/start-test-services.sh
ctest --test-dir build --output-on-failure -j"$jobs" "$@"

if [ "$ci" = true ] && [ "${KV_CI_SANITIZE:-1}" = 1 ]; then
  # CI has 90 minutes on 2 cores and a cold compiler cache. Figures taken on this project
  # (Dec 2026, compiler cache off, CPU user+sys halved for 2 cores, on a busy machine):
  #   main build: 2,066 s of CPU for 294 of its 427 objects, so about 50 min -> 25 min
  #   whole suite: 2,490 s of test time summed over 1,260 tests -> at most 21 min at -j2
  #   sanitizer build of foundation, security and xbase (their libraries and tests, about a
  #     third of the objects, each about 1.5 times dearer) -> about 12 min
  #   their suites under the sanitizers: 1,000 s of test time summed -> about 8 min
  # About 66 minutes in all. The esocial suite (530 tests, 2,725 s under the sanitizers, and
  # the heaviest libraries) would add some 30 minutes, past the limit: it runs under them locally
  # (README). The step runs only when at least KV_SANITIZE_MINUTES (default 25) are left.
  budget=$((90 * 60))
  needed=$((${KV_SANITIZE_MINUTES:-25} * 60))
  if [ $((budget - SECONDS)) -lt "$needed" ]; then
    echo "== sanitizer step skipped: $((SECONDS / 60)) of 90 minutes used, $((needed / 60)) needed"
    exit 0
  fi
  du -sh build | awk '{ print "== main build: " $1 }'
  echo "== address, leak and undefined-behaviour sanitizers over the fast suites"
  fast=(foundation security xbase)
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cache[@]}" \
    -DKV_WARNINGS_AS_ERRORS=ON -DKV_SANITIZE=address,undefined -DKV_BUILD_BENCH=OFF "${ci_flags[@]}" >/dev/null
  cmake --build build-sanitize -j"$jobs" --target "${fast[@]/#/tests_}"
  labels=$(IFS='|'; echo "^(${fast[*]})\$")
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -L "$labels"
fi
