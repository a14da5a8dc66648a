#!/usr/bin/env python3
"""Speaks every line of voice_lines.py into a voice-over clip and config.

The voice is Festival's CMU US SLT HTS voice (Debian: festival,
festvox-us-slt-hts): among the offline voices Debian offers (espeak-ng's
formant voices and variants, Festival's kal diphone voice, flite) it has the
most natural intonation, the full band up to 16 kHz and no clipped samples
(kal and espeak-ng's klatt variants clip). Each line is then

  1. trimmed of its leading and trailing silence, slowed a little for young
     listeners (tempo 0.92, pitch kept), high-passed at 70 Hz, resampled to
     48 kHz and padded with a short silence;
  2. brought to the same loudness, TARGET_LUFS integrated (EBU R128, measured
     by FFmpeg's ebur128 filter), with no sample above PEAK_CEILING_DB (a
     short word whose peaks would pass it by up to PEAK_LIMIT_DB is limited);
  3. encoded as Ogg Vorbis (mono, quality 2).

    tools/audio/make_voice.py            # writes the clips, configs and the audio catalog
    tools/audio/make_voice.py --check    # also prints each clip's loudness and peak
    tools/audio/make_voice.py --only vo_news_Dusk   # one line (while trying a text)
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

from audio_files import CLIPS, CONTENT, loudness, measure_clip, to_ogg, write_catalog, write_config
from voice_lines import GROUPS, LINES

VOICE = "voice_cmu_us_slt_arctic_hts"
TARGET_LUFS = -20.0
PEAK_CEILING_DB = -1.0
PEAK_LIMIT_DB = 3.0  # peaks this far above the ceiling are limited; further, the line is refused
OGG_QUALITY = 2


def speak(name, text, tmp):
    raw = os.path.join(tmp, name + ".raw.wav")
    shaped = os.path.join(tmp, name + ".shaped.wav")
    final = os.path.join(tmp, name + ".wav")
    subprocess.run(["text2wave", "-eval", f"({VOICE})", "-o", raw], input=text, text=True, check=True,
                   capture_output=True)
    # -D: no dither, so the same input gives the same bytes.
    subprocess.run(["sox", "-D", raw, shaped, "silence", "1", "0.02", "-55d", "reverse", "silence", "1", "0.02", "-55d",
                    "reverse", "tempo", "-s", "0.92", "highpass", "70", "rate", "-v", "48000", "pad", "0.08", "0.2"],
                   check=True)
    integrated, peak = loudness(shaped)
    gain = TARGET_LUFS - integrated
    over = peak + gain - PEAK_CEILING_DB
    if over > PEAK_LIMIT_DB:
        raise SystemExit(f"[make_voice] {name}: reaching {TARGET_LUFS} LUFS would put a peak at "
                         f"{peak + gain:.1f} dBFS; lower TARGET_LUFS or reword the line")
    if over <= 0:
        subprocess.run(["sox", "-D", shaped, "-b", "16", final, "gain", f"{gain:.2f}"], check=True)
    else:
        # A short word is all peak: sox's limiter takes the samples above full
        # scale down (raised by the ceiling's headroom and lowered again); the
        # limiting costs loudness, which a second or third pass gives back.
        headroom = -PEAK_CEILING_DB
        for _ in range(3):
            subprocess.run(["sox", "-D", shaped, "-b", "16", final, "gain", "-l", f"{gain + headroom:.2f}", "gain",
                            f"{-headroom:.2f}"], check=True)
            integrated, _ = loudness(final)
            if abs(integrated - TARGET_LUFS) < 0.2:
                break
            gain += TARGET_LUFS - integrated
    to_ogg(final, os.path.join(CLIPS, name + ".ogg"), OGG_QUALITY)
    write_config(name, [name + ".ogg"], "VO")


def make_voice(tmp, only=None):
    names = [name for name, _ in LINES]
    if len(set(names)) != len(names):
        raise SystemExit("[make_voice] a clip name is listed twice in voice_lines.py")
    for name, text in LINES:
        if only is None or name in only:
            speak(name, text, tmp)
    for config, settings in GROUPS.items():
        clips = settings["clips"]
        missing = [c for c in clips if c not in names]
        if missing:
            raise SystemExit(f"[make_voice] group {config} names lines that do not exist: {missing}")
        write_config(config, [c + ".ogg" for c in clips], "VO", random=settings.get("random", False),
                     cannot_override=settings.get("cannot_override", False))
    # The words of every line, for captions on screen.
    with open(os.path.join(CONTENT, "voice_lines.json"), "w") as f:
        json.dump(dict(LINES), f, indent=2, ensure_ascii=False)
        f.write("\n")


def check(tmp):
    print(f"{'clip':28} {'LUFS':>7} {'peak dBFS':>9} {'seconds':>7}")
    for name, _ in LINES:
        integrated, peak, seconds = measure_clip(name, tmp)
        print(f"{name:28} {integrated:7.1f} {peak:9.1f} {seconds:7.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="print each clip's loudness and peak")
    parser.add_argument("--only", nargs="+", help="speak only these lines")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        make_voice(tmp, set(args.only) if args.only else None)
        write_catalog()
        if args.check:
            check(tmp)
    return 0


if __name__ == "__main__":
    sys.exit(main())
