#!/bin/sh
# Runs a win32 program under Wine quietly, with a prefix of its own inside the build tree.
# NUMLIB_WINEPREFIX overrides the prefix; otherwise it sits beside the program's bin folder.
prog="$1"
if [ -z "${NUMLIB_WINEPREFIX:-}" ]; then
  dir=$(cd "$(dirname "$prog")/.." && pwd)
  NUMLIB_WINEPREFIX="$dir/wineprefix"
fi
export WINEPREFIX="$NUMLIB_WINEPREFIX"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32
exec wine "$@"
