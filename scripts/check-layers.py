#!/usr/bin/env python3
"""Fails when an #include of src/ or tools/ points up a layer.

The layers are written down in docs/layers.txt, lowest first. Usage:
check-layers.py [REPOSITORY]; prints each offending include and exits 1.
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
layers = []
apart = {}  # a folder -> the folders it must not include, wherever they lie
with open(os.path.join(root, "docs", "layers.txt")) as f:
    for line in f:
        line = line.split("#", 1)[0].split()
        if line and line[0] == "apart":
            apart.setdefault(line[1].rstrip(":"), set()).update(line[2:])
        elif line:
            layers.append(line)
rank = {folder: i for i, row in enumerate(layers) for folder in row}


def layer_of(path):
    """The layer folder of a path relative to src/ (or 'tools/...'), longest match first."""
    parts = path.split("/")[:-1]
    while parts:
        name = "/".join(parts)
        if name in rank:
            return name
        parts.pop()
    return None


include = re.compile(r'^\s*#\s*(?:include|import)\s+"([^"]+)"', re.M)
problems = []
unknown = set()
for top in ("src", "tools"):
    for folder, _, names in os.walk(os.path.join(root, top)):
        for name in names:
            if not name.endswith((".h", ".cpp", ".mm")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, os.path.join(root, "src")) if top == "src" else "tools/" + os.path.relpath(path, os.path.join(root, "tools"))
            here = layer_of(rel)
            if here is None:
                unknown.add(os.path.dirname(rel))
                continue
            with open(path, errors="replace") as f:
                text = f.read()
            for match in include.finditer(text):
                target = match.group(1)
                if not os.path.exists(os.path.join(root, "src", target)):
                    continue  # a sibling of the file, or a generated or system header
                there = layer_of(target)
                if there is None or there == here:
                    continue
                if any(there == kept or there.startswith(kept + "/") for kept in apart.get(here, ())):
                    line = text.count("\n", 0, match.start()) + 1
                    problems.append(f"{rel}:{line}: {here} includes {target} ({there}), which it keeps apart from")
                    continue
                if rank[there] > rank[here] or (rank[there] == rank[here] and not there.startswith(here + "/")):
                    line = text.count("\n", 0, match.start()) + 1
                    problems.append(f"{rel}:{line}: {here} includes {target} ({there}), which is not below it")
for folder in sorted(unknown):
    problems.append(f"{folder}: a folder that docs/layers.txt does not place")
for problem in problems:
    print(problem)
if problems:
    print(f"check-layers: {len(problems)} include(s) against docs/layers.txt", file=sys.stderr)
    sys.exit(1)
print("check-layers: every include points down a layer")
