#!/bin/bash
# How long the tool takes to list and search a long history: one read of the
# simulated radio is recorded by the tool, then the history grows to ENTRIES
# entries (default 100000) of that kind, each with an image of its own name
# (hard links of copies of the recorded one, so the disk holds few images), and the
# tool's listing, searches and show are timed.
#
#   scripts/bench-history.sh [BUILD]     (default build, or $BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${BUILD:-build}}
build=$(cd "$build" && pwd)
cli="$build/bin/mxr77c-cli"
sim="$build/bin/r77c-sim"
for tool in "$cli" "$sim"; do
    [ -x "$tool" ] || { echo "bench-history: $tool is missing; build first" >&2; exit 1; }
done
entries=${ENTRIES:-100000}
script=bench-history
# shellcheck source=scripts/bench-common.sh
source scripts/bench-common.sh
export XDG_DATA_HOME="$work/data"
history="$XDG_DATA_HOME/mxr77c/history"

"$cli" set "$build/bin/MXR77C.rcs" CL_DigCall_SelfName=BENCH -o "$work/radio.rcf" >/dev/null
"$sim" --no-pace --memory "$work/radio.rcf" >"$work/sim.out" &
pids+=($!)
wait_until 10 test -s "$work/sim.out"
device=$(head -1 "$work/sim.out")
"$cli" read -o "$work/read.rcf" --device "$device"

# The recorded line, copied with other individual numbers, names and image
# names; every tenth radio is called NEEDLE.
python3 - "$history" "$entries" <<'PY'
import os, shutil, sys
folder, count = sys.argv[1], int(sys.argv[2])
index = os.path.join(folder, "index.tsv")
with open(index, encoding="latin-1") as f:
    header, line = f.readline(), f.readline()
fields = line.rstrip("\n").split("\t")
image = os.path.join(folder, fields[10])
lines = [header, line]
source = image
for n in range(2, count + 1):
    if n % 50000 == 0:  # a file system allows only so many links to one file
        source = os.path.join(folder, "bench-%d.rcf" % n)
        shutil.copyfile(image, source)
    fields[5] = str(n)
    fields[6] = "NEEDLE%d" % n if n % 10 == 0 else "RADIO%d" % n
    fields[10] = "bench-%d.rcf" % n
    if n % 50000 != 0:
        os.link(source, os.path.join(folder, fields[10]))
    lines.append("\t".join(fields) + "\n")
with open(index, "w", encoding="latin-1") as f:
    f.writelines(lines)
PY

timed() {  # label command...: runs it, prints its wall time
    local start end what=$1
    shift
    start=$(date +%s.%N)
    "$@" >"$work/out"
    end=$(date +%s.%N)
    printf '%-44s %6.3f s  (%s lines out)\n' "$what" "$(python3 -c "print($end - $start)")" "$(wc -l <"$work/out")"
}
echo "history of $(($(wc -l <"$history/index.tsv") - 1)) entries, index $(du -h "$history/index.tsv" | cut -f1)"
timed "history --json" "$cli" history --json
timed "history (table)" "$cli" history
timed "history --name needle" "$cli" history --name needle
timed "history --device-id 0-54321" "$cli" history --device-id 0-54321
timed "history --since 2000-01-01 --json" "$cli" history --since 2000-01-01 --json
timed "history show 50000 -o FILE" "$cli" history show 50000 -o "$work/shown.rcf"
