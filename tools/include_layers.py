#!/usr/bin/env python3
"""Draws the main program's include graph by folder and checks that it runs down the stack.

Usage: include_layers.py [CHECKOUT] [--dot]

Reads every .cpp and .h below the main program's folders (a file under tests/ or testing/ counts
with the folder that owns it), resolves each #include "..." to a file of those folders (the
including file's own folder first, then the name anywhere among them) and prints one line per
folder-to-folder arrow with the number of includes behind it. An arrow is wrong when it runs up
the stack (app/model -> app/model/ui -> a subsystem's logic -> a subsystem -> app/shell) or across
it (from one subsystem or its logic into another subsystem or its logic, from app/model/ui into
logic or back).
The wrong arrows are marked and listed with the includes behind them. Then the same graph by
top-level folder, as the tree shows it (app/ by its folders), with every cycle among those folders
(a folder that holds two levels of the stack draws one). The exit code is 1 when there is a wrong arrow or a cycle.
With --dot the folder graph is printed in Graphviz form instead.
"""
import os
import re
import sys

# The main program's folders as the stack, bottom up. A subsystem may use its own logic/ folder
# and the floor; a logic folder only the windowless floor.
SUBSYSTEMS = ("app/chart", "app/coordsys", "app/navigation", "app/postproc")
LEVEL = {"app/model": 0, "app/model/ui": 1, "app/shell": 4}
for _s in SUBSYSTEMS:
    LEVEL[_s] = 3
    LEVEL[_s + "/logic"] = 2
# The same stack as it stood before (app/ held shell, chart and floor with the logic files beside
# the windows, and three subsystems stood beside app/), so that an older checkout is drawn the same
# way.
OLD_NAMES = {"app/main": "app/shell", "app": "app/chart"}
OLD_SUBSYSTEMS = ("coordsys", "navigation", "postproc")
ROOTS = ("app",) + OLD_SUBSYSTEMS
APP_LEVELS = ("shell", "chart", "model", "coordsys", "navigation", "postproc")
OWN_TEST_FOLDERS = ("tests", "testing")


def folder_of(rel):
    """The stack folder of a file path relative to the checkout, or None."""
    if rel.split("/")[0] in OLD_SUBSYSTEMS:
        rel = "app/" + rel
    parts = rel.split("/")[:-1]
    # Tests and test helpers belong to the folder above them (tests/logic to the logic folder).
    kept = []
    for i, p in enumerate(parts):
        if p in OWN_TEST_FOLDERS:
            rest = parts[i + 1:]
            if rest[:1] == ["logic"]:
                kept.append("logic")
            break
        kept.append(p)
    for n in range(len(kept), 0, -1):
        name = "/".join(kept[:n])
        if name in LEVEL:
            return name
        if name in OLD_NAMES:
            return OLD_NAMES[name]
    return None


def top_of(rel, split_app):
    """The folder a file shows under in the tree: its top folder, or app/'s folder when app/ holds
    only the folders of its levels (an older app/ held files of its own beside them)."""
    parts = rel.split("/")
    if split_app and parts[0] == "app" and len(parts) > 2 and parts[1] in APP_LEVELS:
        return "app/" + parts[1]
    return parts[0]


def allowed(src, dst):
    if src == dst:
        return True
    if src == "app/shell":
        return True
    if src in SUBSYSTEMS:
        return dst in ("app/model", "app/model/ui", src + "/logic")
    if src.endswith("/logic"):
        return dst == "app/model"
    if src == "app/model/ui":
        return dst == "app/model"
    return False


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    dot = "--dot" in sys.argv[1:]
    root = os.path.abspath(args[0] if args else ".")
    files = []
    for top in ROOTS:
        for dp, dn, fn in os.walk(os.path.join(root, top)):
            dn.sort()
            for f in sorted(fn):
                if f.endswith((".cpp", ".h")):
                    files.append(os.path.relpath(os.path.join(dp, f), root))
    split_app = not any(rel.startswith("app/") and rel.count("/") == 1 for rel in files)
    by_name = {}
    for rel in files:
        by_name.setdefault(os.path.basename(rel), []).append(rel)

    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
    edges = {}
    tops = {}
    for rel in files:
        src = folder_of(rel)
        if src is None:
            continue
        text = open(os.path.join(root, rel), encoding="utf-8", errors="replace").read()
        for name in include.findall(text):
            beside = os.path.normpath(os.path.join(os.path.dirname(rel), name))
            if beside in files:
                target = beside
            else:
                found = [f for f in by_name.get(os.path.basename(name), []) if f.endswith(name)]
                if not found:
                    continue  # the platform layer, the geodesy library, resources
                target = found[0]
            top_src, top_dst = top_of(rel, split_app), top_of(target, split_app)
            if top_src != top_dst:
                tops.setdefault(top_src, set()).add(top_dst)
            dst = folder_of(target)
            if dst is None or dst == src:
                continue
            edges.setdefault((src, dst), []).append((rel, name))

    wrong = {e: v for e, v in edges.items() if not allowed(*e)}
    if dot:
        print("digraph includes {\n  rankdir=BT;")
        for (s, d), v in sorted(edges.items()):
            style = ' [color=red, label="%d"]' % len(v) if (s, d) in wrong else ' [label="%d"]' % len(v)
            print('  "%s" -> "%s"%s;' % (s, d, style))
        print("}")
        return 1 if wrong else 0

    for (s, d), v in sorted(edges.items(), key=lambda e: (-LEVEL[e[0][0]], e[0])):
        mark = "  WRONG" if (s, d) in wrong else ""
        print("%-20s -> %-20s %4d%s" % (s, d, len(v), mark))
    for (s, d), v in sorted(wrong.items()):
        print("\n%s -> %s:" % (s, d))
        for rel, name in v:
            print('  %s includes "%s"' % (rel, name))
    print("\n%d arrows, %d wrong" % (len(edges), len(wrong)))

    print("\nBy top-level folder:")
    for s in sorted(tops):
        print("%-14s -> %s" % (s, " ".join(sorted(tops[s]))))
    cycles = strongly_connected(tops)
    for c in cycles:
        print("cycle: " + " <-> ".join(sorted(c)))
    print("%d cycles" % len(cycles))
    return 1 if wrong or cycles else 0


def strongly_connected(graph):
    """The groups of more than one node that reach each other (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    nodes = set(graph) | {d for v in graph.values() for d in v}

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in graph.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(group)

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


if __name__ == "__main__":
    sys.exit(main())
