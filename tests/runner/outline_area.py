"""The outline polylines of a drawing that the engine runner wrote.

    outline_area.py OUT.dxf      prints "polylines N closed C area A" (A of the largest)
"""
import sys

import ezdxf
from ezdxf import path
from shapely.geometry import Polygon


def main():
    doc = ezdxf.readfile(sys.argv[1])
    polylines = list(doc.modelspace().query("LWPOLYLINE"))
    closed = sum(1 for p in polylines if p.closed)
    areas = []
    for p in polylines:
        points = [(v.x, v.y) for v in path.make_path(p).flattening(1e-4)]
        if len(points) >= 3:
            areas.append(Polygon(points).area)
    print("polylines", len(polylines), "closed", closed, "area", repr(max(areas) if areas else 0.0))


if __name__ == "__main__":
    main()
