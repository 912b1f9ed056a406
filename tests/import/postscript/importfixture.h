// The fixture of the PostScript import's tests: small EPS files written into the test's folder
// and imported added to a new, empty drawing (or as a new drawing), and the segments they leave.
#pragma once

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "import/postscript/importlog.h"
#include "import/postscript/postscriptimport.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "support/testenv.h"

#include <ostream>
#include <string>
#include <vector>

namespace qmtest {

struct PsSegment {
    int16_t code = 0;
    std::vector<store::Row> points;
    bool operator==(const PsSegment& o) const {
        if (code != o.code || points.size() != o.points.size()) return false;
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].x != o.points[i].x || points[i].y != o.points[i].y) return false;
        return true;
    }
};
using PsSegments = std::vector<PsSegment>;

inline std::ostream& operator<<(std::ostream& os, const PsSegment& s) {
    os << "(" << s.code << ":";
    for (const store::Row& p : s.points)
        os << " " << p.x << "," << p.y;
    return os << ")";
}

// The segments from row `from` to the used end (free rows passed over).
inline PsSegments segmentsFrom(int32_t from) {
    PsSegments found;
    for (int32_t row = from; row <= store::MAXPOINTER && row <= store::MAXPUNT;) {
        const store::Row r = store::drawingRows[static_cast<size_t>(row)];
        if (!(r.x < 0)) {
            ++row;
            continue;
        }
        PsSegment s;
        s.code = static_cast<int16_t>(r.x);
        const auto n = static_cast<int32_t>(r.y);
        for (int32_t i = row + 1; i <= row + n; ++i)
            s.points.push_back(store::drawingRows[static_cast<size_t>(i)]);
        found.push_back(s);
        row += n + 1;
    }
    return found;
}

class PostScriptImportTest : public QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        restart();
    }

    // The start state with an empty drawing, and the texts the import shows marked by their
    // numbers ("<242>").
    static void restart() {
        startState();
        for (int n : {7, 27, 38, 175, 177, 187, 188, 192, 224, 236, 237, 238, 239, 240, 241, 242, 243, 244, 246,
                      249, 676, 759, 761, 770, 853, 859, 877, 878})
            startup::languageTexts.at(static_cast<size_t>(n)) = "<" + std::to_string(n) + ">";
        store::newDrawing(0);
    }

    // An EPS file whose drawing (after "%%EndSetup") is the body, behind a moveto and a lineto to
    // (0, 0) that the pre-scan measures and the import passes over, so that the file's smallest
    // point is (0, 0) whatever the body holds; padded to 100 bytes.
    static std::string eps(const std::string& body) {
        std::string s = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 500 300\n%%EndSetup\n0 0 m\n0 0 l\n" + body;
        while (s.size() < 100)
            s += "%\n";
        return s;
    }

    // Imports the bytes added to the drawing at (10, 10) (importOffsetX/Y -10), at importScale;
    // returns the row after which the import wrote.
    int32_t importAdded(const std::string& bytes, float scale = 0, const std::string& name = "in.eps") {
        store::recountUsedRows();
        const int32_t start = store::MAXPOINTER + 2;
        files::addToDrawing = 1;
        files::importScale = scale;
        files::importOffsetX = files::importOffsetY = -10;
        postscript::importPostScriptFile(writeFile(name, bytes));
        return start;
    }

    // The segments an added import of the body wrote.
    PsSegments added(const std::string& body) { return segmentsFrom(importAdded(eps(body)) + 1); }

    // The factor of an import added at its true size to a drawing of millimetre units.
    static float naturalScale() { return static_cast<float>(double(0.35277f) / double(0.1f) / 10); }

    // The row of file point (x, y) in an added import at its true size from (0, 0) to (10, 10):
    // the import's arithmetic.
    static store::Row T(float x, float y) {
        const float s = naturalScale();
        return {(x - 0.0f) * s - -10.0f, (y - 0.0f) * s - -10.0f};
    }

    static PsSegment polyline(std::initializer_list<store::Row> filePoints) {
        PsSegment s{-2, {}};
        for (const store::Row& p : filePoints)
            s.points.push_back(T(p.x, p.y));
        return s;
    }

    // The five rows of a curve: start, controls and end transformed, the midpoint at t = 1/2.
    static PsSegment bezier(store::Row p0, store::Row c1, store::Row c2, store::Row p3) {
        const store::Row a = T(p0.x, p0.y), b = T(c1.x, c1.y), c = T(c2.x, c2.y), d = T(p3.x, p3.y);
        const auto mid = [](float u, float v, float w, float z) {
            return static_cast<float>((double(u) + 3.0 * v + 3.0 * w + z) / 8.0);
        };
        return {-3, {a, b, {mid(a.x, b.x, c.x, d.x), mid(a.y, b.y, c.y, d.y)}, c, d}};
    }

    // The log as lines.
    static std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        const std::string& log = postscript::impcommentform.Text1.caption;
        for (size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(log.substr(at, end - at));
        return lines;
    }
    static bool logged(const std::string& line) {
        for (const std::string& l : logLines())
            if (l == line) return true;
        return false;
    }

    // The questions the import asked, by their texts.
    static std::vector<std::string> questions() {
        std::vector<std::string> texts;
        for (const startup::UserMessageCall& c : startup::userMessageCalls)
            if (c.caption == "Import PostScript") texts.push_back(c.text);
        return texts;
    }
};

} // namespace qmtest
