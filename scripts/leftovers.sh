#!/usr/bin/env bash
# Fails when a process of a test run outlives it: every process started by the
# run inherits the run's mark in its environment, so one that still has it
# once the run is over was left behind. Those found are named
# and ended.
#   scripts/leftovers.sh ENTRY [PID...]    PIDs: the run's own shells, spared
set -uo pipefail
entry="$1"
shift
spared=" $* $$ "
left=()
for dir in /proc/[0-9]*; do
    pid="${dir#/proc/}"
    case "$spared" in *" $pid "*) continue ;; esac
    # A process that has ended since the listing, or is not ours to read.
    { tr "\0" "\n" <"$dir/environ"; } 2>/dev/null | grep -qxF -- "$entry" || continue
    left+=("$pid")
done
# Whatever this script started to look (tr, grep) is gone by now; a process
# that is still there was started by the run.
still=()
for pid in "${left[@]}"; do
    [ -d "/proc/$pid" ] && still+=("$pid")
done
if [ ${#still[@]} -eq 0 ]; then
    echo "no process of the run is left"
    exit 0
fi
echo "processes the test run left behind:"
ps -o pid=,args= -p "$(IFS=,; echo "${still[*]}")"
kill "${still[@]}" 2>/dev/null
exit 1
