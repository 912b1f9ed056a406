#include "import/cad/dxfpolyline.h"

#include "import/cad/dxftempfile.h"
#include "platform/dialogs.h"
#include "store/segmentbuffer.h"

#include <cmath>
#include <cstdint>

namespace cad {

namespace {

constexpr int maxGroups = 800; // groups one entity reader takes before it stops
constexpr int16_t kindFigure = 23;
constexpr int16_t kindChordMiddle = 18;
constexpr int16_t kindMark = 21;
constexpr int16_t styleSolid = 0;
constexpr int16_t closedBit = 1; // of the POLYLINE's group 70
// Bits of group 70 whose vertices lie in the drawing's axes whatever the extrusion direction:
// a 3D polyline, a polygon mesh, a polyface mesh.
constexpr int64_t drawingAxesBits = 8 | 16 | 64;

// Vertices of the polyline being read lie mirrored in the drawing (extrusion (0, 0, -1)).
bool mirroredVertices = false;

bool missing(float v) {
    return v == dxfMissing;
}

// A vertex on the canvas: a small solid box round it, and the pen left on it.
void markVertex(double x, double y) {
    previewBox(x - 1.0, y - 1.0, x + 1.0, y + 1.0, kindMark, styleSolid);
    previewPoint(x, y, kindFigure);
}

// The value of a group 70: the number rounded to a whole one (halves to even); 0 when it is no
// whole number an int64 holds.
int64_t flagBits(std::string_view value) {
    const double flags = std::nearbyint(dxfLeadingNumber(value));
    if (!std::isfinite(flags) || std::fabs(flags) > 9.0e15) return 0;
    return static_cast<int64_t>(flags);
}

// The polyline is over: a closed one gets its segment back to the first vertex, bent by the last
// vertex's bulge; the next vertex starts a new polyline.
bool endPolyline(bool closed, float bulgeCarry) {
    bool fits = true;
    if (closed && !(missing(polylineStartX) && missing(polylineStartY)))
        fits = addPolylineSegment(polylineStartX, polylineStartY, bulgeCarry);
    polylineStartX = polylineStartY = dxfMissing;
    return fits;
}

// A segment whose figure cannot be placed: left out with a beep, and counted.
void tooFarOff() {
    platform::beep();
    countDxfFigureTooFarOff("POLYLINE segments");
}

} // namespace

std::pair<double, double> dxfBulgeMiddle(double px, double py, double qx, double qy, double b) {
    return {(px + qx) / 2.0 - (py - qy) * b / 2.0, (px - qx) * b / 2.0 + (py + qy) / 2.0};
}

bool addPolylineSegment(float x, float y, float bulge) {
    const float fx = x - dxfOriginX, fy = y - dxfOriginY;
    if (!std::isfinite(fx) || !std::isfinite(fy)) return platform::beep(), true;
    const double X = fx, Y = fy;
    if (missing(polylineStartX) && missing(polylineStartY)) {
        previewPoint(X, Y, kindFigure);
        polylineStartX = x, polylineStartY = y;
        markVertex(X, Y);
        previewLineToColored(X, Y, kindFigure);
        store::segmentBuf.at(0) = {fx, fy};
        return true;
    }
    const store::Row p = store::segmentBuf.at(0);
    bool fits = true;
    if (missing(bulge)) {
        if (stageDxfPoints(p.x, p.y, {{0.0, 0.0}, {X - p.x, Y - p.y}}) == DxfPlacing::staged) {
            previewLineToColored(X, Y, kindFigure);
            markVertex(X, Y);
            fits = writeTempFigure(-2, 2);
        } else {
            tooFarOff();
        }
    } else {
        const auto [mx, my] = dxfBulgeMiddle(p.x, p.y, X, Y, bulge);
        // The middle about the start, as the chord and the bulge give it.
        const auto [ox, oy] = dxfBulgeMiddle(0.0, 0.0, X - p.x, Y - p.y, bulge);
        const DxfPlacing placing = stageDxfPoints(p.x, p.y, {{0.0, 0.0}, {ox, oy}, {X - p.x, Y - p.y}});
        if (placing == DxfPlacing::tooFarOff) {
            tooFarOff();
        } else if (placing == DxfPlacing::notFinite) {
            platform::beep();
        } else {
            previewLineToColored(mx, my, kindFigure);
            markVertex(mx, my);
            previewPoint((p.x + X) / 2.0, (p.y + Y) / 2.0, kindChordMiddle);
            previewPoint(mx, my, kindFigure);
            previewLineToColored(X, Y, kindFigure);
            markVertex(X, Y);
            fits = writeTempFigure(-3, 3);
        }
    }
    // The next segment starts here, also after an arc that could not be written.
    store::segmentBuf.at(0) = {fx, fy};
    return fits;
}

bool importDxfVertex(DxfLines& in, float& bulgeCarry) {
    DxfGroupValues v;
    float bulge = dxfMissing;
    for (int k = 0; k < maxGroups; ++k) {
        const int16_t code = dxfGroupCode(in.next());
        if (code == 0) break;
        if (code == 42)
            bulge = dxfSlotValue(dxfLeadingNumber(in.next()));
        else if (code == 40 || code == 41)
            in.next(); // the widths
        else
            readDxfGroupValue(in, code, v);
    }
    if (missing(v.x) || missing(v.y)) {
        platform::beep();
        countDamagedDxfEntity("VERTEX");
        return true;
    }
    // Mirrored, x and the sense of every bulge run against the drawing's.
    const bool fits = addPolylineSegment(mirroredVertices ? -v.x : v.x, v.y, bulgeCarry);
    bulgeCarry = mirroredVertices && !missing(bulge) ? -bulge : bulge;
    return fits;
}

namespace {

// A polyline in another plane: its vertices and its SEQEND are read and dropped.
void skipPolylineVertices(DxfLines& in, std::string_view& handedBack) {
    for (;;) {
        const std::string_view name = in.next();
        if (name != "VERTEX" && name != "SEQEND") {
            handedBack = name;
            return;
        }
        skipDxfEntity(in);
        if (name == "SEQEND") return;
    }
}

} // namespace

bool readDxfPolyline(DxfLines& in, std::string_view& handedBack) {
    handedBack = {};
    int64_t flags = 0;
    float carry = dxfMissing;
    // The header: the flags and the extrusion direction are used; its default widths are no
    // bulge.
    DxfGroupValues header;
    for (int k = 0; k <= maxGroups; ++k) {
        const int16_t code = dxfGroupCode(in.next());
        if (code == 0) break;
        if (code == 70)
            flags = flagBits(in.next());
        else if (code >= 210 && code <= 230)
            readDxfGroupValue(in, code, header);
        else
            in.next();
    }
    const bool closed = (flags & closedBit) != 0;
    const DxfPlane plane = (flags & drawingAxesBits) != 0 ? DxfPlane::drawing
                                                           : dxfPlane(header.normalX, header.normalY, header.normalZ);
    if (plane == DxfPlane::other) {
        countDxfEntityInAnotherPlane("POLYLINE");
        skipPolylineVertices(in, handedBack);
        return true;
    }
    // For this polyline's vertices only, however its reading ends.
    struct Mirrored {
        explicit Mirrored(bool on) { mirroredVertices = on; }
        ~Mirrored() { mirroredVertices = false; }
    } mirrored(plane == DxfPlane::mirrored);
    bool fits = true;
    for (;;) {
        const std::string_view name = in.next();
        if (name == "VERTEX") {
            fits = importDxfVertex(in, carry);
            if (!fits) break;
        } else if (name == "SEQEND") {
            skipDxfEntity(in);
            fits = endPolyline(closed, carry);
            break;
        } else {
            // Its SEQEND is missing: the polyline ends where another entity begins.
            handedBack = name;
            fits = endPolyline(closed, carry);
            break;
        }
    }
    return fits;
}

std::string_view skipDxfInsert(DxfLines& in) {
    bool attributes = false;
    for (;;) {
        const int16_t code = dxfGroupCode(in.next());
        if (code == 0) break;
        const std::string_view value = in.next();
        if (code == 66) attributes = std::nearbyint(dxfLeadingNumber(value)) == 1.0;
    }
    if (!attributes) return {};
    for (;;) {
        const std::string_view name = in.next();
        if (name == "ATTRIB") {
            skipDxfEntity(in);
        } else if (name == "SEQEND") {
            skipDxfEntity(in);
            return {};
        } else {
            return name;
        }
    }
}

} // namespace cad
