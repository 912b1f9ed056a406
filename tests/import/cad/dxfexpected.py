"""Says, with ezdxf, what the DXF import should make of DXF files: for each file named on
standard input (one path a line) one JSON line

  {"path": p, "error": text or null, "figures": [[kind, x, y, x, y, ...], ...],
   "left_out": {"LWPOLYLINE entities": n, "block references (not expanded)": n, ...}}

of the entities of the ENTITIES section (model space and the active paper space), in the
drawing's axes: kind 2 a LINE or a straight POLYLINE segment (start, end), kind 3 an ARC (start,
middle, end), a CIRCLE (leftmost, rightmost, leftmost) or a bulged POLYLINE segment (start, the
arc's middle, end), kind 8 a TEXT (its insertion point; the import draws a box from it). An ARC,
CIRCLE, TEXT or flat POLYLINE drawn in another plane than the drawing's (extrusion direction
other than (0, 0, 1) and (0, 0, -1)) is left out, as is a LINE of no length, an ARC or CIRCLE of
radius 0, every entity of
another kind, and an INSERT (not expanded); a POLYLINE's straight segment of no length draws
nothing and is no figure. A file ezdxf cannot read strictly is read in its recover mode (some
writers end the HEADER section twice).
Exits 2 when ezdxf cannot be imported.
"""

import json
import math
import sys

try:
    import ezdxf
    from ezdxf import recover
    from ezdxf.math import bulge_to_arc
except ImportError as e:
    print(f"ezdxf is not installed: {e}")
    sys.exit(2)

READ = {"LINE", "ARC", "CIRCLE", "POLYLINE", "TEXT"}
# 3D polylines and meshes lie in the drawing's axes whatever their extrusion direction.
WCS_POLYLINE_FLAGS = 8 | 16 | 64


def flat(e):
    n = e.dxf.extrusion
    length = math.sqrt(n[0] ** 2 + n[1] ** 2 + n[2] ** 2)
    return length > 0 and abs(n[0]) <= 1e-6 * length and abs(n[1]) <= 1e-6 * length


def xy(p):
    return [p[0], p[1]]


def arc_points(e):
    a1, a2 = e.dxf.start_angle, e.dxf.end_angle
    if a2 < a1:
        a2 += 360
    return [xy(p) for p in e.vertices([a1, a1 + (a2 - a1) / 2, a2])]


def polyline_figures(e):
    ocs = e.ocs() if not e.dxf.flags & WCS_POLYLINE_FLAGS else None
    wcs = (lambda p: xy(ocs.to_wcs((p[0], p[1], 0)))) if ocs else xy
    vs = list(e.vertices)
    pairs = list(zip(vs, vs[1:])) + ([(vs[-1], vs[0])] if e.is_closed and vs else [])
    out = []
    for a, b in pairs:
        s, t = a.dxf.location, b.dxf.location
        if a.dxf.hasattr("bulge"):
            if (s[0], s[1]) == (t[0], t[1]):
                mid = (s[0], s[1])
            else:
                center, start, end, radius = bulge_to_arc((s[0], s[1]), (t[0], t[1]), a.dxf.bulge)
                while end < start:
                    end += 2 * math.pi
                m = (start + end) / 2
                mid = (center[0] + radius * math.cos(m), center[1] + radius * math.sin(m))
            out.append([3] + wcs(s) + wcs(mid) + wcs(t))
        elif (s[0], s[1]) != (t[0], t[1]):
            out.append([2] + wcs(s) + wcs(t))
    return out


def expected(path, doc):
    figures, left_out = [], {}

    def leave(kind):
        left_out[kind] = left_out.get(kind, 0) + 1

    for layout in (doc.modelspace(), doc.layouts.active_layout()):
        for e in layout:
            t = e.dxftype()
            if t not in READ:
                leave("block references (not expanded)" if t == "INSERT" else t + " entities")
            elif t == "LINE" and xy(e.dxf.start) == xy(e.dxf.end):
                leave("LINE entities of no length")
            elif t == "LINE":
                figures.append([2] + xy(e.dxf.start) + xy(e.dxf.end))
            elif t == "POLYLINE" and e.dxf.flags & WCS_POLYLINE_FLAGS:
                figures.extend(polyline_figures(e))
            elif not flat(e):
                leave(t + " entities in another plane")
            elif t in ("ARC", "CIRCLE") and e.dxf.radius == 0:
                leave(t + " entities of radius 0")
            elif t == "ARC":
                figures.append([3] + sum(arc_points(e), []))
            elif t == "CIRCLE":
                c, r = e.ocs().to_wcs(e.dxf.center), e.dxf.radius
                figures.append([3, c[0] - r, c[1], c[0] + r, c[1], c[0] - r, c[1]])
            elif t == "TEXT":
                figures.append([8] + xy(e.ocs().to_wcs(e.dxf.insert)))
            else:
                figures.extend(polyline_figures(e))
    return {"path": path, "error": None, "figures": figures, "left_out": left_out}


def read(path):
    try:
        return ezdxf.readfile(path)
    except ezdxf.DXFStructureError:
        doc, auditor = recover.readfile(path)
        return doc


if __name__ == "__main__":
    for line in sys.stdin:
        path = line.rstrip("\n")
        if not path:
            continue
        try:
            doc = read(path)
        except Exception as e:  # a file ezdxf cannot read is reported, not raised
            print(json.dumps({"path": path, "error": f"{type(e).__name__}: {e}"}), flush=True)
            continue
        print(json.dumps(expected(path, doc)), flush=True)
