#!/usr/bin/env python3
"""Checks the shape of the game's include graph in src/, from the #include lines alone.

  1. No cycle of includes runs through TalvoroGame (the registry every screen may include must
     include none of them back, directly or through others).
  2. The screen framework (scene stack, dialogs, transitions, button, progress bar, scroll
     container) includes nothing of the game: only itself, the platform layer and the standard
     library.

A class is the pair Name.h / Name.cpp (and Name*.cpp parts of it, such as GameSceneHooks.cpp):
an edge A -> B means a file of A includes B's header. Prints every violation with the includes
that make it and exits 1 when there is one; exits 0 when the graph is clean.

  scripts/include_graph.py            # check
  scripts/include_graph.py --cycles   # also list every include cycle of src/
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "src")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

# The screen framework, as paths under src/ without extension (a trailing / is a folder).
FRAMEWORK = [
    "Scenes/Scene", "Scenes/SceneManager", "Scenes/ScreenContext", "Scenes/Transitions/",
    "Dialogs/Dialog", "Dialogs/DialogManager", "Dialogs/Transitions/",
    "UI/widgets/",
]
ROOT_CLASS = "TalvoroGame"


def class_of(path):
    """The class a file under src/ belongs to: its path without extension; a part file
    (GameSceneHooks.cpp next to GameScene.h) joins the class whose header its name extends."""
    stem = os.path.splitext(path)[0]
    if os.path.exists(os.path.join(SRC, stem + ".h")):
        return stem
    folder, name = os.path.split(stem)
    best = None
    for other in os.listdir(os.path.join(SRC, folder) if folder else SRC):
        base, ext = os.path.splitext(other)
        if ext == ".h" and name.startswith(base) and (best is None or len(base) > len(best)):
            best = base
    return os.path.join(folder, best) if best else stem


def in_framework(cls):
    return any(cls.startswith(f) if f.endswith("/") else cls == f for f in FRAMEWORK)


def read_graph():
    edges = {}  # class -> {class: [file that includes it]}
    for folder, _, files in os.walk(SRC):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(folder, name)
            rel = os.path.relpath(full, SRC)
            source = class_of(rel)
            edges.setdefault(source, {})
            with open(full, encoding="utf-8") as text:
                for line in text:
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    if target.startswith("platform/"):
                        continue
                    local = os.path.normpath(os.path.join(os.path.dirname(rel), target))
                    if os.path.exists(os.path.join(SRC, local)):
                        target = local
                    elif not os.path.exists(os.path.join(SRC, target)):
                        continue  # generated or outside src/
                    dest = os.path.splitext(target)[0]
                    if dest != source:
                        edges[source].setdefault(dest, []).append(rel)
    return edges


def strongly_connected(edges):
    """Tarjan's components of the graph, each a sorted list of classes."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = [0]
    sys.setrecursionlimit(10000)

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in edges.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            result.append(sorted(component))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return result


def main():
    edges = read_graph()
    problems = 0
    components = [c for c in strongly_connected(edges) if len(c) > 1]

    for component in components:
        if ROOT_CLASS in component:
            problems += 1
            print(f"cycle through {ROOT_CLASS} ({len(component)} classes): {', '.join(component)}")
            for cls in sorted(edges[ROOT_CLASS]):
                if cls in component:
                    print(f"  {ROOT_CLASS} includes {cls} ({', '.join(sorted(set(edges[ROOT_CLASS][cls])))})")

    for cls in sorted(edges):
        if not in_framework(cls):
            continue
        for dest, files in sorted(edges[cls].items()):
            if not in_framework(dest):
                problems += 1
                print(f"framework {cls} includes game {dest} ({', '.join(sorted(set(files)))})")

    if "--cycles" in sys.argv:
        for component in components:
            print(f"include cycle: {', '.join(component)}")

    if problems:
        print(f"{problems} problem(s)")
        return 1
    print(f"include graph of src/ is clean: no cycle through {ROOT_CLASS}, "
          "the screen framework includes nothing of the game")
    return 0


if __name__ == "__main__":
    sys.exit(main())
