#!/usr/bin/env python3
"""The DEP-5 copyright file made from content/CREDITS: every installed file
of the real content is named by a section; a small fixture tree shows each
refusal (a missing field, a licence without a text, a stale name, an
uncredited file) and how entries and later sections come out."""
import atexit
import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.environ.get("MARROWFEN_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "copyright"))
import make_copyright as mc  # noqa: E402

HEADER = "# comment\n\n"
OWN = "Own\n---\nFiles: content/art/* content/CREDITS\nCopyright: 2026 Us\nLicense: proprietary\nOur art.\n\n"
BOOK = ("Book\n----\nEntries: content/pages/{}/*\nLicense: public-domain\nFrom the clip art.\n"
        "  Cat: animals/cat.svg (Cartoon Cat, by Gerald G.)\n\n")


class Fixture:
    def __init__(self, credits, files):
        self.root = tempfile.mkdtemp(prefix="marrowfen-credits.")
        atexit.register(shutil.rmtree, self.root, True)
        for f in files:
            path = os.path.join(self.root, f)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "w").close()
        self.credits = os.path.join(self.root, "content", "CREDITS")
        os.makedirs(os.path.dirname(self.credits), exist_ok=True)
        with open(self.credits, "w") as f:
            f.write(credits)

    def build(self):
        return mc.build(self.credits, self.root)


class RealContent(unittest.TestCase):
    def test_every_installed_content_file_is_credited_and_every_licence_has_its_text(self):
        text = mc.build()  # raises, naming the file or line, otherwise
        self.assertTrue(text.startswith("Format: " + mc.FORMAT))
        files = mc.installed_content()
        self.assertGreater(len(files), 100)
        # build() refuses a file that only the catch-all for the code would name.
        for name in ("content/audio/clips/vo_welcome.ogg", "content/audio/clips/music_title.ogg",
                     "content/icons/marrowfen-16.png"):
            self.assertIn(name, files)
        for licence in ("proprietary", "EST-2003", "MIT", "public-domain"):
            self.assertIn("\nLicense: %s\n " % licence, text)


class Refusals(unittest.TestCase):
    def test_each_fault_is_refused_naming_where(self):
        cases = [
            ("no licence", HEADER + "Own\n---\nFiles: content/art/*\nCopyright: Us\n", ["content/art/a.png"],
             "content/CREDITS:3: 'Own' has no License"),
            ("no copyright", HEADER + "Own\n---\nFiles: content/art/*\nLicense: proprietary\n",
             ["content/art/a.png"], "'Own' has no Copyright"),
            ("licence without a text", OWN.replace("proprietary", "WTFPL"), ["content/art/a.png"],
             "names the licence WTFPL, which has no text"),
            ("stale name", OWN + "Old\n---\nFiles: content/gone/*\nCopyright: X\nLicense: MIT\n",
             ["content/art/a.png"], "content/CREDITS:8: content/gone/* names no file"),
            ("uncredited file", OWN, ["content/art/a.png", "content/new/b.png"],
             "content/new/b.png is named by no section of content/CREDITS"),
            ("entries without {}", OWN + BOOK.replace("{}", "x"), ["content/art/a.png"],
             "Entries needs {} where the entry's name goes"),
        ]
        for label, credits, files, problem in cases:
            with self.subTest(label):
                fixture = Fixture(credits, files)
                with self.assertRaises(mc.CreditsError) as caught:
                    fixture.build()
                self.assertIn(problem, str(caught.exception))

    def test_manifests_are_not_installed_so_need_no_credit(self):
        Fixture(OWN, ["content/art/a.png", "content/new/a.manifest"]).build()


class Output(unittest.TestCase):
    def test_entries_become_sections_of_their_own_after_the_catch_all(self):
        text = Fixture(HEADER + OWN + BOOK, ["content/art/a.png", "content/pages/Cat/Cat.png"]).build()
        stanzas = text.split("\n\n")
        self.assertEqual(stanzas[1], "Files: *\nCopyright: 2026 The Marrowfen team\nLicense: proprietary")
        self.assertEqual(stanzas[2], "Files: content/art/* content/CREDITS\nCopyright: 2026 Us\nLicense: proprietary\nComment: Our art.")
        self.assertEqual(stanzas[3], "Files: content/pages/Cat/*\nCopyright: Gerald G.\nLicense: public-domain\n"
                                     "Comment: Cat: animals/cat.svg (Cartoon Cat)")
        # Licence texts once each, blank lines as " .".
        self.assertEqual(text.count("\nLicense: public-domain\n "), 1)
        self.assertIn("\n .\n", text)

    def test_an_entry_may_name_its_own_licence_and_parentheses_stay_in_title_and_author(self):
        book = BOOK.replace("License: public-domain", "License: MIT") + \
            "  Egg: food/egg.svg (Egg (B and W), by J. Balin (j@x.fr)), public domain\n"
        text = Fixture(HEADER + OWN + book, ["content/art/a.png", "content/pages/Cat/a", "content/pages/Egg/a"]).build()
        self.assertIn("Files: content/pages/Cat/*\nCopyright: Gerald G.\nLicense: MIT\n", text)
        self.assertIn("Files: content/pages/Egg/*\nCopyright: J. Balin (j@x.fr)\nLicense: public-domain\n"
                      "Comment: Egg: food/egg.svg (Egg (B and W))", text)

    def test_patterns_match_as_dep5_says(self):
        cases = [("content/*", "content/a/b.png", True), ("content/a?.png", "content/ab.png", True),
                 ("content/a?.png", "content/a/.png", True), ("content/[ab].png", "content/a.png", False),
                 ("content/a.png", "content/a.pngx", False)]
        for pattern, path, expected in cases:
            self.assertEqual(mc.matches(pattern, path), expected, (pattern, path))


if __name__ == "__main__":
    unittest.main()
