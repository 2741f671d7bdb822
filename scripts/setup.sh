#!/usr/bin/env bash
# Installs, where missing, what one step needs (Debian and its derivatives). Each step takes what
# the steps it builds on take:
#   scripts/setup.sh [build]  the build of prnbar with its tests and benchmarks (scripts/build.sh,
#                             scripts/examples.sh)
#   scripts/setup.sh test     build, and what the tests run: CUPS, the packaging tools, lintian
#   scripts/setup.sh fuzz     build, and clang with its libFuzzer (fuzz/run.sh)
#   scripts/setup.sh format   clang-format (scripts/format.sh)
#   scripts/setup.sh ci       test, fuzz and format, and the sanitizer runtimes (.ci/run)
#   scripts/setup.sh bench    build, and valgrind, which counts the benchmarks' instructions
set -euo pipefail
step=${1:-build}

missing=()  # installed with what they recommend
lean=()     # installed without it

needs_build() {
  command -v cmake >/dev/null || missing+=(cmake)
  command -v g++ >/dev/null || missing+=(g++)
  command -v ninja >/dev/null || missing+=(ninja-build)
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  [ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
  # The renderer: cairo and fontconfig through pkg-config, and the listing font.
  command -v pkg-config >/dev/null || missing+=(pkg-config)
  [ -f /usr/include/cairo/cairo.h ] || missing+=(libcairo2-dev)
  [ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ] || missing+=(fonts-dejavu-core)
  # Its PDFs: the font cut to the characters a job uses by HarfBuzz, the pages compressed by zlib.
  [ -f /usr/include/harfbuzz/hb-subset.h ] || missing+=(libharfbuzz-dev)
  [ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)
  # libpaper names the machine's default paper.
  [ -f /usr/include/paper.h ] || missing+=(libpaper-dev)
  # The manual pages are installed compressed.
  command -v gzip >/dev/null || missing+=(gzip)
}

needs_test() {
  needs_build
  # The renderer's tests read its PDFs back as text.
  command -v pdftotext >/dev/null || missing+=(poppler-utils)
  # Their outlines are read with a second reader, mupdf's.
  command -v mutool >/dev/null || missing+=(mupdf-tools)
  # Their text is read back by pypdf and Ghostscript too, and qpdf checks the files' syntax.
  [ -f /usr/lib/python3/dist-packages/pypdf/__init__.py ] || missing+=(python3-pypdf)
  command -v gs >/dev/null || missing+=(ghostscript)
  command -v qpdf >/dev/null || missing+=(qpdf)
  # The spooler test runs a CUPS scheduler of its own; the socket backend comes with cups. Their
  # recommendations (drivers, service discovery) are not needed.
  [ -x /usr/sbin/cupsd ] || lean+=(cups-daemon)
  [ -x /usr/sbin/lpadmin ] && command -v lp >/dev/null || lean+=(cups-client)
  [ -x /usr/lib/cups/backend/socket ] || lean+=(cups)
  # prnbar -P hands a queue a PDF, which the queue's filters convert for its printer: the test's
  # queue uses the generic PDF printer and the filters of cups-filters.
  [ -x /usr/lib/cups/filter/pdftopdf ] && [ -f /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd ] ||
    lean+=(cups-filters)
  # The name a queue gives a job is asked of the scheduler with ipptool.
  command -v ipptool >/dev/null || lean+=(cups-ipp-utils)
  # The package tests: cpack declares the library dependencies with dpkg-shlibdeps, which needs
  # file; lintian checks the package the way Debian does.
  command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
  command -v file >/dev/null || missing+=(file)
  command -v lintian >/dev/null || missing+=(lintian)
}

needs_fuzz() {
  needs_build
  if ! command -v clang++ >/dev/null; then
    missing+=(clang libclang-rt-dev)
  elif ! compgen -G "$(clang++ -print-resource-dir)/lib/*/libclang_rt.fuzzer*.a" >/dev/null; then
    missing+=(libclang-rt-dev)
  fi
}

needs_format() {
  command -v clang-format >/dev/null || missing+=(clang-format)
}

needs_ci() {
  needs_test
  needs_fuzz
  needs_format
  # The sanitized test run builds with g++: its runtimes come with the compiler's support library.
  if command -v g++ >/dev/null && [ ! -f "$(g++ -print-file-name=libasan.so)" ]; then
    missing+=("libgcc-$(g++ -dumpversion | cut -d. -f1)-dev")
  fi
}

needs_bench() {
  needs_build
  command -v valgrind >/dev/null || missing+=(valgrind)
}

case "$step" in
  build | test | fuzz | format | ci | bench) "needs_$step" ;;
  *)
    echo "usage: scripts/setup.sh [build|test|fuzz|format|ci|bench]" >&2
    exit 2
    ;;
esac

if [ ${#missing[@]} -gt 0 ] || [ ${#lean[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]} ${lean[*]}"
  $sudo apt-get update -qq
  [ ${#missing[@]} -eq 0 ] ||
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" </dev/null
  [ ${#lean[@]} -eq 0 ] ||
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${lean[@]}" </dev/null
fi
