"""The game's music, written out: one score per scene (title, map,
painting) and one for the completion. Each score is a key, a tempo, a
chord per bar and a melody per bar, arranged below for a small band of
General MIDI instruments. make_music.py renders them.

Melodies are written as "note:beats" tokens ("E5:1 -:0.5" is E5 for a
beat, then half a beat of rest); every bar's tokens add up to the bar.
"""
from midi import Part, pitch

# Triads by chord symbol, as note names without octave.
CHORDS = {
    "C": "C E G", "Dm": "D F A", "Em": "E G B", "F": "F A C", "G": "G B D", "Am": "A C E", "G7": "G B F",
    "D": "D F# A", "Bb": "Bb D F", "Gm": "G Bb D", "Eb": "Eb G Bb", "Cm": "C Eb G", "D7": "D F# C",
}


def chord_pitches(symbol, low):
    """The chord's notes stacked upwards from the first one at or above MIDI note `low`."""
    out = []
    for name in CHORDS[symbol].split():
        p = pitch(name + "0")
        while p < low or (out and p <= out[-1]):
            p += 12
        out.append(p)
    return out


def root(symbol, octave):
    return pitch(CHORDS[symbol].split()[0] + str(octave))


class Score:
    def __init__(self, name, bpm, beats_per_bar, sections, order):
        self.name, self.bpm, self.beats_per_bar = name, bpm, beats_per_bar
        self.sections = sections  # name -> list of (chord, melody) per bar
        self.order = order        # section names, in playing order

    def bars(self):
        for section in self.order:
            for chord, tune in self.sections[section]:
                yield section, chord, tune

    def bar_count(self):
        return sum(len(self.sections[s]) for s in self.order)

    def seconds(self):
        return self.bar_count() * self.beats_per_bar * 60.0 / self.bpm


def _check(score):
    for section, chord, tune in score.bars():
        beats = sum(float(t.split(":")[1]) for t in tune.split())
        if abs(beats - score.beats_per_bar) > 1e-6:
            raise SystemExit(f"[scores] {score.name} {section} bar '{tune}' lasts {beats} beats")


# ---- Title: bright and bouncy, C major -------------------------------------

TITLE = Score("title", 116, 4, {
    "intro": [("C", "-:4"), ("G", "-:2 G4:0.5 A4:0.5 B4:0.5 D5:0.5")],
    "A": [("C", "E5:1 G5:1 G5:1 E5:1"), ("G", "D5:1 G5:1 B4:2"), ("Am", "C5:1 E5:1 A5:1 G5:1"),
          ("F", "F5:1 E5:1 D5:1 C5:1"), ("C", "E5:1 G5:1 C6:1.5 B5:0.5"), ("F", "A5:1 G5:1 F5:1 A5:1"),
          ("G", "G5:1.5 F5:0.5 E5:1 D5:1"), ("C", "C5:3 -:1")],
    "B": [("F", "A5:1 A5:0.5 G5:0.5 F5:1 A5:1"), ("G", "G5:2 D5:2"), ("Em", "E5:1 G5:1 B5:1 G5:1"),
          ("Am", "A5:3 -:1"), ("Dm", "F5:1 A5:1 D6:1 C6:1"), ("G", "B5:1 A5:1 G5:1 F5:1"),
          ("C", "E5:1 G5:1 E5:1 C5:1"), ("G7", "D5:2 G4:1 B4:1")],
}, ["intro", "A", "B", "A", "B"])

# ---- Map: an adventure on the move, F major --------------------------------

MAP = Score("map", 104, 4, {
    "intro": [("F", "-:3 C5:1"), ("C", "-:2 C5:0.5 D5:0.5 E5:0.5 G5:0.5")],
    "A": [("F", "C5:0.75 F5:0.25 A5:1 G5:0.5 F5:0.5 A5:1"), ("C", "G5:1.5 E5:0.5 C5:2"),
          ("Dm", "D5:0.75 F5:0.25 A5:1 C6:1 A5:1"), ("Bb", "Bb5:1.5 A5:0.5 G5:2"),
          ("F", "A5:0.5 A5:0.5 C6:1 A5:1 F5:1"), ("C", "G5:0.5 A5:0.5 G5:1 E5:1 C5:1"),
          ("Bb", "D5:1 F5:1 E5:1 G5:1"), ("F", "F5:3 -:1")],
    "B": [("Dm", "A5:1 F5:1 D5:1 F5:1"), ("Am", "E5:1 C5:1 A4:1 C5:1"), ("Bb", "D5:1 F5:1 Bb5:1 A5:1"),
          ("F", "A5:2 F5:2"), ("Gm", "G5:0.5 A5:0.5 Bb5:1 D6:1 Bb5:1"), ("C", "C6:1 Bb5:1 A5:1 G5:1"),
          ("F", "A5:1 C6:1 F5:1 A5:1"), ("C", "G5:2 E5:1 C5:1")],
}, ["intro", "A", "B", "A", "B"])

# ---- Painting: a gentle waltz to paint to, G major -------------------------

PAINTING = Score("painting", 84, 3, {
    "intro": [("G", "-:3"), ("D", "-:3")],
    "A": [("G", "D5:1 G5:1 B5:1"), ("D", "A5:2 F#5:1"), ("Em", "G5:1 E5:1 B4:1"), ("C", "C5:2 E5:1"),
          ("G", "D5:1 G5:1 B5:1"), ("C", "C6:1 B5:1 A5:1"), ("D", "A5:1 G5:1 F#5:1"), ("G", "G5:3")],
    "B": [("Em", "B5:1 A5:1 G5:1"), ("C", "E5:2 G5:1"), ("G", "D5:1 B4:1 D5:1"), ("D", "F#5:2 A5:1"),
          ("Em", "G5:1 B5:1 E6:1"), ("C", "D6:1 C6:1 E5:1"), ("D", "F#5:1 A5:1 D6:1"), ("D7", "C6:2 A5:1")],
}, ["intro", "A", "B", "A", "B"])

# ---- Completion: a fanfare and a celebration, B flat major -----------------

COMPLETION = Score("completion", 126, 4, {
    "fanfare": [("Bb", "F4:0.5 Bb4:0.5 D5:0.5 F5:2.5"), ("F", "Eb5:0.5 D5:0.5 C5:0.5 F5:2.5")],
    "A": [("Bb", "F5:1 D5:0.5 F5:0.5 Bb5:2"), ("F", "A5:1 G5:0.5 F5:0.5 C5:2"), ("Gm", "D5:1 G5:1 Bb5:1 A5:1"),
          ("Eb", "G5:2 Eb5:2"), ("Bb", "F5:0.5 F5:0.5 Bb5:1 D6:1 Bb5:1"), ("Eb", "C6:1 Bb5:1 G5:1 Eb5:1"),
          ("F", "F5:1 A5:1 C6:1 A5:1"), ("Bb", "Bb5:3 -:1")],
    "B": [("Eb", "G5:1 Bb5:1 Eb6:2"), ("Bb", "D6:1 Bb5:1 F5:2"), ("Cm", "Eb5:1 G5:1 C6:1 Bb5:1"),
          ("F", "A5:2 F5:2"), ("Eb", "G5:0.5 A5:0.5 Bb5:1 C6:1 Eb6:1"), ("Bb", "D6:1 C6:1 Bb5:1 F5:1"),
          ("F", "A5:1 C6:1 Eb6:1 C6:1"), ("Bb", "Bb5:2 F5:1 D5:1")],
}, ["fanfare", "A", "B", "A"])

SCORES = [TITLE, MAP, PAINTING, COMPLETION]
for _s in SCORES:
    _check(_s)

# ---- Arrangements ----------------------------------------------------------
# General MIDI programs (0-based) and drum notes on channel 10 (index 9).
FLUTE, GLOCKENSPIEL, PIANO, FINGER_BASS, MARIMBA, PIZZICATO, TUBA, CLARINET = 73, 9, 0, 33, 12, 45, 58, 71
MUSIC_BOX, NYLON_GUITAR, SLOW_STRINGS, CELLO = 10, 24, 49, 42
TRUMPET, BRASS, TIMPANI, STRINGS = 56, 61, 47, 48
KICK, SNARE, HAT, SHAKER, TAMBOURINE, CRASH = 36, 38, 42, 70, 54, 49


def _bars(score):
    """(start beat, section, chord, tune) of every bar."""
    t = 0.0
    for section, chord, tune in score.bars():
        yield t, section, chord, tune
        t += score.beats_per_bar


def arrange_title(score):
    lead = Part("flute", 0, FLUTE, 100, 54)
    sparkle = Part("glockenspiel", 1, GLOCKENSPIEL, 70, 80)
    piano = Part("piano", 2, PIANO, 80, 70)
    bass = Part("bass", 3, FINGER_BASS, 95, 64)
    drums = Part("drums", 9, 0, 70, 64, 20)
    for n, (t, section, chord, tune) in enumerate(_bars(score)):
        lead.line(t, tune, 96)
        if section == "B":
            sparkle.line(t, tune, 60)  # the bridge sparkles
        notes = chord_pitches(chord, pitch("E4"))
        for beat in (1, 3):  # chords on the off-beats, bass on the beats: a bounce
            for p in notes:
                piano.note(t + beat, 0.8, p, 62)
        r = root(chord, 2)
        bass.note(t, 0.9, r, 92)
        bass.note(t + 2, 0.9, r + 7 if chord != "G7" else r + 5, 84)
        if section != "intro":
            for beat in range(4):
                drums.note(t + beat, 0.2, KICK if beat % 2 == 0 else SNARE, 78 if beat % 2 == 0 else 60)
                drums.note(t + beat + 0.5, 0.2, HAT, 40)
                drums.note(t + beat, 0.2, HAT, 50)
    return [lead, sparkle, piano, bass, drums]


def arrange_map(score):
    lead = Part("marimba", 0, MARIMBA, 110, 58)
    counter = Part("clarinet", 1, CLARINET, 70, 76)
    pizz = Part("pizzicato", 2, PIZZICATO, 85, 72)
    bass = Part("tuba", 3, TUBA, 90, 60)
    drums = Part("shaker", 9, 0, 60, 64, 20)
    for t, section, chord, tune in _bars(score):
        lead.line(t, tune, 100, legato=0.8)
        notes = chord_pitches(chord, pitch("F4"))
        if section == "B":  # a held counter-line under the bridge
            counter.note(t, 3.8, notes[1] - 12, 62)
        for beat in (0, 1, 2, 3):
            for p in (notes if beat % 2 else notes[:1]):
                pizz.note(t + beat + 0.5, 0.3, p, 66)
        r = root(chord, 2)
        for beat, step in ((0, 0), (1.5, 7), (2, 12), (3, 7)):
            bass.note(t + beat, 0.45, r + step, 86 if beat == 0 else 70)
        if section != "intro":
            for k in range(8):
                drums.note(t + k * 0.5, 0.2, SHAKER, 56 if k % 2 else 40)
            drums.note(t, 0.3, KICK, 64)
            drums.note(t + 2, 0.3, TAMBOURINE, 44)
    return [lead, counter, pizz, bass, drums]


def arrange_painting(score):
    lead = Part("music box", 0, MUSIC_BOX, 100, 60, 60)
    guitar = Part("guitar", 1, NYLON_GUITAR, 80, 72, 50)
    pad = Part("strings", 2, SLOW_STRINGS, 55, 64, 70)
    cello = Part("cello", 3, CELLO, 70, 50, 50)
    for t, section, chord, tune in _bars(score):
        if section != "intro":
            lead.line(t, tune, 88)
        notes = chord_pitches(chord, pitch("G3"))
        for beat, p in ((0, notes[0]), (1, notes[1]), (1.5, notes[2]), (2, notes[1] + 12), (2.5, notes[2])):
            guitar.note(t + beat, 0.9, p, 60 if beat else 70)
        for p in chord_pitches(chord, pitch("D4")):
            pad.note(t, 2.95, p, 46)
        cello.note(t, 2.9, root(chord, 2), 64)
    return [lead, guitar, pad, cello]


def arrange_completion(score):
    lead = Part("trumpet", 0, TRUMPET, 105, 58)
    sparkle = Part("glockenspiel", 1, GLOCKENSPIEL, 70, 84)
    brass = Part("brass", 2, BRASS, 75, 70)
    strings = Part("strings", 3, STRINGS, 70, 44, 50)
    bass = Part("bass", 4, FINGER_BASS, 90, 64)
    timpani = Part("timpani", 5, TIMPANI, 80, 64)
    drums = Part("drums", 9, 0, 72, 64, 25)
    repeat = 0
    for t, section, chord, tune in _bars(score):
        lead.line(t, tune, 104)
        if section == "A" and repeat:
            sparkle.line(t, tune, 66)
        notes = chord_pitches(chord, pitch("F3"))
        for beat in (0, 1.5, 2, 3.5) if section != "fanfare" else (0,):
            for p in notes:
                brass.note(t + beat, 0.4 if section != "fanfare" else 3.5, p, 70)
        for p in chord_pitches(chord, pitch("Bb4")):
            strings.note(t, 3.9, p, 50)
        r = root(chord, 1)
        bass.note(t, 0.9, r + 12, 90)
        bass.note(t + 2, 0.9, r + 19, 80)
        timpani.note(t, 0.5, r + 12, 80 if section == "fanfare" else 60)
        if section != "fanfare":
            for beat in range(4):
                drums.note(t + beat, 0.2, KICK if beat % 2 == 0 else SNARE, 80 if beat % 2 == 0 else 66)
                drums.note(t + beat + 0.5, 0.2, HAT, 46)
        else:
            drums.note(t, 1, CRASH, 70)
        if section == "B":
            repeat = 1
    return [lead, sparkle, brass, strings, bass, timpani, drums]


ARRANGEMENTS = {"title": arrange_title, "map": arrange_map, "painting": arrange_painting,
                "completion": arrange_completion}
