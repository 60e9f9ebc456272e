#!/bin/sh
# Runs an exhaustive sweep (the CTest label "full") when VEL_FULL_SWEEPS is
# set, as ./run-tests --full does; otherwise reports it skipped.
if [ -z "${VEL_FULL_SWEEPS:-}" ] || [ "$VEL_FULL_SWEEPS" = 0 ]; then
  exit 77
fi
exec "$@"
