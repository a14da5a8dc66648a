#!/usr/bin/env python3
"""Regenerates the game's sound content and the audio test fixtures.

Everything is made from scratch and reproducibly: tones, the jingle and the
short test loops are synthesised here (python3 standard library, written as
WAV), Ogg Vorbis files are encoded with sox. The game's voice lines come from
make_voice.py (see voice_lines.py) and its music from make_music.py (see
scores.py); the short espeak-ng lines and the two 2-second loops made here
(hello, well done, music_a, music_b) are test sounds for the audio tests and
the AudioTest scene; the countdown's tick is made here too.

    tools/audio/make_audio.py            # writes content/audio (with audio_catalog.json) and tests/fixtures/audio
    tools/audio/make_audio.py --check    # also prints sox stats of every clip
"""
import argparse
import math
import os
import subprocess
import sys
import tempfile

from audio_files import CLIPS, ROOT, to_ogg, write_catalog, write_config, write_wav
from make_music import make_music
from make_voice import make_voice

FIXTURES = os.path.join(ROOT, "tests", "fixtures", "audio")

NOTE = {"C4": 261.63, "E4": 329.63, "G4": 392.00, "A4": 440.00, "C5": 523.25, "D5": 587.33,
        "E5": 659.25, "F5": 698.46, "G5": 783.99, "A5": 880.00, "C6": 1046.50}


def tone(freq, seconds, rate, level=0.5, attack=0.01, release=0.05, harmonics=(1.0,)):
    """A note with a short linear attack and release so it starts and ends without a click."""
    n = int(round(seconds * rate))
    out = []
    for i in range(n):
        t = i / rate
        env = min(1.0, t / attack if attack > 0 else 1.0, (seconds - t) / release if release > 0 else 1.0)
        s = sum(a * math.sin(2 * math.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
        out.append(level * max(0.0, env) * s / sum(harmonics))
    return out


def silence(seconds, rate):
    return [0.0] * int(round(seconds * rate))


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def speak(text, ogg_path, tmp):
    wav_path = os.path.join(tmp, os.path.basename(ogg_path) + ".wav")
    subprocess.run(["espeak-ng", "-v", "en-gb", "-s", "150", "-w", wav_path, text], check=True)
    to_ogg(wav_path, ogg_path)


def melody(notes, rate, beat, level=0.35):
    out = []
    for name, beats in notes:
        out += silence(beat * beats, rate) if name == "-" else tone(NOTE[name], beat * beats, rate, level,
                                                                     harmonics=(1.0, 0.3, 0.1))
    return out


def make_content(tmp):
    rate = 48000
    # Three short tones: the clip order of a three-clip config is audible and testable.
    for name, note in (("tone_c", "C5"), ("tone_e", "E5"), ("tone_g", "G5")):
        write_wav(os.path.join(CLIPS, name + ".wav"), tone(NOTE[note], 0.4, rate), rate)
    # A tap: a very short high blip.
    write_wav(os.path.join(CLIPS, "tap.wav"), tone(NOTE["C6"], 0.08, rate, 0.6, 0.002, 0.04), rate)
    # A jingle: a rising arpeggio that ends on a held chord.
    jingle = melody([("C5", 1), ("E5", 1), ("G5", 1), ("C6", 3)], 22050, 0.15)
    jingle = mix(jingle, [0.0] * int(0.45 * 22050) + tone(NOTE["C5"], 0.45, 22050, 0.2))
    wav = os.path.join(tmp, "jingle.wav")
    write_wav(wav, jingle, 22050)
    to_ogg(wav, os.path.join(CLIPS, "jingle.ogg"))
    # Two music loops in different keys, each a bar of melody over a soft drone.
    for name, tune, root in (("music_a", [("C5", 1), ("E5", 1), ("G5", 1), ("E5", 1)] * 2, "C4"),
                             ("music_b", [("A4", 1), ("C5", 1), ("E5", 1), ("C5", 1)] * 2, "A4")):
        lead = melody(tune, 22050, 0.25)
        drone = tone(NOTE[root] / 2, len(lead) / 22050, 22050, 0.15, 0.2, 0.2)
        wav = os.path.join(tmp, name + ".wav")
        write_wav(wav, mix(lead, drone), 22050)
        to_ogg(wav, os.path.join(CLIPS, name + ".ogg"))
    # Spoken lines.
    speak("Hello! Let's paint together.", os.path.join(CLIPS, "vo_hello.ogg"), tmp)
    speak("Well done!", os.path.join(CLIPS, "vo_well_done.ogg"), tmp)
    # The capture countdown's tick: short and soft, rising a step each time,
    # so the word after it is heard (the count words are voice lines).
    for name, note in (("tick_c", "C5"), ("tick_e", "E5"), ("tick_g", "G5")):
        write_wav(os.path.join(CLIPS, name + ".wav"), tone(NOTE[note], 0.09, rate, 0.5, 0.004, 0.05), rate)

    write_config("sfx_tap", ["tap.wav"], "SFX")
    write_config("sfx_tones", ["tone_c.wav", "tone_e.wav", "tone_g.wav"], "SFX")
    write_config("sfx_tones_random", ["tone_c.wav", "tone_e.wav", "tone_g.wav"], "SFX", random=True)
    write_config("sfx_jingle", ["jingle.ogg"], "SFX", volume=0.8)
    write_config("sfx_silent", [], "SFX")
    write_config("music_a", ["music_a.ogg"], "MUSIC", volume=0.6, loop=True)
    write_config("music_b", ["music_b.ogg"], "MUSIC", volume=0.6, loop=True)
    write_config("vo_hello", ["vo_hello.ogg"], "VO")
    write_config("vo_well_done", ["vo_well_done.ogg"], "VO", cannot_override=True)
    write_config("sfx_count_tick", ["tick_c.wav", "tick_e.wav", "tick_g.wav"], "SFX", volume=0.5)


def make_fixtures(tmp):
    os.makedirs(FIXTURES, exist_ok=True)
    # A quarter second of A4 at 22050 Hz, as 8-bit WAV and as Ogg Vorbis.
    a4 = tone(NOTE["A4"], 0.25, 22050, 0.5)
    write_wav(os.path.join(FIXTURES, "a4_8bit.wav"), a4, 22050, bits=8)
    wav = os.path.join(tmp, "a4.wav")
    write_wav(wav, a4, 22050)
    to_ogg(wav, os.path.join(FIXTURES, "a4.ogg"))
    with open(os.path.join(FIXTURES, "a4.ogg"), "rb") as f:
        good = f.read()
    # Broken inputs, one fault each.
    with open(os.path.join(FIXTURES, "bad_truncated.ogg"), "wb") as f:
        f.write(good[:60])
    with open(os.path.join(FIXTURES, "bad_not_audio.wav"), "wb") as f:
        f.write(b"this is not a sound file\n")


def check():
    for folder in (CLIPS, FIXTURES):
        for name in sorted(os.listdir(folder)):
            if name.startswith("bad_"):
                continue
            path = os.path.join(folder, name)
            r = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True)
            keep = [l for l in r.stderr.splitlines() if l.split(":")[0].strip() in
                    ("Length (seconds)", "Maximum amplitude", "RMS     amplitude", "Rough   frequency")]
            print(name, "|", "; ".join(" ".join(l.split()) for l in keep))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="print sox stats of every clip")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        make_content(tmp)
        make_voice(tmp)
        make_music(tmp)
        write_catalog()
        make_fixtures(tmp)
    if args.check:
        check()
    return 0


if __name__ == "__main__":
    sys.exit(main())
