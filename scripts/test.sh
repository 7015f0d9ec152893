#!/usr/bin/env bash
# Sets up, builds and runs every test: a build with warnings as errors, then one with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the bounded fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=${VESK_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

echo "== Build with warnings as errors"
cmake -S . -B build/check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_WARNINGS_ARE_ERRORS=ON
cmake --build build/check -j "$jobs"
ctest --test-dir build/check -j "$jobs" --timeout 900

echo "== Build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON -DVESK_BUILD_BENCH=OFF \
  -DVESK_CHECK_HEADERS=OFF
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize -j "$jobs" --timeout 900

if [[ -x scripts/fuzz.sh ]]; then
  echo "== Fuzzing"
  ./scripts/fuzz.sh
fi
