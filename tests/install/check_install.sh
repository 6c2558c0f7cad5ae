#!/usr/bin/env bash
# Installs the build into a scratch prefix and packages it with cpack, and checks that both hold
# exactly the programs, the manual pages and the example configuration, in their places.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd) scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"

expected="bin/kesback
bin/kescfg
share/kestra/KESTRA.CFG
share/man/man1/kesback.1
share/man/man1/kescfg.1"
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
listed=$(dpkg-deb -c "${debs[0]}" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the package holds these files under /usr:
$listed
instead of:
$expected"
[ "$(dpkg-deb -f "${debs[0]}" Package)" = kestra-setup ] || fail "the package is not kestra-setup"
dpkg-deb -f "${debs[0]}" Depends | grep -q 'libc6' ||
    fail "the package does not depend on libc6, which kescfg links"
echo "install.layout: $(basename "${debs[0]}") and the installed prefix hold the five files"
