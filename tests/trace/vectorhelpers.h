// The vectoriser's figures as tests read them back from the drawing: each polyline and smooth
// curve with its points, joined into chains end to end, filled even-odd at the bitmap's
// resolution from the points the path walker sends out, and potrace's rendering of the same
// bitmap for comparison.
#pragma once

#include "files/cadexportshapes.h"
#include "files/mergeplacement.h"
#include "store/segmentbuffer.h"
#include "trace/contourtrace.h"
#include "trace/scanform.h"
#include "render/bitmapoverlay.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "support/timelimit.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace qmtest {

struct OutputFigure {
    int16_t type; // -1 smooth curve, -2 polyline
    int32_t marker;
    std::vector<store::Row> points;
};

// The tables of a run as Make Vectors sizes them, without a bitmap: the output placed with one
// drawing unit per bitmap pixel at the origin (scanHeight 0, so drawing y = -Y), from row 7 on,
// and the display box 400 x 400 pixels at one bitmap pixel per pixel.
inline void fitTables() {
    trace::contourPoints.assign(static_cast<size_t>(trace::contourCapacity) + 3, {});
    trace::contourCorners.assign(801, 0);
    trace::fittedPoints.assign(4001, {});
    trace::scanHeight = 0;
    trace::vectoriseAbort = 0;
    files::importScale = 1;
    files::importOffsetX = files::importOffsetY = 0;
    store::curRow = store::firstFigureRow;
    trace::scanform::displaybox.picture.reset(400, 400);
    trace::displayScale = 1;
}

// The curves and polylines of the drawing after its outline (up to endRow, else to its search
// end), in row order.
inline std::vector<OutputFigure> outputFigures(int32_t endRow = -1) {
    std::vector<OutputFigure> out;
    const int32_t last = endRow >= 0 ? endRow : store::MAXZOEK;
    for (int32_t r = store::firstFigureRow; r <= last && r <= store::MAXPUNT;) {
        const store::Row m = store::drawingRows[static_cast<size_t>(r)];
        if (!store::isMarker(m)) {
            ++r;
            continue;
        }
        const int32_t n = static_cast<int32_t>(m.y);
        if (m.x == -1 || m.x == -2) {
            OutputFigure f{static_cast<int16_t>(m.x), r, {}};
            for (int32_t k = 1; k <= n; ++k)
                f.points.push_back(store::drawingRows[static_cast<size_t>(r + k)]);
            out.push_back(std::move(f));
        }
        r += n + 1;
    }
    return out;
}

inline int64_t outputPoints(const std::vector<OutputFigure>& figures) {
    int64_t n = 0;
    for (const OutputFigure& f : figures)
        n += static_cast<int64_t>(f.points.size());
    return n;
}

inline bool near(const store::Row& a, const store::Row& b) {
    return std::abs(a.x - b.x) <= store::figureJoinDistance && std::abs(a.y - b.y) <= store::figureJoinDistance;
}

// The figures joined end to end into chains (a figure reversed where its end meets the chain's
// end): the figures' indices in chain order, each with whether it runs backwards.
struct Chain {
    std::vector<std::pair<size_t, bool>> figures;
    bool closed = false;
};

inline std::vector<Chain> chainsOf(const std::vector<OutputFigure>& figures) {
    std::vector<Chain> chains;
    std::vector<bool> used(figures.size(), false);
    for (size_t start = 0; start < figures.size(); ++start) {
        if (used[start]) continue;
        used[start] = true;
        Chain c;
        c.figures.push_back({start, false});
        const store::Row first = figures[start].points.front();
        store::Row end = figures[start].points.back();
        for (bool grown = true; grown && !near(end, first);) {
            grown = false;
            for (size_t i = 0; i < figures.size(); ++i) {
                if (used[i]) continue;
                const bool forward = near(figures[i].points.front(), end);
                if (!forward && !near(figures[i].points.back(), end)) continue;
                used[i] = true;
                c.figures.push_back({i, !forward});
                end = forward ? figures[i].points.back() : figures[i].points.front();
                grown = true;
                break;
            }
        }
        c.closed = near(end, first);
        chains.push_back(std::move(c));
    }
    return chains;
}

// Bitmap pixel coordinates of a drawing point on the overlay (its rows counting down).
inline QPointF onBitmap(double x, double y, int32_t bitmapHeight) {
    const double s = render::bitmapScale;
    return {(x - render::bitmapOriginX) * s, bitmapHeight - (y - render::bitmapOriginY) * s};
}

// The chains filled even-odd at the bitmap's resolution (pixel centres), black on white, from
// the points the path walker sends out for each figure.
inline QImage filledChains(const std::vector<OutputFigure>& figures, int32_t w, int32_t h) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const Chain& c : chainsOf(figures)) {
        QPolygonF ring;
        for (const auto& [i, backwards] : c.figures) {
            const OutputFigure& f = figures[i];
            std::vector<QPointF> pts;
            for (const std::vector<store::Row>& run : plottedRuns(f.type, f.points.data(), static_cast<int>(f.points.size())))
                for (const store::Row& p : run)
                    pts.push_back(onBitmap(p.x, p.y, h));
            if (backwards) std::reverse(pts.begin(), pts.end());
            for (const QPointF& p : pts)
                ring << p;
        }
        path.addPolygon(ring);
        path.closeSubpath();
    }
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(path, Qt::black);
    return out;
}

inline bool isBlack(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

inline int64_t differingPixels(const QImage& a, const QImage& b) {
    int64_t n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += isBlack(a, x, y) != isBlack(b, x, y) ? 1 : 0;
    return n;
}

// Black pixels with a white pixel left, right, above or below them (outside the picture is white).
inline int64_t boundaryPixels(const QImage& a) {
    int64_t n = 0;
    const auto blackAt = [&](int x, int y) { return x >= 0 && y >= 0 && x < a.width() && y < a.height() && isBlack(a, x, y); };
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (blackAt(x, y) && (!blackAt(x - 1, y) || !blackAt(x + 1, y) || !blackAt(x, y - 1) || !blackAt(x, y + 1))) ++n;
    return n;
}

inline const char* const potraceProgram = "/usr/bin/potrace";

inline void writePbm(const QImage& picture, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P1\n" << picture.width() << " " << picture.height() << "\n";
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            out << (isBlack(picture, x, y) ? '1' : '0');
        out << "\n";
    }
}

inline bool runPotrace(const QStringList& args, std::string& error) {
    QProcess run;
    run.start(potraceProgram, args);
    if (!run.waitForFinished(qmtest::outsideProgramLimitMs) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        error = "potrace failed: " + run.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// potrace's trace of the PBM rendered at its resolution (its PGM backend, thresholded at 128).
inline QImage potraceRendering(const std::string& pbm, std::string& error) {
    const std::string pgm = pbm + ".pgm";
    if (!runPotrace({"-b", "pgm", "-o", QString::fromStdString(pgm), QString::fromStdString(pbm)}, error)) return {};
    QImage image(QString::fromStdString(pgm));
    if (image.isNull()) error = "potrace's PGM does not load";
    return image.convertToFormat(QImage::Format_RGB32);
}

// The closed outlines (outer edges and holes) of potrace's trace of the PBM: each ring of its
// GeoJSON begins its list of points with "[[".
inline int potraceRings(const std::string& pbm, std::string& error) {
    QProcess run;
    run.start(potraceProgram, {"-b", "geojson", "-o", "-", QString::fromStdString(pbm)});
    if (!run.waitForFinished(qmtest::outsideProgramLimitMs) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        error = "potrace failed: " + run.readAllStandardError().toStdString();
        return -1;
    }
    return static_cast<int>(run.readAllStandardOutput().count("[["));
}

// The nodes of potrace's curves: one per segment of its SVG paths (a curve's "c" takes six
// numbers, a line's "l" two), and one for each path's start.
inline int64_t potraceNodes(const std::string& pbm, std::string& error) {
    const std::string svg = pbm + ".svg";
    if (!runPotrace({"-b", "svg", "-o", QString::fromStdString(svg), QString::fromStdString(pbm)}, error)) return -1;
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int64_t nodes = 0;
    for (size_t at = text.find(" d=\""); at != std::string::npos; at = text.find(" d=\"", at + 1)) {
        const size_t end = text.find('"', at + 4);
        char command = 0;
        int numbers = 0;
        for (size_t i = at + 4; i < end;) {
            const char ch = text[i];
            if (std::isalpha(static_cast<unsigned char>(ch))) {
                command = static_cast<char>(std::tolower(ch));
                numbers = 0;
                ++i;
            } else if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '.') {
                size_t j = i + 1;
                while (j < end && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.'))
                    ++j;
                ++numbers;
                const int per = command == 'c' ? 6 : 2;
                if (numbers % per == 0) ++nodes;
                i = j;
            } else {
                ++i;
            }
        }
    }
    return nodes;
}

} // namespace qmtest
