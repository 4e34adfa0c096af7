#!/bin/sh
# Runs a command on a private D-Bus session whose bus starts the desktop's file chooser portal
# on demand, with its GTK back end, and gives the portal's processes folders of their own that
# go with the session. The processes the bus started end when the bus does.
set -eu
home=$(mktemp -d "${TMPDIR:-/tmp}/skorvel-portal-session.XXXXXX")
# The document portal's mount under the runtime folder goes away only once the portal has
# noticed that the bus is gone; on a loaded machine that has taken seconds.
cleanup() {
  limit=60
  end=$(($(date +%s) + limit))
  until rm -rf "$home" 2>/dev/null; do
    if [ "$(date +%s)" -ge "$end" ]; then
      echo "$home still could not be removed after $limit s (the document portal's mount stays?)" >&2
      return
    fi
    sleep 0.2
  done
}
trap cleanup EXIT
mkdir -m 700 "$home/runtime"
export XDG_RUNTIME_DIR="$home/runtime" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
  XDG_CURRENT_DESKTOP=GNOME NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=memory
dbus-run-session -- "$@"
