"""The drawings of the end-to-end sessions, written as small ASCII DXF files.

    make_drawings.py FOLDER          the small fixtures (committed beside this script)
    make_drawings.py --large FILE    the drawing of the stop session: a grid of 100 450 lines
                                     and splines at z = 0 and, in planes above it, small
                                     closed figures with an arc each, which the engine takes
                                     first

Plain DXF of a layer table and an ENTITIES section, without handles (the host numbers the
entities in file order), so that the files stay small and readable.
"""
import math
import sys


class Drawing:
    def __init__(self):
        self.layers = [("0", 0)]
        self.lines = []

    def layer(self, name, flags):
        self.layers.append((name, flags))

    def pair(self, code, value):
        self.lines.append("%3d" % code)
        self.lines.append(str(value))

    def line(self, a, b, layer="0"):
        self.pair(0, "LINE")
        self.pair(8, layer)
        for code, v in zip((10, 20, 30), a + (0.0,) * (3 - len(a))):
            self.pair(code, repr(float(v)))
        for code, v in zip((11, 21, 31), b + (0.0,) * (3 - len(b))):
            self.pair(code, repr(float(v)))

    def arc(self, centre, radius, start_deg, end_deg, layer="0"):
        self.pair(0, "ARC")
        self.pair(8, layer)
        for code, v in zip((10, 20, 30), centre + (0.0,) * (3 - len(centre))):
            self.pair(code, repr(float(v)))
        self.pair(40, repr(float(radius)))
        self.pair(50, repr(float(start_deg)))
        self.pair(51, repr(float(end_deg)))

    def circle(self, centre, radius, layer="0"):
        self.pair(0, "CIRCLE")
        self.pair(8, layer)
        for code, v in zip((10, 20, 30), centre + (0.0,) * (3 - len(centre))):
            self.pair(code, repr(float(v)))
        self.pair(40, repr(float(radius)))

    def spline(self, controls, layer="0"):
        # A cubic Bezier piece: four control points, clamped knots.
        self.pair(0, "SPLINE")
        self.pair(8, layer)
        self.pair(70, 8)
        self.pair(71, 3)
        self.pair(72, 8)
        self.pair(73, 4)
        self.pair(74, 0)
        for k in (0, 0, 0, 0, 1, 1, 1, 1):
            self.pair(40, repr(float(k)))
        for c in controls:
            for code, v in zip((10, 20, 30), c + (0.0,) * (3 - len(c))):
                self.pair(code, repr(float(v)))

    def text(self):
        out = ["  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", " 70",
               str(len(self.layers))]
        for name, flags in self.layers:
            out += ["  0", "LAYER", "  2", name, " 70", str(flags), " 62", "7", "  6", "Continuous"]
        out += ["  0", "ENDTAB", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"]
        out += self.lines
        out += ["  0", "ENDSEC", "  0", "EOF"]
        return "\n".join(out) + "\n"

    def write(self, path):
        with open(path, "w", newline="\r\n") as f:
            f.write(self.text())


def closed():
    # A 10 by 10 square whose top right corner is rounded with a radius of 4, and a whole
    # circle inside that no outline takes: six objects, one closed outline.
    d = Drawing()
    d.line((0, 0), (10, 0))
    d.line((10, 0), (10, 6))
    d.arc((6, 6), 4, 0, 90)
    d.line((6, 10), (0, 10))
    d.line((0, 10), (0, 0))
    d.circle((5, 5), 2)
    return d


def bridge_figure():
    # Two squares of 10 joined by a bridge: the outline runs over the bridge and back.
    d = Drawing()
    segments = [((0, 0), (1, 0)), ((1, 0), (1, 0.5)), ((1, 0.5), (1, 1)), ((1, 1), (0, 1)),
                ((0, 1), (0, 0)), ((1, 0.5), (2, 0.5)), ((2, 0), (2, 0.5)), ((2, 0.5), (2, 1)),
                ((2, 1), (3, 1)), ((3, 1), (3, 0)), ((3, 0), (2, 0))]
    for a, b in segments:
        d.line((10 * a[0], 10 * a[1]), (10 * b[0], 10 * b[1]))
    return d


def no_area():
    # An open zig-zag and a whole circle: nothing encloses an area.
    d = Drawing()
    d.line((0, 0), (5, 5))
    d.line((5, 5), (10, 0))
    d.line((10, 0), (15, 5))
    d.circle((30, 0), 3)
    return d


def two_figures():
    # A triangle with a line on a locked layer beside it, and a 6 by 6 square far to the
    # right: two picks, each with its own window.
    d = Drawing()
    d.layer("Locked walls", 4)
    d.line((0, 0), (4, 0))
    d.line((4, 0), (2, 3))
    d.line((2, 3), (0, 0))
    d.line((0, -0.5), (4, -0.5), layer="Locked walls")
    d.line((20, 0), (26, 0))
    d.line((26, 0), (26, 6))
    d.line((26, 6), (20, 6))
    d.line((20, 6), (20, 0))
    return d


# The stop session's drawing. The small figures stand in the planes z = 1 to SMALL_GROUPS;
# each is a square of 4 with its top right corner rounded (radius 1).
SMALL_GROUPS = 3
GRID_X, GRID_Y = 250, 200


def large():
    d = Drawing()
    for k in range(1, SMALL_GROUPS + 1):
        x0 = 10.0 * k
        y0 = -20.0
        z = float(k)
        d.line((x0, y0, z), (x0 + 4, y0, z))
        d.line((x0 + 4, y0, z), (x0 + 4, y0 + 3, z))
        d.arc((x0 + 3, y0 + 3, z), 1, 0, 90)
        d.line((x0 + 3, y0 + 4, z), (x0, y0 + 4, z))
        d.line((x0, y0 + 4, z), (x0, y0, z))
    for j in range(GRID_Y + 1):
        for i in range(GRID_X):
            d.line((i, j), (i + 1, j))
    # The columns are gently waving splines: each crossing takes the curve kernel's numeric
    # intersection, so the run lasts long enough to be stopped in the middle.
    for i in range(GRID_X + 1):
        for j in range(GRID_Y):
            d.spline([(i, j), (i + 0.3, j + 0.33), (i - 0.3, j + 0.66), (i, j + 1)])
    return d


def main(argv):
    if len(argv) == 3 and argv[1] == "--large":
        large().write(argv[2])
        return 0
    if len(argv) != 2:
        print(__doc__)
        return 2
    folder = argv[1]
    for name, make in (("closed", closed), ("bridge", bridge_figure), ("no_area", no_area),
                       ("two_figures", two_figures)):
        make().write("%s/%s.dxf" % (folder, name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
