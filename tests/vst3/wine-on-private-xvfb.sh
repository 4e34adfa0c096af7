#!/bin/sh
# Runs a Windows program under Wine with a private Xvfb server as its display, for tests that
# open windows: they never depend on (or draw on) a display of the machine.
# Usage: wine-on-private-xvfb.sh <wine> <program> [arguments...]
# WINEPREFIX must be a prefix of the caller's alone: Wine's desktop lives as long as the
# prefix's server and keeps the display of the process that started it, so the server is
# stopped before the program runs (one left by an aborted run) and again before the display
# goes.
set -eu
wine="$1"
shift
wineserver="$(dirname "$wine")/wineserver"

numberFile="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1280x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
server=$!
trap '"$wineserver" -k 2>/dev/null || true; kill "$server" 2>/dev/null; rm -f "$numberFile"' EXIT
# Xvfb writes its display number once it accepts connections. Alone it starts in well under a
# second; on a loaded machine it has taken several.
limit=60
end=$(($(date +%s) + limit))
until grep -q . "$numberFile"; do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb ended before it gave a display number (scripts/setup installs it)" >&2
    exit 1
  fi
  if [ "$(date +%s)" -ge "$end" ]; then
    echo "Xvfb gave no display number within $limit s" >&2
    exit 1
  fi
  sleep 0.1
done

"$wineserver" -k 2>/dev/null || true
DISPLAY=":$(head -n 1 "$numberFile")" "$wine" "$@"
