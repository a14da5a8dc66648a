#!/usr/bin/python3
"""scripts/check-layering on a three-library tree: each fault is caught and named."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.environ.get("MARROWFEN_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check-layering")

# engine/core <- painting/brush <- game/shell, as in the real checkout.
TREE = {
    "CMakeLists.txt": "set(MARROWFEN_FOLDERS\n  engine/core\n  engine/render\n  painting/brush\n  game/shell\n)\n",
    "engine/core/CMakeLists.txt": "marrowfen_library(engine_core)\n",
    "engine/core/log.h": "#pragma once\n#include <string>\n",
    "engine/core/simd.cpp": 'bool Avx() { return __builtin_cpu_supports("avx"); }\n',
    "engine/render/CMakeLists.txt": "marrowfen_library(engine_render DEPS marrowfen::engine_core)\n",
    "engine/render/draw.h": '#pragma once\n#include "engine/core/log.h"\n',
    "painting/brush/CMakeLists.txt": "marrowfen_library(painting_brush\n  DEPS marrowfen::engine_render  # and core through it\n)\n",
    "painting/brush/brush.h": '#pragma once\n#include "engine/core/log.h"\n#include "engine/render/draw.h"\n',
    "game/shell/CMakeLists.txt": "marrowfen_library(game_shell DEPS marrowfen::painting_brush)\n",
    "game/shell/profile.cpp": '#include "painting/brush/brush.h"\n#include "engine/core/log.h"\n#include "stb_image.h"\n',
}


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class CheckLayering(unittest.TestCase):
    def test_a_tree_that_keeps_its_layers_passes(self):
        code, out = run(TREE)
        self.assertEqual(code, 0, out)

    def test_each_bad_include_or_dependency_is_named(self):
        cases = [
            ("the engine includes painting", "engine/core/log.h", '#include "painting/brush/brush.h"\n',
             "engine/core/log.h:1: includes painting/brush/brush.h, and the layers forbid engine/core to use painting/brush"),
            ("painting includes the game", "painting/brush/brush.cpp", '\n#include "game/shell/profile.h"\n',
             "painting/brush/brush.cpp:2: includes game/shell/profile.h, and the layers forbid"),
            ("a library not named as a dependency", "engine/core/time.cpp", '#include "engine/render/draw.h"\n',
             "engine/core/time.cpp:1: includes engine/render/draw.h, from engine/render, which engine/core/CMakeLists.txt"),
            ("test code in a library", "game/shell/menu.cpp", '#include "tests/support/test_support.h"\n',
             "game/shell/menu.cpp:1: includes tests/support/test_support.h, which is no library's"),
            ("a dependency the layers forbid", "engine/render/CMakeLists.txt",
             "marrowfen_library(engine_render DEPS marrowfen::engine_core marrowfen::game_shell)\n",
             "engine/render/CMakeLists.txt: engine/render depends on game/shell"),
            ("a row asking the CPU itself", "engine/render/fill.cpp", '  if (__builtin_cpu_supports("avx2")) {}\n',
             "engine/render/fill.cpp:1: asks the CPU itself"),
        ]
        for name, path, text, fault in cases:
            with self.subTest(name):
                code, out = run({**TREE, path: text})
                self.assertEqual(code, 1, out)
                self.assertIn(fault, out)
                self.assertEqual(out.count("\n"), 2, out)  # the fault and the summary


if __name__ == "__main__":
    unittest.main()
