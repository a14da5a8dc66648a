#!/usr/bin/env python3
"""Tests of tools/catalog/make_catalog.py on a small content tree."""
import importlib.util
import json
import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.environ.get("MARROWFEN_SOURCE_DIR") or os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.dirname(os.path.abspath(__file__)))))
spec = importlib.util.spec_from_file_location("make_catalog", os.path.join(ROOT, "tools/catalog/make_catalog.py"))
make_catalog = importlib.util.module_from_spec(spec)
spec.loader.exec_module(make_catalog)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class CatalogToolTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.content = os.path.join(self.tmp.name, "content")
        write(os.path.join(self.content, "brushes/crayon.json"), "{}")
        write(os.path.join(self.content, "brushes/marker.json"), "{}")
        write(os.path.join(self.content, "texts/title.txt"), "Hi")
        write(os.path.join(self.tmp.name, "secret.txt"), "no")

    def tearDown(self):
        self.tmp.cleanup()

    def run_tool(self, manifest, partial=None):
        write(os.path.join(self.content, "own.manifest"), manifest)
        if partial is not None:
            write(os.path.join(self.content, "audio/audio_catalog.json"), json.dumps(partial))
        catalog = make_catalog.build(self.content, defaults=None)
        return catalog, json.loads(catalog.to_json())["assets"]

    def test_rules_lines_and_partials_merge_sorted_with_stable_guids(self):
        manifest = ("# comment\n\n"
                    "Brushes/{stem} | Brush | brushes/*.json | brushes\n"
                    "Title | Text | texts/title.txt | ui, menus | keys=TitleText guid=" + "ab" * 16 + "\n")
        partial = {"assets": [{"address": "Audio/tap", "guid": "cd" * 16, "type": "AudioConfig",
                               "file": "texts/title.txt", "labels": ["audio"]}]}
        catalog, assets = self.run_tool(manifest, partial)
        self.assertEqual(catalog.problems, [])
        self.assertEqual([a["address"] for a in assets], ["Audio/tap", "Brushes/crayon", "Brushes/marker", "Title"])
        crayon = assets[1]
        self.assertEqual(crayon, {"address": "Brushes/crayon", "guid": make_catalog.stable_guid("Brushes/crayon"),
                                  "type": "Brush", "file": "brushes/crayon.json", "labels": ["brushes"]})
        self.assertEqual(len(crayon["guid"]), 32)
        self.assertEqual(assets[3]["labels"], ["ui", "menus"])
        self.assertEqual(assets[3]["keys"], ["TitleText"])
        self.assertEqual(assets[3]["guid"], "ab" * 16)
        # Same inputs, same bytes.
        self.assertEqual(make_catalog.build(self.content).to_json(), catalog.to_json())

    def test_problems_are_reported_per_line_and_skipped(self):
        manifest = ("Missing | Text | texts/none.txt\n"
                    "Escape | Text | ../secret.txt\n"
                    "Nothing/{stem} | Text | sounds/*.wav\n"
                    "Title | Text | texts/title.txt\n"
                    "Title | Text | brushes/crayon.json\n"
                    "BadGuid | Text | texts/title.txt | | guid=xyz\n"
                    "too few fields\n")
        catalog, assets = self.run_tool(manifest)
        self.assertEqual([a["address"] for a in assets], ["Title"])
        texts = "\n".join(catalog.problems)
        for fragment in ["own.manifest:1: 'Missing': file 'texts/none.txt' does not exist",
                         "own.manifest:2: 'Escape': file '../secret.txt' is outside the content folder",
                         "own.manifest:3: rule 'sounds/*.wav' matches no file",
                         "own.manifest:5: duplicate address 'Title' dropped",
                         "own.manifest:6: 'BadGuid': guid 'xyz' is not 32 hex digits",
                         "own.manifest:7: expected"]:
            self.assertIn(fragment, texts)
        self.assertEqual(len(catalog.problems), 6)

    def test_check_mode_reports_a_stale_catalog(self):
        write(os.path.join(self.content, "own.manifest"), "Title | Text | texts/title.txt\n")
        out = os.path.join(self.tmp.name, "catalog.json")
        none = ["--defaults", ""]
        self.assertEqual(make_catalog.main(["--content", self.content, "--out", out] + none), 0)
        self.assertEqual(make_catalog.main(["--content", self.content, "--out", out, "--check"] + none), 0)
        write(os.path.join(self.content, "own.manifest"), "Title2 | Text | texts/title.txt\n")
        self.assertEqual(make_catalog.main(["--content", self.content, "--out", out, "--check"] + none), 1)

    def test_a_copied_tree_keeps_the_defaults_manifest(self):
        defaults = os.path.join(self.tmp.name, "defaults.manifest")
        write(defaults, "Brushes/{stem} | Brush | brushes/*.json | brushes\nTitle | Text | texts/title.txt\n")
        write(os.path.join(self.content, "own.manifest"), "Title | Text | texts/title.txt | ui\n")
        copy = os.path.join(self.tmp.name, "copy")
        shutil.copytree(self.content, copy)
        out = os.path.join(self.tmp.name, "copy.json")
        self.assertEqual(make_catalog.main(["--content", copy, "--out", out, "--defaults", defaults]), 0)
        with open(out, encoding="utf-8") as f:
            assets = {a["address"]: a for a in json.load(f)["assets"]}
        self.assertEqual(sorted(assets), ["Brushes/crayon", "Brushes/marker", "Title"])
        self.assertEqual(assets["Title"]["labels"], ["ui"], "the tree's own manifest wins over the defaults")


if __name__ == "__main__":
    unittest.main()
