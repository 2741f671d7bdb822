#!/usr/bin/env bash
# Builds the Debian package of a build folder into OUT_DIR, replacing what was there, for the
# package checks beside this script. Usage: deb_build.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
rm -rf "$out"
mkdir -p "$out"
log="$out/cpack.log"
(cd "$build" && cpack -G DEB -B "$out") >"$log" 2>&1 || { cat "$log"; echo "FAIL: cpack" >&2; exit 1; }
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb, got: ${debs[*]}" >&2; exit 1; }
echo "built $(basename "${debs[0]}")"
