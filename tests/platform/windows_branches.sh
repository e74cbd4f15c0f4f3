#!/usr/bin/env bash
# Compiles the platform layer as for Windows, against the Win32 headers of mingw-w64 and with the
# project's warning flags: 64-bit for every file, and 32-bit for the SAT library loading, whose two
# calling conventions differ only there. Syntax only: nothing is linked or run, and the warnings
# that need the optimiser are not given.
# The Qt headers are this machine's: the check is of our code, not of a Windows build of Qt.
#   windows_branches.sh SOURCE_DIR QT_INCLUDE_DIR CXX_STANDARD WARNING_FLAG...
set -euo pipefail
source_dir="$1"
qt="$2"
standard="$3"
shift 3

flags=(-std=c++"$standard" -fsyntax-only "$@" -I"$source_dir/src"
       -isystem "$qt" -isystem "$qt/QtCore" -isystem "$qt/QtGui" -isystem "$qt/QtWidgets")

check() {
    local compiler="$1"
    shift
    if ! command -v "$compiler" >/dev/null; then
        echo "$compiler is missing (Debian packages g++-mingw-w64-x86-64 and g++-mingw-w64-i686)" >&2
        exit 1
    fi
    echo "$compiler $*"
    "$compiler" "${flags[@]}" "$@"
}

for file in disk_sync file_lock private_file sat_library spooler spooler_win32 window_control; do
    check x86_64-w64-mingw32-g++ "$source_dir/src/platform/$file.cpp"
done
check i686-w64-mingw32-g++ "$source_dir/src/platform/sat_library.cpp"
