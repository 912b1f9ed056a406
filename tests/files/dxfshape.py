"""Reads a DXF file as other CAD programs do (ezdxf), flattens every entity and compares the
outline with the path the program itself traces for the same figures.
Usage: dxfshape.py FILE.dxf CAPTURE.json TOLERANCE

CAPTURE.json: {"runs": [[[x, y], [x, y], ...], ...]}, the traced pen-down runs in the file's
units (millimetres). Every flattened point of the file must lie within TOLERANCE of a traced run,
and every traced point within TOLERANCE of the file's outline. Prints each complaint (at most a
few per kind) and exits 1 when there is one, 0 when the shapes agree.
"""

import json
import math
import sys

import ezdxf

CELL = 1.0  # millimetres: the buckets the segments are sorted into


def flattened(doc):
    """The file's entities as polylines (lists of points)."""
    runs = []
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LINE":
            runs.append([(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)])
        elif kind in ("ARC", "CIRCLE"):
            runs.append([(v.x, v.y) for v in e.flattening(0.001)])
        else:
            runs.append([(v.x, v.y) for v in ezdxf.path.make_path(e).flattening(0.001)])
    return runs


class Outline:
    """The segments of some polylines, found again by place."""

    def __init__(self, runs, reach):
        self.cells = {}
        self.reach = reach
        for run in runs:
            if len(run) == 1:
                run = [run[0], run[0]]
            for a, b in zip(run, run[1:]):
                x0, x1 = sorted((a[0], b[0]))
                y0, y1 = sorted((a[1], b[1]))
                for i in range(math.floor((x0 - reach) / CELL), math.floor((x1 + reach) / CELL) + 1):
                    for j in range(math.floor((y0 - reach) / CELL), math.floor((y1 + reach) / CELL) + 1):
                        self.cells.setdefault((i, j), []).append((a, b))

    def distance(self, p):
        best = math.inf
        for a, b in self.cells.get((math.floor(p[0] / CELL), math.floor(p[1] / CELL)), ()):
            best = min(best, segment_distance(p, a, b))
        return best


def segment_distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def main():
    doc = ezdxf.readfile(sys.argv[1])
    with open(sys.argv[2]) as f:
        traced = json.load(f)["runs"]
    tolerance = float(sys.argv[3])
    drawn = flattened(doc)
    complaints = []
    if not drawn:
        complaints.append("the file holds no entity")
    for what, points, other in (("file", drawn, traced), ("traced", traced, drawn)):
        outline = Outline(other, tolerance)
        far = [(p, outline.distance(p)) for run in points for p in run]
        far = [(p, d) for p, d in far if d > tolerance]
        for p, d in far[:5]:
            where = "nothing near" if d == math.inf else f"{d:.4f} mm"
            complaints.append(f"{what} point ({p[0]:.4f}, {p[1]:.4f}): {where} in the other outline")
        if len(far) > 5:
            complaints.append(f"... {len(far) - 5} more {what} points")
    for c in complaints:
        print(c)
    return 1 if complaints else 0


if __name__ == "__main__":
    sys.exit(main())
