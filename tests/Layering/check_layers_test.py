#!/usr/bin/env python3
"""scripts/check-layers on small trees: a tree that keeps the declared order of
its Classes/ folders passes; an include or a rule that breaks it fails, named
by file and line; --count counts what a tangle adds.

Usage: check_layers_test.py PATH/TO/check-layers
"""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = None

LAYERS = """# bottom first
Common:
Model:       Common
Shop:        Common Model
Till:        Common Model
Application: Common Model Shop Till
"""

# A tree that keeps the order: each folder includes only folders named on its line.
GOOD = {
    "Classes/LAYERS": LAYERS,
    "Classes/Common/Text.h": '#pragma once\n#include "Base/Value.h"\n',
    "Classes/Model/Item.h": '#pragma once\n#include "Common/Text.h"\n',
    "Classes/Model/Item.cpp": '#include "Model/Item.h"\n',
    "Classes/Shop/Shelf.h": '#pragma once\n#include "Model/Item.h"\n',
    "Classes/Shop/Shelf.cpp": '#include "Shop/Shelf.h"\n#include "Common/Text.h"\n',
    "Classes/Till/Receipt.h": '#pragma once\n#include "Model/Item.h"\n',
    "Classes/Application/Delegate.cpp": '#include "Shop/Shelf.h"\n#include "Till/Receipt.h"\n',
}


def run(files, *args):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            if text is None:
                continue
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(text)
        done = subprocess.run([sys.executable, CHECK, "--root", root, *args], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def tree(**changes):
    files = dict(GOOD)
    for rel, text in changes.items():
        files[rel.replace("__", "/").replace("_dot_", ".")] = text
    return files


class CheckLayersTest(unittest.TestCase):
    def test_good_tree_passes(self):
        code, out = run(GOOD)
        self.assertEqual(code, 0, out)
        self.assertIn("every include points down", out)

    def test_breaking_the_order_fails_at_the_line(self):
        cases = [
            # what breaks it, the files, the line named
            ("a core folder includes a feature", tree(**{"Classes__Model__Item_dot_cpp":
                                                        '#include "Model/Item.h"\n#include "Shop/Shelf.h"\n'}),
             'Classes/Model/Item.cpp:2: #include "Shop/Shelf.h": Classes/Model may include only Common'),
            ("a feature includes the composition root", tree(**{"Classes__Shop__Shelf_dot_cpp":
                                                               '#include "Application/Delegate.h"\n'}),
             'Classes/Shop/Shelf.cpp:1: #include "Application/Delegate.h": Classes/Shop may include only Common, Model'),
            ("a feature includes a feature beside it", tree(**{"Classes__Till__Receipt_dot_h":
                                                              '#pragma once\n#include "Shop/Shelf.h"\n'}),
             'Classes/Till/Receipt.h:2: #include "Shop/Shelf.h": Classes/Till may include only Common, Model'),
            ("a rule names a folder above its own", tree(**{"Classes__LAYERS": LAYERS.replace(
                "Model:       Common", "Model:       Common Shop")}),
             "Model may include only folders declared above it, not Shop"),
            ("a folder has no rule", tree(**{"Classes__Pantry__Jar_dot_h": '#pragma once\n'}),
             "Classes/Pantry is not declared"),
            ("a rule names no folder", tree(**{"Classes__LAYERS": LAYERS + "Cellar: Common\n"}),
             "Cellar is declared but Classes/Cellar does not exist"),
            ("there is no order", tree(**{"Classes__LAYERS": None}), "have no declared order"),
        ]
        for what, files, named in cases:
            with self.subTest(what):
                code, out = run(files)
                self.assertEqual(code, 1, out)
                self.assertIn(named, out)

    def test_count_of_a_good_tree_finds_no_tangle(self):
        code, out = run(GOOD, "--count")
        self.assertEqual(code, 0, out)
        for line in ("pairs including each other in at least one direction: 6",
                     "pairs including each other both ways: 0",
                     "pairs running upward against the declared order: 0, in 0 include lines",
                     "files outside Application including its headers: 0",
                     "include circles between files of different folders: 0"):
            self.assertIn(line, out)

    def test_count_of_a_tangle(self):
        # The shelf's item includes the shelf back, and a till includes the
        # delegate: two upward pairs in three lines, one circle of two files.
        files = tree(**{"Classes__Model__Item_dot_cpp": '#include "Model/Item.h"\n#include "Shop/Shelf.h"\n',
                        "Classes__Till__Receipt_dot_cpp": '#include "Application/Delegate.h"\n'
                                                          '#include "Application/Delegate.h"\n'})
        code, out = run(files, "--count")
        self.assertEqual(code, 0, out)
        for line in ("pairs including each other both ways: 2",
                     "pairs running upward against the declared order: 2, in 3 include lines",
                     "include lines outside the declared rules: 3",
                     "files outside Application including its headers: 1",
                     "include circles between files of different folders: 2 (files: 2, 2)",
                     "circle: Model/Item Shop/Shelf"):
            self.assertIn(line, out)


if __name__ == "__main__":
    CHECK = sys.argv.pop(1)
    unittest.main()
