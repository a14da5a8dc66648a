#!/usr/bin/env python3
"""The game's message catalogue: what it must hold, and whether every language has it.

The messages are the English words the code marks (Tr, TrIn, N_, NC_), found
by xgettext, the colouring book's picture names, made from the book the
way the painting screen makes them ("HotDog" -> "the hot dog"), the desktop
entry's and the software-centre metadata's texts (merged back by msgfmt
--desktop and --xml at build time) and the manual page's NAME line.

    tools/i18n/catalogue.py update   # writes po/marrowfen.pot and merges it into every po/<code>.po
    tools/i18n/catalogue.py check    # fails, naming each gap, when a language lacks a message

`check` (run by the tests) fails when the template is out of date with the
code, when a language's catalogue misses a message, leaves it untranslated or
fuzzy, or when a translation drops or invents a {placeholder}. Adding a
language is one more po/<code>.po: `msginit -l <code> -i po/marrowfen.pot -o po/<code>.po`.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PO = os.path.join(ROOT, "po")
POT = os.path.join(PO, "marrowfen.pot")
BOOK = os.path.join(ROOT, "content", "pages", "book", "book.json")
DESKTOP = os.path.join(ROOT, "desktop", "org.marrowfen.Marrowfen.desktop")
METAINFO = os.path.join(ROOT, "desktop", "org.marrowfen.Marrowfen.metainfo.xml.in")
MANUAL = os.path.join(ROOT, "desktop", "marrowfen.6.in")
SOURCE_FOLDERS = ["engine/core", "game", "audio", "loading", "utilities"]
KEYWORDS = ["Tr", "N_", "TrIn:1c,2", "NC_:1c,2"]


def sources():
    out = []
    for folder in SOURCE_FOLDERS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            out += [os.path.relpath(os.path.join(base, f), ROOT) for f in files if f.endswith((".cpp", ".h"))]
    return sorted(out)


def book_picture_names():
    """The book's pictures as the painting screen names them in its title."""
    with open(BOOK) as f:
        pages = json.load(f)["pages"]
    names = []
    for page in pages:
        last = page["page"].rsplit("/", 1)[-1]
        words = re.sub(r"([A-Z])", lambda m: " " + m.group(1).lower(), last).strip()
        names.append(words if words.startswith("my ") else "the " + words)
    return names


def manual_name_line():
    """The summary of the manual page's NAME line: "marrowfen \\- <summary>"."""
    lines = open(MANUAL).read().split("\n")
    at = lines.index(".SH NAME")
    return lines[at + 1].split("\\- ", 1)[1]


def po_quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def write_template(path):
    code = path + ".code"
    subprocess.run(["xgettext", "--language=C++", "--from-code=UTF-8", "--add-comments=TRANSLATORS:",
                    "--sort-by-file", "--package-name=marrowfen", "--msgid-bugs-address=team@marrowfen.org",
                    "--no-wrap", "--add-location=file", "-o", code, "--keyword"]  # a bare --keyword: none of gettext's own
                   + [f"--keyword={k}" for k in KEYWORDS] + sources(), cwd=ROOT, check=True)
    text = open(code).read().replace("charset=CHARSET", "charset=UTF-8")
    open(code, "w").write(text)
    desktop = path + ".desktop"
    subprocess.run(["xgettext", "--language=Desktop", "--no-wrap", "--add-location=file", "-o", desktop, DESKTOP],
                   check=True)
    # xgettext knows the metadata's rules by its file name, without ".in".
    metainfo_copy = os.path.join(os.path.dirname(path), "org.marrowfen.Marrowfen.metainfo.xml")
    shutil.copyfile(METAINFO, metainfo_copy)
    metainfo = path + ".metainfo"
    subprocess.run(["xgettext", "--no-wrap", "--add-location=file", "-o", metainfo, metainfo_copy], check=True)
    os.remove(metainfo_copy)
    text = open(metainfo).read().replace("#: " + metainfo_copy, "#: desktop/org.marrowfen.Marrowfen.metainfo.xml.in")
    open(metainfo, "w").write(text.replace("charset=CHARSET", "charset=UTF-8"))
    text = open(desktop).read().replace("#: " + DESKTOP, "#: desktop/org.marrowfen.Marrowfen.desktop")
    open(desktop, "w").write(text.replace("charset=CHARSET", "charset=UTF-8"))
    book = path + ".book"
    with open(book, "w") as f:
        f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
        f.write("#. TRANSLATORS: the manual page's NAME line, after \"marrowfen -\"\n")
        f.write(f'#: desktop/marrowfen.6.in\nmsgctxt "manual page"\nmsgid {po_quote(manual_name_line())}\nmsgstr ""\n\n')
        for name in sorted(set(book_picture_names())):
            f.write("#. TRANSLATORS: a picture of the colouring book, with its article, as it\n"
                    "#. stands in \"Colour in {name}!\"\n")
            f.write(f'#: content/pages/book/book.json\nmsgctxt "book picture"\nmsgid {po_quote(name)}\nmsgstr ""\n\n')
    subprocess.run(["msgcat", "--use-first", "--no-wrap", "-o", path, code, book, desktop, metainfo], check=True)
    for part in (code, book, desktop, metainfo):
        os.remove(part)
    # No creation date: the template changes only when its messages do.
    text = open(path).read()
    text = re.sub(r'"POT-Creation-Date: [^"]*"\n', "", text)
    open(path, "w").write(text)


def languages():
    return sorted(f[:-3] for f in os.listdir(PO) if f.endswith(".po"))


def entries(path):
    """(context, msgid) -> (msgstr, fuzzy) of a catalogue, by msgattrib's plain output."""
    out = subprocess.run(["msgcat", "--no-wrap", "--sort-output", path], capture_output=True, text=True, check=True)
    result = {}
    block = []
    for line in out.stdout.split("\n") + [""]:
        if line.strip():
            block.append(line)
            continue
        if block:
            ctx, msgid, msgstr, fuzzy, field = None, None, None, False, None
            for b in block:
                if b.startswith("#,") and "fuzzy" in b:
                    fuzzy = True
                m = re.match(r'^(msgctxt|msgid|msgstr) (".*")$', b)
                if m:
                    field = m.group(1)
                    value = json.loads(m.group(2))
                    if field == "msgctxt":
                        ctx = value
                    elif field == "msgid":
                        msgid = value
                    else:
                        msgstr = value
                elif b.startswith('"') and field:
                    value = json.loads(b)
                    if field == "msgid":
                        msgid += value
                    elif field == "msgstr":
                        msgstr += value
            if msgid:  # not the header
                result[(ctx, msgid)] = (msgstr or "", fuzzy)
            block = []
    return result


def placeholders(text):
    return sorted(re.findall(r"\{[a-z_]+\}", text))


def check():
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, "marrowfen.pot")
        write_template(fresh)
        wanted = set(entries(fresh))
    committed = set(entries(POT))
    for ctx, msgid in sorted(wanted - committed, key=str):
        problems.append(f"po/marrowfen.pot lacks {msgid!r}" + (f" ({ctx})" if ctx else "") +
                        ": run tools/i18n/catalogue.py update and translate it")
    for ctx, msgid in sorted(committed - wanted, key=str):
        problems.append(f"po/marrowfen.pot still has {msgid!r}, which the code no longer uses: run "
                        "tools/i18n/catalogue.py update")
    for code in languages():
        have = entries(os.path.join(PO, code + ".po"))
        for key in sorted(wanted, key=str):
            ctx, msgid = key
            where = f"po/{code}.po: {msgid!r}" + (f" ({ctx})" if ctx else "")
            if key not in have:
                problems.append(f"{where} is missing")
                continue
            msgstr, fuzzy = have[key]
            if not msgstr:
                problems.append(f"{where} is not translated")
            elif fuzzy:
                problems.append(f"{where} is marked fuzzy")
            elif placeholders(msgstr) != placeholders(msgid):
                problems.append(f"{where} has placeholders {placeholders(msgstr)}, not {placeholders(msgid)}")
    for p in problems:
        print("[catalogue] " + p)
    print(f"[catalogue] {len(languages())} languages, {len(wanted)} messages, {len(problems)} problems")
    return 1 if problems else 0


def update():
    write_template(POT)
    for code in languages():
        subprocess.run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-fuzzy-matching", "--no-wrap",
                        os.path.join(PO, code + ".po"), POT], check=True)
    return 0


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "update":
        return update()
    if command == "check":
        return check()
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
