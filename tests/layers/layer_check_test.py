#!/usr/bin/env python3
"""The layer check on small trees: each case writes a tree of a few files with one include, runs
tools/check-layers on it and expects its finding (or none)."""

import os
import subprocess
import sys
import tempfile

TABLE = """\
folder core
folder hands
folder arcade/sports
folder arcade/story
hands -> core   first grabs set task flags
arcade/sports -> arcade/story   the table has the host taunt
"""

# (what, {path: text}, the finding expected, or None for a clean tree)
CASES = [
    ("down the table is fine",
     {"hands/a.cpp": '#include "core/b.h"\n#include "platform/core/world.h"\n'}, None),
    ("a wrong-way include between game folders",
     {"core/a.cpp": '#include "hands/b.h"\n'}, "core -> hands is not in the layer table"),
    ("sibling folders need their own edge",
     {"arcade/story/a.cpp": '#include "arcade/sports/b.h"\n'},
     "arcade/story -> arcade/sports is not in the layer table"),
    ("the other way round is in the table",
     {"arcade/sports/a.cpp": '#include "arcade/story/b.h"\n'}, None),
    ("game code including content",
     {"hands/a.cpp": '#include "scenes/prefabs/rig.h"\n'}, "game code includes scenes/"),
    ("game code including tests",
     {"core/a.h": '#include "tests/support/player.h"\n'}, "game code includes tests/"),
    ("game code including a program",
     {"core/a.cpp": '#include "app/game/launch_options.h"\n'}, "game code includes app/"),
    ("a private platform header by path",
     {"hands/a.cpp": '#include "platform/physics/scene.h"\n'},
     "private header of platform/physics used outside its area"),
    ("a private platform header by a relative path",
     {"platform/media/a.cpp": '#include "../physics/scene.h"\n'},
     "private header of platform/physics used outside its area"),
    ("a public header leaking a private one",
     {"platform/include/platform/physics/a.h": '#include "../../../physics/scene.h"\n'},
     "private header of platform/physics used outside its area"),
    ("a private header inside its own area is fine",
     {"platform/physics/a.cpp": '#include "scene.h"\n'}, None),
    ("the platform including game code",
     {"platform/vr/a.cpp": '#include "hands/b.h"\n'}, "the platform includes game code"),
    ("content including tests",
     {"scenes/a.cpp": '#include "tests/support/player.h"\n'}, "scenes/ includes tests/"),
    ("tests may include everything",
     {"tests/hands/a.cpp": '#include "scenes/prefabs/rig.h"\n#include "hands/b.h"\n'}, None),
    ("a third-party header in game code",
     {"hands/a.cpp": "#include <btBulletDynamicsCommon.h>\n"},
     "third-party header <btBulletDynamicsCommon.h> outside the platform"),
    ("a standard header is fine", {"hands/a.cpp": "#include <vector>\n"}, None),
    ("an include that names nothing",
     {"core/a.cpp": '#include "core/missing.h"\n'}, "names no file of the tree"),
    ("a source file in no known folder",
     {"title/a.cpp": '#include "core/b.h"\n'}, "outside every folder the build knows"),
]

# Headers the cases' includes lead to.
COMMON = ["core/b.h", "hands/b.h", "arcade/sports/b.h", "arcade/story/b.h", "scenes/prefabs/rig.h",
          "tests/support/player.h", "app/game/launch_options.h", "platform/physics/scene.h",
          "platform/include/platform/core/world.h"]

TABLE_CASES = [
    ("an edge without its reason", "folder core\nfolder hands\nhands -> core\n", "gives no reason"),
    ("an edge to an unknown folder", "folder core\ncore -> phone  calls\n",
     "phone is not a folder of the table"),
]


def run(check, files, table):
    with tempfile.TemporaryDirectory() as root:
        for path, text in [(p, "#pragma once\n") for p in COMMON] + list(files.items()):
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        table_path = os.path.join(root, "cmake", "layers.txt")
        os.makedirs(os.path.dirname(table_path), exist_ok=True)
        with open(table_path, "w", encoding="utf-8") as f:
            f.write(table)
        done = subprocess.run([sys.executable, check, "--root", root], capture_output=True,
                              text=True, check=False)
        return done.returncode, done.stdout + done.stderr


def main():
    check = sys.argv[1]
    failures = []
    cases = [(what, files, table_text, expected) for what, files, expected in CASES
             for table_text in [TABLE]]
    cases += [(what, {}, table_text, expected) for what, table_text, expected in TABLE_CASES]
    for what, files, table_text, expected in cases:
        code, output = run(check, files, table_text)
        if expected is None and code != 0:
            failures.append(f"{what}: expected no findings, got:\n{output}")
        elif expected is not None and (code != 1 or expected not in output):
            failures.append(f"{what}: expected exit 1 with \"{expected}\", got {code}:\n{output}")
    for f in failures:
        print("FAIL", f)
    print(f"{len(cases) - len(failures)} of {len(cases)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
