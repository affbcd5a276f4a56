#!/usr/bin/env python3
"""The help text and the manual page name the same options and the same keys, each option
also described by each, and every option the help names is accepted by the program.

    options_agree.py PROGRAM MANPAGE
"""
import re
import subprocess
import sys

program, manpage = sys.argv[1], sys.argv[2]
failures = []

help_text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
roff = open(manpage, encoding="utf-8").read()
# The manual as text: fonts and escapes dropped.
man_text = re.sub(r"\\f[BIR]", "", roff).replace("\\-", "-").replace("\\e", "\\")

OPTION = re.compile(r"(?<![\w-])(--[a-z][a-z-]*|-[a-z])(?![\w-])")


def section(text, start, end):
    """The lines of text after the line matching start, up to the line matching end."""
    lines, inside = [], False
    for line in text.splitlines():
        if inside and re.match(end, line):
            break
        if inside:
            lines.append(line)
        inside = inside or re.match(start, line) is not None
    return lines


def help_entries(lines):
    """(head, description) of the two-column entries of the help text."""
    entries = []
    for line in lines:
        match = re.match(r"^  (\S.*?)(?:  +(\S.*))?$", line)
        if match:
            entries.append([match.group(1), match.group(2) or ""])
        elif line.startswith(" " * 26) and entries:
            entries[-1][1] += " " + line.strip()
    return entries


def man_entries(lines):
    """(head, description) of the .TP entries of a manual section."""
    entries, i = [], 0
    while i < len(lines):
        if lines[i] == ".TP" and i + 2 < len(lines):
            entries.append([re.sub(r"^\.B ", "", lines[i + 1]), lines[i + 2]])
            i += 3
        else:
            i += 1
    return entries


help_options = help_entries(section(help_text, r"^Window:$", r"^Keys in the window:$"))
man_options = man_entries(section(man_text, r"^\.SH OPTIONS$", r"^\.SH "))
help_keys = help_entries(section(help_text, r"^Keys in the window:$", r"^$"))
man_keys = man_entries(section(man_text, r"^\.SH KEYS$", r"^\.SH "))

for what, ours, theirs in (("options", help_options, man_options), ("keys", help_keys, man_keys)):
    if not ours:
        failures.append(f"the help lists no {what}")
    if [head for head, _ in ours] != [head for head, _ in theirs]:
        failures.append(f"{what} differ:\n  help:   {[h for h, _ in ours]}\n"
                        f"  manual: {[h for h, _ in theirs]}")
    for (head, described), (_, man_described) in zip(ours, theirs):
        if " ".join(described.split()) != " ".join(man_described.split()):
            failures.append(f"{head}: the help says '{described}', the manual '{man_described}'")

# Every option in the synopsis is listed, and every listed option is taken by the parser.
listed = {name for head, _ in help_options for name in OPTION.findall(head)}
usage = help_text.split("\n\n", 1)[0]
for name in sorted(set(OPTION.findall(usage)) - listed):
    failures.append(f"{name} is in the usage lines but not listed")
for name in sorted(listed):
    result = subprocess.run([program, name, "--version"], capture_output=True, text=True)
    if "unknown option" in result.stderr:
        failures.append(f"{name} is listed but the program does not know it")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
