#!/usr/bin/env python3
"""Fails when a product source includes a file from a higher floor.

The house, top to bottom: app -> files and link (side by side, neither
includes the other) -> model -> sheet -> runtime -> text -> util. A folder's
qt/ or gui/ part stands on its folder's floor, and code outside such a part
never includes one: the core knows nothing of Qt.
"""
import pathlib
import re
import sys

FLOORS = {"app": 0, "files": 1, "link": 1, "model": 2, "sheet": 3,
          "runtime": 4, "text": 5, "util": 6}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def floor_of(path):
    top = path.parts[0] if path.parts else ""
    return top, FLOORS.get(top)


def is_qt(path):
    return any(part in ("qt", "gui") for part in path.parts[:-1])


def faults(root):
    found = []
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        rel = source.relative_to(root)
        folder, floor = floor_of(rel)
        if floor is None or rel.name == "main.cpp":
            continue
        text = source.read_text(encoding="utf-8", errors="replace")
        for name in INCLUDE.findall(text):
            target = pathlib.PurePosixPath(name)
            if not (root / target).exists() and (source.parent / target).exists():
                target = (source.parent / target).relative_to(root)
            other, other_floor = floor_of(target)
            if other_floor is None:
                continue
            if other_floor < floor or (other_floor == floor and other != folder):
                found.append(f"{rel}: includes {name} ({other} is above {folder})"
                             if other_floor < floor else
                             f"{rel}: includes {name} ({other} and {folder} stand side by side)")
            elif is_qt(target) and not is_qt(rel):
                found.append(f"{rel}: includes {name} (Qt code from the core)")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = faults(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} includes point up the house")
        return 1
    print("every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
