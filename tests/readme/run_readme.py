#!/usr/bin/env python3
"""Runs the README's shell examples in order, as a newcomer pasting them would.

Every ```sh block runs, in the order it stands, in one shell with -e, -u and
pipefail, in a scratch folder where build/bin is the build's programs, with
a private home and settings. A block right after the line
"<!-- not run by the README test: REASON -->" is left out (installing
packages, building, starting the window). What the examples start in the
background is ended with the run.

    run_readme.py --bin BUILD/bin --readme README.md
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

SKIP = re.compile(r"^<!-- not run by the README test: .+ -->$")
LIMIT_SECONDS = 600


def blocks(text):
    """The sh blocks that run, each with its first line number."""
    found = []
    lines = text.split("\n")
    previous = ""
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.strip() == "```sh":
            start = i + 1
            end = start
            while end < len(lines) and lines[end].strip() != "```":
                end += 1
            if not SKIP.match(previous.strip()):
                found.append((start + 1, "\n".join(lines[start:end])))
            i = end + 1
            previous = ""
            continue
        if line.strip():
            previous = line
        i += 1
    return found


def script(found):
    parts = ["set -euo pipefail"]
    for number, body in found:
        parts.append(f"echo '>>> README line {number}' >&2")
        parts.append(body)
    parts.append("echo '>>> README done' >&2")
    return "\n".join(parts) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--readme", required=True)
    args = parser.parse_args()
    with open(args.readme, encoding="utf-8") as f:
        found = blocks(f.read())
    if not found:
        print("the README has no example to run")
        return 1
    scratch = tempfile.mkdtemp(prefix="readme-")
    home = os.path.join(scratch, "home")
    work = os.path.join(scratch, "work")
    runtime = os.path.join(scratch, "runtime")
    for folder in (home, work, os.path.join(work, "build"), runtime):
        os.makedirs(folder)
    os.chmod(runtime, 0o700)
    os.symlink(os.path.abspath(args.bin), os.path.join(work, "build", "bin"))
    env = {key: value for key, value in os.environ.items()
           if key in ("PATH", "LANG", "MX_TEST_RUN", "DBUS_SESSION_BUS_ADDRESS", "TMPDIR")}
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_RUNTIME_DIR=runtime,
               LANG=env.get("LANG", "C.UTF-8"))
    shell = subprocess.Popen(["bash", "-c", script(found)], cwd=work, env=env,
                             stdin=subprocess.DEVNULL, start_new_session=True)
    try:
        status = shell.wait(timeout=LIMIT_SECONDS)
    except subprocess.TimeoutExpired:
        print(f"the examples did not end within {LIMIT_SECONDS} s")
        status = -1
    finally:
        # The simulators the examples started in the background.
        try:
            os.killpg(shell.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        shell.wait()
    shutil.rmtree(scratch, ignore_errors=True)
    print(f"{len(found)} README blocks run: " + ("passed" if status == 0 else f"failed ({status})"))
    return 0 if status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
