#!/bin/sh
# address-space-limited.sh <program> [arguments...]: runs a test program with no more address
# space than `ulimit -v 4000000` leaves it (about 3.8 GiB), so that an allocation as large as the
# largest block a host may announce fails, as it does on a machine without that much memory.
ulimit -v 4000000 && exec "$@"
