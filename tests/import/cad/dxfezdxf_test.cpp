// The DXF import against an outside writer and reader: ezdxf (Debian's python3-ezdxf, run with
// /usr/bin/python3) writes R12 and R2000 files of LINEs, ARCs, a CIRCLE, a TEXT and a POINT, an
// R12 file of polylines with bulges and a block reference with attributes, and an R2000 file of
// mirrored parts, and says what it reads back from them; the import's figures are those
// entities, less the origin, the arcs of bulged segments on the circle ezdxf's bulge_to_arc gives.
#include "import/cad/dxfimport.h"

#include "files/cadexporthelpers.h"
#include "files/drawingfileimage.h"
#include "import/cad/dxfentities.h"
#include "import/cad/dxftempfile.h"
#include "platform/dialogs.h"
#include "shared/languagetexts.h"
#include "support/testenv.h"
#include "support/timelimit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

// All three tests take one route: a Python child process writes a DXF file under dir and prints
// what ezdxf read back as JSON, cad::importDxf reads the same file, and the rows of the temporary
// drawing file are then walked in step with the JSON entities. The import leaves its origin in
// cad::dxfOriginX and cad::dxfOriginY, so those are read only after the import.
class DxfEzdxf : public qmtest::QmTest {};

// The origin the import takes from the header's extents with a TABLES section: a tenth below
// the minimum, the start extents for an axis that is inverted, the clamp beyond 32000.
std::pair<double, double> expectedOrigin(const QJsonObject& doc) {
    double min[2], max[2];
    for (int a = 0; a < 2; ++a) {
        min[a] = doc["extmin"].toArray()[a].toDouble();
        max[a] = doc["extmax"].toArray()[a].toDouble();
        // Writing the test as !(min <= max) also catches a NaN, which compares false both ways.
        // Each axis falls back by itself: an x pair of 1e20 and -1e20 becomes -100 and 2500 while
        // a good y pair stays.
        if (!(min[a] <= max[a]) || std::fabs(min[a]) > 3e38 || std::fabs(max[a]) > 3e38) min[a] = -100, max[a] = 2500;
    }
    // One axis that is too long moves both minima: x from 0 to 40000 with y from 0 to 100 gives
    // -2500 for x and for y.
    if (max[0] - min[0] > 32000 || max[1] - min[1] > 32000) min[0] = min[1] = -2500;
    // The minimum is narrowed to float before the tenth is taken off, so the expected value
    // carries single-precision rounding.
    return {static_cast<float>(min[0]) - 0.1f, static_cast<float>(min[1]) - 0.1f};
}

// The figure each entity should give: type and points, relative to the origin.
std::vector<std::pair<float, Points>> expectedFigures(const QJsonObject& doc, double ox, double oy) {
    // The first member is the x of the figure's marker row, -2 for a polyline and -3 for an arc
    // through three points. The marker's y, the point count, is not stored here because it follows
    // from the size of the list.
    std::vector<std::pair<float, Points>> out;
    const auto xy = [&](const QJsonValue& v) {
        return std::make_pair(v.toArray()[0].toDouble() - ox, v.toArray()[1].toDouble() - oy);
    };
    // A type without a branch below, such as POINT, adds no entry, so the result can be shorter
    // than the entity list.
    for (const QJsonValue& v : doc["entities"].toArray()) {
        const QJsonObject e = v.toObject();
        const QString type = e["type"].toString();
        if (type == "LINE") {
            out.push_back({-2, {xy(e["start"]), xy(e["end"])}});
        } else if (type == "ARC") {
            const auto [cx, cy] = xy(e["center"]);
            const double r = e["radius"].toDouble();
            double a1 = e["start_angle"].toDouble(), a2 = e["end_angle"].toDouble();
            // An arc that passes angle 0 has its end below its start. From 350 to 10 the end
            // becomes 370 and the middle 360; without this the middle would be 180, on the
            // opposite side of the circle.
            if (a2 < a1) a2 += 360;
            Points p;
            for (double a : {a1, (a1 + a2) / 2, a2})
                p.emplace_back(cx + r * std::cos(a * M_PI / 180), cy + r * std::sin(a * M_PI / 180));
            out.push_back({-3, p});
        } else if (type == "CIRCLE") {
            const auto [cx, cy] = xy(e["center"]);
            const double r = e["radius"].toDouble();
            // A full circle is an arc figure that starts and ends at its leftmost point, with the
            // rightmost point as the middle one.
            out.push_back({-3, {{cx - r, cy}, {cx + r, cy}, {cx - r, cy}}});
        } else if (type == "TEXT") {
            const auto [x, y] = xy(e["insert"]);
            const double h = e["height"].toDouble();
            // The text becomes a box 0.7 of the height wide per character: three characters of
            // height 10 give a width of 21.
            const double w = 0.7 * e["text"].toString().size() * h;
            // The first five points close the box. The line then runs on along one diagonal, back
            // over the top edge and down the other diagonal, which makes eight points in one
            // stroke.
            out.push_back({-2, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}, {x + w, y + h}, {x, y + h}, {x + w, y}}});
        }
    }
    return out;
}

// Runs dxffixture.py for the version, writing path; what ezdxf read back, or a reason to skip.
QJsonObject writtenByEzdxf(const char* version, const std::string& path, std::string& skip) {
    QProcess writer;
    writer.start(qmtest::python(), {QString(QM_SOURCE_ROOT) + "/tests/import/cad/dxffixture.py", version,
                                    QString::fromStdString(path)});
    // A Python that cannot start, crashes or runs past the limit ends in a skip, not in a failure,
    // because none of these says anything about the import.
    if (!writer.waitForFinished(qmtest::outsideProgramLimitMs) || writer.exitStatus() != QProcess::NormalExit) {
        skip = "python3 did not run: " + writer.errorString().toStdString();
        return {};
    }
    const QByteArray said = writer.readAllStandardOutput();
    // Exit code 2 is the script's sign that ezdxf is missing. Any other code but 0 is a failure,
    // so a broken fixture script does not pass as a skip.
    if (writer.exitCode() == 2) {
        skip = "the outside check needs python3-ezdxf: " + said.toStdString();
        return {};
    }
    // This is an EXPECT because the fatal ASSERT macros return without a value and cannot stand in
    // a function that returns an object. Output that is not JSON then gives an empty object.
    EXPECT_EQ(writer.exitCode(), 0) << said.toStdString() << writer.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(said).object();
}

TEST_F(DxfEzdxf, FiguresAreTheEntitiesEzdxfReadsBack) {
    for (const char* version : {"R12", "R2000"}) {
        SCOPED_TRACE(version);
        startState();
        const std::string path = dir + "/ezdxf-" + version + ".dxf";
        std::string skip;
        const QJsonObject doc = writtenByEzdxf(version, path, skip);
        // GTEST_SKIP returns from the function it stands in, which is why the helper hands its
        // reason back as a string. A skip for R12 also ends the test before R2000.
        if (!skip.empty()) GTEST_SKIP() << skip;
        // The fixed count keeps a script that wrote fewer entities, or none, from shortening the
        // comparison below unnoticed.
        ASSERT_EQ(doc["entities"].toArray().size(), 7);

        cad::importDxf(path);
        const auto [ox, oy] = expectedOrigin(doc);
        EXPECT_NEAR(cad::dxfOriginX, ox, 1e-4);
        EXPECT_NEAR(cad::dxfOriginY, oy, 1e-4);
        ASSERT_FALSE(platform::shownMessages.empty());
        EXPECT_NE(platform::shownMessages.back().text.find(startup::languageText(725)), std::string::npos)
            << platform::shownMessages.back().text;

        const auto f = qmtest::readDrawingFileAt(dir + "/" + cad::dxfTempFileName);
        // The figures are taken from the import's own origin, not from ox and oy, so a difference
        // allowed by the 1e-4 above does not use up the tighter tolerance of the points.
        const auto want = expectedFigures(doc, cad::dxfOriginX, cad::dxfOriginY);
        // Seven rows stand before the first figure, so index 7 is the first marker row.
        size_t k = 7;
        for (size_t i = 0; i < want.size(); ++i) {
            // The index is checked first because operator[] does not check it. This and the count
            // check are fatal, since after a wrong count every later marker would be looked for in
            // the wrong row.
            ASSERT_LT(k, f.foreground.size()) << "figure " << i;
            EXPECT_EQ(f.foreground[k].x, want[i].first) << "figure " << i;
            ASSERT_EQ(f.foreground[k].y, static_cast<float>(want[i].second.size())) << "figure " << i;
            for (size_t p = 0; p < want[i].second.size(); ++p) {
                // The tolerance grows with the coordinate, as the rounding of a float does: 1e-5
                // up to 1, and 0.025 at 2500.
                const double tolerance = 1e-5 * std::max(1.0, std::fabs(want[i].second[p].first));
                EXPECT_NEAR(f.foreground[k + 1 + p].x, want[i].second[p].first, tolerance) << i << " " << p;
                EXPECT_NEAR(f.foreground[k + 1 + p].y, want[i].second[p].second, tolerance) << i << " " << p;
            }
            // The step is the marker and its points: 3 rows for a LINE, 4 for an ARC or CIRCLE, 9
            // for a TEXT.
            k += want[i].second.size() + 1;
        }
        EXPECT_EQ(k, f.foreground.size()); // nothing else, the POINT included
    }
}

// The centre and radius of the circle through three points; radius 0 when they lie on a line.
struct Circle {
    double x = 0, y = 0, r = 0;
};
Circle circleThrough(double ax, double ay, double bx, double by, double cx, double cy) {
    // This is four times the signed area of the triangle, so it is near 0 when the points lie on a
    // line. Its sign follows the turning direction and cancels in the divisions: (0,0), (1,1),
    // (2,0) give d = -4, the centre (1,0) and the radius 1.
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    if (std::fabs(d) < 1e-12) return {};
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double x = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    const double y = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
    return {x, y, std::hypot(ax - x, ay - y)};
}

// The file dxffixture.py writes for the kind, imported: what ezdxf read back from it, or a reason
// to skip; the closing message.
QJsonObject importWrittenByEzdxf(const char* kind, const std::string& path, std::string& skip, std::string& closing) {
    const QJsonObject doc = writtenByEzdxf(kind, path, skip);
    // On a skip the import does not run and closing stays empty, so callers must look at skip
    // before anything else.
    if (!skip.empty()) return doc;
    cad::importDxf(path);
    closing = platform::shownMessages.empty() ? "(none)" : platform::shownMessages.back().text;
    return doc;
}

TEST_F(DxfEzdxf, PolylineSegmentsAreTheArcsAndLinesEzdxfReadsBack) {
    std::string skip, closing;
    const QJsonObject doc = importWrittenByEzdxf("R12-polylines", dir + "/ezdxf-polylines.dxf", skip, closing);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_NE(closing.find(startup::languageText(725)), std::string::npos) << closing;
    const double ox = cad::dxfOriginX, oy = cad::dxfOriginY;
    const auto f = qmtest::readDrawingFileAt(dir + "/" + cad::dxfTempFileName);
    size_t k = 7, arcs = 0;
    // The at() call throws when the file has too few rows, which fails the test instead of reading
    // past the end.
    const auto expectPoint = [&](size_t row, const QJsonValue& p, const std::string& what) {
        EXPECT_NEAR(f.foreground.at(row).x, p.toArray()[0].toDouble() - ox, 1e-4) << what;
        EXPECT_NEAR(f.foreground.at(row).y, p.toArray()[1].toDouble() - oy, 1e-4) << what;
    };
    int n = 0;
    for (const QJsonValue& v : doc["entities"].toArray()) {
        const QJsonObject e = v.toObject();
        const std::string what = "entity " + std::to_string(n++) + " " + e["type"].toString().toStdString();
        if (e["type"].toString() == "POLYLINE") {
            int s = 0;
            // Each segment is a figure of its own, so the point two segments share appears twice,
            // as the end of one and the start of the next.
            for (const QJsonValue& sv : e["segments"].toArray()) {
                const QJsonObject seg = sv.toObject();
                const std::string where = what + " segment " + std::to_string(s++);
                const bool bulged = seg.contains("center");
                ASSERT_LT(k, f.foreground.size()) << where;
                ASSERT_EQ(f.foreground[k].x, bulged ? -3.0f : -2.0f) << where;
                ASSERT_EQ(f.foreground[k].y, bulged ? 3.0f : 2.0f) << where;
                expectPoint(k + 1, seg["start"], where + " start");
                // An arc has its end in the third point row, a straight segment in the second.
                expectPoint(k + (bulged ? 3 : 2), seg["end"], where + " end");
                if (bulged) {
                    ++arcs;
                    const auto& r = f.foreground;
                    // The JSON gives no middle point for a segment, so the middle row is checked
                    // through the circle it forms with the two ends, against the centre and radius
                    // ezdxf gives.
                    const Circle c = circleThrough(r[k + 1].x, r[k + 1].y, r[k + 2].x, r[k + 2].y, r[k + 3].x, r[k + 3].y);
                    EXPECT_NEAR(c.x, seg["center"].toArray()[0].toDouble() - ox, 1e-4) << where;
                    EXPECT_NEAR(c.y, seg["center"].toArray()[1].toDouble() - oy, 1e-4) << where;
                    EXPECT_NEAR(c.r, seg["radius"].toDouble(), 1e-4) << where;
                }
                k += bulged ? 4 : 3;
            }
        } else if (e["type"].toString() == "LINE") {
            ASSERT_EQ(f.foreground.at(k).x, -2.0f) << what;
            expectPoint(k + 1, e["start"], what);
            expectPoint(k + 2, e["end"], what);
            k += 3;
        } else if (e["type"].toString() == "CIRCLE" || e["type"].toString() == "ARC") {
            ASSERT_EQ(f.foreground.at(k).x, -3.0f) << what;
            // Only the marker is checked here, as the first test compares the points of circles
            // and arcs. The step must still be made to keep k on the next marker.
            k += 4;
        } else if (e["type"].toString() == "TEXT") {
            ASSERT_EQ(f.foreground.at(k).y, 8.0f) << what;
            expectPoint(k + 1, e["insert"], what);
            k += 9;
        }
    }
    EXPECT_EQ(k, f.foreground.size()); // the INSERT, its attribute and the POINT give nothing
    // Without a least number of arcs the test would also pass on a file whose polylines had no
    // bulges.
    EXPECT_GE(arcs, 6u);
}

// Parts drawn mirrored (extrusion direction (0, 0, -1)) land where ezdxf puts them in the
// drawing's axes: arcs and circles, and the segments of a polyline with bulges; an arc in
// another plane is left out and counted in the closing message.
TEST_F(DxfEzdxf, MirroredEntitiesLandWhereEzdxfPutsThem) {
    std::string skip, closing;
    const QJsonObject doc = importWrittenByEzdxf("mirrored", dir + "/ezdxf-mirrored.dxf", skip, closing);
    if (!skip.empty()) GTEST_SKIP() << skip;
    // The line breaks and the count are part of the text searched for, so a change to the wording
    // or layout of the report has to be made here too.
    EXPECT_NE(closing.find("was imported without:\r\n  1 ARC entities in another plane\r\n"), std::string::npos)
        << closing;
    const double ox = cad::dxfOriginX, oy = cad::dxfOriginY;
    const auto f = qmtest::readDrawingFileAt(dir + "/" + cad::dxfTempFileName);
    // Unlike in the test above, the origin is added back to the row, so the comparison is made in
    // the drawing's own coordinates.
    const auto expectPoint = [&](size_t row, double x, double y, const std::string& what) {
        EXPECT_NEAR(f.foreground.at(row).x + ox, x, 1e-3) << what;
        EXPECT_NEAR(f.foreground.at(row).y + oy, y, 1e-3) << what;
    };
    const auto at = [](const QJsonValue& p, int k) { return p.toArray()[k].toDouble(); };
    size_t k = 7;
    for (const QJsonValue& v : doc["entities"].toArray()) {
        const QJsonObject e = v.toObject();
        const std::string what = e["type"].toString().toStdString();
        // An entity with a "plane" key gives no figure, so k stays where it is. Rows written for
        // it would upset the markers that follow or the final count.
        if (e.contains("plane")) continue;
        ASSERT_LT(k, f.foreground.size()) << what;
        if (what == "ARC") {
            ASSERT_EQ(f.foreground[k].x, -3.0f) << what;
            // The three points must come in the order of the JSON. Mirroring turns an angle a into
            // 180 - a, so an arc from 10 to 80 degrees covers 100 to 170 in the drawing.
            for (int p = 0; p < 3; ++p)
                expectPoint(k + 1 + p, at(e["points"].toArray()[p], 0), at(e["points"].toArray()[p], 1), what);
            k += 4;
        } else if (what == "CIRCLE") {
            ASSERT_EQ(f.foreground[k].x, -3.0f) << what;
            const double cx = at(e["center"], 0), cy = at(e["center"], 1), r = e["radius"].toDouble();
            // The leftmost point is meant in the drawing's axes, after mirroring, so the start of
            // the circle does not change sides with it.
            expectPoint(k + 1, cx - r, cy, what + " leftmost");
            expectPoint(k + 2, cx + r, cy, what + " rightmost");
            k += 4;
        } else {
            // Every type other than ARC and CIRCLE is read as a polyline with segments. An entity
            // without that key would add no step, and its rows would show up in a later check.
            int s = 0;
            for (const QJsonValue& sv : e["segments"].toArray()) {
                const QJsonObject seg = sv.toObject();
                const std::string where = what + " segment " + std::to_string(s++);
                const bool bulged = seg.contains("center");
                ASSERT_EQ(f.foreground.at(k).x, bulged ? -3.0f : -2.0f) << where;
                expectPoint(k + 1, at(seg["start"], 0), at(seg["start"], 1), where + " start");
                expectPoint(k + (bulged ? 3 : 2), at(seg["end"], 0), at(seg["end"], 1), where + " end");
                if (bulged) {
                    const auto& r = f.foreground;
                    const Circle c = circleThrough(r[k + 1].x, r[k + 1].y, r[k + 2].x, r[k + 2].y, r[k + 3].x, r[k + 3].y);
                    EXPECT_NEAR(c.x + ox, at(seg["center"], 0), 1e-3) << where;
                    EXPECT_NEAR(c.y + oy, at(seg["center"], 1), 1e-3) << where;
                    EXPECT_NEAR(c.r, seg["radius"].toDouble(), 1e-3) << where;
                }
                k += bulged ? 4 : 3;
            }
        }
    }
    EXPECT_EQ(k, f.foreground.size());
}

} // namespace
