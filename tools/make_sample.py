"""Writes the bundled sample drawing samples/bracket.dxf: a toothed mounting bracket.

    python3 tools/make_sample.py [OUT.dxf]

The outline mixes lines, fillet arcs, a spline edge and a bulged polyline; the bottom
edge has a 0.02 gap (well inside the default tolerance) and a dangling line hangs from
it. Inside: counterbored bolt holes with centre marks, slots and an elliptic window.
"""
import sys

import ezdxf

W, H, R = 160.0, 100.0, 10.0


def outline(msp):
    a = {"layer": "OUTLINE"}
    # Bottom edge, broken by a small gap, and a dangling line below it.
    msp.add_line((R, 0), (79.99, 0), dxfattribs=a)
    msp.add_line((80.01, 0), (W - R, 0), dxfattribs=a)
    msp.add_line((120, 0), (120, -8), dxfattribs=a)
    # Fillets at the four corners.
    msp.add_arc((W - R, R), R, 270, 360, dxfattribs=a)
    msp.add_arc((W - R, H - R), R, 0, 90, dxfattribs=a)
    msp.add_arc((R, H - R), R, 90, 180, dxfattribs=a)
    msp.add_arc((R, R), R, 180, 270, dxfattribs=a)
    # Right edge: a gently waved spline through fit points.
    msp.add_spline([(W, R), (W + 2, 30), (W - 2, 50), (W + 2, 70), (W, H - R)], dxfattribs=a)
    # Top edge: a rack of 35 teeth, 2 wide and 3 high at a pitch of 3, from right to left.
    x = W - R
    for _ in range(35):
        msp.add_line((x, H), (x - 1, H), dxfattribs=a)
        msp.add_line((x - 1, H), (x - 1, H + 3), dxfattribs=a)
        msp.add_line((x - 1, H + 3), (x - 3, H + 3), dxfattribs=a)
        msp.add_line((x - 3, H + 3), (x - 3, H), dxfattribs=a)
        x -= 3
    msp.add_line((x, H), (R, H), dxfattribs=a)
    # Left edge: a polyline with a round tab bulging outwards.
    msp.add_lwpolyline([(0, H - R, 0, 0, 0), (0, 60, 0, 0, 0.6), (0, 40, 0, 0, 0), (0, R, 0, 0, 0)],
                       format="xyseb", dxfattribs=a)


def holes(msp):
    for i in range(6):
        for j in range(3):
            cx, cy = 20 + i * 24, 20 + j * 30
            if j == 1 and 1 < i < 4:
                continue  # the elliptic window sits there
            msp.add_circle((cx, cy), 3, dxfattribs={"layer": "HOLES"})
            msp.add_circle((cx, cy), 5, dxfattribs={"layer": "HOLES"})
            msp.add_line((cx - 7, cy), (cx + 7, cy), dxfattribs={"layer": "CENTER"})
            msp.add_line((cx, cy - 7), (cx, cy + 7), dxfattribs={"layer": "CENTER"})


def slots(msp):
    a = {"layer": "HOLES"}
    for k in range(4):
        x0, y = 30 + k * 32, 65 if k % 2 else 35
        x1 = x0 + 12
        msp.add_line((x0, y - 2), (x1, y - 2), dxfattribs=a)
        msp.add_line((x0, y + 2), (x1, y + 2), dxfattribs=a)
        msp.add_arc((x1, y), 2, 270, 90, dxfattribs=a)
        msp.add_arc((x0, y), 2, 90, 270, dxfattribs=a)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "samples/bracket.dxf"
    doc = ezdxf.new("R2010")
    for name, colour in (("OUTLINE", 7), ("HOLES", 3), ("CENTER", 1)):
        doc.layers.add(name, color=colour)
    msp = doc.modelspace()
    outline(msp)
    holes(msp)
    slots(msp)
    msp.add_ellipse((80, 50), major_axis=(22, 0), ratio=0.45, dxfattribs={"layer": "HOLES"})
    doc.saveas(out)
    print(f"{out}: {len(msp)} curves")


if __name__ == "__main__":
    main()
