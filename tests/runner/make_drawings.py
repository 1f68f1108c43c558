"""Drawings for the engine runner's session, each with the area its outline must enclose.

    make_drawings.py FOLDER      writes the drawings and prints "name area" per line (an
                                 area of 0: no outline is to be found)
"""
import math
import sys

import ezdxf


def new_drawing():
    doc = ezdxf.new("R2010")
    return doc, doc.modelspace()


def gear(msp):
    # Twelve teeth between a root circle of 10 and a tip circle of 12, each tooth a root
    # arc, a flank, a tip arc and a flank, and a bore the outline ignores.
    root, tip, teeth = 10.0, 12.0, 12
    half = 360.0 / teeth / 2
    for k in range(teeth):
        a0 = k * 2 * half
        a1, a2 = a0 + half, a0 + 2 * half
        msp.add_arc((0, 0), root, a0, a1)
        msp.add_arc((0, 0), tip, a1, a2)
        for a in (a1, a2):
            r = math.radians(a)
            msp.add_line((root * math.cos(r), root * math.sin(r)), (tip * math.cos(r), tip * math.sin(r)))
    msp.add_circle((0, 0), 3.0)
    return 0.5 * math.pi * (root * root + tip * tip)


def grid(msp):
    # Eleven lines each way across a square of 10, crossing one another.
    for i in range(11):
        msp.add_line((0, i), (10, i))
        msp.add_line((i, 0), (i, 10))
    return 100.0


def gaps(msp):
    # A 20 by 10 rectangle whose sides stop short of each other by a few hundredths, and a
    # triangle on its top whose ends overshoot a little.
    msp.add_line((0.0, 0.0), (19.95, 0.0))
    msp.add_line((20.0, 0.04), (20.0, 10.0))
    msp.add_line((19.97, 10.0), (0.02, 10.0))
    msp.add_line((0.0, 9.96), (0.0, 0.03))
    msp.add_line((4.95, 10.0), (10.0, 15.03))
    msp.add_line((10.02, 15.0), (15.04, 10.0))
    return 200.0 + 0.5 * 10.0 * 5.0


def many(msp):
    # A 100 by 50 grid of unit cells whose every edge is a line of its own: 10 150 curves.
    nx, ny = 100, 50
    for j in range(ny + 1):
        for i in range(nx):
            msp.add_line((i, j), (i + 1, j))
    for i in range(nx + 1):
        for j in range(ny):
            msp.add_line((i, j), (i, j + 1))
    return float(nx * ny)


def circle(msp):
    # A whole circle alone: no closed area, and the engine says so.
    msp.add_circle((5, 5), 2.0)
    return 0.0


def main():
    folder = sys.argv[1]
    for name, make in (("gear", gear), ("grid", grid), ("gaps", gaps), ("many", many), ("circle", circle)):
        doc, msp = new_drawing()
        area = make(msp)
        doc.saveas(f"{folder}/{name}.dxf")
        print(name, repr(area))


if __name__ == "__main__":
    main()
