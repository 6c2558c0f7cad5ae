#!/usr/bin/env bash
# Installs the build into a scratch prefix and packages it with cpack, and checks that both hold
# exactly the programs, the manual pages, the bash completion of kescfg, the example
# configuration, the copyright, the changelog and the lintian override, in their places; then
# reads the package's pages, copyright and changelog, and has lintian check the package when it
# is installed.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd) scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"

expected="bin/kesback
bin/kescfg
share/bash-completion/completions/kescfg
share/doc/kestra-setup/changelog.gz
share/doc/kestra-setup/copyright
share/kestra/KESTRA.CFG
share/lintian/overrides/kestra-setup
share/man/man1/kesback.1.gz
share/man/man1/kescfg.1.gz"
fail() { echo "install.layout: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
got=$(cd "$scratch/prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$expected" ] || fail "cmake --install put these files:
$got
instead of:
$expected"
for program in kescfg kesback; do
    [ -x "$scratch/prefix/bin/$program" ] || fail "bin/$program is not executable"
done
cmp -s "$source/examples/KESTRA.CFG" "$scratch/prefix/share/kestra/KESTRA.CFG" ||
    fail "share/kestra/KESTRA.CFG differs from examples/KESTRA.CFG"

(cd "$scratch" && cpack -G DEB -B "$scratch/deb" --config "$build/CPackConfig.cmake" >/dev/null)
debs=("$scratch"/deb/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb in $scratch/deb"
deb=${debs[0]}
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the package holds these files under /usr:
$listed
instead of:
$expected"
[ "$(dpkg-deb -f "$deb" Package)" = kestra-setup ] || fail "the package is not kestra-setup"
dpkg-deb -f "$deb" Depends | grep -q 'libc6' ||
    fail "the package does not depend on libc6, which kescfg links"

dpkg-deb -x "$deb" "$scratch/root"
usr=$scratch/root/usr
# Each page as gzip holding its source, and readable by man as a reader would open it.
for page in kescfg kesback; do
    gz=$usr/share/man/man1/$page.1.gz
    gzip -t "$gz" 2>/dev/null || fail "$page.1.gz in the package is not a gzip file"
    gzip -dc "$gz" | cmp -s - "$source/man/$page.1" || fail "$page.1.gz does not hold man/$page.1"
    shown=$(env -u MAN_KEEP_FORMATTING MANWIDTH=80 man -P cat -l "$gz" 2>&1) ||
        fail "man -l cannot read $page.1.gz: $shown"
    grep -q '^NAME' <<<"$shown" || fail "man -l on $page.1.gz shows no NAME section"
done
# The copyright file in the copyright format, with the licence text of LICENSE under Expat,
# the format's name for the MIT licence.
copyright=$usr/share/doc/kestra-setup/copyright
format='Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
[ "$(head -n 1 "$copyright")" = "$format" ] ||
    fail "the copyright file does not start with the copyright format's Format line"
words() { tr -s '[:space:]' ' '; }
licence=$(awk '/^License: Expat$/ {p = 1; next} p && !/^ / {exit} p' "$copyright" |
    sed 's/^ \.$//' | words)
[ -n "$licence" ] && [ "$licence" = "$(sed '1,/^Copyright/d' "$source/LICENSE" | words)" ] ||
    fail "the copyright file gives no Expat licence, or not the MIT licence text of LICENSE"
# The changelog's latest entry is the package's version.
version=$(gzip -dc "$usr/share/doc/kestra-setup/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$version" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the changelog's latest version is '$version', the package's $(dpkg-deb -f "$deb" Version)"

if command -v lintian >/dev/null 2>&1; then
    report=$(lintian --show-overrides --fail-on none "$deb" 2>&1) ||
        fail "lintian could not check the package:
$report"
    if grep -q '^E:' <<<"$report"; then
        fail "lintian finds errors in $(basename "$deb"):
$report"
    fi
    grep -qx 'O: kestra-setup: statically-linked-binary \[usr/bin/kesback\]' <<<"$report" ||
        fail "lintian does not take the override for the static kesback:
$report"
    grep '^W:' <<<"$report" || true
else
    echo "install.layout: lintian is not installed; the package was not checked with it"
fi
echo "install.layout: $(basename "$deb") and the installed prefix hold the nine files"
