"""Files the audio tools write: 16-bit WAV, Ogg Vorbis with a fixed stream
serial (byte-identical run to run), audio configs and the audio catalog."""
import hashlib
import json
import os
import re
import struct
import subprocess
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content", "audio")
CLIPS = os.path.join(CONTENT, "clips")
CONFIGS = os.path.join(CONTENT, "configs")


def write_wav(path, samples, rate, bits=16):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = (1 << (bits - 1)) - 1
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(bits // 8)
        w.setframerate(rate)
        if bits == 16:
            w.writeframes(b"".join(struct.pack("<h", int(round(max(-1, min(1, s)) * peak))) for s in samples))
        else:
            w.writeframes(bytes(int(round(max(-1, min(1, s)) * 127)) + 128 for s in samples))


def _ogg_crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else (r << 1)
        table.append(r & 0xFFFFFFFF)
    return table


_OGG_CRC = _ogg_crc_table()


def fix_ogg_serial(path, serial):
    """The Vorbis encoder picks a random stream serial number; setting a fixed one
    (and the page checksums that cover it) makes the files byte-identical run to run."""
    data = bytearray(open(path, "rb").read())
    at = 0
    while at + 27 <= len(data) and data[at:at + 4] == b"OggS":
        segments = data[at + 26]
        size = 27 + segments + sum(data[at + 27:at + 27 + segments])
        data[at + 14:at + 18] = struct.pack("<I", serial)
        data[at + 22:at + 26] = b"\0\0\0\0"
        crc = 0
        for b in data[at:at + size]:
            crc = ((crc << 8) & 0xFFFFFFFF) ^ _OGG_CRC[((crc >> 24) & 0xFF) ^ b]
        data[at + 22:at + 26] = struct.pack("<I", crc)
        at += size
    with open(path, "wb") as f:
        f.write(data)


def to_ogg(wav_path, ogg_path, quality=3):
    """Encodes with sox's Vorbis encoder at `quality` (-1 to 10; 2 is about 64 kbit/s for mono)."""
    os.makedirs(os.path.dirname(ogg_path), exist_ok=True)
    subprocess.run(["sox", wav_path, "-C", str(quality), ogg_path], check=True)
    fix_ogg_serial(ogg_path, int(hashlib.md5(os.path.basename(ogg_path).encode()).hexdigest()[:8], 16))


def write_config(name, clips, group, volume=1.0, loop=False, cannot_override=False, random=False, local_clips=None):
    """`clips` are files of content/audio/clips; `local_clips` maps a language code to the
    files (relative to content/audio) that the sound plays in that language instead."""
    os.makedirs(CONFIGS, exist_ok=True)
    data = {"audioClips": [f"audio/clips/{c}" for c in clips], "volumeScale": volume, "group": group,
            "loop": loop, "cannotOverride": cannot_override, "random": random}
    if local_clips:
        data["localClips"] = {code: [f"audio/{c}" for c in files] for code, files in sorted(local_clips.items())}
    with open(os.path.join(CONFIGS, name + ".json"), "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def guid(address):
    """A stable GUID per address, so regenerating never renames an asset."""
    return hashlib.md5(address.encode()).hexdigest()


def write_catalog():
    """The audio part of the asset catalog: every config by address "Audio/<name>"
    (label "audio"), every clip by "Audio/Clips/<name>". Files are relative to content/."""
    assets = []
    for name in sorted(os.listdir(CONFIGS)):
        address = "Audio/" + os.path.splitext(name)[0]
        assets.append({"address": address, "guid": guid(address), "type": "AudioConfig",
                       "file": "audio/configs/" + name, "labels": ["audio"]})
    for name in sorted(os.listdir(CLIPS)):
        address = "Audio/Clips/" + os.path.splitext(name)[0]
        assets.append({"address": address, "guid": guid(address), "type": "AudioClip",
                       "file": "audio/clips/" + name, "labels": ["audio-clips"]})
    with open(os.path.join(CONTENT, "audio_catalog.json"), "w") as f:
        json.dump({"assets": assets}, f, indent=2)
        f.write("\n")


def loudness(wav):
    """Integrated loudness (LUFS) and sample peak (dBFS) of a file, by FFmpeg's ebur128."""
    r = subprocess.run(["ffmpeg", "-nostats", "-hide_banner", "-i", wav, "-filter_complex", "ebur128=peak=sample",
                        "-f", "null", "-"], capture_output=True, text=True, check=True)
    summary = r.stderr[r.stderr.rfind("Summary:"):]
    integrated = float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.inf]+) dBFS", summary).group(1))
    return integrated, peak


def measure_clip(name, tmp, folder=CLIPS):
    """Loudness (LUFS), sample peak (dBFS) and length (s) of the stored clip `name` of `folder`, decoded into `tmp`."""
    wav = os.path.join(tmp, name + ".check.wav")
    subprocess.run(["sox", os.path.join(folder, name + ".ogg"), wav], check=True)
    integrated, peak = loudness(wav)
    seconds = float(subprocess.run(["soxi", "-D", wav], capture_output=True, text=True, check=True).stdout)
    return integrated, peak, seconds
