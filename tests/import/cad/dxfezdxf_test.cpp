// The DXF import against an outside writer and reader: ezdxf (Debian's python3-ezdxf, run with
// /usr/bin/python3) writes R12 and R2000 files of LINEs, ARCs, a CIRCLE, a TEXT and a POINT and
// says what it reads back from them; the import's figures are those entities, less the origin.
#include "import/cad/dxfimport.h"

#include "files/cadexporthelpers.h"
#include "files/drawingfileimage.h"
#include "import/cad/dxfentities.h"
#include "import/cad/dxftempfile.h"
#include "platform/dialogs.h"
#include "shared/languagetexts.h"
#include "support/testenv.h"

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

class DxfEzdxf : public qmtest::QmTest {};

// The origin the import takes from the header's extents with a TABLES section: a tenth below
// the minimum, the start extents for an axis that is inverted, the clamp beyond 32000.
std::pair<double, double> expectedOrigin(const QJsonObject& doc) {
    double min[2], max[2];
    for (int a = 0; a < 2; ++a) {
        min[a] = doc["extmin"].toArray()[a].toDouble();
        max[a] = doc["extmax"].toArray()[a].toDouble();
        if (!(min[a] <= max[a]) || std::fabs(min[a]) > 3e38 || std::fabs(max[a]) > 3e38) min[a] = -100, max[a] = 2500;
    }
    if (max[0] - min[0] > 32000 || max[1] - min[1] > 32000) min[0] = min[1] = -2500;
    return {static_cast<float>(min[0]) - 0.1f, static_cast<float>(min[1]) - 0.1f};
}

// The figure each entity should give: type and points, relative to the origin.
std::vector<std::pair<float, Points>> expectedFigures(const QJsonObject& doc, double ox, double oy) {
    std::vector<std::pair<float, Points>> out;
    const auto xy = [&](const QJsonValue& v) {
        return std::make_pair(v.toArray()[0].toDouble() - ox, v.toArray()[1].toDouble() - oy);
    };
    for (const QJsonValue& v : doc["entities"].toArray()) {
        const QJsonObject e = v.toObject();
        const QString type = e["type"].toString();
        if (type == "LINE") {
            out.push_back({-2, {xy(e["start"]), xy(e["end"])}});
        } else if (type == "ARC") {
            const auto [cx, cy] = xy(e["center"]);
            const double r = e["radius"].toDouble();
            double a1 = e["start_angle"].toDouble(), a2 = e["end_angle"].toDouble();
            if (a2 < a1) a2 += 360;
            Points p;
            for (double a : {a1, (a1 + a2) / 2, a2})
                p.emplace_back(cx + r * std::cos(a * M_PI / 180), cy + r * std::sin(a * M_PI / 180));
            out.push_back({-3, p});
        } else if (type == "CIRCLE") {
            const auto [cx, cy] = xy(e["center"]);
            const double r = e["radius"].toDouble();
            out.push_back({-3, {{cx - r, cy}, {cx + r, cy}, {cx - r, cy}}});
        } else if (type == "TEXT") {
            const auto [x, y] = xy(e["insert"]);
            const double h = e["height"].toDouble();
            const double w = 0.7 * e["text"].toString().size() * h;
            out.push_back({-2, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}, {x + w, y + h}, {x, y + h}, {x + w, y}}});
        }
    }
    return out;
}

TEST_F(DxfEzdxf, FiguresAreTheEntitiesEzdxfReadsBack) {
    for (const char* version : {"R12", "R2000"}) {
        SCOPED_TRACE(version);
        startState();
        const std::string path = dir + "/ezdxf-" + version + ".dxf";
        QProcess writer;
        writer.start(qmtest::python(), {QString(QM_SOURCE_ROOT) + "/tests/import/cad/dxffixture.py", version,
                                        QString::fromStdString(path)});
        if (!writer.waitForFinished(120000) || writer.exitStatus() != QProcess::NormalExit)
            GTEST_SKIP() << "python3 did not run: " << writer.errorString().toStdString();
        const QByteArray said = writer.readAllStandardOutput();
        if (writer.exitCode() == 2) GTEST_SKIP() << "the outside check needs python3-ezdxf: " << said.toStdString();
        ASSERT_EQ(writer.exitCode(), 0) << said.toStdString() << writer.readAllStandardError().toStdString();
        const QJsonObject doc = QJsonDocument::fromJson(said).object();
        ASSERT_EQ(doc["entities"].toArray().size(), 7) << said.toStdString();

        cad::importDxf(path);
        const auto [ox, oy] = expectedOrigin(doc);
        EXPECT_NEAR(cad::dxfOriginX, ox, 1e-4);
        EXPECT_NEAR(cad::dxfOriginY, oy, 1e-4);
        ASSERT_FALSE(platform::shownMessages.empty());
        EXPECT_NE(platform::shownMessages.back().text.find(startup::languageText(725)), std::string::npos)
            << platform::shownMessages.back().text;

        const auto f = qmtest::readDrawingFileAt(dir + "/" + cad::dxfTempFileName);
        const auto want = expectedFigures(doc, cad::dxfOriginX, cad::dxfOriginY);
        size_t k = 7;
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_LT(k, f.foreground.size()) << "figure " << i;
            EXPECT_EQ(f.foreground[k].x, want[i].first) << "figure " << i;
            ASSERT_EQ(f.foreground[k].y, static_cast<float>(want[i].second.size())) << "figure " << i;
            for (size_t p = 0; p < want[i].second.size(); ++p) {
                const double tolerance = 1e-5 * std::max(1.0, std::fabs(want[i].second[p].first));
                EXPECT_NEAR(f.foreground[k + 1 + p].x, want[i].second[p].first, tolerance) << i << " " << p;
                EXPECT_NEAR(f.foreground[k + 1 + p].y, want[i].second[p].second, tolerance) << i << " " << p;
            }
            k += want[i].second.size() + 1;
        }
        EXPECT_EQ(k, f.foreground.size()); // nothing else, the POINT included
    }
}

} // namespace
