#!/usr/bin/env python3
"""Writes the package's machine-readable copyright file (Debian's DEP-5
format) from content/CREDITS, whose top explains its format, and checks it
against the content that is installed.

    tools/copyright/make_copyright.py OUT              # writes OUT (the build does)
    tools/copyright/make_copyright.py --check          # checks it covers the content (a test)

The file opens with the project's own "Files: *" section (its code and
everything else in the source), then one section per CREDITS section with
files, one per entry of an "Entries:" section, and the text of every
licence named (tools/copyright/licenses/<name>.txt). Sections without files
(material used at run time from its own package) become the header's
comment. A write fails, naming the CREDITS line, when a section lacks a
field or names a licence without a text; --check also fails when a section
names files that do not exist, or an installed content file is named by no
section (so new content cannot ship without its credit).
Python standard library only; the same input gives the same bytes.
"""
import fnmatch
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
CREDITS = os.path.join(ROOT, "content", "CREDITS")
LICENSES = os.path.join(HERE, "licenses")

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
PROJECT = {
    "name": "marrowfen",
    "contact": "The Marrowfen team <team@marrowfen.org>",
    "copyright": "2026 The Marrowfen team",
    "license": "proprietary",
}
# Installed files under content/ are all but these (cmake/install.cmake).
NOT_INSTALLED = ("*.manifest",)
# "  Name: origin (title, by author)", optionally followed by ", licence".
ENTRY = re.compile(r"^  ([A-Za-z0-9_]+): (\S+) \((.*), by (.*)\)(?:, ([^()]+))?$")


class CreditsError(Exception):
    pass


def parse(text, name="content/CREDITS"):
    """The sections of a CREDITS text: dicts with title, files (patterns),
    copyright (lines), license, comment (lines), line (where it starts)."""
    lines = text.split("\n")
    sections = []
    current = None
    field = None
    for number, line in enumerate(lines, 1):
        if line.startswith("#"):
            continue
        following = lines[number] if number < len(lines) else ""
        if line and not line.startswith(" ") and re.fullmatch(r"-{3,}", following) and len(following) >= len(line) - 2:
            current = {"title": line, "files": [], "entries": None, "copyright": [], "license": None,
                       "comment": [], "items": [], "line": number}
            sections.append(current)
            field = None
            continue
        if re.fullmatch(r"-{3,}", line) or current is None:
            if line.strip() and current is None:
                raise CreditsError("%s:%d: text before the first section" % (name, number))
            continue
        m = re.match(r"^(Files|Entries|Copyright|License): ?(.*)$", line)
        if m:
            field, value = m.group(1), m.group(2).strip()
            if field == "Files":
                current["files"] += value.split()
            elif field == "Entries":
                current["entries"] = value
            elif field == "Copyright":
                current["copyright"].append(value)
            else:
                if current["license"]:
                    raise CreditsError("%s:%d: a second License in '%s'" % (name, number, current["title"]))
                current["license"] = value
            continue
        if line.startswith(" ") and not line.startswith("  ") and field in ("Files", "Copyright"):
            if field == "Files":
                current["files"] += line.split()
            else:
                current["copyright"].append(line.strip())
            continue
        field = None
        entry = ENTRY.match(line)
        if current["entries"] is not None and entry:
            current["items"].append((number,) + entry.groups())
        elif line.strip() or current["comment"]:
            current["comment"].append(line.strip())
    for s in sections:
        while s["comment"] and not s["comment"][-1]:
            s["comment"].pop()
    return sections


def check_section(s, name):
    where = "%s:%d: '%s'" % (name, s["line"], s["title"])
    has_files = bool(s["files"]) or s["entries"] is not None
    if not has_files:
        return
    if s["files"] and s["entries"] is not None:
        raise CreditsError(where + " has both Files and Entries")
    if not s["license"]:
        raise CreditsError(where + " has no License")
    if s["entries"] is None and not s["copyright"]:
        raise CreditsError(where + " has no Copyright")
    if s["entries"] is not None:
        if "{}" not in s["entries"]:
            raise CreditsError(where + ": Entries needs {} where the entry's name goes")
        if not s["items"]:
            raise CreditsError(where + " has Entries but no entry lines ('  Name: origin (title, by author)')")
    named = [s["license"]] + [entry_licence(item[5], s["license"]) for item in s["items"]]
    for licence in [n for expression in named for n in licence_names(expression)]:
        if not os.path.isfile(os.path.join(LICENSES, licence + ".txt")):
            raise CreditsError("%s names the licence %s, which has no text in tools/copyright/licenses/"
                               % (where, licence))


def entry_licence(named, default):
    """An entry's own licence ("public domain" is the text public-domain.txt), else its section's."""
    return re.sub(r"\s+", "-", named.strip()) if named else default


def licence_names(expression):
    return [part for part in re.split(r"\s+(?:and|or)\s+", expression.strip()) if part]


def stanzas(sections):
    """(files, copyright lines, license, comment lines, CREDITS line) for each Files section, in order."""
    out = []
    for s in sections:
        if s["entries"] is not None:
            for number, entry, origin, title, author, licence in s["items"]:
                out.append(([s["entries"].replace("{}", entry)], [author], entry_licence(licence, s["license"]),
                             ["%s: %s (%s)" % (entry, origin, title)], number))
        elif s["files"]:
            out.append((s["files"], s["copyright"], s["license"], s["comment"], s["line"]))
    return out


def matches(pattern, path):
    # DEP-5: * matches any characters including '/', ? one; fnmatch's [...] is not part of it.
    regex = "".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in pattern)
    return re.fullmatch(regex, path) is not None


def installed_content(root=ROOT):
    """Paths from the checkout's root of every file under content/ that is installed."""
    out = []
    for folder, dirs, files in os.walk(os.path.join(root, "content")):
        dirs.sort()
        for f in sorted(files):
            if any(fnmatch.fnmatch(f, p) for p in NOT_INSTALLED):
                continue
            out.append(os.path.relpath(os.path.join(folder, f), root))
    return out


def check_coverage(entries, files, name, root=ROOT):
    """Every installed content file is named by a section, and every pattern names a file."""
    problems = []
    for patterns, _, _, _, line in entries:
        for p in patterns:
            if not any(matches(p, f) for f in files) and not os.path.exists(os.path.join(root, p)):
                problems.append("%s:%d: %s names no file" % (name, line, p))
    for f in files:
        if not any(matches(p, f) for patterns, *_ in entries for p in patterns):
            problems.append("%s is named by no section of %s" % (f, name))
    return problems


def field(name, lines):
    """A DEP-5 field: the first line after the name, the rest indented, blank lines as ' .'."""
    first, rest = (lines[0] if lines else ""), lines[1:]
    out = "%s: %s\n" % (name, first) if first else "%s:\n" % name
    for l in rest:
        out += " %s\n" % (l if l.strip() else ".")
    return out


def render(sections):
    runtime = [s for s in sections if not s["files"] and s["entries"] is None]
    header = ["Material the game uses at run time from its own Debian packages:"]
    for s in runtime:
        header += [""] + [s["title"] + ":"] + s["comment"]
    text = "Format: %s\n" % FORMAT
    text += "Upstream-Name: %s\n" % PROJECT["name"]
    text += "Upstream-Contact: %s\n" % PROJECT["contact"]
    text += "Source: the marrowfen source package; content/ is made by the programs in tools/\n"
    text += field("Comment", header) if runtime else ""
    text += "\nFiles: *\nCopyright: %s\nLicense: %s\n" % (PROJECT["copyright"], PROJECT["license"])
    used = [PROJECT["license"]]
    for patterns, copyright, licence, comment, _ in stanzas(sections):
        text += "\n" + field("Files", [" ".join(patterns)])
        text += field("Copyright", copyright)
        text += "License: %s\n" % licence
        if comment:
            text += field("Comment", comment)
        used += licence_names(licence)
    for licence in sorted(set(used), key=used.index):
        with open(os.path.join(LICENSES, licence + ".txt"), encoding="utf-8") as f:
            body = f.read().rstrip("\n").split("\n")
        text += "\n" + field("License", [licence] + body)
    return text


def build(credits_path=CREDITS, root=ROOT, coverage=True):
    name = os.path.relpath(credits_path, root)
    with open(credits_path, encoding="utf-8") as f:
        sections = parse(f.read(), name)
    for s in sections:
        check_section(s, name)
    if coverage:
        problems = check_coverage(stanzas(sections), installed_content(root), name, root)
        if problems:
            raise CreditsError("\n".join(problems))
    return render(sections)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        text = build(coverage=argv[1] == "--check")
    except CreditsError as e:
        print("make_copyright: %s" % e, file=sys.stderr)
        return 1
    if argv[1] != "--check":
        out = argv[1]
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
