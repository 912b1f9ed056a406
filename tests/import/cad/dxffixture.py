"""Writes a DXF file with ezdxf and prints, as JSON, what ezdxf reads back from it, for the
DXF import's outside check. Usage: dxffixture.py VERSION FILE.dxf  (VERSION R12 or R2000)

Output: {"extmin": [x, y], "extmax": [x, y],
         "entities": [{"type": "LINE", "start": [x, y], "end": [x, y]},
                      {"type": "ARC", "center": [x, y], "radius": r, "start_angle": a, "end_angle": b},
                      {"type": "CIRCLE", "center": [x, y], "radius": r},
                      {"type": "TEXT", "insert": [x, y], "height": h, "text": t, "style": s},
                      {"type": "POINT", "location": [x, y]}]}
Exits 2 when ezdxf cannot be imported.
"""

import json
import sys

try:
    import ezdxf
except ImportError as e:
    print(f"ezdxf is not installed: {e}")
    sys.exit(2)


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


def read(path):
    doc = ezdxf.readfile(path)
    xy = lambda p: [p[0], p[1]]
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
    header = doc.header
    return {"extmin": xy(header.get("$EXTMIN", (1e20, 1e20, 1e20))),
            "extmax": xy(header.get("$EXTMAX", (-1e20, -1e20, -1e20))), "entities": found}


if __name__ == "__main__":
    write(sys.argv[1], sys.argv[2])
    print(json.dumps(read(sys.argv[2])))
