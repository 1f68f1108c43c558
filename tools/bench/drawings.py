"""The benchmark's drawings.

    drawings.py FOLDER KIND COUNT    writes FOLDER/KIND-COUNT.dxf and prints its path
KIND is "grid" (unit squares, every edge a line of its own) or "random" (overlapping
rectangles of four lines each and circles, in equal numbers). COUNT is the number of curves
wanted; the drawing holds about that many.
"""
import math
import random
import sys

import ezdxf


def grid(msp, count):
    # An n by n grid has 2 n (n + 1) edges.
    n = max(1, round((-1 + math.sqrt(1 + 2 * count)) / 2))
    for j in range(n + 1):
        for i in range(n):
            msp.add_line((i, j), (i + 1, j))
    for i in range(n + 1):
        for j in range(n):
            msp.add_line((i, j), (i, j + 1))
    return 2 * n * (n + 1)


def scattered(msp, count):
    # count / 5 rectangles and as many circles over a square whose area grows with the
    # count, so that the shapes overlap about twice over wherever the drawing is: one
    # figure, the same density at every size.
    rng = random.Random(20240601)
    shapes = max(1, count // 5)
    mean_area = 2.5 * 2.5 + math.pi * 1.75  # a rectangle and a circle
    side = math.sqrt(shapes * mean_area / 2.0)
    for _ in range(shapes):
        w, h = rng.uniform(1.0, 4.0), rng.uniform(1.0, 4.0)
        x, y = rng.uniform(0, side - w), rng.uniform(0, side - h)
        corners = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
        for k in range(4):
            msp.add_line(corners[k], corners[(k + 1) % 4])
        r = rng.uniform(0.5, 2.0)
        msp.add_circle((rng.uniform(r, side - r), rng.uniform(r, side - r)), r)
    return 5 * shapes


def main():
    folder, kind, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    doc = ezdxf.new("R2010")
    made = {"grid": grid, "random": scattered}[kind](doc.modelspace(), count)
    path = f"{folder}/{kind}-{count}.dxf"
    doc.saveas(path)
    print(path, made)


if __name__ == "__main__":
    main()
