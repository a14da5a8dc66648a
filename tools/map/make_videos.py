#!/usr/bin/python3
"""Writes each character's thank-you video and its sound track.

Every video is 6 seconds at 15 fps, 640x360, in three moments: the friend
hops in (their map portrait, from make_map_art.py), their picture appears
as line art (the page's outline), and colour spreads over it from the
middle, the rescue, while the friend jumps for joy. The coloured picture is
the friend's own drawing coloured as the character sheet says
(tools/common/characters.py), so the video ends bright on the friend as
they look everywhere else. The sound track is a short tune
per friend (walking notes, a rising sparkle over the rescue, a happy
ending) written as MIDI and played by FluidSynth with the FluidR3 GM sound
font, like the music (tools/audio/make_music.py).

Outputs, all reproducible (single-threaded VP9, bit-exact muxing, fixed
Ogg serials):
  content/map/videos/<Name>.webm              VP9 video with the sound track (Opus)
  content/audio/clips/video_<Name>.ogg        the same sound track for the game to play
  content/audio/configs/sfx_video_<Name>.json its sound-effect config ("Audio/sfx_video_<Name>")

    tools/map/make_videos.py
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "audio"))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from audio_files import CLIPS, ROOT, to_ogg, write_catalog, write_config  # noqa: E402
from make_voice import loudness  # noqa: E402
from midi import Part, pitch, write_midi  # noqa: E402
import characters  # noqa: E402
from art import compact_png_bytes, read_image, write_file  # noqa: E402

MAP_ART = os.path.join(ROOT, "content", "map")
PAGES = os.path.join(ROOT, "content", "pages", "characters")
OUT = os.path.join(MAP_ART, "videos")
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
SECONDS, FPS, W, H = 6, 15, 640, 360
RATE = 48000
TARGET_LUFS = -22.0

# Name, backdrop colour, key of the tune (its tonic) and the lead instrument (GM program).
FRIENDS = [
    ("Colonel_Wemby", "0xF6D9A8", "C5", 56),  # trumpet
    ("Dusk", "0xD9C8F0", "D5", 73),           # flute
    ("Nib", "0xC8EEC0", "E5", 72),            # piccolo
    ("Quibble", "0xFFF0B0", "F5", 8),         # celesta
    ("Rumble", "0xF2CDB8", "G4", 58),         # tuba
    ("Tansy", "0xFFD6E4", "A4", 71),          # clarinet
    ("Zephyr", "0xC8E8FA", "Bb4", 13),        # xylophone
]
MAJOR = [0, 2, 4, 5, 7, 9, 11, 12, 14, 16]


def tune(path, tonic, program):
    """The sound track as MIDI: two beats per second (120 bpm)."""
    t0 = pitch(tonic)
    lead = Part("lead", 0, program, 100, 60)
    walk = Part("pizzicato", 1, 45, 80, 70)
    sparkle = Part("harp", 2, 46, 90, 76, 60)
    bells = Part("glockenspiel", 3, 9, 80, 52, 60)
    drums = Part("drums", 9, 0, 70, 64, 20)
    # 0-2 s: hopping in.
    for i, step in enumerate([0, 4, 2, 4]):
        walk.note(i, 0.4, t0 - 12 + MAJOR[step], 80)
        drums.note(i, 0.2, 42, 50)
    lead.line(0, "-:0.5", 90)
    for i, step in enumerate([4, 2, 4, 5, 4, 2]):
        lead.note(0.5 + i * 0.5, 0.45, t0 + MAJOR[step] - 12, 86)
    # 4-7 beats (2-3.5 s): the colour spreads, a rising sparkle.
    for i, step in enumerate(range(10)):
        sparkle.note(4 + i * 0.3, 1.2, t0 - 12 + MAJOR[step], 84)
    # 7-12 beats: a happy ending.
    for i, step in enumerate([4, 5, 7, 9]):
        lead.note(7 + i * 0.5, 0.45, t0 + MAJOR[step] - 12, 96)
    lead.note(9, 2.5, t0, 100)
    for p in (0, 4, 7):
        bells.note(9, 2.5, t0 + MAJOR[p] if p < len(MAJOR) else t0, 80)
    for beat in (7, 8, 9):
        drums.note(beat, 0.2, 36, 80)
        drums.note(beat + 0.5, 0.2, 38, 60)
    drums.note(9, 1.5, 49, 70)
    write_midi(path, [lead, walk, sparkle, bells, drums], 120)


def sound_track(name, tonic, program, tmp):
    mid = os.path.join(tmp, name + ".mid")
    tune(mid, tonic, program)
    raw = os.path.join(tmp, name + ".raw.wav")
    subprocess.run(["fluidsynth", "-q", "-n", "-i", "-g", "0.5", "-r", str(RATE), "-F", raw, "-T", "wav",
                    SOUND_FONT, mid], check=True, capture_output=True)
    cut = os.path.join(tmp, name + ".cut.wav")
    subprocess.run(["sox", "-D", raw, cut, "pad", "0", "1", "trim", "0", str(SECONDS),
                    "fade", "t", "0", str(SECONDS), "0.5"], check=True)
    integrated, peak = loudness(cut)
    gain = min(TARGET_LUFS - integrated, -1.0 - peak)
    wav = os.path.join(tmp, name + ".wav")
    subprocess.run(["sox", "-D", cut, "-b", "16", wav, "gain", f"{gain:.2f}"], check=True)
    to_ogg(wav, os.path.join(CLIPS, f"video_{name}.ogg"), quality=0)
    write_config(f"sfx_video_{name}", [f"video_{name}.ogg"], "SFX")
    return wav


def video(name, colour, sound, tmp):
    portrait = os.path.join(MAP_ART, f"portrait_{name}.png")
    outline = os.path.join(PAGES, name, f"{name}-Outline.png")
    width = read_image(outline).shape[1]  # 480 or 640: the page's own shape
    painted = os.path.join(tmp, f"{name}-coloured.png")
    write_file(painted, compact_png_bytes(characters.render(name, width, 480)))
    # Picture area: 448x336 at (176, 12); the outline is drawn on white paper first. The reveal circle grows from its
    # centre from 2 s to 3.5 s; the friend hops in, waits, then jumps for joy, and stays in the bright last frame.
    graph = (
        f"[0]drawbox=x=0:y=312:w={W}:h=48:color=0x7CC870:t=fill[bg];"
        "[1]scale=448:336,format=rgba[art];[5][art]overlay=format=auto,format=rgba[line];"
        "[2]scale=448:336,format=rgba,"
        "geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='if(lt(hypot(X-224,Y-168),max(0,(T-2))*190),255,0)'[paint];"
        "[line][paint]overlay=0:0:format=auto[page];"
        "[bg][page]overlay=x=176:y='if(lt(t,1),400-388*t,12)'[scene];"
        "[3]scale=176:176[friend];"
        "[scene][friend]overlay=x='if(lt(t,1.5),-176+t*130,20)':"
        "y='if(lt(t,1.5),150-abs(sin(t*7))*60,if(lt(t,3.5),150,150-abs(sin((t-3.5)*6))*90))'[v]"
    )
    out = os.path.join(OUT, f"{name}.webm")
    subprocess.run([
        "ffmpeg", "-loglevel", "error", "-y",
        "-f", "lavfi", "-i", f"color=c={colour}:s={W}x{H}:r={FPS}:d={SECONDS}",
        "-loop", "1", "-framerate", str(FPS), "-i", outline,
        "-loop", "1", "-framerate", str(FPS), "-i", painted,
        "-loop", "1", "-framerate", str(FPS), "-i", portrait,
        "-i", sound,
        "-f", "lavfi", "-i", f"color=c=white:s=448x336:r={FPS}:d={SECONDS}",
        "-filter_complex", graph, "-map", "[v]", "-map", "4:a",
        "-frames:v", str(SECONDS * FPS), "-threads", "1",
        "-c:v", "libvpx-vp9", "-b:v", "360k", "-deadline", "good", "-cpu-used", "2", "-pix_fmt", "yuv420p",
        "-c:a", "libopus", "-b:a", "32k",
        "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-shortest", out,
    ], check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, colour, tonic, program in FRIENDS:
            sound = sound_track(name, tonic, program, tmp)
            video(name, colour, sound, tmp)
    write_catalog()
    return 0


if __name__ == "__main__":
    sys.exit(main())
