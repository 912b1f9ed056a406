"""Writes a DXF file with ezdxf and prints, as JSON, what ezdxf reads back from it, for the
DXF import's outside check. Usage: dxffixture.py VERSION FILE.dxf  (VERSION R12 or R2000, or
R12-polylines for R12 polylines with bulges and a block reference with attributes)

Output: {"extmin": [x, y], "extmax": [x, y],
         "entities": [{"type": "LINE", "start": [x, y], "end": [x, y]},
                      {"type": "ARC", "center": [x, y], "radius": r, "start_angle": a, "end_angle": b},
                      {"type": "CIRCLE", "center": [x, y], "radius": r},
                      {"type": "TEXT", "insert": [x, y], "height": h, "text": t, "style": s},
                      {"type": "POINT", "location": [x, y]},
                      {"type": "POLYLINE", "closed": c, "segments": [
                          {"start": [x, y], "end": [x, y]} or
                          {"start": [x, y], "end": [x, y], "center": [x, y], "radius": r}]}]}
  (a segment with a bulge, group 42 present, carries the circle ezdxf's bulge_to_arc gives)
Usage: dxffixture.py mirrored FILE.dxf writes an R2000 file of an ARC, a CIRCLE and a closed
POLYLINE with bulges, each with the extrusion direction (0, 0, -1) (mirrored parts), and an ARC
whose extrusion direction is (0, 1, 0), and prints where ezdxf puts them in the drawing's axes:
{"entities": [{"type": "ARC", "points": [start, middle, end]}, {"type": "CIRCLE", "center": [x, y],
"radius": r}, {"type": "POLYLINE", "segments": [...] as above}, {"type": "ARC", "plane": "other"}]}
Exits 2 when ezdxf cannot be imported.
"""

import json
import sys

try:
    import ezdxf
except ImportError as e:
    print(f"ezdxf is not installed: {e}")
    sys.exit(2)


def xy(p):
    return [p[0], p[1]]


def write(version, path):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_line((10, 20), (110.5, 20))
    msp.add_line((110.5, 20), (60.25, 95.75))
    msp.add_arc((50, 50), 25, 30, 300)
    msp.add_arc((80, 40), 12.5, 350, 10)
    msp.add_circle((120, 60), 15)
    msp.add_text("Sign", dxfattribs={"height": 8, "style": "OpenSans"}).set_placement((5, 100))
    msp.add_point((70, 70))
    doc.saveas(path)


def write_polylines(path):
    doc = ezdxf.new("R12")
    block = doc.blocks.new(name="BADGE")
    block.add_line((0, 0), (5, 5))
    block.add_attdef("NAME", (0, 0), dxfattribs={"height": 2})
    msp = doc.modelspace()
    # A letter outline: closed, straight and bulged segments, the last one bulged back home.
    msp.add_polyline2d([(10, 10, 0, 0, 0), (40, 10, 0, 0, 0.5), (40, 40, 0, 0, 0), (25, 55, 0, 0, -0.8),
                        (10, 40, 0, 0, 1)], format="xyseb", close=True)
    # Open, a half circle both ways and a bulge 0.
    msp.add_polyline2d([(60, 10, 0, 0, 1), (80, 10, 0, 0, -1), (100, 10, 0, 0, 0), (120, 30, 0, 0, 0)],
                       format="xyseb")
    ref = msp.add_blockref("BADGE", (150, 20))
    ref.add_attrib("NAME", "shop", (150, 20), dxfattribs={"height": 2})
    msp.add_line((150, 40), (170, 60))
    msp.add_polyline2d([(130, 70, 0, 0, 0.25), (170, 70, 0, 0, 0), (150, 90, 0, 0, 0)], format="xyseb",
                       close=True)
    msp.add_text("Sign", dxfattribs={"height": 8}).set_placement((5, 100))
    msp.add_point((70, 70))
    msp.add_circle((200, 60), 15)
    doc.saveas(path)


def polyline_segments(e):
    from ezdxf.math import bulge_to_arc
    vs = list(e.vertices)
    pairs = list(zip(vs, vs[1:]))
    if e.is_closed and vs:
        pairs.append((vs[-1], vs[0]))
    out = []
    for a, b in pairs:
        s, t = a.dxf.location, b.dxf.location
        seg = {"start": [s[0], s[1]], "end": [t[0], t[1]]}
        if a.dxf.hasattr("bulge"):
            center, _, _, radius = bulge_to_arc((s[0], s[1]), (t[0], t[1]), a.dxf.bulge)
            seg["center"] = [center[0], center[1]]
            seg["radius"] = radius
        out.append(seg)
    return out


def write_mirrored(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    down = {"extrusion": (0, 0, -1)}
    msp.add_arc((40, 30), 12, 20, 160, dxfattribs=down)
    msp.add_circle((80, 50), 9, dxfattribs=down)
    msp.add_polyline2d([(100, 10, 0, 0, 0.5), (140, 10, 0, 0, 0), (140, 40, 0, 0, -0.4), (100, 40, 0, 0, 0)],
                       format="xyseb", close=True, dxfattribs=down)
    msp.add_arc((10, 10), 5, 0, 90, dxfattribs={"extrusion": (0, 1, 0)})
    doc.saveas(path)


def read_mirrored(path):
    from ezdxf.math import bulge_to_arc
    found = []
    for e in ezdxf.readfile(path).modelspace():
        t = e.dxftype()
        if e.dxf.extrusion.isclose((0, 1, 0)):
            found.append({"type": t, "plane": "other"})
        elif t == "ARC":
            a1, a2 = e.dxf.start_angle, e.dxf.end_angle
            if a2 < a1:
                a2 += 360
            found.append({"type": t, "points": [xy(p) for p in e.vertices([a1, (a1 + a2) / 2, a2])]})
        elif t == "CIRCLE":
            found.append({"type": t, "center": xy(e.ocs().to_wcs(e.dxf.center)), "radius": e.dxf.radius})
        elif t == "POLYLINE":
            ocs = e.ocs()
            vs = list(e.vertices)
            segments = []
            for a, b in list(zip(vs, vs[1:])) + [(vs[-1], vs[0])]:
                s, t2 = a.dxf.location, b.dxf.location
                seg = {"start": xy(ocs.to_wcs(s)), "end": xy(ocs.to_wcs(t2))}
                if a.dxf.bulge:
                    center, _, _, radius = bulge_to_arc((s[0], s[1]), (t2[0], t2[1]), a.dxf.bulge)
                    seg["center"] = xy(ocs.to_wcs((center[0], center[1], 0)))
                    seg["radius"] = radius
                segments.append(seg)
            found.append({"type": t, "segments": segments})
    return {"entities": found}


def read(path):
    doc = ezdxf.readfile(path)
    found = []
    for e in doc.modelspace():
        t = e.dxftype()
        if t == "LINE":
            found.append({"type": t, "start": xy(e.dxf.start), "end": xy(e.dxf.end)})
        elif t == "ARC":
            found.append({"type": t, "center": xy(e.dxf.center), "radius": e.dxf.radius,
                          "start_angle": e.dxf.start_angle, "end_angle": e.dxf.end_angle})
        elif t == "CIRCLE":
            found.append({"type": t, "center": xy(e.dxf.center), "radius": e.dxf.radius})
        elif t == "TEXT":
            found.append({"type": t, "insert": xy(e.dxf.insert), "height": e.dxf.height, "text": e.dxf.text,
                          "style": e.dxf.style})
        elif t == "POINT":
            found.append({"type": t, "location": xy(e.dxf.location)})
        elif t == "POLYLINE":
            found.append({"type": t, "closed": e.is_closed, "segments": polyline_segments(e)})
    header = doc.header
    return {"extmin": xy(header.get("$EXTMIN", (1e20, 1e20, 1e20))),
            "extmax": xy(header.get("$EXTMAX", (-1e20, -1e20, -1e20))), "entities": found}


if __name__ == "__main__":
    if sys.argv[1] == "mirrored":
        write_mirrored(sys.argv[2])
        print(json.dumps(read_mirrored(sys.argv[2])))
        sys.exit(0)
    if sys.argv[1] == "R12-polylines":
        write_polylines(sys.argv[2])
    else:
        write(sys.argv[1], sys.argv[2])
    print(json.dumps(read(sys.argv[2])))
