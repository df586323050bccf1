#!/usr/bin/env python3
# Packs the web build's asset folder into one file, cupcake.data, that the page fetches from its
# first moment and lays out as /assets/... in its file system (index.html). The layout:
#   "CPAK", the index's length (4 bytes, little-endian), the index (UTF-8 JSON: [[path, bytes], ...]
#   with paths from the file system's root), then each file's bytes in the index's order. JSON
#   files go in without their spaces and line breaks.
# Usage: pack_data.py ASSETS_FOLDER OUT_FILE
import json
import os
import struct
import sys


def main():
    if len(sys.argv) != 3:
        print("usage: pack_data.py ASSETS_FOLDER OUT_FILE", file=sys.stderr)
        return 2
    folder, out = sys.argv[1], sys.argv[2]
    if not os.path.isdir(folder):
        print("pack_data: %s: not a folder" % folder, file=sys.stderr)
        return 1
    files = []
    for base, dirs, names in os.walk(folder):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(base, name)
            files.append(("/assets/" + os.path.relpath(path, folder).replace(os.sep, "/"), path))
    blobs = []
    index = []
    for name, path in files:
        with open(path, "rb") as f:
            blob = f.read()
        # JSON without its layout: the same values, fewer bytes to fetch and to parse.
        if name.endswith(".json"):
            blob = json.dumps(json.loads(blob), separators=(",", ":"), ensure_ascii=False).encode("utf-8")
        blobs.append(blob)
        index.append([name, len(blobs[-1])])
    head = json.dumps(index, separators=(",", ":")).encode("utf-8")
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(b"CPAK" + struct.pack("<I", len(head)) + head)
        for blob in blobs:
            f.write(blob)
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
