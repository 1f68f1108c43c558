"""Checks the outline polylines in drawings that the host wrote with DXFOUT, with ezdxf.

    check_outlines.py DXF KIND COUNT VALUE [DXF KIND COUNT VALUE ...]

KIND closed: COUNT closed polylines, each enclosing the area VALUE (an expression of
numbers and pi, such as 84+4pi); open: COUNT open polylines of VALUE vertices each; none: no
polyline at all. Every outline has the default settings: constant width 0.1 and the true
colour of COLORREF 0x5BADFF, that is red 0xFF, green 0xAD, blue 0x5B.
"""
import math
import re
import sys

import ezdxf
from ezdxf import colors

WIDTH = 0.1
RGB = (0xFF, 0xAD, 0x5B)


def bulge_area(points):
    """The signed area that a closed chain of (x, y, bulge) vertices encloses."""
    total = 0.0
    n = len(points)
    for i in range(n):
        x1, y1, b = points[i]
        x2, y2, _ = points[(i + 1) % n]
        total += (x1 * y2 - x2 * y1) / 2.0
        if b:
            theta = 4.0 * math.atan(b)
            chord2 = (x2 - x1) ** 2 + (y2 - y1) ** 2
            r2 = chord2 / (4.0 * math.sin(theta / 2.0) ** 2)
            total += r2 / 2.0 * (theta - math.sin(theta))
    return total


def value_of(text):
    expr = re.sub(r"(\d)pi", r"\1*pi", text)
    return float(eval(expr, {"__builtins__": {}}, {"pi": math.pi}))


def check(path, kind, count, value):
    doc = ezdxf.readfile(path)
    plines = [e for e in doc.modelspace() if e.dxftype() == "LWPOLYLINE"]
    if kind == "none":
        assert not plines, "%s: %d polylines, expected none" % (path, len(plines))
        return
    assert len(plines) == count, "%s: %d polylines, expected %d" % (path, len(plines), count)
    for p in plines:
        assert abs(p.dxf.const_width - WIDTH) < 1e-9, "%s: width %r" % (path, p.dxf.const_width)
        assert p.dxf.hasattr("true_color"), "%s: no true colour" % path
        rgb = colors.int2rgb(p.dxf.true_color)
        assert tuple(rgb) == RGB, "%s: colour %r" % (path, tuple(rgb))
        points = [(x, y, b) for x, y, _, _, b in p.get_points("xyseb")]
        if kind == "closed":
            assert p.closed, "%s: the outline is open" % path
            area = abs(bulge_area(points))
            want = value_of(value)
            assert abs(area - want) < 1e-6 * max(1.0, want), "%s: area %.9f, expected %.9f" % (path, area, want)
        else:
            assert not p.closed, "%s: the outline is closed" % path
            assert len(points) == int(value), "%s: %d vertices, expected %s" % (path, len(points), value)


def main(argv):
    args = argv[1:]
    if not args or len(args) % 4:
        print(__doc__)
        return 2
    for i in range(0, len(args), 4):
        check(args[i], args[i + 1], int(args[i + 2]), args[i + 3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
