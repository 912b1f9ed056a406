#include "files/dc2writer.h"

#include "shared/messages.h"
#include "files/cadexport.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "render/arcgeometry.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <utility>

namespace files {

namespace {

using store::curCount;
using store::curType;
using store::segmentBuf;

const std::string crlf = "\r\n";
const std::string untitledQlo = "untiteld.qlo";
constexpr int textWritingOverlay = 214;
constexpr int textFileWritten = 672;
constexpr int32_t overlayFileFromEnd = 8; // an overlay with a used end above this is written

// Element codes and the attributes that tell the segment kinds apart.
constexpr int lineElement = 1;
constexpr int textElement = 3;
constexpr int curveElement = 4;
constexpr int overlayMultiArcElement = 5;
constexpr int arcElement = 16;
constexpr int polylineAttribute = 2;
constexpr int smoothCurveAttribute = 3;
constexpr int arcAttribute = 4;
constexpr int overlayAttribute = 6;
constexpr int markedAttribute = 10; // multi-arcs, four-point arcs, Beziers and their marker texts

// The marker texts the DesignCAD import reads back: a multi-arc follows "!", a four-point arc
// or a Bezier is followed by ".".
const std::string multiArcMark = "!";
const std::string arcMark = ".";

std::string whole(int v) {
    return vb::strDouble(v);
}

// The first line of both files: the plate in file units.
std::string plateLine() {
    return "0 0" + vb::strSingle(store::workAreaLength * render::zoom) +
           vb::strSingle(store::workAreaWidth * render::zoom) + crlf;
}

std::string drawingHeader() {
    return plateLine() + "41 3 0 0 0 0\r\n" + vb::strSingle(render::zoom / store::unitCm) +
           " 8.000000 1.000000\r\n"
           " 1  3  1  3  0  1  1  0  0  0  3  0\r\n"
           "32.000000 16.000000 0.000000 1.000000 8.000000\r\n"
           "21 1 0 0 0 0\r\n";
}

std::string overlayHeader() {
    return plateLine() + "21 4 0 0 0 0\r\n";
}

void appendHead(std::string& t, int code, int points, int attribute) {
    t += whole(code) + whole(points) + " 0 0 0" + whole(attribute) + crlf;
}

// A point already in file units.
void appendFilePoint(std::string& t, float x, float y) {
    t += vb::strSingle(x) + " " + vb::strSingle(y) + crlf;
}

// A point in drawing units.
void appendPoint(std::string& t, const store::Row& p) {
    appendFilePoint(t, render::zoom * p.x, render::zoom * p.y);
}

void appendStoredPoints(std::string& t) {
    for (int i = 0; i <= curCount; ++i) appendPoint(t, segmentBuf[i]);
}

// A marker text: four points and its text.
void appendMarker(std::string& t, const store::Row& a, const store::Row& b, const std::string& text) {
    appendHead(t, textElement, 4, markedAttribute);
    for (const store::Row& p : {a, b, a, b}) appendPoint(t, p);
    t += text + crlf;
}

void appendMultiArcMarker(std::string& t) {
    const float x0 = render::zoom * segmentBuf[0].x;
    const float y0 = render::zoom * segmentBuf[0].y;
    appendHead(t, textElement, 4, markedAttribute);
    appendFilePoint(t, x0 + 1.0f, y0 + 1.0f);
    appendFilePoint(t, x0 + 10.0f, y0 + 1.0f);
    appendFilePoint(t, x0 + 1.0f, y0 + 10.0f);
    appendFilePoint(t, x0 + 10.0f, y0 + 10.0f);
    t += multiArcMark + crlf;
}

// An arc of three or four points: its centre, then its ends so that the arc runs
// counter-clockwise from the first written to the second. Drawing it on the canvas left the
// sense it runs in.
void appendArc(std::string& t) {
    const bool fourPoints = curCount == 3;
    render::arcThroughThreePoints();
    store::Row first = segmentBuf[0];
    store::Row second = segmentBuf[fourPoints ? 3 : 2];
    if (render::arcSweepSign > 0) std::swap(first, second);
    appendHead(t, arcElement, 3, fourPoints ? markedAttribute : arcAttribute);
    appendPoint(t, {render::arcCentreVarX, render::arcCentreVarY});
    appendPoint(t, first);
    appendPoint(t, second);
    // Equal marker points tell the import that the arc had four points and where the third lay.
    if (fourPoints) appendMarker(t, segmentBuf[2], segmentBuf[2], arcMark);
}

// A Bezier: the arc through its start, its on-curve midpoint and its end, start first, then its
// two control points in the marker.
void appendBezier(std::string& t) {
    const store::Row control = segmentBuf[1], middle = segmentBuf[2];
    segmentBuf[1] = middle;
    segmentBuf[2] = segmentBuf[4];
    curCount = 2;
    render::arcThroughThreePoints();
    segmentBuf[1] = control;
    segmentBuf[2] = middle;
    curCount = 4;
    render::arcSweepSign = 0;
    appendHead(t, arcElement, 3, markedAttribute);
    appendPoint(t, {render::arcCentreVarX, render::arcCentreVarY});
    appendPoint(t, segmentBuf[0]);
    appendPoint(t, segmentBuf[4]);
    // Equal first marker points would mark a four-point arc: coinciding controls are moved
    // apart by a ten-thousandth of the first one's x.
    store::Row& c1 = segmentBuf[1];
    const store::Row c2 = segmentBuf[3];
    if (c1.x == c2.x && c1.y == c2.y) c1.x = static_cast<float>(c1.x + c1.x / 10000.0);
    appendMarker(t, c1, c2, arcMark);
}

void appendDrawingElements(std::string& t) {
    const int points = curCount + 1;
    switch (curType) {
    case -2:
        appendHead(t, lineElement, points, polylineAttribute);
        appendStoredPoints(t);
        break;
    case -1:
        appendHead(t, curveElement, points, smoothCurveAttribute);
        appendStoredPoints(t);
        break;
    case -4:
        appendMultiArcMarker(t);
        appendHead(t, curveElement, points, markedAttribute);
        appendStoredPoints(t);
        break;
    case -3:
        if (curCount == 4)
            appendBezier(t);
        else
            appendArc(t);
        break;
    default:
        break;
    }
}

// The overlay keeps every segment's stored points, arcs and Beziers included.
void appendOverlayElement(std::string& t) {
    int code = lineElement;
    switch (curType) {
    case -1: code = curveElement; break;
    case -3: code = arcElement; break;
    case -4: code = overlayMultiArcElement; break;
    default: break;
    }
    appendHead(t, code, curCount + 1, overlayAttribute);
    appendStoredPoints(t);
}

void writeOverlayFile(const std::string& path, ExportErrors& errors) {
    const std::string name = path.substr(0, path.size() >= 3 ? path.size() - 3 : 0) + "lin";
    if (store::overlayEnd <= overlayFileFromEnd) {
        exportStep(errors, [&] {
            if (platform::fileExists(name)) platform::deleteFile(name);
        });
        return;
    }
    // After an error the overlay file is left empty.
    std::string text;
    if (errors.counted == 0) {
        commands::showMessage(0, startup::languageText(textWritingOverlay));
        text = overlayHeader();
        walkExportSegments(ExportTable::overlay, text, errors, appendOverlayElement);
        if (errors.ended) return;
    }
    if (!exportStep(errors, [&] { platform::writeFileAtomically(name, text); })) errors.writeFailed = true;
}

} // namespace

DrawingWriteResult writeDc2(const std::string& path) {
    ExportErrors errors;
    if (!startCadExport(untitledQlo, errors)) return DrawingWriteResult::nothingToWrite;
    const double started = platform::monotonicSeconds();
    layExportView(path, errors);

    std::string text = drawingHeader();
    walkExportSegments(ExportTable::drawing, text, errors, appendDrawingElements);
    if (!errors.ended &&
        !exportStep(errors, [&] { platform::writeFileAtomically(path, text); }))
        errors.writeFailed = true;
    if (!errors.ended && !errors.diskFull) writeOverlayFile(path, errors);
    platform::tekening.refresh();

    const std::string time = timeTakenText(platform::monotonicSeconds() - started);
    const std::string done = startup::languageText(textFileWritten);
    const std::string shown = platform::shownPath(path);
    const DrawingWriteResult result =
        reportCadExport(errors, path, done + shown, done + crlf + shown + crlf + time);
    finishCadExport();
    return result;
}

} // namespace files
