#!/usr/bin/env bash
# Builds prnbar with its tests and runs every test. The first argument is the build folder
# (default: build); further arguments go to cmake's configure step. Installs what the tests run
# (scripts/setup.sh test) besides what the build needs.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
shift || true
scripts/setup.sh test
scripts/build.sh "$build_dir" "$@"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" </dev/null
