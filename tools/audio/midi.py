"""A small Standard MIDI File writer (format 1, one track per part) and the
note names the scores in scores.py are written in."""
import struct

TICKS = 480  # per quarter note

_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """MIDI note number of a name such as "C4" (60), "F#3" or "Bb5"."""
    step = _STEPS[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


class Part:
    """One instrument on one MIDI channel: notes at beat positions."""

    def __init__(self, name, channel, program, volume=100, pan=64, reverb=40):
        self.name, self.channel, self.program = name, channel, program
        self.volume, self.pan, self.reverb = volume, pan, reverb
        self.notes = []  # (start beat, beats, pitch, velocity)

    def note(self, start, beats, name_or_pitch, velocity=90):
        p = pitch(name_or_pitch) if isinstance(name_or_pitch, str) else name_or_pitch
        self.notes.append((start, beats, p, velocity))

    def line(self, start, text, velocity=90, legato=0.95):
        """Notes written as "E5:1 D5:0.5 -:0.5 C5:2" (name:beats, '-' a rest); returns the beat after the last."""
        t = start
        for token in text.split():
            name, beats = token.split(":")
            beats = float(beats)
            if name != "-":
                self.note(t, beats * legato, name, velocity)
            t += beats
        return t


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def _track(events):
    """events: (tick, order, bytes); sorted so note-offs come before note-ons at one tick."""
    data = bytearray()
    now = 0
    for tick, _, payload in sorted(events, key=lambda e: (e[0], e[1])):
        data += _vlq(tick - now) + payload
        now = tick
    data += _vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write_midi(path, parts, bpm, beats_per_bar=4):
    tempo = int(round(60_000_000 / bpm))
    head = [(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
            (0, 0, b"\xff\x58\x04" + bytes([beats_per_bar, 2, 24, 8]))]
    tracks = [_track(head)]
    for part in parts:
        ch = part.channel
        ev = [(0, 0, b"\xff\x03" + _vlq(len(part.name)) + part.name.encode()),
              (0, 1, bytes([0xB0 | ch, 7, part.volume])),
              (0, 1, bytes([0xB0 | ch, 10, part.pan])),
              (0, 1, bytes([0xB0 | ch, 91, part.reverb])),
              (0, 1, bytes([0xC0 | ch, part.program]))]
        for start, beats, p, velocity in part.notes:
            on = int(round(start * TICKS))
            off = max(on + 1, int(round((start + beats) * TICKS)))
            ev.append((on, 3, bytes([0x90 | ch, p, velocity])))
            ev.append((off, 2, bytes([0x80 | ch, p, 0])))
        tracks.append(_track(ev))
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS))
        for t in tracks:
            f.write(t)
