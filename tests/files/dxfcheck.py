"""Reads a DXF file the way other CAD programs do (ezdxf) and checks it against what the test
expects of it. Usage: dxfcheck.py FILE.dxf EXPECTED.json

EXPECTED.json: {"extmin": [x, y], "extmax": [x, y], "layer": " 125",
                "entities": [{"type": "LINE", "start": [x, y], "end": [x, y]},
                             {"type": "ARC", "center": [x, y], "radius": r,
                              "start_angle": a, "end_angle": b},
                             {"type": "CIRCLE", "center": [x, y], "radius": r}, ...]}
Coordinates and extents are compared to the 7 significant digits a single-precision number is
written with, radii and angles to the 15 of a double. Prints every complaint and exits 1 when
there is one, 0 when the file reads back as expected.
"""

import json
import sys

import ezdxf
from ezdxf import recover

SINGLE = 1e-6
DOUBLE = 1e-12


def near(got, want, rel):
    return abs(got - want) <= rel * max(1.0, abs(want))


def check(path, expected):
    complaints = []
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # the reader's own words are the report
        return [f"ezdxf.readfile: {type(e).__name__}: {e}"]
    auditor = doc.audit()
    complaints += [f"audit error {e.code}: {e.message}" for e in auditor.errors]
    try:
        _, recovered = recover.readfile(path)
        complaints += [f"recover fix {f.code}: {f.message}" for f in recovered.fixes]
        complaints += [f"recover error {e.code}: {e.message}" for e in recovered.errors]
    except Exception as e:
        complaints.append(f"ezdxf.recover.readfile: {type(e).__name__}: {e}")

    for var in ("extmin", "extmax"):
        got = doc.header.get("$" + var.upper())
        want = expected[var]
        if got is None:
            complaints.append(f"${var.upper()} missing")
        elif not all(near(g, w, SINGLE) for g, w in zip(got, want)):
            complaints.append(f"${var.upper()} {tuple(got)} instead of {tuple(want)}")

    entities = list(doc.modelspace())
    want_all = expected["entities"]
    if len(entities) != len(want_all):
        complaints.append(f"{len(entities)} entities instead of {len(want_all)}")
    for i, (e, want) in enumerate(zip(entities, want_all)):
        where = f"entity {i} ({e.dxftype()})"
        if e.dxftype() != want["type"]:
            complaints.append(f"{where}: expected {want['type']}")
            continue
        if e.dxf.layer != expected["layer"]:
            complaints.append(f"{where}: layer {e.dxf.layer!r}")
        if want["type"] == "LINE":
            for key in ("start", "end"):
                got = getattr(e.dxf, key)
                if not (near(got.x, want[key][0], SINGLE) and near(got.y, want[key][1], SINGLE)):
                    complaints.append(f"{where}: {key} {got.x}, {got.y} instead of {want[key]}")
        else:
            c = e.dxf.center
            if not (near(c.x, want["center"][0], SINGLE) and near(c.y, want["center"][1], SINGLE)):
                complaints.append(f"{where}: center {c.x}, {c.y} instead of {want['center']}")
            for key in ("radius", "start_angle", "end_angle") if want["type"] == "ARC" else ("radius",):
                got = getattr(e.dxf, key)
                if not near(got, want[key], DOUBLE):
                    complaints.append(f"{where}: {key} {got!r} instead of {want[key]!r}")
    return complaints


def main():
    with open(sys.argv[2]) as f:
        expected = json.load(f)
    complaints = check(sys.argv[1], expected)
    for c in complaints:
        print(c)
    return 1 if complaints else 0


if __name__ == "__main__":
    sys.exit(main())
