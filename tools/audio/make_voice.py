#!/usr/bin/env python3
"""Speaks every line of voice_lines.py, in every language, into voice-over clips and configs.

Each language has the best offline voice Debian ships for it (VOICES):

  en  Festival's CMU US SLT HTS voice (festival, festvox-us-slt-hts): among the
      English voices (espeak-ng's formant voices and variants, Festival's kal
      diphone voice, flite) it has the most natural intonation, the full band up
      to 16 kHz and no clipped samples (kal and espeak-ng's klatt variants clip).
  ca  Festival's UPC Ona HTS voice (festvox-ca-ona-hts), a recorded Catalan
      speaker; Festival reads it ISO-8859-15 text.
  cy, es, fr, de  espeak-ng's own voice for the language with its "f2" female
      variant: Debian has no Festival voice for them (its MBROLA voices are
      not free). Measured on a sentence of each language, f2 never clips (peak
      0.70-0.89, where f4 and m3 reach 0.99-1.0 in Welsh and Spanish), has the
      lowest crest factor of the female variants (17-19 dB: room to reach the
      loudness target under the peak ceiling) and little energy above 4 kHz
      (0.9-2.9 %, the formant voices' buzz).

Each line is then

  1. trimmed of its leading and trailing silence, slowed a little for young
     listeners (tempo 0.92, pitch kept), high-passed at 70 Hz, resampled to
     48 kHz and padded with a short silence;
  2. brought to the same loudness, TARGET_LUFS integrated (EBU R128, measured
     by FFmpeg's ebur128 filter), with no sample above PEAK_CEILING_DB (a
     short word, or a formant voice's line, whose peaks would pass it by up
     to PEAK_LIMIT_DB is limited);
  3. encoded as Ogg Vorbis (mono, quality 2).

English clips go to content/audio/clips/, the others to content/audio/<code>/;
a line's config lists the English clip and, per language that has the line,
its own ("localClips"), so a language without a line falls back to English.

    tools/audio/make_voice.py                 # writes the clips, configs and the audio catalog
    tools/audio/make_voice.py --check         # also prints each clip's loudness and peak
    tools/audio/make_voice.py --only vo_news_Dusk --languages cy   # some lines (while trying a text)
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

from audio_files import CLIPS, CONTENT, loudness, measure_clip, to_ogg, write_catalog, write_config
from voice_lines import GROUPS, LINES

ENGLISH = "en"
# code -> (engine, voice, text encoding)
VOICES = {
    "en": ("festival", "voice_cmu_us_slt_arctic_hts", "utf-8"),
    "ca": ("festival", "voice_upc_ca_ona_hts", "iso-8859-15"),
    "cy": ("espeak-ng", "cy+f2", "utf-8"),
    "es": ("espeak-ng", "es+f2", "utf-8"),
    "fr": ("espeak-ng", "fr+f2", "utf-8"),
    "de": ("espeak-ng", "de+f2", "utf-8"),
}
ESPEAK_WORDS_PER_MINUTE = 145
TARGET_LUFS = -20.0
PEAK_CEILING_DB = -1.0
PEAK_LIMIT_DB = 3.0  # peaks this far above the ceiling are limited; further, the line is refused
OGG_QUALITY = 2


def folder(code):
    return CLIPS if code == ENGLISH else os.path.join(CONTENT, code)


def synthesize(code, text, raw):
    engine, voice, encoding = VOICES[code]
    if engine == "festival":
        subprocess.run(["text2wave", "-eval", f"({voice})", "-o", raw], input=text.encode(encoding, "replace"),
                       check=True, capture_output=True)
    else:
        subprocess.run(["espeak-ng", "-v", voice, "-s", str(ESPEAK_WORDS_PER_MINUTE), "-w", raw, text], check=True,
                       capture_output=True)


def speak(code, name, text, tmp):
    raw = os.path.join(tmp, f"{code}_{name}.raw.wav")
    shaped = os.path.join(tmp, f"{code}_{name}.shaped.wav")
    final = os.path.join(tmp, f"{code}_{name}.wav")
    synthesize(code, text, raw)
    # -D: no dither, so the same input gives the same bytes.
    subprocess.run(["sox", "-D", raw, shaped, "silence", "1", "0.02", "-55d", "reverse", "silence", "1", "0.02", "-55d",
                    "reverse", "tempo", "-s", "0.92", "highpass", "70", "rate", "-v", "48000", "pad", "0.08", "0.2"],
                   check=True)
    integrated, peak = loudness(shaped)
    gain = TARGET_LUFS - integrated
    over = peak + gain - PEAK_CEILING_DB
    if over > PEAK_LIMIT_DB:
        raise SystemExit(f"[make_voice] {code} {name}: reaching {TARGET_LUFS} LUFS would put a peak at "
                         f"{peak + gain:.1f} dBFS; lower TARGET_LUFS or reword the line")
    if over <= 0:
        subprocess.run(["sox", "-D", shaped, "-b", "16", final, "gain", f"{gain:.2f}"], check=True)
    else:
        # A short word, or a formant voice's few sharp peaks: sox's limiter
        # takes the samples above full scale down (raised by the ceiling's
        # headroom and lowered again); the limiting costs loudness, which a
        # second or third pass gives back.
        headroom = -PEAK_CEILING_DB
        for _ in range(3):
            subprocess.run(["sox", "-D", shaped, "-b", "16", final, "gain", "-l", f"{gain + headroom:.2f}", "gain",
                            f"{-headroom:.2f}"], check=True)
            integrated, _ = loudness(final)
            if abs(integrated - TARGET_LUFS) < 0.2:
                break
            gain += TARGET_LUFS - integrated
    to_ogg(final, os.path.join(folder(code), name + ".ogg"), OGG_QUALITY)


def languages():
    return [ENGLISH] + sorted(code for code in VOICES if code != ENGLISH)


def has_clip(code, name):
    return os.path.exists(os.path.join(folder(code), name + ".ogg"))


def local_clips(names):
    """Per language other than English, the files that play for `names` in turn: its own
    clip where it has one, else the English clip; languages without any of them are left out."""
    out = {}
    for code in languages()[1:]:
        if any(has_clip(code, n) for n in names):
            out[code] = [f"{code}/{n}.ogg" if has_clip(code, n) else f"clips/{n}.ogg" for n in names]
    return out


def check_list():
    names = [name for name, _ in LINES]
    if len(set(names)) != len(names):
        raise SystemExit("[make_voice] a clip name is listed twice in voice_lines.py")
    for name, words in LINES:
        if ENGLISH not in words:
            raise SystemExit(f"[make_voice] {name} has no English words")
        unknown = set(words) - set(VOICES)
        if unknown:
            raise SystemExit(f"[make_voice] {name} has words in {sorted(unknown)}, which have no voice in VOICES")
    for config, settings in GROUPS.items():
        missing = [c for c in settings["clips"] if c not in names]
        if missing:
            raise SystemExit(f"[make_voice] group {config} names lines that do not exist: {missing}")


def make_voice(tmp, only=None, codes=None):
    check_list()
    for code in codes or languages():
        os.makedirs(folder(code), exist_ok=True)
        for name, words in LINES:
            if code in words and (only is None or name in only):
                speak(code, name, words[code], tmp)
    for name, _ in LINES:
        write_config(name, [name + ".ogg"], "VO", local_clips=local_clips([name]))
    for config, settings in GROUPS.items():
        clips = settings["clips"]
        write_config(config, [c + ".ogg" for c in clips], "VO", random=settings.get("random", False),
                     cannot_override=settings.get("cannot_override", False), local_clips=local_clips(clips))
    # The words of every line, for captions on screen: English beside the
    # clips, each other language in its own folder.
    for code in languages():
        lines = {name: words[code] for name, words in LINES if code in words}
        os.makedirs(folder(code), exist_ok=True)
        path = os.path.join(CONTENT, "voice_lines.json") if code == ENGLISH else os.path.join(folder(code),
                                                                                              "voice_lines.json")
        with open(path, "w") as f:
            json.dump(lines, f, indent=2, ensure_ascii=False)
            f.write("\n")


def check(tmp):
    print(f"{'language':8} {'clip':28} {'LUFS':>7} {'peak dBFS':>9} {'seconds':>7}")
    for code in languages():
        for name, words in LINES:
            if code in words and has_clip(code, name):
                integrated, peak, seconds = measure_clip(name, tmp, folder(code))
                print(f"{code:8} {name:28} {integrated:7.1f} {peak:9.1f} {seconds:7.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="print each clip's loudness and peak")
    parser.add_argument("--only", nargs="+", help="speak only these lines")
    parser.add_argument("--languages", nargs="+", choices=sorted(VOICES), help="speak only in these languages")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        make_voice(tmp, set(args.only) if args.only else None, args.languages)
        write_catalog()
        if args.check:
            check(tmp)
    return 0


if __name__ == "__main__":
    sys.exit(main())
