#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with ctest; then the
# checking build (Debug, AddressSanitizer and UndefinedBehaviorSanitizer) runs the unit
# and real-time tests. The editor tests draw through X11, so the main run gets a virtual
# display of its own (without one they skip).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/build.sh

jobs="${VO_JOBS:-$(nproc)}"
(cd build && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --parallel "$jobs" --timeout 600)

bash scripts/run-sanitizer-tests.sh
