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
# Xvfb writes its display number once it accepts connections.
tries=0
until grep -q . "$numberFile"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb did not start (scripts/setup installs it)" >&2
    exit 1
  fi
  sleep 0.1
done

"$wineserver" -k 2>/dev/null || true
DISPLAY=":$(head -n 1 "$numberFile")" "$wine" "$@"
