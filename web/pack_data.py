#!/usr/bin/env python3
# Packs the web build's asset folder into two files that the page lays out as /assets/... in its
# file system (index.html): cupcake.data, what the game needs for its first picture, fetched from
# the page's first moment; and cupcake-sounds.data, the sound files (sounds/*.wav), fetched once
# the first picture is up (the sound output opens only then). Each file's layout:
#   "CPAK", the index's length (4 bytes, little-endian), the index (UTF-8 JSON: [[path, bytes], ...]
#   with paths from the file system's root), then each file's bytes in the index's order. JSON
#   files go in without their spaces and line breaks.
# Usage: pack_data.py ASSETS_FOLDER OUT_FILE SOUNDS_OUT_FILE
import json
import os
import struct
import sys


def write_pack(out, files):
    blobs = []
    index = []
    for name, path in files:
        with open(path, "rb") as f:
            blob = f.read()
        # JSON without its layout: the same values, fewer bytes to fetch and to parse.
        if name.endswith(".json"):
            blob = json.dumps(json.loads(blob), separators=(",", ":"), ensure_ascii=False).encode("utf-8")
        blobs.append(blob)
        index.append([name, len(blob)])
    head = json.dumps(index, separators=(",", ":")).encode("utf-8")
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(b"CPAK" + struct.pack("<I", len(head)) + head)
        for blob in blobs:
            f.write(blob)
    os.replace(tmp, out)


def main():
    if len(sys.argv) != 4:
        print("usage: pack_data.py ASSETS_FOLDER OUT_FILE SOUNDS_OUT_FILE", file=sys.stderr)
        return 2
    folder, out, sounds_out = sys.argv[1:]
    if not os.path.isdir(folder):
        print("pack_data: %s: not a folder" % folder, file=sys.stderr)
        return 1
    first, sounds = [], []
    for base, dirs, names in os.walk(folder):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(base, name)
            packed = "/assets/" + os.path.relpath(path, folder).replace(os.sep, "/")
            later = packed.startswith("/assets/sounds/") and packed.endswith(".wav")
            (sounds if later else first).append((packed, path))
    write_pack(out, first)
    write_pack(sounds_out, sounds)
    return 0


if __name__ == "__main__":
    sys.exit(main())
