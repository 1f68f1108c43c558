"""ezdxf's view of the host's DXF files (run with /usr/bin/python3, which has ezdxf).

  make DIR [--curves]   writes drawings with ezdxf into DIR (ellipses and splines too
                        with --curves) and prints their names
  compare ORIG OUT      the host's OUT holds what ezdxf wrote into ORIG: the same layers
                        and the same entities under the same handles, with the same
                        geometry and colours
  audit FILE...         every file opens in ezdxf and its audit reports no error
"""
import math
import os
import sys

import ezdxf
from ezdxf.math import Vec3

TOL = 1e-9


def make(folder, curves):
    names = []

    doc = ezdxf.new("R2010", setup=False)
    doc.layers.add("Walls", color=1)
    doc.layers.add("Off", color=3).off()
    doc.layers.add("Frozen", color=4).freeze()
    doc.layers.add("Locked", color=5).lock()
    tc = doc.layers.add("TrueLayer", color=6)
    tc.rgb = (16, 32, 48)
    bolt = doc.blocks.new("Bolt")
    bolt.add_circle((0, 0), 1, dxfattribs={"color": 2})
    bolt.add_line((-1, 0), (1, 0))
    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (10, 0, 0), dxfattribs={"layer": "Walls", "extrusion": (0, 0, -1)})
    msp.add_line((1, 2, 3), (4, 6, 3), dxfattribs={"true_color": 0x5BADFF, "lineweight": 50})
    msp.add_circle((2, 3), 1.5, dxfattribs={"color": 3})
    msp.add_circle((5, 0), 2, dxfattribs={"extrusion": (0, 0, -1), "layer": "Off"})
    msp.add_arc((1, 1), 2, 0, 90, dxfattribs={"layer": "Frozen"})
    msp.add_arc((0, 0, 3), 1, 300, 30, dxfattribs={"extrusion": (1, 0, 0), "layer": "Locked"})
    msp.add_lwpolyline([(0, 0, 0, 0, 0), (10, 0, 0, 0, 1), (10, 10, 0, 0, 0), (0, 10, 0, 0, 0)],
                       format="xyseb", close=True, dxfattribs={"const_width": 0.5, "elevation": 2})
    msp.add_lwpolyline([(1, 2, 0, 1, 0), (4, 6, 1, 0, -0.5), (4, 10, 0, 0, 0)], format="xyseb",
                       dxfattribs={"extrusion": (0, 0, -1), "elevation": 3, "true_color": 0x00FF00,
                                   "layer": "TrueLayer"})
    p2 = msp.add_polyline2d([(0, 0, 0.2, 0.4, 0.5), (4, 0, 0, 0, 0), (4, 3, 0, 0, 0)], format="xyseb",
                            dxfattribs={"elevation": (0, 0, 1)})
    p2.close(False)
    msp.add_polyline2d([(1, 1), (3, 1), (3, 2)], close=True,
                       dxfattribs={"extrusion": (0, 0, -1), "default_start_width": 0.3,
                                   "default_end_width": 0.3})
    msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (1, 1, 2)], close=True)
    msp.add_text("Rimtrace \u00c4\u00d6", dxfattribs={"insert": (2, 3), "height": 2.5, "rotation": 30})
    msp.add_blockref("Bolt", (10, 10))
    names.append(save(doc, folder, "ezdxf_entities.dxf"))

    doc = ezdxf.new("R2000", setup=False)
    doc.layers.add("W\u00e4nde", color=2)
    msp = doc.modelspace()
    msp.add_line((0, 0), (3, 4), dxfattribs={"layer": "W\u00e4nde"})
    msp.add_lwpolyline([(0, 0), (2, 0), (2, 2)], dxfattribs={"layer": "W\u00e4nde", "color": 4})
    names.append(save(doc, folder, "ezdxf_r2000.dxf"))

    doc = ezdxf.new("R12", setup=False)
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 1))
    msp.add_circle((1, 1), 0.5)
    msp.add_polyline2d([(0, 0), (1, 0), (1, 1)])
    names.append(save(doc, folder, "ezdxf_r12.dxf"))

    doc = ezdxf.new("R2013", setup=False)
    msp = doc.modelspace()
    for i in range(30):
        for j in range(30):
            msp.add_line((i, j), (i + 1, j))
            msp.add_line((i, j), (i, j + 1))
    for i in range(100):
        msp.add_circle((i * 0.3, 40), 0.25, dxfattribs={"color": 1 + i % 255})
    names.append(save(doc, folder, "ezdxf_grid.dxf"))

    if curves:
        doc = ezdxf.new("R2010", setup=False)
        msp = doc.modelspace()
        msp.add_ellipse((0, 0), major_axis=(4, 0), ratio=0.5)
        msp.add_ellipse((1, 1), major_axis=(2, 0), ratio=0.5, start_param=0, end_param=math.pi / 2,
                        dxfattribs={"extrusion": (0, 0, -1)})
        msp.add_open_spline([(0, 0), (1, 2), (3, 2), (4, 0)], degree=3)
        msp.add_rational_spline([(1, 0), (1, 1), (0, 1)], [1, math.sqrt(0.5), 1], degree=2)
        msp.add_spline([(0, 0), (1, 1), (2, 0), (3, 1)])
        names.append(save(doc, folder, "ezdxf_curves.dxf"))
    print("\n".join(names))


def save(doc, folder, name):
    doc.saveas(os.path.join(folder, name))
    return name


def near(a, b):
    return abs(a - b) <= TOL * max(1.0, abs(a))


def near_vec(a, b):
    return Vec3(a).isclose(Vec3(b), abs_tol=TOL * max(1.0, Vec3(a).magnitude))


def near_angle(a, b):
    d = abs(a - b) % 360.0
    return min(d, 360.0 - d) <= 1e-7


def curve_points(e, count):
    tool = e.construction_tool()
    if e.dxftype() == "ELLIPSE":
        return [Vec3(p) for p in tool.vertices(tool.params(count + 1))]
    return [Vec3(p) for p in tool.approximate(count)]


def distance_to_path(p, path):
    best = float("inf")
    for a, b in zip(path, path[1:]):
        ab = b - a
        length2 = ab.dot(ab)
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, (p - a).dot(ab) / length2))
        best = min(best, (a + ab * t - p).magnitude)
    return best


def same_path(a, b):
    pa, pb = curve_points(a, 40), curve_points(b, 2000)
    size = max((q - pb[0]).magnitude for q in pb) or 1.0
    ends = pa[0].isclose(pb[0], abs_tol=1e-7 * size) and pa[-1].isclose(pb[-1], abs_tol=1e-7 * size)
    return ends and all(distance_to_path(p, pb) <= 1e-5 * size for p in pa)


class Differences:
    def __init__(self):
        self.items = []

    def check(self, ok, what):
        if not ok:
            self.items.append(what)


def effective_widths(e):
    const = e.dxf.get("const_width", 0.0)
    out = []
    for x, y, s, w, b in e.get_points("xyseb"):
        if s == 0 and w == 0:
            s = w = const
        out.append((x, y, s, w, b))
    return out


def compare_geometry(a, b, d, where):
    t = a.dxftype()
    if t == "LINE":
        d.check(near_vec(a.dxf.start, b.dxf.start) and near_vec(a.dxf.end, b.dxf.end), where + " points")
    elif t in ("CIRCLE", "ARC"):
        d.check(near_vec(a.dxf.center, b.dxf.center), where + " centre")
        d.check(near(a.dxf.radius, b.dxf.radius), where + " radius")
        if t == "ARC":
            d.check(near_angle(a.dxf.start_angle, b.dxf.start_angle), where + " start angle")
            d.check(near_angle(a.dxf.end_angle, b.dxf.end_angle), where + " end angle")
    elif t == "ELLIPSE":
        d.check(near_vec(a.dxf.center, b.dxf.center), where + " centre")
        d.check(near_vec(a.dxf.major_axis, b.dxf.major_axis), where + " major axis")
        d.check(near(a.dxf.ratio, b.dxf.ratio), where + " ratio")
        d.check(same_path(a, b), where + " points along the curve")
    elif t == "SPLINE":
        if a.control_point_count() == 0:
            # A curve given by fit points alone: each program interpolates them its own
            # way, so what must hold is the fit points, and a curve through them.
            fa, fb = list(a.fit_points), list(b.fit_points)
            d.check(len(fa) == len(fb) and all(near_vec(p, q) for p, q in zip(fa, fb)), where + " fit points")
            path = curve_points(b, 2000)
            size = max((q - path[0]).magnitude for q in path) or 1.0
            d.check(all(distance_to_path(Vec3(p), path) <= 1e-5 * size for p in fa), where + " curve through the fit points")
        else:
            # Two descriptions of one curve may run through different parameters: the
            # paths are compared as point sets.
            d.check(same_path(a, b), where + " points along the curve")
    elif t == "LWPOLYLINE":
        d.check(a.closed == b.closed, where + " closed")
        d.check(near(a.dxf.get("elevation", 0.0), b.dxf.get("elevation", 0.0)), where + " elevation")
        va, vb = effective_widths(a), effective_widths(b)
        d.check(len(va) == len(vb) and all(all(near(x, y) for x, y in zip(p, q)) for p, q in zip(va, vb)),
                where + " vertices %s vs %s" % (va, vb))
    elif t == "POLYLINE":
        d.check(a.is_closed == b.is_closed, where + " closed")
        d.check(a.get_mode() == b.get_mode(), where + " kind")
        va, vb = list(a.vertices), list(b.vertices)
        d.check(len(va) == len(vb), where + " vertex count")
        for i, (p, q) in enumerate(zip(va, vb)):
            d.check(near_vec(p.dxf.location, q.dxf.location), where + " vertex %d location" % i)
            d.check(near(p.dxf.get("bulge", 0.0), q.dxf.get("bulge", 0.0)), where + " vertex %d bulge" % i)
            sa = p.dxf.get("start_width", 0.0) or a.dxf.get("default_start_width", 0.0)
            sb = q.dxf.get("start_width", 0.0) or b.dxf.get("default_start_width", 0.0)
            d.check(near(sa, sb), where + " vertex %d width" % i)
    elif t == "TEXT":
        d.check(near_vec(a.dxf.insert, b.dxf.insert), where + " insert")
        d.check(a.dxf.text == b.dxf.text, where + " text %r vs %r" % (a.dxf.text, b.dxf.text))
        d.check(near(a.dxf.height, b.dxf.height), where + " height")
        d.check(near_angle(a.dxf.get("rotation", 0.0), b.dxf.get("rotation", 0.0)), where + " rotation")
    elif t == "INSERT":
        d.check(a.dxf.name == b.dxf.name, where + " block")
        d.check(near_vec(a.dxf.insert, b.dxf.insert), where + " insert")


def compare(orig_path, out_path):
    a, b = ezdxf.readfile(orig_path), ezdxf.readfile(out_path)
    d = Differences()
    la = {l.dxf.name.upper(): l for l in a.layers}
    lb = {l.dxf.name.upper(): l for l in b.layers}
    d.check(set(la) == set(lb), "layers %s vs %s" % (sorted(la), sorted(lb)))
    for key in set(la) & set(lb):
        x, y = la[key], lb[key]
        d.check(x.dxf.name == y.dxf.name, "layer name %s" % x.dxf.name)
        d.check((x.is_off(), x.is_frozen(), x.is_locked()) == (y.is_off(), y.is_frozen(), y.is_locked()),
                "layer %s states" % x.dxf.name)
        if x.rgb is not None:
            d.check(x.rgb == y.rgb, "layer %s true colour" % x.dxf.name)
        else:
            d.check(x.color == y.color, "layer %s colour" % x.dxf.name)
    ea = list(a.modelspace())
    eb = {e.dxf.handle: e for e in b.modelspace()}
    d.check(len(ea) == len(eb), "entity count %d vs %d" % (len(ea), len(eb)))
    r12 = a.dxfversion <= "AC1009"
    for i, x in enumerate(ea):
        # An R12 file's handles are the writer's own; the order is what the host keeps.
        y = list(b.modelspace())[i] if r12 else eb.get(x.dxf.handle)
        where = "%s #%s" % (x.dxftype(), x.dxf.handle)
        if y is None:
            d.check(False, where + " is missing")
            continue
        d.check(x.dxftype() == y.dxftype(), where + " became " + y.dxftype())
        if x.dxftype() != y.dxftype():
            continue
        d.check(x.dxf.layer.upper() == y.dxf.layer.upper(), where + " layer")
        if x.dxf.hasattr("true_color"):
            d.check(y.dxf.get("true_color") == x.dxf.true_color, where + " true colour")
        else:
            d.check(x.dxf.color == y.dxf.color, where + " colour %s vs %s" % (x.dxf.color, y.dxf.color))
        d.check(x.dxf.get("lineweight", -1) == y.dxf.get("lineweight", -1), where + " lineweight")
        if x.dxf.is_supported("extrusion"):
            d.check(near_vec(x.dxf.get("extrusion", (0, 0, 1)), y.dxf.get("extrusion", (0, 0, 1))), where + " extrusion")
        compare_geometry(x, y, d, where)
    if d.items:
        print("%s differs from %s:" % (out_path, orig_path))
        for item in d.items:
            print("  " + item)
        return 1
    print("same drawing: %s (%d entities)" % (os.path.basename(out_path), len(ea)))
    return 0


def audit(paths):
    rc = 0
    for path in paths:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        if auditor.has_errors:
            rc = 1
            print("%s: audit errors:" % path)
            for e in auditor.errors:
                print("  " + str(e.message))
        else:
            print("audit clean: %s (%d fixes)" % (os.path.basename(path), len(auditor.fixes)))
    return rc


def main(argv):
    if len(argv) >= 2 and argv[0] == "make":
        make(argv[1], "--curves" in argv[2:])
        return 0
    if len(argv) == 3 and argv[0] == "compare":
        return compare(argv[1], argv[2])
    if len(argv) >= 2 and argv[0] == "audit":
        return audit(argv[1:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
