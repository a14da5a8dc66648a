#!/usr/bin/env python3
"""Renders the game's music from the scores in scores.py.

Each score is written as a MIDI file (midi.py), played through FluidSynth
with the FluidR3 General MIDI sound font (Debian: fluidsynth,
fluid-soundfont-gm) at 48 kHz, and made into a seamless loop: the piece is
rendered twice in a row and the second pass is kept, so the reverb tail of
the end rings on into the start. The loop is brought to TARGET_LUFS
(EBU R128, FFmpeg's ebur128 filter) with no sample above -1 dBFS and
encoded as stereo Ogg Vorbis at a modest bitrate. Music configs are
"Audio/music_<scene>", looping.

    tools/audio/make_music.py            # writes the clips, configs and the audio catalog
    tools/audio/make_music.py --check    # also prints each loop's length, loudness and peak
    tools/audio/make_music.py --midi DIR # also keeps the MIDI files in DIR (to listen elsewhere)
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from audio_files import CLIPS, loudness, measure_clip, to_ogg, write_catalog, write_config
from midi import write_midi
from scores import ARRANGEMENTS, SCORES

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 48000
TARGET_LUFS = -21.0
PEAK_CEILING_DB = -1.0
OGG_QUALITY = -1   # about 48 kbit/s for stereo
VOLUME_SCALE = 0.7  # the configs' volume: music sits under the voice lines


def render(score, tmp):
    parts = ARRANGEMENTS[score.name](score)
    beats = score.bar_count() * score.beats_per_bar
    for part in parts:  # the second pass of the doubled render is the loop
        part.notes += [(start + beats, length, p, v) for start, length, p, v in list(part.notes)]
    mid = os.path.join(tmp, score.name + ".mid")
    write_midi(mid, parts, score.bpm, score.beats_per_bar)
    twice = os.path.join(tmp, score.name + ".twice.wav")
    subprocess.run(["fluidsynth", "-q", "-n", "-i", "-g", "0.5", "-r", str(RATE), "-F", twice, "-T", "wav",
                    SOUND_FONT, mid], check=True, capture_output=True)
    frames = int(round(score.seconds() * RATE))
    loop = os.path.join(tmp, score.name + ".loop.wav")
    subprocess.run(["sox", "-D", twice, loop, "trim", f"{frames}s", f"{frames}s"], check=True)
    integrated, peak = loudness(loop)
    gain = TARGET_LUFS - integrated
    if peak + gain > PEAK_CEILING_DB:
        gain = PEAK_CEILING_DB - peak  # quieter rather than clipped
        print(f"[make_music] {score.name}: peak limits the loudness to {integrated + gain:.1f} LUFS")
    final = os.path.join(tmp, score.name + ".wav")
    subprocess.run(["sox", "-D", loop, "-b", "16", final, "gain", f"{gain:.2f}"], check=True)
    name = "music_" + score.name
    to_ogg(final, os.path.join(CLIPS, name + ".ogg"), OGG_QUALITY)
    write_config(name, [name + ".ogg"], "MUSIC", volume=VOLUME_SCALE, loop=True)
    return mid


def make_music(tmp, keep_midi=None):
    for score in SCORES:
        mid = render(score, tmp)
        if keep_midi:
            os.makedirs(keep_midi, exist_ok=True)
            shutil.copy(mid, keep_midi)


def check(tmp):
    print(f"{'clip':18} {'seconds':>7} {'LUFS':>6} {'peak dBFS':>9}")
    for score in SCORES:
        name = "music_" + score.name
        integrated, peak, seconds = measure_clip(name, tmp)
        print(f"{name:18} {seconds:7.2f} {integrated:6.1f} {peak:9.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="print each loop's length, loudness and peak")
    parser.add_argument("--midi", help="keep the MIDI files in this folder")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        make_music(tmp, args.midi)
        write_catalog()
        if args.check:
            check(tmp)
    return 0


if __name__ == "__main__":
    sys.exit(main())
