#!/usr/bin/env bash
# A Debug build (framework assertions on) with AddressSanitizer and
# UndefinedBehaviorSanitizer of the unit tests (state document and fuzz tests among
# them) and the real-time tests, in ./build-asan, and a run of them. Any sanitizer
# report or framework assertion fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

VO_BUILD_DIR=build-asan VO_BUILD_TYPE=Debug VO_CMAKE_ARGS="-DVO_SANITIZE=address,undefined" \
  bash scripts/build.sh vo_unit_tests vo_rt_tests

cd build-asan
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --output-on-failure --parallel "${VO_JOBS:-$(nproc)}" --timeout 1800
