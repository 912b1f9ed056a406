"""Counts, with ezdxf, what the DXF import should make of DXF files: for each file named on
standard input (one path a line) one JSON line {"path": p, "error": text or null, "lines": n,
"arcs": n, "polyline_lines": n, "polyline_arcs": n}: the LINEs, the ARCs and CIRCLEs, and the
straight and bulged segments of the POLYLINEs (a segment is bulged when its first vertex has a
group 42) among the entities of the ENTITIES section (model space and the active paper space).
Exits 2 when ezdxf cannot be imported.
"""

import json
import sys

try:
    import ezdxf
except ImportError as e:
    print(f"ezdxf is not installed: {e}")
    sys.exit(2)


def counts(path, doc):
    c = {"path": path, "error": None, "lines": 0, "arcs": 0, "polyline_lines": 0, "polyline_arcs": 0}
    for layout in (doc.modelspace(), doc.layouts.active_layout()):
        for e in layout:
            t = e.dxftype()
            if t == "LINE":
                c["lines"] += 1
            elif t in ("ARC", "CIRCLE"):
                c["arcs"] += 1
            elif t == "POLYLINE":
                vs = list(e.vertices)
                firsts = vs[:-1] + (vs[-1:] if e.is_closed else [])
                for v in firsts:
                    c["polyline_arcs" if v.dxf.hasattr("bulge") else "polyline_lines"] += 1
    return c


if __name__ == "__main__":
    for line in sys.stdin:
        path = line.rstrip("\n")
        if not path:
            continue
        try:
            doc = ezdxf.readfile(path)
        except Exception as e:  # a file ezdxf cannot read is reported, not raised
            print(json.dumps({"path": path, "error": f"{type(e).__name__}: {e}"}), flush=True)
            continue
        print(json.dumps(counts(path, doc)), flush=True)
