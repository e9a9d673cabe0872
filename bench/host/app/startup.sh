#!/usr/bin/env bash
# Time from process start to the first frame written, on a 1M-triangle mesh at
# 1280 x 720, whole-process, with hyperfine: gyroview headless with a one-line script,
# and a peer viewer that renders to PNG from its command line when one is named.
#
#   bench/host/app/startup.sh [BUILD_DIR]
#   PEER_VIEWER=/path/to/viewer PEER_ARGS='--output={out} --resolution=1280,720' \
#       bench/host/app/startup.sh build/release
#
# PEER_ARGS follow the mesh on the peer's command line; {out} becomes its PNG file.
set -euo pipefail
build=${1:-build/release}
triangles=${TRIANGLES:-1000000}
command -v hyperfine > /dev/null || { echo "hyperfine is needed (apt-get install hyperfine)"; exit 2; }
work=$(mktemp -d /tmp/gyro-startup-XXXXXX)
trap 'rm -rf "$work"' EXIT

"$build/bin/gyro-bench-mesh" "$triangles" "$work/mesh.stl"
echo "shot first" > "$work/first.tour"
export GYRO_REGISTRY_DB="$work/registry.db"
viewer="$build/bin/gyroview --headless --size 1280x720 --script $work/first.tour --out $work/out $work/mesh.stl"
# The first run registers the component; the timed runs find it registered.
$viewer > /dev/null 2>&1

runs=(-n gyroview "$viewer")
if [ -n "${PEER_VIEWER:-}" ]; then
    runs+=(-n peer "$PEER_VIEWER $work/mesh.stl ${PEER_ARGS//\{out\}/$work/peer.png}")
fi
hyperfine --warmup 2 --runs "${RUNS:-10}" "${runs[@]}"
