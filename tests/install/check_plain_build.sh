#!/usr/bin/env bash
# The habitual build, from an empty folder: `cmake -S SOURCE -B FOLDER` with CMake's default
# generator on Debian (Unix Makefiles) and no build type, the programs alone, then
# `cmake --install` into a scratch prefix. Checks that both programs run from there and that both
# manual pages are installed.
# Usage: check_plain_build.sh SOURCE_DIR SCRATCH_DIR VERSION
set -euo pipefail
source=$(cd "$1" && pwd) scratch=$2 version=$3
rm -rf "$scratch"
mkdir -p "$scratch"
fail() { echo "install.plain_build: $*" >&2; exit 1; }

run() {
    local log=$scratch/log
    "$@" >"$log" 2>&1 || fail "'$*' failed:
$(tail -n 40 "$log")"
}
run env -u CMAKE_GENERATOR -u CMAKE_BUILD_TYPE \
    cmake -S "$source" -B "$scratch/build" -G "Unix Makefiles" -DBUILD_TESTING=OFF
run cmake --build "$scratch/build" -j 8
run cmake --install "$scratch/build" --prefix "$scratch/prefix"

for program in kescfg kesback; do
    [ -x "$scratch/prefix/bin/$program" ] || fail "cmake --install put no bin/$program"
    said=$("$scratch/prefix/bin/$program" --version) || fail "bin/$program --version failed"
    [ "$(head -n 1 <<<"$said")" = "$program (kestra-setup) $version" ] ||
        fail "bin/$program --version says '$said'"
    [ -f "$scratch/prefix/share/man/man1/$program.1.gz" ] ||
        fail "cmake --install put no share/man/man1/$program.1.gz"
done
echo "install.plain_build: a Makefiles build of the programs installs both, and both pages"
