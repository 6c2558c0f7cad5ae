#!/usr/bin/env bash
# What `cpack -G ZIP` of the windows build gives a Windows user: one folder holding the two
# programs (64-bit Windows console programs, stripped), the example configuration byte for byte,
# and the manuals and the licence as text with DOS line ends.
# Usage: check_zip.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR VERSION
set -euo pipefail
build=$1
source=$2
scratch=$3
version=$4
rm -rf "$scratch"
mkdir -p "$scratch"
cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$scratch" >/dev/null

top=kestra-setup-$version-windows-x64
zip=$scratch/$top.zip
[ -f "$zip" ] || { echo "no $zip"; exit 1; }
(cd "$scratch" && cmake -E tar xf "$zip")

expected="KESTRA.CFG LICENSE.txt kesback.exe kesback.txt kescfg.exe kescfg.txt"
found=$(cd "$scratch/$top" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
[ "$found" = "$expected " ] || { echo "the ZIP holds: $found; expected: $expected"; exit 1; }

for exe in kescfg kesback; do
    file "$scratch/$top/$exe.exe" | grep -q 'PE32+ executable (console) x86-64' ||
        { echo "$exe.exe: $(file -b "$scratch/$top/$exe.exe")"; exit 1; }
    x86_64-w64-mingw32-objdump -h "$scratch/$top/$exe.exe" | grep -q '\.debug' &&
        { echo "$exe.exe is not stripped"; exit 1; }
done
cmp "$scratch/$top/KESTRA.CFG" "$source/examples/KESTRA.CFG"
for text in kescfg.txt kesback.txt LICENSE.txt; do
    # Every line ends in CR LF.
    lines=$(wc -l <"$scratch/$top/$text")
    dos=$(grep -c $'\r$' "$scratch/$top/$text")
    [ "$lines" -gt 0 ] && [ "$lines" = "$dos" ] ||
        { echo "$text: $dos of $lines lines end in CR LF"; exit 1; }
done
grep -q 'kescfg - edit a KESTRA configuration file' "$scratch/$top/kescfg.txt" ||
    { echo "kescfg.txt is not the manual"; exit 1; }
echo "the ZIP holds: $found"
