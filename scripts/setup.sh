#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures (when needed) and builds one build
# tree.
# Usage: scripts/setup.sh [--with-tests] BUILD_DIR [extra cmake arguments...]
# The packages of scripts/packages.txt (building and running the programs) always; with
# --with-tests also those of scripts/packages-test.txt (the tools of the tests).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
lists=("$top/scripts/packages.txt")
if [[ ${1:-} == --with-tests ]]; then
    lists+=("$top/scripts/packages-test.txt")
    shift
fi
if [[ $# -lt 1 ]]; then
    echo "usage: scripts/setup.sh [--with-tests] BUILD_DIR [cmake arguments...]" >&2
    exit 2
fi
build=$1; shift
for list in "${lists[@]}"; do
    [[ -r $list ]] || { echo "setup: cannot read $list" >&2; exit 1; }
done

# One query for every package: asked one by one, dpkg takes seconds at each start.
wanted=()
while read -r pkg; do
    if [[ -n $pkg ]]; then wanted+=("$pkg"); fi
done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "${lists[@]}")
declare -A installed=()
# Packages that dpkg does not know at all make it complain and fail: they are missing, no more.
status=$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${wanted[@]}" 2>/dev/null || true)
while read -r name state; do
    if [[ $state == ii ]]; then installed[$name]=1; fi
done <<<"$status"
missing=()
for pkg in "${wanted[@]}"; do
    if [[ -z ${installed[$pkg]:-} ]]; then missing+=("$pkg"); fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi

# Configured again only when the tree is new or what it was configured with changed: its
# arguments, or the package lists (new packages change what CMake finds). A changed CMakeLists.txt
# or .cmake file needs nothing here: the build runs CMake again by itself.
arguments=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "$@")
stamp="$build/.setup-configured"
fingerprint=$( { printf '%s\n' "${arguments[@]}"; cat "${lists[@]}"; } | sha256sum)
if [[ ! -f $build/CMakeCache.txt || ! -f $stamp || $(<"$stamp") != "$fingerprint" ]]; then
    generator=()
    # A new tree builds with Ninja, whose check of an up-to-date tree takes a fraction of a second;
    # a tree made before keeps its own generator.
    [[ -f $build/CMakeCache.txt ]] || generator=(-G Ninja)
    cmake -S "$top" -B "$build" "${generator[@]}" "${arguments[@]}"
    printf '%s\n' "$fingerprint" >"$stamp"
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$build" --parallel "$jobs"
