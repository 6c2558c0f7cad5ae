#!/usr/bin/env bash
# Checks that the programs link none of the C++ streams, whose library code and locales would
# grow each program several times over and cost it memory and start-up time. A program linked
# with the static C++ library holds std::ios_base::Init once it has any stream (GCC 13 and later
# std::ios_base_library_init as well); one linked with the shared library wants the stream
# classes from it by name.
# Usage: check_no_streams.sh NM PROGRAM...
set -euo pipefail
nm=$1
shift
failed=0
for program in "$@"; do
    symbols=$("$nm" "$program")
    demangled=$("$nm" -C "$program")
    # A program without its symbol table would pass whatever it links.
    grep -Eq ' main$' <<<"$symbols" || { echo "$program: nm shows no symbol main" >&2; exit 2; }
    found=$( (grep -E '_ZNSt8ios_base4Init|_ZSt21ios_base_library_init' <<<"$symbols"
        grep -E 'std::[[:alnum:]_:]*(ios_base|stream|filebuf|stringbuf)' <<<"$demangled") || true)
    if [ -n "$found" ]; then
        echo "$(basename "$program") links the C++ streams:" >&2
        head -n 20 <<<"$found" | sed 's/^/    /' >&2
        failed=1
    else
        echo "$(basename "$program") links no C++ stream"
    fi
done
exit "$failed"
