#!/usr/bin/env bash
# Installs the package that deb_build.sh made into a scratch root with dpkg, prints a source
# through the installed /usr/bin/prnbar into a PDF, purges the package, and checks that nothing
# is left behind: the root holds what it held before, the run left only its PDF.
#
# The scratch root holds the package's files only; its programs run on the host's libraries.
# dpkg's database in it is a copy of the host's (without prnbar), so the declared dependencies
# are checked against what the host has installed, and the package's files against the files of
# the host's packages. Exits 77 (skipped) without root and without user namespaces, in which
# dpkg could not set the files' owner. Usage: deb_install_check.sh OUT_DIR
set -euo pipefail
debs=("$1"/*.deb)
deb=$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if unshare --map-root-user true 2>/dev/null; then
    as_root=(unshare --map-root-user)
  else
    echo "dpkg needs root, or a user namespace to be root in; this account has neither"
    exit 77
  fi
fi
root="$work/root"
dpkg_in_root() { "${as_root[@]}" dpkg --root="$root" --log="$work/dpkg.log" "$@"; }

# The host's package database, prnbar left out.
admin="$root/var/lib/dpkg"
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
awk -v RS= -v ORS='\n\n' '$0 !~ /(^|\n)Package: prnbar\n/' /var/lib/dpkg/status >"$admin/status"
find /var/lib/dpkg/info -maxdepth 1 -name '*.list' ! -name 'prnbar.list' ! -name 'prnbar:*.list' \
  -exec cp -t "$admin/info" {} +
# What dpkg writes for its own bookkeeping (locks, the previous status) is not the package's.
snapshot() {
  (cd "$root" && find . ! -path './var/lib/dpkg/lock*' ! -path './var/lib/dpkg/status-old' \
    ! -path './var/lib/dpkg/triggers/*' ! -path './var/lib/dpkg/info/format' | sort)
}
snapshot >"$work/before"
cp "$admin/status" "$work/status-before"

dpkg_in_root -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "dpkg -i"; }
status=$(dpkg-query --admindir="$admin" -W -f='${db:Status-Status}' prnbar)
[ "$status" = installed ] || { cat "$work/install.log"; fail "prnbar is $status after dpkg -i"; }

# The installed prnbar draws the PDF with the prnbar-render installed beside it.
mkdir -p "$work/source" "$work/out" "$work/home"
printf 'int main(void)\n{\n  return 0;  /* drawn from the package */\n}\n' >"$work/source/hello.c"
(cd "$work/source" &&
  HOME="$work/home" XDG_CACHE_HOME="$work/home/cache" PRNBAR_LPT1="pdf:$work/out/listing.pdf" \
    "$root/usr/bin/prnbar" HELLO.C) >"$work/run.log" 2>&1 </dev/null ||
  { cat "$work/run.log"; fail "prnbar through pdf: failed"; }
[ "$(ls -A "$work/out")" = listing.pdf ] || fail "the run left beside its PDF: $(ls -A "$work/out")"
[ "$(head -c 5 "$work/out/listing.pdf")" = "%PDF-" ] || fail "listing.pdf is no PDF"
if command -v pdftotext >/dev/null; then
  pdftotext "$work/out/listing.pdf" - | grep -q "drawn from the package" ||
    fail "the PDF does not hold the source's text"
fi
[ "$(ls -A "$work/source")" = hello.c ] || fail "the run left files beside its source: $(ls -A "$work/source")"

dpkg_in_root --purge prnbar >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "dpkg --purge"; }
snapshot >"$work/after"
diff "$work/before" "$work/after" || fail "the purged root differs from the root before the install"
cmp -s "$work/status-before" "$admin/status" || {
  diff "$work/status-before" "$admin/status" | head -n 20
  fail "the package database after the purge differs from the one before the install"
}
echo "ok: $(basename "$deb") installs, prints through pdf: and purges without a trace"
