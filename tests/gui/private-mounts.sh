#!/bin/sh
# Runs a command in a mount namespace of its own, shared only with the processes it starts (the
# session bus and the portal it starts among them), when the system allows one (root), and says
# so in SKORVEL_PRIVATE_MOUNTS=1; otherwise runs it as it is. What the test mounts there is seen
# by the portal's dialog and goes away with the last of those processes.
if unshare --mount --propagation private true 2>/dev/null; then
  exec unshare --mount --propagation private env SKORVEL_PRIVATE_MOUNTS=1 "$@"
fi
exec "$@"
