#!/usr/bin/env python3
"""Turns one or more .pix pictures into an enlarged PNG for looking at.

    tools/preview_pix.py [--scale N] [--background RRGGBB] out.png a.pix [b.pix ...]

Several pictures are laid side by side, each enlarged N times (nearest neighbour) with a
gap between them. `transparent` pixels show the background colour (grey by default).
Uses only the standard library.
"""
import argparse
import struct
import sys
import zlib


def read_pix(path):
    palette = {}
    rows = []
    section = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].rstrip()
            if not line:
                continue
            if line == "palette" or line == "pixels":
                section = line
                continue
            if section == "palette":
                key, value = line[0], line[1:].strip()
                if value == "transparent":
                    palette[key] = None
                else:
                    palette[key] = tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
            elif section == "pixels":
                row = []
                for ch in line:
                    if ch not in palette:
                        sys.exit(f"{path}:{number}: unknown key '{ch}'")
                    row.append(palette[ch])
                rows.append(row)
            else:
                sys.exit(f"{path}:{number}: expected 'palette'")
    widths = {len(r) for r in rows}
    if len(widths) != 1:
        sys.exit(f"{path}: rows differ in length")
    return rows


def write_png(path, width, height, rgb_rows):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rgb_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scale", type=int, default=4)
    parser.add_argument("--background", default="808080")
    parser.add_argument("out")
    parser.add_argument("pictures", nargs="+")
    args = parser.parse_args()
    back = tuple(int(args.background[i:i + 2], 16) for i in (0, 2, 4))
    pictures = [read_pix(p) for p in args.pictures]
    gap = 2 * args.scale
    width = sum(len(p[0]) * args.scale for p in pictures) + gap * (len(pictures) + 1)
    height = max(len(p) for p in pictures) * args.scale + 2 * gap
    canvas = [[back] * width for _ in range(height)]
    x0 = gap
    for picture in pictures:
        for y, row in enumerate(picture):
            for x, px in enumerate(row):
                colour = back if px is None else px
                for dy in range(args.scale):
                    line = canvas[gap + y * args.scale + dy]
                    for dx in range(args.scale):
                        line[x0 + x * args.scale + dx] = colour
        x0 += len(picture[0]) * args.scale + gap
    write_png(args.out, width, height, canvas)


if __name__ == "__main__":
    main()
