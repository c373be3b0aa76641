#!/usr/bin/env bash
# Sets everything up (the test tools too), builds every test under AddressSanitizer and
# UndefinedBehaviorSanitizer into build/test and runs them all with CTest. Exits non-zero on any
# failure.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh" --with-tests "$top/build/test" -DSOLVANE_SANITIZE=ON
cd "$top/build/test"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)" --timeout 600
