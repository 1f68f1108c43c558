"""The engine's outline against an independent one, computed by shapely (GEOS) from the
same curves, on generated drawings of overlapping shapes.

    reference_check.py BUILD_DIR RELEASE PROC [--keep FOLDER] [--only NAME]

Every drawing is traced by the engine runner (tools/outline.sh); the reference is the
exterior of the union of the faces that the curves enclose (arcs stroked finely), taken
for the part that holds the leftmost point together with the parts that touch it. A
drawing whose reference has an area must come out closed, with an area within 0.5 % of
the reference and every vertex within the tolerance of the reference's boundary; one
without must not come out closed. Prints one line per drawing and "matched N of M"; exits
non-zero unless every drawing matched.
"""
import math
import os
import random
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf import path
from shapely.geometry import LineString, Point, Polygon
from shapely.ops import polygonize, unary_union

# A tenth of the settings' default: at 0.02 crossings up to a few hundredths of a unit apart
# weld into one node on these dense drawings, which is the tolerance at work and can open
# or close a gap that the exact union does not have.
TOLERANCE = 0.002
STROKE = 1e-4     # largest distance of a stroked arc from the arc
AREA_MATCH = 0.005


# Curves by value: ("line", p, q), ("arc", centre, radius, start, end) counter-clockwise in
# degrees, ("circle", centre, radius), ("poly", [(x, y, bulge), ...]) closed. Every shape
# comes with the area it encloses, so that the reference is the union of plain polygons.

def rect(x, y, w, h):
    c = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    return [("line", c[k], c[(k + 1) % 4]) for k in range(4)], Polygon(c)


def circle(c, r):
    return [("circle", c, r)], Polygon(arc_points(c, r, 0, 360))


def slot(cx, cy, length, r, angle):
    # Two lines and two half circles around a centre line of the given length and angle.
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    p = (cx - ux * length / 2, cy - uy * length / 2)
    q = (cx + ux * length / 2, cy + uy * length / 2)
    curves = [("line", (p[0] - nx * r, p[1] - ny * r), (q[0] - nx * r, q[1] - ny * r)),
              ("arc", q, r, angle - 90, angle + 90),
              ("line", (q[0] + nx * r, q[1] + ny * r), (p[0] + nx * r, p[1] + ny * r)),
              ("arc", p, r, angle + 90, angle + 270)]
    return curves, Polygon(arc_points(q, r, angle - 90, angle + 90) + arc_points(p, r, angle + 90, angle + 270))


def rounded_rect(x, y, w, h, r):
    # Fillets tangent to the sides.
    arcs = [((x + w - r, y + r), 270), ((x + w - r, y + h - r), 0), ((x + r, y + h - r), 90),
            ((x + r, y + r), 180)]
    curves, ring = [], []
    for k, (c, a) in enumerate(arcs):
        curves.append(("arc", c, r, a, a + 90))
        ring += arc_points(c, r, a, a + 90)
        end = ring[-1]
        start = arc_points(arcs[(k + 1) % 4][0], r, arcs[(k + 1) % 4][1], arcs[(k + 1) % 4][1] + 90)[0]
        curves.append(("line", end, start))
    return curves, Polygon(ring)


def bulge_polygon(rng, cx, cy, size):
    # Random bulges: the polyline may cross itself; what it encloses is every face of it.
    n = rng.randint(3, 7)
    angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(n))
    v = [(cx + size * rng.uniform(0.5, 1) * math.cos(a), cy + size * rng.uniform(0.5, 1) * math.sin(a),
          rng.choice([0.0, rng.uniform(-0.8, 0.8)])) for a in angles]
    ring = []
    for k in range(n):
        p, q, b = v[k][:2], v[(k + 1) % n][:2], v[k][2]
        ring += [p] if b == 0 else arc_points(*bulge_segment(p, q, b))[:-1]
    return [("poly", v)], unary_union(list(polygonize(unary_union(LineString(ring + [ring[0]])))))


def cap(rng, x, y, w, h):
    # A rectangle with an arc over its top side between two points of that side, bulging
    # out or in.
    curves, area = rect(x, y, w, h)
    a, b = sorted(rng.uniform(x, x + w) for _ in range(2))
    b = max(b, min(x + w, a + 0.2))
    sag = rng.uniform(-0.4, 1.0) * (b - a)
    sag = max(sag, -0.9 * h)  # an arc bent in stays inside the rectangle
    if abs(sag) < 1e-3 or b - a < 1e-3:
        return curves, area
    half = (b - a) / 2
    r = (half * half + sag * sag) / (2 * abs(sag))
    mid = (a + b) / 2
    cy = y + h - (r - sag) if sag > 0 else y + h + (r + sag)
    t = math.degrees(math.atan2(y + h - cy, half))
    if sag > 0:
        curves.append(("arc", (mid, cy), r, t, 180 - t))
        area = unary_union([area, Polygon(arc_points((mid, cy), r, t, 180 - t))])
    else:
        curves.append(("arc", (mid, cy), r, 180 - t, 360 + t))
    return curves, area


def tangent_group(rng, x, y):
    # Curves that meet along a common tangent: a circle inside a rectangle touching its
    # right side, one outside touching its left side (cut by a circle over the point), a
    # circle inside a larger one touching it at its leftmost point, and two circles side by
    # side touching each other on the rectangle's bottom side.
    w, h = rng.uniform(2, 4), rng.uniform(1.5, 2.5)
    shapes = [rect(x, y, w, h)]
    r = rng.uniform(0.3, 0.6)
    shapes.append(circle((x + w - r, y + h - 0.5 * r), r))
    r = rng.uniform(0.3, 0.6)
    shapes.append(circle((x - r, y + h / 2), r))
    shapes.append(circle((x, y + h / 2 + rng.uniform(-0.1, 0.1)), r * rng.uniform(0.4, 0.8)))
    big = rng.uniform(0.8, 1.2)
    small = big * rng.uniform(0.4, 0.7)
    cx, cy = x + w / 2, y + h + 0.2 * big
    shapes.append(circle((cx, cy), big))
    shapes.append(circle((cx - big + small, cy), small))
    r1, r2 = rng.uniform(0.2, 0.4), rng.uniform(0.2, 0.4)
    shapes.append(circle((x + 0.1 + r1, y), r1))
    shapes.append(circle((x + 0.1 + 2 * r1 + r2, y), r2))
    return [cv for cs, _ in shapes for cv in cs], unary_union([a for _, a in shapes])


def scatter(rng, count, side, make):
    curves, areas = [], []
    while len(curves) < count:
        cs, area = make(rng, rng.uniform(0, side), rng.uniform(0, side))
        curves += cs
        areas.append(area)
    return curves, areas


def any_shape(r, x, y):
    return r.choice([
        lambda: circle((x, y), r.uniform(0.4, 1.6)),
        lambda: rect(x, y, r.uniform(0.5, 3), r.uniform(0.5, 3)),
        lambda: slot(x, y, r.uniform(0.5, 3), r.uniform(0.2, 0.8), r.uniform(0, 180)),
        lambda: rounded_rect(x, y, r.uniform(1, 3), r.uniform(1, 3), r.uniform(0.1, 0.5)),
        lambda: bulge_polygon(r, x, y, r.uniform(0.6, 2)),
        lambda: cap(r, x, y, r.uniform(1, 3), r.uniform(0.5, 2)),
    ])()


KINDS = {
    "circles": lambda rng: scatter(rng, 200, 14, lambda r, x, y: circle((x, y), r.uniform(0.4, 1.6))),
    "rects": lambda rng: scatter(rng, 240, 14, lambda r, x, y: rect(x, y, r.uniform(0.5, 3), r.uniform(0.5, 3))),
    "slots": lambda rng: scatter(rng, 200, 14, lambda r, x, y: slot(x, y, r.uniform(0.5, 3), r.uniform(0.2, 0.8),
                                                                    r.uniform(0, 180))),
    "bulges": lambda rng: scatter(rng, 40, 12, lambda r, x, y: bulge_polygon(r, x, y, r.uniform(0.6, 2))),
    "fillets": lambda rng: scatter(rng, 240, 14, lambda r, x, y: rounded_rect(
        x, y, r.uniform(1, 3), r.uniform(1, 3), r.uniform(0.1, 0.5))),
    "caps": lambda rng: scatter(rng, 200, 14, lambda r, x, y: cap(r, x, y, r.uniform(1, 3), r.uniform(0.5, 2))),
    "tangents": lambda rng: scatter(rng, 120, 16, tangent_group),
    "mixed": lambda rng: scatter(rng, 240, 16, any_shape),
}
SEEDS = (1, 2, 3, 4)


# ---- geometry of the curves -----------------------------------------------------------

def arc_points(c, r, a0, a1, reverse=False):
    sweep = (a1 - a0) % 360 or 360
    step = 2 * math.degrees(math.acos(max(-1.0, 1 - STROKE / r)))
    n = max(2, int(math.ceil(sweep / step)))
    points = [(c[0] + r * math.cos(math.radians(a0 + sweep * k / n)),
               c[1] + r * math.sin(math.radians(a0 + sweep * k / n))) for k in range(n + 1)]
    return points[::-1] if reverse else points


def bulge_segment(p, q, bulge):
    # The arc of a polyline segment as (centre, radius, start, end) counter-clockwise.
    theta = 4 * math.atan(bulge)
    chord = math.dist(p, q)
    r = chord / (2 * abs(math.sin(theta / 2)))
    mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
    d = r * math.cos(theta / 2)
    ux, uy = (q[0] - p[0]) / chord, (q[1] - p[1]) / chord
    sign = 1 if bulge > 0 else -1
    c = (mx - uy * d * sign, my + ux * d * sign)
    a_p = math.degrees(math.atan2(p[1] - c[1], p[0] - c[0]))
    a_q = math.degrees(math.atan2(q[1] - c[1], q[0] - c[0]))
    # Counter-clockwise from p for a positive bulge; a negative one runs from q.
    return (c, r, a_p, a_q, False) if bulge > 0 else (c, r, a_q, a_p, True)


def pieces(curves):
    # Lines and arcs, as the engine's copies are: polylines fall apart into segments.
    out = []
    for cv in curves:
        if cv[0] == "poly":
            v = cv[1]
            for k in range(len(v)):
                p, q, b = v[k][:2], v[(k + 1) % len(v)][:2], v[k][2]
                out.append(("line", p, q) if b == 0 else ("arc",) + bulge_segment(p, q, b)[:4])
        else:
            out.append(cv)
    return out


def length(cv):
    if cv[0] == "line":
        return math.dist(cv[1], cv[2])
    if cv[0] == "circle":
        return 2 * math.pi * cv[2]
    return math.radians((cv[4] - cv[3]) % 360 or 360) * cv[2]


def fuzz(curves):
    # The engine's tolerance for the group: the mean length (of the middle third when there
    # are more than 100 curves) times the tolerance setting.
    lengths = sorted(length(cv) for cv in pieces(curves))
    if len(lengths) > 100:
        k = len(lengths) // 3
        lengths = lengths[k:2 * k]
    return sum(lengths) / len(lengths) * TOLERANCE


def reference(areas):
    # The exterior of the union, for the part that holds the leftmost point and the parts
    # that touch it: the walk goes on through a point where parts touch.
    merged = unary_union(areas)
    parts = [Polygon(p.exterior) for p in getattr(merged, "geoms", [merged]) if not p.is_empty]
    if not parts:
        return []
    figure = [min(parts, key=lambda p: p.bounds[0])]
    rest = [p for p in parts if p is not figure[0]]
    grown = True
    while grown:
        grown = False
        for p in list(rest):
            if any(p.distance(q) <= 2 * STROKE for q in figure):
                figure.append(p)
                rest.remove(p)
                grown = True
    return figure


def write_drawing(curves, name):
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    for cv in curves:
        if cv[0] == "line":
            msp.add_line(cv[1], cv[2])
        elif cv[0] == "arc":
            msp.add_arc(cv[1], cv[2], cv[3], cv[4])
        elif cv[0] == "circle":
            msp.add_circle(cv[1], cv[2])
        else:
            msp.add_lwpolyline([(x, y, 0, 0, b) for x, y, b in cv[1]], format="xyseb", close=True)
    doc.saveas(name)


def engine_outlines(name, given):
    # The runner appends the outlines after the drawing's own polylines.
    out = []
    for p in list(ezdxf.readfile(name).modelspace().query("LWPOLYLINE"))[given:]:
        flat = [(v.x, v.y) for v in path.make_path(p).flattening(STROKE)]
        out.append((p, flat))
    return out


def check(name, drawing, work, build, release, proc):
    curves, areas = drawing
    dxf = os.path.join(work, name + ".dxf")
    out = os.path.join(work, name + ".out.dxf")
    write_drawing(curves, dxf)
    figure = reference(areas)
    env = dict(os.environ, OUTLINE_BUILD_DIR=build, OUTLINE_NO_BUILD="1")
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    run = subprocess.run([os.path.join(top, "tools", "outline.sh"), dxf, out, "--tolerance", str(TOLERANCE), "--release", release,
                          "--proc", proc], env=env, capture_output=True, text=True)
    last = run.stdout.strip().splitlines()[-1] if run.stdout.strip() else ""
    result = last.split()[1] if last.startswith("result: ") else "none"
    if run.returncode != 0:
        return False, f"runner exit code {run.returncode}: {last}"
    ref_area = sum(p.area for p in figure)
    if ref_area == 0:
        ok = result != "closed"
        return ok, f"reference has no area, engine {result}"
    if result != "closed":
        return False, f"engine {result}, reference area {ref_area:.4f}"
    outlines = engine_outlines(out, sum(1 for cv in curves if cv[0] == "poly"))
    if len(outlines) != 1:
        return False, f"{len(outlines)} outlines"
    polyline, flat = outlines[0]
    area = abs(Polygon(flat).area) if len(flat) >= 3 else 0.0
    boundary = unary_union([p.exterior for p in figure])
    tol = fuzz(curves)
    far = max(boundary.distance(Point(v[0], v[1])) for v in polyline.get_points("xy"))
    ok = abs(area - ref_area) <= AREA_MATCH * ref_area and far <= tol + 2 * STROKE
    return ok, (f"area {area:.4f} reference {ref_area:.4f} ({100 * (area - ref_area) / ref_area:+.3f} %), "
                f"farthest vertex {far:.2g} (tolerance {tol:.2g})")


def main():
    args = sys.argv[1:]
    keep = only = None
    if "--keep" in args:
        at = args.index("--keep")
        keep = args[at + 1]
        del args[at:at + 2]
    if "--only" in args:
        at = args.index("--only")
        only = args[at + 1]
        del args[at:at + 2]
    build, release, proc = args
    work = keep or tempfile.mkdtemp(prefix="rimtrace-reference-")
    os.makedirs(work, exist_ok=True)
    tried = matched = 0
    for kind, make in KINDS.items():
        for seed in SEEDS:
            name = f"{kind}-{seed}"
            if only and only != name:
                continue
            ok, why = check(name, make(random.Random(seed)), work, build, release, proc)
            tried += 1
            matched += ok
            print(f"{'ok  ' if ok else 'FAIL'} {name}: {why}", flush=True)
    print(f"matched {matched} of {tried}")
    if not keep:
        subprocess.run(["rm", "-rf", work])
    sys.exit(0 if matched == tried else 1)


if __name__ == "__main__":
    main()
