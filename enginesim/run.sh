#!/bin/bash
# Starts the simulated sound engine that sits beside this script. The client runs
# "/bin/bash run.sh" from this folder; exec hands the process (and its signals) to the engine.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec "$here/velmorin-enginesim" "$@"
