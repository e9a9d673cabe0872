#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the main job: gyroview on its
# built-in scene in a window, or, without a display, the headless tour.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset release
cmake --build --preset release

viewer=build/release/bin/gyroview
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$viewer" "$@"
fi
out=build/release/tour
echo "No display: running the headless tour of every gesture and command."
"$viewer" --headless --script examples/tour.tour --out "$out" "$@"
echo "The tour's frames and final camera are in $out"
