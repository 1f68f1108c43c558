#!/usr/bin/python3
"""Makes res/rimtrace.ico, the main dialog's icon (resource 128): the product emblem drawn
at 32 x 32 and 16 x 16 pixels, 32 bits per pixel with alpha.

    /usr/bin/python3 res/make_icon.py          # draw and write the icon
    /usr/bin/python3 res/make_icon.py --check  # compare the file with a fresh drawing

Needs Debian's python3-pil; only to regenerate the icon, never to build. The .ico writer is
our own, so that both sizes are stored as plain DIBs (every loader reads those) and the file
depends on nothing but the drawing.
"""

import argparse
import os
import struct
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "rimtrace.ico")

SIZES = (32, 16)
SS = 8  # supersampling factor of the drawing

# The logo's closed zig-zag outline, as offsets from the face's centre in units of its half
# size; its two nodes lie on the diagonal. The 16-pixel icon gets a calmer outline with fewer
# corners, which stays readable at that size.
RING_32 = [(-0.59, -0.59), (-0.16, -0.35), (0.08, -0.75), (0.29, -0.32), (0.69, -0.48),
           (0.45, 0.05), (0.77, 0.29), (0.59, 0.59), (0.16, 0.35), (-0.08, 0.75),
           (-0.29, 0.32), (-0.69, 0.48), (-0.45, -0.05), (-0.77, -0.29)]
RING_16 = [(-0.55, -0.55), (0.05, -0.62), (0.62, -0.05), (0.55, 0.55), (-0.05, 0.62),
           (-0.62, 0.05)]


def draw(size):
    """The emblem at size x size pixels, as an RGBA image."""
    big = size * SS
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    margin = (0.5 if size == 16 else 1.0) * SS
    face = (margin, margin, big - margin - 1, big - margin - 1)
    radius = big * 0.2

    # Red face, a little deeper towards the bottom, with a darker rim.
    d.rounded_rectangle(face, radius, fill=(150, 28, 26, 255))
    rim = SS * (0.9 if size == 16 else 1.2)
    inner = (face[0] + rim, face[1] + rim, face[2] - rim, face[3] - rim)
    grad = Image.new("RGBA", (big, big))
    gd = ImageDraw.Draw(grad)
    for y in range(big):
        t = min(max((y - inner[1]) / (inner[3] - inner[1]), 0.0), 1.0)
        gd.line((0, y, big, y), fill=(int(226 - 50 * t), int(52 - 22 * t), int(44 - 16 * t), 255))
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle(inner, radius - rim, fill=255)
    img.paste(grad, (0, 0), mask)

    # The white outline and its two blue nodes.
    cx = cy = big / 2
    half = (big - 2 * margin) / 2
    ring = RING_16 if size == 16 else RING_32
    pts = [(cx + x * half, cy + y * half) for x, y in ring]
    width = int(SS * (1.6 if size == 16 else 2.0))
    d.line(pts + pts[:1], fill=(255, 255, 255, 255), width=width, joint="curve")
    node = SS * (2.1 if size == 16 else 3.4)
    for nx, ny in (pts[0], pts[len(pts) // 2]):
        d.ellipse((nx - node - SS * 0.6, ny - node - SS * 0.6, nx + node + SS * 0.6,
                   ny + node + SS * 0.6), fill=(255, 255, 255, 255))
        d.ellipse((nx - node, ny - node, nx + node, ny + node), fill=(40, 100, 215, 255))
    small = img.resize((size, size), Image.LANCZOS)
    # The filter leaves a faint ringing around the face: what is almost transparent is made
    # fully so, and the corners stay clear.
    px = small.load()
    for y in range(size):
        for x in range(size):
            if px[x, y][3] < 8:
                px[x, y] = (0, 0, 0, 0)
    return small


def dib_entry(img):
    """One icon image as a DIB: header (height doubled), BGRA rows bottom-up, AND mask."""
    w, h = img.size
    px = img.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a))
    stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if px[x, y][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def ico_bytes(images):
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for img in images:
        blob = dib_entry(img)
        w, h = img.size
        entries.append(struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    data = ico_bytes([draw(s) for s in SIZES])
    if args.check:
        with open(OUT, "rb") as f:
            same = f.read() == data
        print("rimtrace.ico: " + ("matches" if same else "differs from a fresh drawing"))
        return 0 if same else 1
    with open(OUT, "wb") as f:
        f.write(data)
    print("rimtrace.ico: %d bytes, sizes %s" % (len(data), ", ".join("%dx%d" % (s, s) for s in SIZES)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
