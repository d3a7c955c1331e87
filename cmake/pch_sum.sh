#!/bin/sh
# Compile launcher of the precompiled header (clang only).
#   pch_sum.sh <source root> <build root> <launcher and compiler ...> <arguments>
# Runs the compile. When it writes a precompiled header (-emit-pch), it also writes <pch>.sum:
# the SHA-256 of what went into the header (the arguments, and the preprocessed text with its
# macro definitions), with the checkout's folders taken out. ccache hashes that file instead of
# the header itself, whose bytes name the folders it was built in and so differ in every clone:
# without it no compile that uses the header could be reused from another work tree.
set -u
src_root=$1
bin_root=$2
shift 2

out=
emits=0
prev=
for a in "$@"; do
    [ "$prev" = "-o" ] && out=$a
    [ "$a" = "-emit-pch" ] && emits=1
    prev=$a
done
if [ "$emits" = 0 ] || [ -z "$out" ]; then
    exec "$@"
fi

# A failed or interrupted compile never leaves an old checksum beside a new header.
rm -f "$out.sum"
"$@" || exit $?

# The same command, preprocessing only: no -emit-pch, no output or dependency file.
n=$#
drop=0
xclang=0
for a in "$@"; do
    if [ "$drop" -gt 0 ]; then
        drop=$((drop - 1))
        continue
    fi
    if [ "$xclang" = 1 ]; then
        xclang=0
        [ "$a" = "-emit-pch" ] || set -- "$@" -Xclang "$a"
        continue
    fi
    case $a in
        -Xclang) xclang=1 ;;
        -o | -MT | -MF) drop=1 ;;
        -MD) ;;
        *) set -- "$@" "$a" ;;
    esac
done
shift "$n"

tmp="$out.sum.tmp"
strip() { sed -e "s|$bin_root|@build|g" -e "s|$src_root|@src|g"; }
"$@" -E -P -dD -o "$tmp.i" || { rm -f "$tmp.i"; exit 1; }
{ printf '%s\n' "$*" | strip; strip <"$tmp.i"; } | sha256sum | cut -d' ' -f1 >"$tmp"
status=$?
rm -f "$tmp.i"
[ "$status" = 0 ] && [ -s "$tmp" ] || { rm -f "$tmp"; exit 1; }
mv -f "$tmp" "$out.sum"
