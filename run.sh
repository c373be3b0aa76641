#!/usr/bin/env bash
# Sets everything up, builds into build/ and starts a program of the toolset.
# Usage: ./run.sh [SolvanePc|imagecheck|abaque] [arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)

program=${1:-SolvanePc}
[[ $# -gt 0 ]] && shift
case "$program" in
    SolvanePc|imagecheck|abaque) ;;
    *) echo "usage: ./run.sh [SolvanePc|imagecheck|abaque] [arguments...]" >&2; exit 2 ;;
esac

# The programs need only what builds and runs them; the test tools are ./test.sh's.
"$top/scripts/setup.sh" "$top/build" -DSOLVANE_TESTS=OFF
exe="$top/build/bin/$program"
if [[ ! -x "$exe" ]]; then
    echo "$program is not built yet. Built programs in build/bin:" >&2
    ls "$top/build/bin" >&2
    exit 1
fi
exec "$exe" "$@"
