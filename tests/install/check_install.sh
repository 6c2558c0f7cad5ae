#!/usr/bin/env bash
# Installs the build into a scratch prefix and packages it with cpack, and checks that both hold
# exactly the programs, the manual pages, the bash completion of kescfg, the example
# configuration, the copyright, the changelog and the lintian override, in their places; that the
# package declares what it depends on and recommends; that cpack refuses to make it without the
# programs that find its dependencies; then reads the package's pages, copyright and changelog,
# and has lintian check the package when it is installed, the hardening of its programs too.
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
[ "$(dpkg-deb -f "$deb" Recommends)" = bash-completion ] ||
    fail "the package does not recommend bash-completion, which kescfg's completion needs"

# Without `file` or dpkg-shlibdeps, cpack refuses the package and names the command that installs
# what it needs: PATH is a folder of links to every program on it but the one left out, and CMake
# looks nowhere else.
tools=$(grep '^package:' "$source/scripts/debian-packages" | sed 's/^package: *//')
for left_out in file dpkg-shlibdeps; do
    bin=$scratch/without-$left_out
    mkdir -p "$bin"
    IFS=: read -ra folders <<<"$PATH"
    for folder in "${folders[@]}"; do
        [ -d "$folder" ] && ln -s "$folder"/* "$bin"/ 2>/dev/null || true
    done
    rm -f "$bin/$left_out"
    said=$(cd "$scratch" && PATH=$bin cpack -D CMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF -G DEB \
        -B "$scratch/deb-$left_out" --config "$build/CPackConfig.cmake" 2>&1) &&
        fail "cpack made a package without $left_out:
$said"
    grep -q "cannot find $left_out\." <<<"$said" && grep -q "apt-get install $tools\$" <<<"$said" ||
        fail "cpack without $left_out does not say so, or not 'apt-get install $tools':
$said"
    ! compgen -G "$scratch/deb-$left_out/*.deb" >/dev/null || fail "cpack without $left_out left a .deb"
done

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

# lintian with its informational and pedantic tags: no error, the programs built with Debian's
# hardening flags and stripped of unneeded sections, and the overrides taken.
if command -v lintian >/dev/null 2>&1; then
    report=$(lintian -I --pedantic --show-overrides --fail-on none "$deb" 2>&1) ||
        fail "lintian could not check the package:
$report"
    if grep -q '^E:' <<<"$report"; then
        fail "lintian finds errors in $(basename "$deb"):
$report"
    fi
    if grep -E '^[A-Z]: kestra-setup: (hardening-no-|binary-has-unneeded-section)' <<<"$report"; then
        fail "lintian finds programs built without hardening, or with unneeded sections:
$report"
    fi
    for override in 'statically-linked-binary [usr/bin/kesback]' \
        'spelling-error-in-binary seperated separated [usr/bin/kescfg]'; do
        grep -qxF "O: kestra-setup: $override" <<<"$report" ||
            fail "lintian does not take the override '$override':
$report"
    done
    grep '^[WIP]:' <<<"$report" || true
else
    echo "install.layout: lintian is not installed; the package was not checked with it"
fi
echo "install.layout: $(basename "$deb") and the installed prefix hold the nine files"
