#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with ctest. The
# editor tests draw through X11, so the whole run gets a virtual display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/build.sh

cd build
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 600
