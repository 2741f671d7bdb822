#!/usr/bin/env bash
# Builds prnbar and prints every bundled example source. The printer stream goes to the file
# examples/LPT1 unless PRNBAR_LPT1 names another printer port.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build
cd examples
../build/prnbar '*.*'
