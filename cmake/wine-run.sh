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
# A new prefix is made once, under a lock: programs started side by side on a prefix that is
# still being made fail to load kernel32.dll.
if [ ! -f "$WINEPREFIX/.numlib-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.numlib-ready" ]; then
      wineboot -i >/dev/null 2>&1 && wineserver -w && touch "$WINEPREFIX/.numlib-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
