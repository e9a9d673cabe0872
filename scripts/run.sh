#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the main job: the reference
# viewer on its built-in scene (headless tour when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset release
cmake --build --preset release

if [ -x build/release/bin/gyroview ]; then
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        exec build/release/bin/gyroview "$@"
    fi
    out=build/release/tour
    build/release/bin/gyroview --headless --script examples/tour.tour --out "$out" "$@"
    echo "No display: ran the headless tour; frames are in $out"
else
    echo "The reference viewer gyroview is not built yet; the component and platform are."
fi
