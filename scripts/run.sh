#!/usr/bin/env bash
# Installs what is missing, builds the viewer and runs the main job: gyroview on its
# built-in scene in a window, or, without a display, the headless tour. The tests and
# benchmarks are left to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset release
# gyroview brings the component it loads at run time (gyrospect_server, with the
# modules it links) and the program that reads model files (gyroview-import); the
# German resource module is loaded at run time when OKU_RESPATH names bin/de/.
cmake --build --preset release --target gyroview gyroview-import gyrospect_server gyrospect_res_de

viewer=build/release/bin/gyroview
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$viewer" "$@"
fi
out=build/release/tour
echo "No display: running the headless tour of every gesture and command."
"$viewer" --headless --script examples/tour.tour --out "$out" "$@"
echo "The tour's frames and final camera are in $out"
