#!/usr/bin/env python3
"""Finds the includes that would go around the include path, which keeps the layers.

    scan_includes.py ROOT                  prints FILE:LINE: problem for each, exit status 1
    scan_includes.py --expect FILE ROOT    exit status 0 when the report is exactly FILE's text

Each target's include path holds only the headers its layer may use (cmake/header_sets.cmake).
A file can still reach others' headers by a path of its own: '..', an absolute path, a name
found beside the including file (every header of the tree names its path from the root, so
nothing should be), a computed include, or a symbolic link in the tree. Those are refused.
"""
import os
import re
import sys

LAYERED = ["app", "gfx", "board", "player", "bombs", "enemies", "flow", "platform", "tools",
           "bench", "fuzz"]
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")
# '#' or its digraph, then a directive that reads a file.
DIRECTIVE = re.compile(r"^\s*(?:#|%:)\s*(include_next|include|import|embed)\b\s*(.*)$")
ARGUMENT = re.compile(r'^(?:"([^"]*)"|<([^>]*)>)\s*(?://.*|/\*.*)?$')


def Lines(path):
    """The file's logical lines with their first physical line numbers (splices joined)."""
    with open(path, encoding="utf-8", errors="replace") as f:
        physical = f.read().split("\n")
    number = 0
    while number < len(physical):
        first = number
        text = physical[number]
        while text.endswith("\\") and number + 1 < len(physical):
            number += 1
            text = text[:-1] + physical[number]
        yield first + 1, text
        number += 1


def Problem(directive, argument, includer_dir):
    if directive != "include":
        return f"#{directive} is not used here"
    match = ARGUMENT.match(argument)
    if not match:
        return f"computed include '{argument.strip()}'"
    quoted, angled = match.groups()
    name = quoted if quoted is not None else angled
    if os.path.isabs(name):
        return f"'{name}' is an absolute path"
    if "\\" in name:
        return f"'{name}' has a backslash; paths use '/'"
    if ".." in name.split("/"):
        return f"'{name}' climbs out with '..'"
    if quoted is not None and os.path.exists(os.path.join(includer_dir, name)):
        return f"'{name}' is found beside the includer; name it from the root"
    return None


def Scan(root):
    report = []
    for top in LAYERED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            for name in sorted(dirs + files):
                path = os.path.join(folder, name)
                if os.path.islink(path):
                    report.append((os.path.relpath(path, root), 0, "a symbolic link"))
            dirs[:] = [d for d in dirs if not os.path.islink(os.path.join(folder, d))]
            for name in files:
                path = os.path.join(folder, name)
                if not name.endswith(SOURCE) or os.path.islink(path):
                    continue
                for number, text in Lines(path):
                    match = DIRECTIVE.match(text)
                    if not match:
                        continue
                    problem = Problem(match.group(1), match.group(2), folder)
                    if problem:
                        report.append((os.path.relpath(path, root), number, problem))
    return [f"{path}:{number}: {problem}" if number else f"{path}: {problem}"
            for path, number, problem in sorted(report)]


def main(argv):
    expect = None
    if len(argv) == 4 and argv[1] == "--expect":
        expect, root = argv[2], argv[3]
    elif len(argv) == 2:
        root = argv[1]
    else:
        print("usage: scan_includes.py [--expect FILE] ROOT", file=sys.stderr)
        return 2
    report = Scan(root)
    if expect is not None:
        with open(expect, encoding="utf-8") as f:
            wanted = [line for line in f.read().split("\n") if line]
        if report == wanted:
            return 0
        print("the scan reported:", *report, "instead of:", *wanted, sep="\n")
        return 1
    for line in report:
        print(line)
    return 1 if report else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
