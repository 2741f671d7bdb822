#!/usr/bin/env bash
# Builds prnbar and prints every bundled example source. The printer stream goes to the file
# examples/LPT1 unless PRNBAR_LPT1 names another printer port; that file is then drawn by our own
# renderer into examples/listing.pdf, to look at or to print on any printer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build
cd examples
rm -f listing.pdf  # the drawing of the last run is no example source
../build/prnbar '*.*'
if [ -z "${PRNBAR_LPT1:-}" ]; then
  ../build/prnbar-render LPT1 -o listing.pdf
  echo "The listing as a PDF: examples/listing.pdf"
fi
