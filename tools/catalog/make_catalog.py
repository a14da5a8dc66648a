#!/usr/bin/env python3
"""Writes content/catalog.json, the asset catalog the engine's loader reads.

Usage:
    tools/catalog/make_catalog.py            # regenerate content/catalog.json
    tools/catalog/make_catalog.py --check    # exit 1 when it is out of date
    tools/catalog/make_catalog.py --content DIR --out FILE   # another tree

Sources, merged in this order (the first entry of an address wins; a later
one is reported as a duplicate and dropped):

1. Manifests kept by the owners of content folders: every content/**/*.manifest
   in path order (content/brushes/brushes.manifest, ...).
2. Partial catalogs written by other content generators: every
   content/**/*_catalog.json ({"assets": [entries as below]}).
3. Defaults: tools/catalog/catalog.manifest (--defaults), for content whose
   owner keeps no manifest yet, read for any tree (a copy of content/ too).
   An address given by 1 or 2 silently overrides it.

Manifest format: one asset (or one rule for many files) per line; blank
lines and lines starting with '#' are ignored. Fields are separated by '|'
and trimmed:

    address | type | file | labels | options

  address  the text key the game loads by. In a rule (a file field with
           '*' or '?'), it may use {stem} (file name without extension),
           {name} (file name), {path} (path below content/ without the
           extension) and {dir} (folder below content/).
  type     the asset type name a decoder is registered under: Text,
           Texture, Sprite, AudioClip, AudioConfig, Brush, PageConfig, ...
  file     a path below content/, or a glob ('**' crosses folders).
  labels   comma-separated labels; may be empty. Optional field.
  options  space-separated: guid=<32 hex digits> to fix the GUID (for
           instance to give a texture and a sprite of one image the same
           GUID), keys=<k1,k2> for extra keys. Optional field.

    Brushes/{stem}          | Brush      | brushes/*.json               | brushes
    Pages/TestPage/{stem}   | Sprite     | pages/TestPage/*-Outline.png |
    Title                   | Text       | texts/title.txt              | ui, menus | keys=TitleText

Each entry of the catalog: address, guid, type, file (relative to
content/), labels, and keys when there are any. The GUID is the MD5 of the
address unless fixed, so regenerating never changes the GUID of an asset
whose address stays. Entries are sorted by address and the JSON is written
with sorted, indented fields, so the same inputs give the same bytes.

Problems (malformed line, missing file, a path leaving content/, a rule
matching nothing, a duplicate address, a bad GUID) are printed as one line
each to standard error naming the manifest and line; the entry is skipped,
the catalog is still written, and the exit status is 1.
"""

import argparse
import glob
import hashlib
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GUID_RE = re.compile(r"^[0-9a-fA-F]{32}$")


def stable_guid(address):
    """The GUID of an address: stable across runs and machines."""
    return hashlib.md5(address.encode("utf-8")).hexdigest()


class Catalog:
    def __init__(self, content):
        self.content = os.path.realpath(content)
        self.entries = {}  # address -> entry
        self.problems = []
        self.defaults = False  # reading the defaults manifest

    def problem(self, where, text):
        self.problems.append(f"{where}: {text}")

    def inside(self, rel):
        """The file's path relative to content/, or None when it leaves it."""
        if not rel or os.path.isabs(rel) or "\\" in rel:
            return None
        full = os.path.realpath(os.path.join(self.content, rel))
        if full != self.content and not full.startswith(self.content + os.sep):
            return None
        return os.path.relpath(full, self.content).replace(os.sep, "/")

    def add(self, where, address, type_name, rel, labels, keys, guid):
        if self.defaults and address in self.entries:
            return None
        if not address or not type_name:
            return self.problem(where, "address and type are required")
        if guid is None:
            guid = stable_guid(address)
        elif not GUID_RE.match(guid):
            return self.problem(where, f"'{address}': guid '{guid}' is not 32 hex digits")
        rel_inside = self.inside(rel)
        if rel_inside is None:
            return self.problem(where, f"'{address}': file '{rel}' is outside the content folder")
        if not os.path.isfile(os.path.join(self.content, rel_inside)):
            return self.problem(where, f"'{address}': file '{rel}' does not exist")
        if address in self.entries:
            return self.problem(where, f"duplicate address '{address}' dropped")
        entry = {"address": address, "guid": guid.lower(), "type": type_name, "file": rel_inside,
                 "labels": list(dict.fromkeys(l for l in labels if l))}
        extra = list(dict.fromkeys(k for k in keys if k))
        if extra:
            entry["keys"] = extra
        self.entries[address] = entry

    def read_manifest(self, path):
        shown = os.path.relpath(path, ROOT) if path.startswith(ROOT) else path
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.strip()
                if not line or line.startswith("#"):
                    continue
                self.read_line(f"{shown}:{number}", line)

    def read_line(self, where, line):
        fields = [f.strip() for f in line.split("|")]
        if len(fields) < 3 or len(fields) > 5:
            return self.problem(where, "expected 'address | type | file | labels | options'")
        address, type_name, pattern = fields[:3]
        labels = [l.strip() for l in fields[3].split(",")] if len(fields) > 3 else []
        guid, keys = None, []
        for option in (fields[4].split() if len(fields) > 4 else []):
            name, _, value = option.partition("=")
            if name == "guid" and value:
                guid = value
            elif name == "keys" and value:
                keys = [k.strip() for k in value.split(",")]
            else:
                return self.problem(where, f"unknown option '{option}'")
        if not any(c in pattern for c in "*?["):
            return self.add(where, address, type_name, pattern, labels, keys, guid)
        if self.inside(pattern.split("*")[0].rsplit("/", 1)[0] or ".") is None:
            return self.problem(where, f"rule '{pattern}' is outside the content folder")
        matches = sorted(glob.glob(os.path.join(self.content, pattern), recursive=True))
        matches = [m for m in matches if os.path.isfile(m)]
        if not matches:
            return self.problem(where, f"rule '{pattern}' matches no file")
        if guid is not None and len(matches) > 1:
            return self.problem(where, "guid= fixes one asset; a rule matching several files cannot use it")
        for match in matches:
            rel = os.path.relpath(match, self.content).replace(os.sep, "/")
            stem_path = os.path.splitext(rel)[0]
            names = {"stem": os.path.basename(stem_path), "name": os.path.basename(rel),
                     "path": stem_path, "dir": os.path.dirname(rel)}
            try:
                concrete = address.format(**names)
            except (KeyError, IndexError, ValueError):
                return self.problem(where, f"address '{address}' uses an unknown placeholder")
            self.add(where, concrete, type_name, rel, labels, keys, guid)

    def read_partial(self, path):
        shown = os.path.relpath(path, self.content)
        try:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
            assets = doc["assets"]
            if not isinstance(assets, list):
                raise TypeError("'assets' is not a list")
        except (OSError, ValueError, KeyError, TypeError) as e:
            return self.problem(shown, f"cannot read partial catalog: {e}")
        for index, e in enumerate(assets):
            where = f"{shown} entry {index}"
            if not isinstance(e, dict):
                self.problem(where, "entry is not an object")
                continue
            self.add(where, e.get("address", ""), e.get("type", ""), e.get("file", ""),
                     e.get("labels", []), e.get("keys", []), e.get("guid"))

    def to_json(self):
        assets = [self.entries[a] for a in sorted(self.entries)]
        return json.dumps({"version": 1, "assets": assets}, indent=2, sort_keys=True) + "\n"


DEFAULTS = os.path.join(ROOT, "tools", "catalog", "catalog.manifest")


def build(content, defaults=DEFAULTS):
    """The catalog of a content tree; `defaults` is the defaults manifest
    (its files are paths below `content` like any other's), None for none.
    A copied tree keeps them: they are read whatever the tree's path."""
    catalog = Catalog(content)
    for m in sorted(glob.glob(os.path.join(catalog.content, "**", "*.manifest"), recursive=True)):
        catalog.read_manifest(m)
    for p in sorted(glob.glob(os.path.join(catalog.content, "**", "*_catalog.json"), recursive=True)):
        catalog.read_partial(p)
    if defaults:
        if not os.path.isfile(defaults):
            catalog.problems.append(f"{defaults}: the defaults manifest does not exist")
            return catalog
        catalog.defaults = True
        catalog.read_manifest(defaults)
    return catalog


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    parser.add_argument("--out", default=None, help="default: <content>/catalog.json")
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--defaults", default=DEFAULTS, help="the defaults manifest; '' for none")
    args = parser.parse_args(argv)
    out = args.out or os.path.join(args.content, "catalog.json")
    catalog = build(args.content, args.defaults or None)
    for p in catalog.problems:
        print(f"[catalog] {p}", file=sys.stderr)
    text = catalog.to_json()
    if args.check:
        try:
            with open(out, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print(f"[catalog] {out} is out of date; run tools/catalog/make_catalog.py", file=sys.stderr)
            return 1
        return 1 if catalog.problems else 0
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, out)
    print(f"[catalog] {len(catalog.entries)} assets -> {os.path.relpath(out, ROOT) if out.startswith(ROOT) else out}")
    return 1 if catalog.problems else 0


if __name__ == "__main__":
    sys.exit(main())
