#include "files/dxfwriter.h"

#include "files/cadexport.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "render/arcgeometry.h"
#include "render/pathwalker.h"
#include "render/plotmoves.h"
#include "shared/languagetexts.h"
#include "shared/plottervalues.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <cmath>
#include <utility>
#include <vector>

namespace files {

namespace {

using store::segmentBuf;

const std::string crlf = "\r\n";
const std::string untitledDxf = "untiteld.dxf";
constexpr int textFileWritten = 672;
// The degrees per radian every angle of these files has been written with.
constexpr double degreesPerRadian = 57.2958;
constexpr int16_t clockwise = 1;

// The header up to the first entity. The group codes' leading blanks belong to the format; the
// minimum corner is a fixed text, the maximum the plate in millimetres.
std::string headerLines() {
    const float length = render::zoom * store::workAreaLength;
    const float width = store::workAreaWidth * render::zoom;
    return "   0\r\nSECTION\r\n   2\r\nHEADER\r\n"
           "   9\r\n$EXTMIN\r\n  10\r\n  0.1\r\n  20\r\n  0.1\r\n"
           "   9\r\n$EXTMAX\r\n  10\r\n" +
           vb::strSingle(length) + "\r\n  20\r\n" + vb::strSingle(width) +
           "\r\n"
           "   0\r\nENDSEC\r\n   0\r\nSECTION\r\n   2\r\nENTITIES\r\n   0\r\n";
}

const std::string endLines = "ENDSEC\r\n   0\r\nEOF\r\n";

// A drawing value as the file holds it: in millimetres, single precision.
std::string scaled(float v) {
    return vb::strSingle(render::zoom * v);
}

// One LINE from (x1, y1) to (x2, y2), numbers already in the file's form.
void appendLine(std::string& out, const std::string& x1, const std::string& y1, const std::string& x2,
                const std::string& y2) {
    out += "LINE\r\n   8\r\n 125\r\n   10\r\n" + x1 + "\r\n   20\r\n" + y1 + "\r\n   11\r\n" + x2 +
           "\r\n   21\r\n" + y2 + "\r\n   0\r\n";
}

// One LINE for each pair of neighbouring points; each point's numbers are formed once.
void appendLineEntities(std::string& out) {
    if (store::curCount < 1) return;
    std::string x1 = scaled(segmentBuf[0].x), y1 = scaled(segmentBuf[0].y);
    for (int i = 1; i <= store::curCount; ++i) {
        std::string x2 = scaled(segmentBuf[i].x), y2 = scaled(segmentBuf[i].y);
        appendLine(out, x1, y1, x2, y2);
        x1 = std::move(x2);
        y1 = std::move(y2);
    }
}

// Where the plot sink puts the moves while plottedRuns traces; nowhere outside it.
std::vector<std::vector<store::Row>>* collecting = nullptr;

// The pen-down runs the plotter cuts for the segment in segmentBuf (drawing units): the path
// walker's moves under the identity view, as the plot job traces it, points repeated at once
// left out. The buffer, the view and the plot state are as they were afterwards.
std::vector<std::vector<store::Row>> plottedRuns() {
    std::vector<std::vector<store::Row>> runs;
    struct Kept {
        store::SegmentBuffer buffer = segmentBuf;
        int16_t type = store::curType, count = store::curCount;
        render::SavedView view = render::setIdentityView();
        plot::PlotSink sink = plot::plotSink;
        int16_t plotting = plot::plottingActive, capture = plot::captureMode, output = plot::DISKPLOT;
        ~Kept() {
            segmentBuf = buffer;
            store::curType = type;
            store::curCount = count;
            render::restoreView(view);
            plot::plotSink = sink;
            plot::plottingActive = plotting;
            plot::captureMode = capture;
            plot::DISKPLOT = output;
            collecting = nullptr;
        }
    } kept;
    collecting = &runs;
    plot::plotSink = [](plot::PlotCommand& word, double x, double y) {
        const store::Row p{static_cast<float>(x), static_cast<float>(y)};
        if (word == "PU" || collecting->empty()) {
            collecting->push_back({p});
            return;
        }
        std::vector<store::Row>& run = collecting->back();
        if (run.back().x != p.x || run.back().y != p.y) run.push_back(p);
    };
    plot::plottingActive = 1;
    plot::captureMode = 0;
    // Not the EPS export's control points: the curve as the plotter cuts it.
    plot::DISKPLOT = 0;
    for (int i = 0; i <= store::curCount; ++i) segmentBuf[i].y = -segmentBuf[i].y;
    int16_t colour = static_cast<int16_t>(store::curType - 100);
    render::traceSegment(colour);
    return runs;
}

// A curve an ARC cannot show (a smooth curve, a multi-arc, a four-point arc such as half an
// ellipse, a Bezier): LINEs along the path the plotter cuts.
void appendPlottedLines(std::string& out) {
    for (const std::vector<store::Row>& run : plottedRuns()) {
        if (run.size() < 2) continue;
        std::string x1 = scaled(run[0].x), y1 = scaled(run[0].y);
        for (size_t i = 1; i < run.size(); ++i) {
            std::string x2 = scaled(run[i].x), y2 = scaled(run[i].y);
            appendLine(out, x1, y1, x2, y2);
            x1 = std::move(x2);
            y1 = std::move(y2);
        }
    }
}

// The direction of (dx, dy) in degrees, between -90 and 270. A point straight above or below
// the centre has no quotient dy / dx; its direction is 90 or 270.
double angleOf(double dx, double dy) {
    if (dx == 0.0) return dy < 0.0 ? 270.0 : 90.0;
    const double a = std::atan(dy / dx) * degreesPerRadian;
    return dx > 0.0 ? a : a + 180.0;
}

// One ARC of a three-point arc, counter-clockwise from the start angle to the end angle; a
// whole circle (end on start) is a CIRCLE, since an ARC whose angles are equal is no arc at all
// to other readers.
void appendArcEntity(std::string& out) {
    render::arcThroughThreePoints();
    if (render::arcDirection == 2) {
        const float cx = render::zoom * render::arcCentreVarX;
        const float cy = render::zoom * render::arcCentreVarY;
        const double dx = static_cast<double>(render::zoom * segmentBuf[0].x) - cx;
        const double dy = static_cast<double>(render::zoom * segmentBuf[0].y) - cy;
        out += "CIRCLE\r\n   8\r\n 125\r\n   10\r\n" + vb::strSingle(cx) + "\r\n   20\r\n" + vb::strSingle(cy) +
               "\r\n   40\r\n" + vb::strDouble(std::sqrt(dx * dx + dy * dy)) + "\r\n   0\r\n";
        return;
    }
    store::Row start = segmentBuf[0];
    store::Row end = segmentBuf[2];
    // A clockwise arc is the same arc run from its end to its start, about the same centre: a
    // centre found again from the exchanged points would differ in its last digits.
    if (render::arcDirection == clockwise) std::swap(start, end);
    const float cx = render::zoom * render::arcCentreVarX;
    const float cy = render::zoom * render::arcCentreVarY;
    const double dx = static_cast<double>(render::zoom * start.x) - cx;
    const double dy = static_cast<double>(render::zoom * start.y) - cy;
    const double ex = static_cast<double>(render::zoom * end.x) - cx;
    const double ey = static_cast<double>(render::zoom * end.y) - cy;
    out += "ARC\r\n   8\r\n 125\r\n   10\r\n" + vb::strSingle(cx) + "\r\n   20\r\n" + vb::strSingle(cy) +
           "\r\n   40\r\n" + vb::strDouble(std::sqrt(dx * dx + dy * dy)) + "\r\n   50\r\n" +
           vb::strDouble(angleOf(dx, dy)) + "\r\n   51\r\n" + vb::strDouble(angleOf(ex, ey)) + "\r\n   0\r\n";
}

} // namespace

void writeDxfEntity(std::string& out) {
    switch (store::curType) {
    case -2:
        appendLineEntities(out);
        break;
    case -3:
        if (store::curCount == 2)
            appendArcEntity(out);
        else if (store::curCount == 3 || store::curCount == 4)
            appendPlottedLines(out);
        break;
    case -1:
    case -4:
        appendPlottedLines(out);
        break;
    default:
        break; // blocks have no entity here
    }
}

DrawingWriteResult writeDxf(const std::string& path) {
    ExportErrors errors;
    if (!startCadExport(untitledDxf, errors)) return DrawingWriteResult::nothingToWrite;
    const double started = platform::monotonicSeconds();
    layExportView(path, errors);
    // Millimetres, for the file and for the canvas while it is written.
    render::zoom = store::unitCm * 10.0f;

    std::string out = headerLines();
    walkExportSegments(ExportTable::drawing, out, errors, writeDxfEntity);
    if (!errors.ended) {
        out += endLines;
        if (!exportStep(errors, [&] { platform::writeFileAtomically(path, out); })) errors.writeFailed = true;
    }
    platform::tekening.refresh();

    const std::string time = timeTakenText(platform::monotonicSeconds() - started);
    const std::string done = startup::languageText(textFileWritten);
    const DrawingWriteResult result = reportCadExport(errors, path, done, done + crlf + crlf + time);
    finishCadExport();
    return result;
}

} // namespace files
