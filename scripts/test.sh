#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
# Usage: scripts/test.sh [extra ctest arguments, e.g. -L xbase]
# Under CI=true it also checks the format of the tracked sources first and, when the time
# allows and KV_CI_SANITIZE=1 asks for it, builds the fast suites again with the address and undefined-behaviour sanitizers
# (own build folder, sharing only the compiler cache) and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)
ci=${CI:-false}

if [ "$ci" = true ]; then
  echo "== format check (clang-format, .clang-format)"
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
fi

cache=()
if command -v ccache >/dev/null; then
  cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cache[@]}" >/dev/null
cmake --build build -j"$jobs"
# Servers the tests talk to (MariaDB on loopback) are started here when present.
[ -x scripts/start-test-services.sh ] && source scripts/start-test-services.sh
ctest --test-dir build --output-on-failure -j"$jobs" "$@"

if [ "$ci" = true ] && [ "${KV_CI_SANITIZE:-0}" = 1 ]; then
  # The sanitizer step (opt-in: KV_CI_SANITIZE=1) rebuilds the libraries and the fast suites: on a cold cache and two
  # cores about as long as the main build. CI has 90 minutes in all, so the step runs only
  # when at least KV_SANITIZE_MINUTES (default 40) of them are left.
  budget=$((90 * 60))
  needed=$((${KV_SANITIZE_MINUTES:-40} * 60))
  if [ $((budget - SECONDS)) -lt "$needed" ]; then
    echo "== sanitizer step skipped: $((SECONDS / 60)) of 90 minutes used, $((needed / 60)) needed"
    exit 0
  fi
  echo "== address and undefined-behaviour sanitizers over the fast suites"
  fast=(foundation security esocial xbase)
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cache[@]}" \
    -DKV_SANITIZE=address,undefined -DKV_BUILD_BENCH=OFF >/dev/null
  cmake --build build-sanitize -j"$jobs" --target "${fast[@]/#/tests_}"
  labels=$(IFS='|'; echo "^(${fast[*]})\$")
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -L "$labels"
fi
