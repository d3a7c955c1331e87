#!/bin/sh
# Cross-compiles the runner's Windows sources (runner/win32/*.cpp, each wholly inside
# #ifdef _WIN32) together with the shared plain-C++ sources, compiles the version resource,
# and links one executable against the Win32 libraries the runner uses. Proves they build;
# runs nothing. Exit 77 (skipped) when the cross compiler is not installed.
#   win32_compile_check.sh <runner source dir> <output dir> <shared sources...>
set -eu
src=$1
out=$2
shift 2
cxx=${QV_MINGW_CXX:-x86_64-w64-mingw32-g++}
windres=${QV_MINGW_WINDRES:-x86_64-w64-mingw32-windres}

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "SKIPPED: $cxx is not installed (Debian package g++-mingw-w64-x86-64); the Windows sources were not checked."
    exit 77
fi

rm -rf "$out"
mkdir -p "$out"
status=0
count=0
for file in "$src"/win32/*.cpp; do
    # The Linux build never sees these files, so each must be Windows-only from its first line.
    if [ "$(grep -v '^[[:space:]]*$' "$file" | grep -v '^//' | head -n 1)" != "#ifdef _WIN32" ]; then
        echo "FAIL: $file does not start with #ifdef _WIN32"
        status=1
    fi
done
for file in "$src"/win32/*.cpp; do
    set -- "$@" "win32/$(basename "$file")"
done
for file in "$@"; do
    case $file in
        /*) path=$file ;;
        *) path=$src/$file ;;
    esac
    object=$out/$(basename "$path" .cpp).o
    if "$cxx" -std=c++20 -Wall -Wextra -Werror -D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 -c "$path" -o "$object"; then
        count=$((count + 1))
    else
        echo "FAIL: $path"
        status=1
    fi
done
if command -v "$windres" >/dev/null 2>&1; then
    if ! "$windres" -I "$src/win32" "$src/win32/runner.rc" -O coff -o "$out/runner_res.o"; then
        echo "FAIL: runner.rc"
        status=1
    fi
else
    echo "note: $windres is not installed; the version resource was not compiled"
fi
[ $status -eq 0 ] || exit $status

"$cxx" -static -o "$out/runner_win32_check.exe" "$out"/*.o \
    -luser32 -lkernel32 -ladvapi32 -ldwmapi -lshell32 -lole32
echo "compiled $count Windows and shared sources and linked $out/runner_win32_check.exe"
