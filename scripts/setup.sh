#!/usr/bin/env bash
# Installs what the build and the tests need, where it is missing (Debian and its derivatives).
set -euo pipefail

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
command -v ninja >/dev/null || missing+=(ninja-build)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
command -v python3 >/dev/null || missing+=(python3)
# The renderer: cairo through pkg-config, the listing font, and pdftotext for its tests.
command -v pkg-config >/dev/null || missing+=(pkg-config)
[ -f /usr/include/cairo/cairo.h ] || missing+=(libcairo2-dev)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ] || missing+=(fonts-dejavu-core)
command -v pdftotext >/dev/null || missing+=(poppler-utils)
# clang and its libFuzzer runtime build the fuzz targets (fuzz/run.sh).
if ! command -v clang++ >/dev/null; then
  missing+=(clang libclang-rt-dev)
elif ! compgen -G "$(clang++ -print-resource-dir)/lib/*/libclang_rt.fuzzer*.a" >/dev/null; then
  missing+=(libclang-rt-dev)
fi
# cpack's .deb declares its library dependencies with dpkg-shlibdeps, which needs file.
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
command -v file >/dev/null || missing+=(file)
# The spooler test runs a CUPS scheduler of its own; the socket backend comes with cups. Their
# recommendations (drivers, service discovery) are not needed.
spooler=()
[ -x /usr/sbin/cupsd ] || spooler+=(cups-daemon)
[ -x /usr/sbin/lpadmin ] && command -v lp >/dev/null || spooler+=(cups-client)
[ -x /usr/lib/cups/backend/socket ] || spooler+=(cups)

if [ ${#missing[@]} -gt 0 ] || [ ${#spooler[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]} ${spooler[*]}"
  $sudo apt-get update -qq
  [ ${#missing[@]} -eq 0 ] ||
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" </dev/null
  [ ${#spooler[@]} -eq 0 ] ||
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${spooler[@]}" </dev/null
fi
