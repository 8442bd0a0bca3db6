#!/usr/bin/env bash
# Times how long the command-line tool takes to start: `mxr77c-cli --help`,
# `mxr77c-cli check FILE` (a copy of the build's initial image) and, as the
# yardstick, `r77c-sim --help`, each run RUNS times (default 200), the three
# interleaved so that a busy machine slows them alike. Prints each one's mean
# wall time and its ratio to `r77c-sim --help`; the aim is within 2 times.
# Private home and settings, as in the other bench scripts.
#   scripts/bench-start.sh [BUILD]     (default build; RUNS=N to change the count)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
script=bench-start
source scripts/bench-common.sh
cli="$build/bin/mxr77c-cli"
sim="$build/bin/r77c-sim"
for tool in "$cli" "$sim"; do
    [ -x "$tool" ] || { echo "$script: $tool is missing; build first" >&2; exit 1; }
done
cp "$build/bin/MXR77C.rcs" "$work/MXR77C.rcs"
"$cli" check "$work/MXR77C.rcs" || { echo "$script: check fails on the initial image" >&2; exit 1; }

python3 - "${RUNS:-200}" "$cli" "$sim" "$work/MXR77C.rcs" <<'PY'
import subprocess, sys, time
runs, cli, sim, image = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
commands = [
    ("mxr77c-cli --help", [cli, "--help"]),
    ("mxr77c-cli check FILE", [cli, "check", image]),
    ("r77c-sim --help", [sim, "--help"]),
]
times = {name: [] for name, _ in commands}
for _ in range(runs):
    for name, argv in commands:
        start = time.perf_counter()
        subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times[name].append(time.perf_counter() - start)
base = sum(times["r77c-sim --help"]) / runs
print(f"{runs} runs each, interleaved")
for name, _ in commands:
    mean = sum(times[name]) / runs
    print(f"{name:24} {mean * 1000:7.2f} ms   x{mean / base:.2f}")
PY
