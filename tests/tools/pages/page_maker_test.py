#!/usr/bin/python3
"""Tests of the page maker (tools/pages/make_page.py) on small line-art fixtures."""
import io
import os
import sys
import tempfile
import unittest

import numpy as np
from PIL import Image, ImageDraw

ROOT = os.environ.get("MARROWFEN_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "pages"))
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
import art  # noqa: E402
import bucket_check  # noqa: E402
import fill_check  # noqa: E402
import check_pages  # noqa: E402
import make_page  # noqa: E402
import measure_clipart  # noqa: E402
from regions import PageRefused, label  # noqa: E402

SIZE = (320, 240)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="320" height="240" viewBox="0 0 320 240">'
            '<g fill="none" stroke="black" stroke-width="4">%s</g></svg>' % body)


# A square whose bottom side has a 6-pixel gap (x 156..162).
SQUARE_WITH_GAP = svg('<path d="M156 190 H80 V50 H240 V190 H162"/>')
# A big circle holding a small ring (about 24 px inside) and a dot ring (about 6 px inside).
CIRCLE_WITH_TINY = svg('<circle cx="160" cy="120" r="90"/><circle cx="130" cy="110" r="14"/>'
                       '<circle cx="200" cy="120" r="5" stroke-width="2"/>')


BLACK_BLOB = ('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">'
              '<circle cx="50" cy="50" r="40" fill="#111"/></svg>')
SIGN_OF_WORDS = ('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect x="5" y="5" width="190" '
                 'height="90" fill="none" stroke="black" stroke-width="3"/>'
                 + "".join('<text x="20" y="%d" font-size="18">WORD %d</text>' % (25 + 20 * i, i) for i in range(4))
                 + '</svg>')
EMBEDDED_PICTURE = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="50" '
                    'height="50"><image width="50" height="50" xlink:href="data:image/png;base64,AAAA"/></svg>')
# A house of filled shapes and no strokes: wall, roof, door and window are
# areas of flat colour, with a soft shading gradient on the wall.
FILLED_HOUSE = ('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">'
                '<defs><linearGradient id="shade" x1="0" x2="1"><stop offset="0" stop-color="#e8c070"/>'
                '<stop offset="1" stop-color="#d8b060"/></linearGradient></defs>'
                '<rect x="30" y="90" width="140" height="100" fill="url(#shade)"/>'
                '<path d="M20 95 L100 20 L180 95 Z" fill="#c03020"/>'
                '<rect x="50" y="120" width="40" height="70" fill="#603010"/>'
                '<rect x="110" y="115" width="40" height="35" fill="#60a0e0"/></svg>')
# A sign made of one black shape drawn to the edges of its view box, with a
# window and two wheels cut out of it: the outline round its silhouette lies
# half outside the drawing, where a tight crop cut it open.
BLACK_SIGN = ('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="80" viewBox="0 0 100 80">'
              '<path fill-rule="evenodd" fill="#000" d="M0 10 Q0 0 10 0 H90 Q100 0 100 10 V80 H0 Z '
              'M20 10 H80 V35 H20 Z M15 50 h20 v20 h-20 Z M65 50 h20 v20 h-20 Z"/></svg>')
# Three parts a finger fits, each with a window about 32 px across inside.
PARTS_WITH_WINDOWS = svg('<rect x="40" y="40" width="240" height="160"/><path d="M120 40 V200 M200 40 V200"/>'
                         + "".join('<rect x="%d" y="60" width="36" height="36"/>' % x for x in (55, 135, 215)))
# A lollipop: a sweet in two halves on a stick about 24 px across, too
# narrow for every usual merge width.
LOLLIPOP = svg('<circle cx="160" cy="80" r="60"/><path d="M100 80 H220"/><path d="M146 138 V230 H169 V138"/>')
# A warning sign: a white triangle in a thick pure red border (as dark as
# black ink by its luminance) round a black bar.
RED_SIGN = ('<svg xmlns="http://www.w3.org/2000/svg" width="120" height="110" viewBox="0 0 120 110">'
            '<path d="M60 8 L112 100 H8 Z" fill="#fff" stroke="#f00" stroke-width="12" stroke-linejoin="round"/>'
            '<rect x="50" y="50" width="20" height="36" fill="#000"/></svg>')
# A fruit shaded by a gradient from yellow to brown, with a soft white
# highlight, on a flat green stalk: two parts, and no line where the
# shading crosses from one shade to the next.
SHADED_FRUIT = ('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200"><defs>'
                '<linearGradient id="g" x1="0" x2="1"><stop offset="0" stop-color="#f8d040"/>'
                '<stop offset="1" stop-color="#a06010"/></linearGradient><radialGradient id="h">'
                '<stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#fff" stop-opacity="0"/>'
                '</radialGradient></defs><circle cx="100" cy="115" r="80" fill="url(#g)"/>'
                '<circle cx="75" cy="85" r="30" fill="url(#h)"/><rect x="80" y="5" width="40" height="32" '
                'fill="#508020"/></svg>')
# Two flat cards of nearly the same yellow side by side: a real edge, though a faint one.
TWO_YELLOWS = ('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120" viewBox="0 0 200 120">'
               '<rect x="0" y="0" width="100" height="120" fill="#f0c040"/>'
               '<rect x="100" y="0" width="100" height="120" fill="#dcac2c"/></svg>')
# A disc cut in three by black hairlines (a third of a canvas pixel wide
# where the page shows them): too faint to be lines unless thickened.
HAIRLINE_DISC = ('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">'
                 '<circle cx="100" cy="100" r="90" fill="#f0e0a0" stroke="#000" stroke-width="0.4"/>'
                 '<path d="M70 12 V188 M130 12 V188" stroke="#000" stroke-width="0.4"/></svg>')
# A ball split in three whose left side lies on and just past the view box's
# edge: rendered without a margin its outline is cut open there.
BALL_AT_THE_EDGE = ('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">'
                    '<g fill="none" stroke="black" stroke-width="3"><circle cx="50" cy="50" r="54"/>'
                    '<path d="M50 -1 V101 M50 50 H101"/></g></svg>')


def first_book_source():
    """The package path of the book's first page's drawing."""
    from book_pages import PAGES
    return PAGES[0][2]


class PageMakerTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()

    def file(self, name, data):
        path = os.path.join(self.tmp.name, name)
        with open(path, "wb") as f:
            f.write(data.encode() if isinstance(data, str) else data)
        return path

    def scan(self, name, draw):
        """A black-on-white PNG scan at twice the canvas size, grey paper."""
        image = Image.new("L", (SIZE[0] * 2, SIZE[1] * 2), 235)
        draw(ImageDraw.Draw(image))
        out = io.BytesIO()
        image.save(out, "PNG")
        return self.file(name, out.getvalue())

    def photo(self):
        """A grey-level noise picture, smoothed: shades everywhere, no lines."""
        rng = np.random.default_rng(3)
        noise = Image.fromarray(rng.integers(60, 200, (60, 80)).astype(np.uint8)).resize((320, 240), Image.BICUBIC)
        out = io.BytesIO()
        noise.save(out, "PNG")
        return out.getvalue()

    def make(self, path, **options):
        """The page maker with the fixtures' defaults: line-art SVGs drawn at the
        canvas size, any number of regions in the figure."""
        options.setdefault("size", SIZE)
        options.setdefault("fit", "exact")
        options.setdefault("convert", False)
        options.setdefault("min_figure", 1)
        return make_page.make_page(path, "Fixture", make_page.Options(**options))

    def assertSoundPage(self, images):
        """Every region one connected area; the page one connected shape; the
        mask is exactly the pixels with a region."""
        regions = images["Regions"].reshape(-1, 4).view(np.uint32).reshape(SIZE[1], SIZE[0])
        page = images["Mask"][:, :, 3] == 255
        self.assertEqual(label(page)[1], 1)
        black = np.array([0, 0, 0, 255], dtype=np.uint8).view(np.uint32)[0]
        np.testing.assert_array_equal(page, regions != black)
        for colour in np.unique(regions[page]):
            self.assertEqual(label(regions == colour)[1], 1, "region %08x is in pieces" % colour)

    def test_shape_with_a_gap_gets_one_region_of_its_own(self):
        def draw(d):
            d.line([(312, 380), (160, 380), (160, 100), (480, 100), (480, 380), (324, 380)], fill=0, width=8)
        for path in (self.file("gap.svg", SQUARE_WITH_GAP), self.scan("gap.png", draw)):
            with self.subTest(path=os.path.basename(path)):
                images, report = self.make(path)
                self.assertEqual((report.regions, report.gaps_closed), (2, 1), str(report))
                regions = images["Regions"]
                inside, background = tuple(regions[120, 160]), tuple(regions[220, 160])
                self.assertNotEqual(inside, background)
                self.assertEqual(tuple(regions[60, 90]), inside)  # a corner of the square, same region
                self.assertSoundPage(images)
        # Without gap closing the bucket would leak: the square is the background.
        with self.assertRaisesRegex(PageRefused, "no closed areas"):
            self.make(self.file("leaky.svg", SQUARE_WITH_GAP), gap=0, wider_gaps=())
        # Closing too narrow a gap is tried again with a wider one.
        images, report = self.make(self.file("leaky.svg", SQUARE_WITH_GAP), gap=2, wider_gaps=(5,))
        self.assertEqual((report.regions, report.gaps_closed), (2, 1), str(report))
        self.assertIn("gaps up to 10 px closed (not 4)", " ".join(report.warnings))

    def test_tiny_regions_are_merged_or_inked(self):
        images, report = self.make(self.file("tiny.svg", CIRCLE_WITH_TINY))
        self.assertEqual((report.regions, report.merged, report.inked), (2, 1, 1), str(report))
        regions, outline = images["Regions"], images["Outline"]
        # The small ring's inside fills with the big circle; the dot is solid line.
        self.assertEqual(tuple(regions[110, 130]), tuple(regions[120, 100]))
        self.assertEqual(outline[120, 200, 3], 255)
        self.assertEqual(outline[120, 100, 3], 0)
        self.assertSoundPage(images)
        # A smaller finger size keeps the small ring as a region.
        _, report = self.make(self.file("tiny.svg", CIRCLE_WITH_TINY), min_across=16)
        self.assertEqual((report.regions, report.merged, report.inked), (3, 0, 1), str(report))

    def test_a_narrow_part_joins_the_figure_never_the_background(self):
        # A body with a leg 24 px wide (under the 40 px merge width) that
        # borders the background along three sides and the body along one.
        def draw(d):
            d.rectangle([(160, 120), (480, 280)], outline=0, width=6)
            d.rectangle([(200, 280), (248, 420)], outline=0, width=6)
            d.line([(320, 120), (320, 280)], fill=0, width=6)
        images, report = self.make(self.scan("leg.png", draw), fit="contain")
        regions = images["Regions"]
        leg, body, background = tuple(regions[175, 112]), tuple(regions[100, 120]), tuple(regions[30, 20])
        self.assertEqual(leg, body, "the leg fills with the body")
        self.assertNotEqual(leg, background)
        self.assertEqual((report.figure_regions, report.merged), (2, 1), str(report))
        self.assertLess(report.leak, 0.02, str(report))
        self.assertSoundPage(images)

    def test_a_drawing_of_small_parts_keeps_them_with_a_smaller_merge_width(self):
        # Three boxes side by side, each about 30 px across at the canvas size:
        # at the 40 px finger width they merge into one region.
        def draw(d):
            for i in range(3):
                d.rectangle([(200 + 70 * i, 180), (270 + 70 * i, 300)], outline=0, width=6)
        images, report = self.make(self.scan("boxes.png", draw), fit="contain", min_figure=3)
        self.assertEqual(report.figure_regions, 3, str(report))
        self.assertIn("merged (not 40)", " ".join(report.warnings))
        _, one = self.make(self.scan("boxes.png", draw), fit="contain", smaller_across=())
        self.assertEqual(one.figure_regions, 1, str(one))
        self.assertSoundPage(images)

    def test_small_parts_are_kept_while_the_figure_has_few_regions(self):
        # At the finger's 40 px the windows merge into their parts (3 regions);
        # aiming for 5 the maker tries 32 px, which keeps them.
        path = self.file("parts.svg", PARTS_WITH_WINDOWS)
        for rich, regions in ((5, 6), (3, 3)):
            with self.subTest(rich_figure=rich):
                images, report = self.make(path, min_figure=3, rich_figure=rich)
                self.assertEqual(report.figure_regions, regions, str(report))
                self.assertEqual("merged (not 40)" in " ".join(report.warnings), regions == 6)
                self.assertSoundPage(images)
        # A stick narrower than every usual width is kept by the rescue width
        # rather than leaving the figure too few regions.
        path = self.file("lollipop.svg", LOLLIPOP)
        images, report = self.make(path, min_figure=3)
        self.assertEqual(report.figure_regions, 3, str(report))
        self.assertIn("narrower than 22 px merged", " ".join(report.warnings))
        self.assertSoundPage(images)
        with self.assertRaisesRegex(PageRefused, "only 2 region"):
            self.make(path, min_figure=3, rescue_across=None)

    def test_a_shape_drawn_to_the_edge_of_its_view_box_keeps_its_outline_closed(self):
        images, report = self.make(self.file("sign.svg", BLACK_SIGN), convert=True, fit="contain", min_figure=3)
        regions = images["Regions"]
        body, background = tuple(regions[140, 160]), tuple(regions[20, 20])
        self.assertNotEqual(body, background, "the sign's body fills with the background")
        problems, figures = check_pages.check(check_pages.Page(regions, images["Mask"], images["Outline"]))
        self.assertEqual((problems, figures["figure"]), ([], 4))

    def test_clip_art_becomes_outlined_areas(self):
        cases = [
            # Filled shapes, no strokes: every shape an area, no grey ink over the wall.
            ("house.svg", FILLED_HOUSE, 4),
            # A stroke past the view box's edge is rendered whole: the ball stays closed.
            ("ball.svg", BALL_AT_THE_EDGE, 3),
            # A saturated red border is an area to colour, not a black line.
            ("red sign.svg", RED_SIGN, 3),
            # Shading and a highlight leave the fruit one area.
            ("shaded fruit.svg", SHADED_FRUIT, 2),
            # ... but an edge between two flat colours stays a line, however alike they are.
            ("two yellows.svg", TWO_YELLOWS, 2),
            # Hairlines are thickened into lines a child sees and the bucket stops at.
            ("hairlines.svg", HAIRLINE_DISC, 3),
        ]
        for name, data, regions in cases:
            with self.subTest(name=name):
                images, report = self.make(self.file(name, data), convert=True, fit="contain", min_figure=2)
                self.assertEqual(report.figure_regions, regions, str(report))
                self.assertLess(report.leak, 0.02, str(report))
                self.assertSoundPage(images)
                ink = images["Outline"][:, :, 3]
                # Ink is lines: hardly any of it is a translucent wash.
                self.assertLess(((ink > 40) & (ink < 200)).sum(), 0.5 * (ink >= 200).sum())

    def test_thousands_of_regions_are_merged_within_the_time_limit(self):
        # 2,000 cells of 22 x 22 px: every one narrower than a finger, wider than a sliver.
        lines = "".join('<path d="M%d 0 V960"/>' % (24 * i) for i in range(51))
        lines += "".join('<path d="M0 %d H1200"/>' % (24 * i) for i in range(41))
        grid = ('<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="960"><g stroke="black" '
                'stroke-width="2">%s</g></svg>' % lines)
        images, report = self.make(self.file("cells.svg", grid), size=(1280, 1040), fit="contain", time_limit=30,
                                   max_regions=2000)
        self.assertGreater(report.merged, 1500, str(report))
        self.assertEqual(report.inked, 0, str(report))

    def test_the_shipped_page_check_finds_leaks_flat_figures_and_slivers(self):
        # A body in three parts with a leg: sound as made, then spoiled three ways.
        def draw(d):
            d.rectangle([(160, 120), (480, 280)], outline=0, width=6)
            d.rectangle([(200, 280), (248, 420)], outline=0, width=6)
            d.line([(267, 120), (267, 280)], fill=0, width=6)
            d.line([(374, 120), (374, 280)], fill=0, width=6)
        images, _ = self.make(self.scan("body.png", draw), fit="contain")
        regions, mask, outline = images["Regions"], images["Mask"], images["Outline"]
        problems, figures = check_pages.check(check_pages.Page(regions, mask, outline))
        self.assertEqual((problems, figures["figure"]), ([], 3))

        def spoiled(change):
            r = regions.copy()
            change(r)
            return " ".join(check_pages.check(check_pages.Page(r, mask, outline))[0])
        background = regions[30, 20].copy()
        cases = {
            # The left part and the leg fill with the background: a leak, and two figure regions left.
            "the figure leaks: .*the figure is only 2 region": lambda r: r.__setitem__(
                np.all(r == regions[100, 110], axis=2), background),
            # A strip of the body 8 px wide coloured as a region of its own.
            "[78] px across: no room for a finger": lambda r: r[:, :, :][95:175, 200:208].__setitem__(
                Ellipsis, (1, 2, 3, 255)),
            # A hole in the region map inside the page.
            "page pixels have no region": lambda r: r[100:110, 180:190].__setitem__(Ellipsis, (0, 0, 0, 255)),
        }
        for problem, change in cases.items():
            with self.subTest(problem=problem):
                self.assertRegex(spoiled(change), problem)

    def test_the_bucket_check_finds_a_region_the_game_filled_wrong(self):
        # A page at the book's size, its fills simulated and shown where the
        # game shows the page at the check's screen size.
        def draw(d):
            d.rectangle([(160, 120), (480, 280)], outline=0, width=6)
            d.line([(320, 120), (320, 280)], fill=0, width=6)
        images, _ = self.make(self.scan("halves.png", draw), size=(640, 480), fit="contain")
        prefix = os.path.join(self.tmp.name, "Halves")
        for kind, image in images.items():
            art.write_file("%s-%s.png" % (prefix, kind), art.compact_png_bytes(image))
        points, _ = bucket_check.page_taps(prefix, 640, 480)
        filled = Image.fromarray(fill_check.simulate(images["Regions"], images["Mask"], images["Outline"], points))
        screen = Image.new("RGBA", bucket_check.SCREEN, (200, 220, 240, 255))
        screen.paste(filled.resize((320, 240), Image.BOX), (84, 58))
        shot = np.asarray(screen)
        self.assertEqual(bucket_check.compare(prefix, points, shot), [])
        # The game filling the first two regions with each other's colour.
        swapped = bucket_check.compare(prefix, [points[1], points[0]] + points[2:], shot)
        self.assertEqual(len(swapped), 2, swapped)
        self.assertRegex(swapped[0], "region 0 at .*: 0 % shows #6AD37B, mostly #FEC80A")

    def test_unsound_line_art_is_refused_with_its_reason(self):
        grid = "".join('<rect x="%d" y="%d" width="44" height="44"/>' % (20 + 50 * i, 20 + 50 * j)
                       for i in range(6) for j in range(4))
        cases = [
            ("missing.svg", None, {}, "does not exist"),
            ("garbage.png", b"\x89PNG not really", {}, "unreadable picture file"),
            ("broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><g>", {}, "unreadable SVG file"),
            ("blank.svg", svg(""), {"frame": False}, "no lines"),
            ("scribble.svg", svg('<path d="M40 40 L200 90 L100 200"/>'), {}, "no closed areas"),
            ("grid.svg", svg(grid), {"max_regions": 20, "min_across": 10}, "too much detail: 25 regions"),
            ("apart.svg", svg('<circle cx="80" cy="120" r="50"/><circle cx="240" cy="120" r="50"/>'),
             {"frame": False}, "2 separate pieces"),
            # Clip art through the conversion, as the page maker takes it by default.
            ("blob.svg", BLACK_BLOB, {"convert": True, "min_figure": 3}, "silhouette"),
            ("sign.svg", SIGN_OF_WORDS, {"convert": True}, "text: 4 text elements"),
            ("photo.svg", EMBEDDED_PICTURE, {"convert": True}, "embeds 1 picture"),
            ("photo.png", self.photo(), {}, "a photo"),
            ("grid.svg", svg(grid), {"time_limit": 1e-6}, "too much detail: .* longer than"),
        ]
        for name, data, options, reason in cases:
            with self.subTest(name=name):
                path = os.path.join(self.tmp.name, name) if data is None else self.file(name, data)
                with self.assertRaisesRegex(PageRefused, reason):
                    self.make(path, **options)

    def test_the_clip_art_sample_takes_simple_drawings_outside_the_book(self):
        # A small package tree: which files count as simple clip art.
        ladybird = svg('<circle cx="160" cy="120" r="80"/>')
        files = {
            "animals/cat.svg": (svg('<rect x="10" y="10" width="50" height="50"/>'), True),
            "food/deep/pear.svg": (svg('<circle cx="60" cy="60" r="40"/>'), True),
            "recreation/toys/ball.svg": (svg('<circle cx="50" cy="50" r="30"/>'), True),
            "animals/sign.svg": (SIGN_OF_WORDS, False),                       # text
            "animals/photo.svg": (EMBEDDED_PICTURE, False),                   # a raster picture
            "animals/busy.svg": (svg('<path d="M0 0 H5"/>' * 151), False),    # too many shapes
            "animals/big.svg": (svg('<path d="M0 0 H5"/>' + " " * 60001), False),  # too large a file
            "office/stapler.svg": (svg('<rect x="1" y="1" width="9" height="9"/>'), False),  # not a thing to colour
            first_book_source(): (ladybird, False),                       # a book page's source
            "animals/ladybird_copy.svg": (ladybird, False),                   # ... under another name
        }
        root = os.path.join(self.tmp.name, "svg")
        for rel, (data, _) in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            self.file(os.path.join("svg", rel), data)
        self.assertEqual(measure_clipart.candidates(root), sorted(rel for rel, (_, ok) in files.items() if ok))

    def test_page_files_are_reproducible_and_listed(self):
        path = self.file("tiny.svg", CIRCLE_WITH_TINY)
        written = []
        for run in ("a", "b"):
            content = os.path.join(self.tmp.name, run)
            images, _ = self.make(path)
            manifest = make_page.write_page(images, "pages/book/Fixture", "Fixture", {"name": "Book-Fixture"},
                                            content=content)
            files = sorted(os.listdir(os.path.dirname(manifest)))
            written.append({f: read(os.path.join(os.path.dirname(manifest), f)) for f in files})
        self.assertEqual(written[0], written[1])
        self.assertEqual(sorted(written[0]), ["Fixture-Mask.png", "Fixture-Outline.png", "Fixture-Regions.png",
                                              "Fixture.json", "Fixture.manifest"])
        manifest = written[0]["Fixture.manifest"].decode()
        self.assertIn("Pages/book/Fixture/Fixture | PaintingPageConfig | pages/book/Fixture/Fixture.json", manifest)
        self.assertIn("Pages/book/Fixture/Fixture-Regions | Texture", manifest)

    def test_compact_png_keeps_every_pixel(self):
        rng = np.random.default_rng(5)
        few = rng.integers(0, 4, (30, 20)).astype(np.uint8) * 60
        cases = {
            "palette": np.dstack([few, few, 255 - few, np.where(few > 0, 255, 0).astype(np.uint8)]),
            "rgb": np.dstack([rng.integers(0, 256, (30, 20, 3)), np.full((30, 20), 255)]).astype(np.uint8),
            "rgba": rng.integers(0, 256, (30, 20, 4)).astype(np.uint8),
        }
        for name, rgba in cases.items():
            with self.subTest(kind=name):
                with Image.open(io.BytesIO(art.compact_png_bytes(rgba))) as im:
                    np.testing.assert_array_equal(np.asarray(im.convert("RGBA")), rgba)


if __name__ == "__main__":
    unittest.main()
