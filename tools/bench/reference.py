"""The reference outline of a benchmark drawing, computed with shapely (GEOS).

    reference.py IN.dxf [ENGINE_OUT.dxf] [--repeat N]
Reads the drawing's lines and circles (circles as 64 segments), then times the reference:
noding (the union of all segments), polygonize, union of the faces, exterior of the piece
that holds the leftmost point. Prints "reference: S s" (the fastest of N runs), the
outline's vertex count and area, and with ENGINE_OUT.dxf the area of the engine's largest
outline beside it.
"""
import math
import sys
import time

import ezdxf
from ezdxf import path
from shapely.geometry import LineString, Polygon
from shapely.ops import polygonize, unary_union

CIRCLE_SEGMENTS = 64


def read_segments(name):
    lines = []
    for e in ezdxf.readfile(name).modelspace():
        kind = e.dxftype()
        if kind == "LINE":
            s, t = e.dxf.start, e.dxf.end
            lines.append(LineString([(s.x, s.y), (t.x, t.y)]))
        elif kind == "CIRCLE":
            c, r = e.dxf.center, e.dxf.radius
            ring = [(c.x + r * math.cos(2 * math.pi * k / CIRCLE_SEGMENTS),
                     c.y + r * math.sin(2 * math.pi * k / CIRCLE_SEGMENTS))
                    for k in range(CIRCLE_SEGMENTS)]
            lines.append(LineString(ring + [ring[0]]))
    return lines


def outline(lines):
    noded = unary_union(lines)
    faces = list(polygonize(noded))
    merged = unary_union(faces)
    pieces = list(getattr(merged, "geoms", [merged]))
    # The engine starts from the leftmost node: the piece that holds it.
    first = min(pieces, key=lambda p: p.bounds[0])
    return Polygon(first.exterior)


def engine_area(name):
    areas = []
    for p in ezdxf.readfile(name).modelspace().query("LWPOLYLINE"):
        points = [(v.x, v.y) for v in path.make_path(p).flattening(1e-3)]
        if len(points) >= 3:
            areas.append(Polygon(points).area)
    return max(areas) if areas else 0.0


def main():
    args = sys.argv[1:]
    repeat = 1
    if "--repeat" in args:
        at = args.index("--repeat")
        repeat = max(1, int(args[at + 1]))
        del args[at:at + 2]
    lines = read_segments(args[0])
    seconds = None
    for _ in range(repeat):
        start = time.perf_counter()
        ring = outline(lines)
        took = time.perf_counter() - start
        seconds = took if seconds is None else min(seconds, took)
    print(f"reference: {seconds:.6f} s")
    print(f"reference vertices: {len(ring.exterior.coords) - 1}")
    print(f"reference area: {ring.area:.6f}")
    if len(args) > 1:
        print(f"engine area: {engine_area(args[1]):.6f}")


if __name__ == "__main__":
    main()
