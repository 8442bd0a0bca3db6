#!/usr/bin/env bash
# Builds everything and runs every test. With --sanitize, the same suite in a
# separate build with the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
    build=build-sanitize
    flags=(-DCMAKE_BUILD_TYPE=Debug -DMX_SANITIZE=ON)
fi

scripts/deps.sh
cmake -S . -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build" --parallel
export QT_QPA_PLATFORM=offscreen
# Tests never see the user's settings, runtime folder or home: a private set
# for this run, removed afterwards.
# Kept when a test fails, for the screenshots and logs it left.
private=$(mktemp -d)
bus_pid=""
finish() {
    status=$?
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    if [ $status -eq 0 ]; then rm -rf "$private"; else echo "test files kept in $private"; fi
}
trap finish EXIT
mkdir -p "$private/home" "$private/config" "$private/runtime" "$private/tmp"
chmod 700 "$private/runtime"
# Tests that drop to a user without privileges (root opens anything) make
# their folders inside reachable to that user; nothing here can be listed.
chmod 711 "$private" "$private/tmp"
export HOME="$private/home" XDG_CONFIG_HOME="$private/config"
export XDG_RUNTIME_DIR="$private/runtime" TMPDIR="$private/tmp"
# Every process of the run inherits this mark, so one left over can be found.
export MX_TEST_RUN="$private"
# A session bus of the run's own, or none: a program that finds no address
# may start a bus of its own that outlives the run.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$private/runtime/bus"
if command -v dbus-daemon >/dev/null; then
    bus_pid=$(dbus-daemon --session --fork --print-pid=1 --address="$DBUS_SESSION_BUS_ADDRESS")
fi
# Tests write into temporary folders only, never into the source tree.
tree_state() { git status --porcelain --untracked-files=all 2>/dev/null || true; }
before=$(tree_state)
ctest --test-dir "$build" --output-on-failure --parallel 2
after=$(tree_state)
if [ "$before" != "$after" ]; then
    echo "the tests changed the source tree:"
    diff <(echo "$before") <(echo "$after") || true
    exit 1
fi
if [ -n "$bus_pid" ]; then
    kill "$bus_pid" 2>/dev/null
    for _ in $(seq 100); do [ -d "/proc/$bus_pid" ] || break; sleep 0.05; done
    bus_pid=""
fi
scripts/leftovers.sh "MX_TEST_RUN=$private" $$
