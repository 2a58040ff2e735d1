#!/usr/bin/env bash
# Installs what is missing, builds both plug-in modules and runs the main job: the
# built VST3 module is loaded as a host loads it and a test signal (or the WAV file
# given with --in) is processed offline into build/main-job/output.wav.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/build.sh VoZuvadAriv_VST3 VoZuvadAriv_VST vohost

echo "VST3 module: $root/build/src/VoZuvadAriv_artefacts/Release/VST3/VO-Zuvad_ariv(x64).vst3"
echo "VST2 module: $root/build/src/VoZuvadAriv_artefacts/Release/VST/VO-Zuvad_ariv(x64).so"

mkdir -p build/main-job
./build/host/vohost --out build/main-job/output.wav "$@"
