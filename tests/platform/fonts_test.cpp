// The font layer on real font files under a configuration of the test's own
// (support/fontconfiguration.h): the faces listed, the fonts made, and per character the outline
// buffer, the widths and the kerning pairs, checked against what ttx, fonttools, hb-shape and
// fc-list read from the same files. Every outline buffer is read back by the decoder below,
// written from the buffer's description alone.
#include "platform/fonts.h"
#include "platform/textcodec.h"
#include "support/fontconfiguration.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

namespace fs = std::filesystem;

namespace {

using platform::CharWidths;
using platform::Font;
using platform::FontRequest;
using platform::FontStyleInfo;
using platform::KerningPair;
using qmtest::TestFace;
using qmtest::TestFontConfiguration;

// ---- The outline buffer as its reader sees it

struct Pt {
    // Both halves of a FIXED fit a double exactly, so a coordinate read from the buffer loses
    // nothing and comparisons with a tolerance of 0 are meaningful.
    double x = 0, y = 0;
};

struct Record {
    uint16_t type = 0;
    std::vector<Pt> points;
};

// The start point comes from the polygon header and is not repeated as a record. The line back to
// it may also be left out of the records, which is why piecesOf adds it.
struct Contour {
    Pt start;
    std::vector<Record> records;
};

// The low byte comes first. There is no bounds check here or in the readers built on it, so the
// caller must know that the bytes are there; decode checks each header and each record before
// reading it.
uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8); }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// A FIXED: an unsigned 16-bit fraction, then a signed 16-bit whole part.
double fixedAt(const std::vector<uint8_t>& b, size_t at) {
    // The fraction is added to the signed whole part even when that is negative. The bytes 00 80
    // FF FF give a fraction of 32768 / 65536 = 0.5 and a whole part of -1, so the value is -0.5.
    return static_cast<int16_t>(le16(b, at + 2)) + le16(b, at) / 65536.0;
}

// A point takes eight bytes, x and then y, which is the step decode uses between points.
Pt pointAt(const std::vector<uint8_t>& b, size_t at) { return {fixedAt(b, at), fixedAt(b, at + 4)}; }

// Reads every polygon and record, checking each count against the bytes there are.
std::vector<Contour> decode(const std::vector<uint8_t>& b) {
    std::vector<Contour> out;
    size_t at = 0;
    while (at < b.size()) {
        // The header is 16 bytes: the byte count at 0, the type at 4 and the start point at 8. All
        // of it must be there before any field is read.
        if (at + 16 > b.size()) {
            ADD_FAILURE() << "a polygon header runs past the buffer at " << at;
            return out;
        }
        // The count covers the header as well as the records. Each contour of DejaVu Sans' "O" has
        // four records of 4 + 3 * 8 = 28 bytes behind its header, so its count is 16 + 112 = 128.
        const size_t end = at + le32(b, at);
        EXPECT_EQ(le32(b, at + 4), platform::outlinePolygonType);
        // A count below 16 could not even hold the header it stands in. Past this check end lies
        // within the buffer, so the loop below need only compare against end.
        if (end > b.size() || end < at + 16) {
            ADD_FAILURE() << "a polygon's byte count " << le32(b, at) << " does not fit the buffer at " << at;
            return out;
        }
        Contour c;
        c.start = pointAt(b, at + 8);
        at += 16;
        while (at < end) {
            if (at + 4 > end) {
                ADD_FAILURE() << "a record header runs past its polygon";
                return out;
            }
            Record r;
            r.type = static_cast<uint16_t>(le16(b, at));
            const size_t n = le16(b, at + 2);
            at += 4;
            // The whole run of points is checked at once, before the first is read. The count is
            // at most 65535, so 8 * n cannot overflow.
            if (at + 8 * n > end) {
                ADD_FAILURE() << "a record of " << n << " points runs past its polygon";
                return out;
            }
            for (size_t k = 0; k < n; ++k) r.points.push_back(pointAt(b, at + 8 * k));
            at += 8 * n;
            // A wrong type or an empty record is reported but does not stop the reading: at has
            // already moved past the record, so the loop still advances.
            EXPECT_TRUE(r.type >= 1 && r.type <= 3) << "record type " << r.type;
            EXPECT_GT(n, 0u);
            c.records.push_back(r);
        }
        EXPECT_EQ(at, end) << "records do not end where their polygon does";
        out.push_back(c);
    }
    return out;
}

// What the program's consumer needs: every record fits 301 points once qsplines and cubics are
// turned into five-point Beziers (4n - 4 points for a qspline of n, 4n + 1 for n cubics).
void expectRecordsFit(const std::vector<Contour>& contours, const std::string& what) {
    for (const Contour& c : contours)
        for (const Record& r : c.records) {
            const size_t n = r.points.size();
            // A line record adds no points when it is converted: 300 of its own and the point it
            // starts from make 301.
            if (r.type == platform::outlineLineRecord) {
                EXPECT_LE(n, 300u) << what;
            }
            // A qspline of n points is n - 1 curves, each adding four points to the start they
            // share. The longest that passes has 76 points, since 4 * 76 - 4 = 300.
            if (r.type == platform::outlineQSplineRecord) {
                EXPECT_LE(4 * n - 4, 300u) << what;
            }
            // Three points make one cubic, so a count that is no multiple of three means a broken
            // record. The longest that passes has 225 points: 75 cubics, and 4 * 75 + 1 = 301.
            if (r.type == platform::outlineCubicRecord) {
                EXPECT_EQ(n % 3, 0u) << what;
                EXPECT_LE(4 * (n / 3) + 1, 301u) << what;
            }
        }
}

// ---- Contours as elementary pieces: lines, quadratic and cubic curves, with the implied points
// between two controls made explicit and the closing line added, so that two ways of writing the
// same contour compare equal.

struct Seg {
    // The first and last points are the ends of the piece, on the curve, and those between are
    // controls. Reversing and measuring a contour rely on this order.
    std::vector<Pt> p; // 2 line, 3 quadratic, 4 cubic
};

Pt mid(const Pt& a, const Pt& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
// The default tolerance is wider than the step of a FIXED, 1 / 65536 or about 0.000015, so a
// scaled coordinate such as 204.8 still matches after rounding. A tolerance of 0 asks for
// identical coordinates.
bool same(const Pt& a, const Pt& b, double tolerance = 1e-4) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

void addLine(std::vector<Seg>& out, const Pt& a, const Pt& b) {
    // A line of no length is dropped. Without this, a contour that already ends on its start would
    // gain an extra closing piece and no longer have as many pieces as the one it is compared
    // with.
    if (!same(a, b, 0)) out.push_back({{a, b}});
}

std::vector<Seg> piecesOf(const Contour& c) {
    std::vector<Seg> out;
    // The current point carries over from one record to the next, since a record does not hold the
    // point it starts from.
    Pt cur = c.start;
    for (const Record& r : c.records) {
        const auto& q = r.points;
        if (r.type == platform::outlineLineRecord) {
            for (const Pt& p : q) addLine(out, cur, p), cur = p;
        } else if (r.type == platform::outlineQSplineRecord) {
            // Each point but the last is a control. A curve ends halfway to the next control,
            // except the last, which ends on the record's final point. With the points c0, c1, e
            // the pieces are cur, c0, mid(c0, c1) and then mid(c0, c1), c1, e.
            for (size_t k = 0; k + 1 < q.size(); ++k) {
                const Pt next = k + 2 < q.size() ? mid(q[k], q[k + 1]) : q[k + 1];
                out.push_back({{cur, q[k], next}});
                cur = next;
            }
        } else {
            // Points are taken in threes, two controls and an end. One or two left over would make
            // no piece; expectRecordsFit is what reports such a count.
            for (size_t k = 0; k + 2 < q.size(); k += 3) {
                out.push_back({{cur, q[k], q[k + 1], q[k + 2]}});
                cur = q[k + 2];
            }
        }
    }
    // The closing line is made explicit here, and addLine leaves it out if the records already
    // came back to the start.
    addLine(out, cur, c.start);
    return out;
}

struct FontPoint {
    Pt p;
    bool on = true;
};

// A TrueType contour's points (cyclic), as pieces.
std::vector<Seg> piecesOfPoints(const std::vector<FontPoint>& pts) {
    // The list is first filled up so that no two controls stand next to each other, then turned to
    // begin on the curve, and only then cut into pieces. The contour must have at least one point.
    std::vector<FontPoint> e;
    for (size_t i = 0; i < pts.size(); ++i) {
        e.push_back(pts[i]);
        // The modulo makes the last point a neighbour of the first, so the midpoint implied across
        // the seam is inserted too.
        const FontPoint& next = pts[(i + 1) % pts.size()];
        if (!pts[i].on && !next.on) e.push_back({mid(pts[i].p, next.p), true});
    }
    // A point on the curve is found even when the font gives controls only, because the loop above
    // has put one between each two of them.
    const auto first = std::find_if(e.begin(), e.end(), [](const FontPoint& f) { return f.on; });
    std::rotate(e.begin(), first, e.end());
    // The first point is repeated at the end so that the last piece closes the contour without
    // wrapping the index.
    e.push_back(e.front());
    std::vector<Seg> out;
    for (size_t i = 0; i + 1 < e.size();) {
        if (e[i + 1].on) {
            addLine(out, e[i].p, e[i + 1].p);
            ++i;
        } else {
            // Index i + 2 exists and is on the curve: controls no longer stand side by side, and
            // the list ends with a point on the curve.
            out.push_back({{e[i].p, e[i + 1].p, e[i + 2].p}});
            i += 2;
        }
    }
    return out;
}

// Both the order of the pieces and the points inside each must be turned. Doing only one would
// leave pieces whose ends do not meet.
std::vector<Seg> reversed(std::vector<Seg> s) {
    std::reverse(s.begin(), s.end());
    for (Seg& g : s) std::reverse(g.p.begin(), g.p.end());
    return s;
}

// Equal as closed contours: the same pieces in the same cyclic order.
bool sameContour(const std::vector<Seg>& a, const std::vector<Seg>& b, double tolerance = 1e-4) {
    if (a.size() != b.size()) return false;
    // Each k tries another piece of a as the partner of b's first, since the two may start at
    // different points of the same outline. The direction is not tried both ways: a contour
    // running the other way must go through reversed first.
    for (size_t k = 0; k < a.size(); ++k) {
        bool all = true;
        for (size_t i = 0; i < a.size() && all; ++i) {
            const Seg& x = a[(i + k) % a.size()];
            const Seg& y = b[i];
            // The point counts are compared before the points, which keeps a line from matching a
            // curve and keeps j within y.p.
            all = x.p.size() == y.p.size();
            for (size_t j = 0; j < x.p.size() && all; ++j) all = same(x.p[j], y.p[j], tolerance);
        }
        if (all) return true;
    }
    // This is reached with nothing matched, or with no pieces at all, in which case the loop never
    // ran. Two empty contours are equal.
    return a.empty();
}

// Twice the signed area of a contour's polygon of piece ends (y up: clockwise is negative).
double signedArea(const std::vector<Seg>& s) {
    // Controls are ignored, so this is the area between the chords, not the curves; the callers
    // need just its sign and which contour is largest. The unit square (0,0), (1,0), (1,1), (0,1)
    // adds 0 + 1 + 1 + 0 = 2, positive because it runs anticlockwise.
    double a = 0;
    for (const Seg& g : s) a += g.p.front().x * g.p.back().y - g.p.back().x * g.p.front().y;
    return a;
}

// ---- What the outside tools read

std::string attr(const std::string& text, size_t at, const std::string& name) {
    // The leading space keeps a short name such as "x" from matching the tail of a longer one. The
    // search runs on from at without stopping at the end of the element, so ask for attributes the
    // element has.
    const std::string key = " " + name + "=\"";
    const size_t from = text.find(key, at);
    if (from == std::string::npos) return "";
    const size_t start = from + key.size();
    return text.substr(start, text.find('"', start) - start);
}

// Code point -> glyph name of the Windows Unicode cmap of a ttx dump.
std::map<char32_t, std::string> ttxCmap(const std::string& ttx) {
    std::map<char32_t, std::string> out;
    const size_t from = ttx.find("platformID=\"3\" platEncID=\"1\"");
    if (from == std::string::npos) return out;
    const size_t end = ttx.find("</cmap_format", from);
    // When no further entry exists, find returns npos, which is not below end, and the loop stops.
    // An entry of a later subtable lies past end and stops it as well.
    for (size_t at = ttx.find("<map ", from); at < end; at = ttx.find("<map ", at + 1))
        out[static_cast<char32_t>(std::stoul(attr(ttx, at, "code"), nullptr, 16))] = attr(ttx, at, "name");
    return out;
}

std::string glyphNameOf(const std::map<char32_t, std::string>& cmap, int code) {
    // The map is keyed by Unicode, so the Windows-1252 byte is translated first: 0x80 looks up
    // U+20AC. A code the font has no glyph for gives an empty name.
    const auto it = cmap.find(platform::cp1252CodePoint(static_cast<unsigned char>(code)));
    return it == cmap.end() ? "" : it->second;
}

// The contours of a simple glyph in a ttx glyf dump, in font units.
std::vector<std::vector<FontPoint>> ttxContours(const std::string& ttx, const std::string& name, bool& found) {
    std::vector<std::vector<FontPoint>> out;
    const std::string head = "<TTGlyph name=\"" + name + "\"";
    // The space after the closing quote means that an element which ends right after its name, and
    // so has no contours to read, counts as not found.
    size_t at = ttx.find(head + " ");
    found = at != std::string::npos;
    if (!found) return out;
    const size_t end = ttx.find("</TTGlyph>", at);
    // Both searches reach the same place, or both find nothing, just when no component lies
    // between the glyph's start and its end. A composite has no points of its own here, so
    // comparing it would mean nothing.
    EXPECT_EQ(ttx.find("<component", at), ttx.find("<component", end)) << name << " is a composite glyph";
    for (size_t c = ttx.find("<contour>", at); c < end; c = ttx.find("<contour>", c + 1)) {
        std::vector<FontPoint> contour;
        const size_t cend = ttx.find("</contour>", c);
        // The points are bounded by the end of this contour, as the contours are by the end of the
        // glyph. A point counts as on the curve unless its flag is "0".
        for (size_t p = ttx.find("<pt ", c); p < cend; p = ttx.find("<pt ", p + 1))
            contour.push_back({{std::stod(attr(ttx, p, "x")), std::stod(attr(ttx, p, "y"))}, attr(ttx, p, "on") != "0"});
        out.push_back(contour);
    }
    return out;
}

std::vector<FontPoint> scaled(std::vector<FontPoint> c, double k) {
    for (FontPoint& f : c) f.p.x *= k, f.p.y *= k;
    return c;
}

// The contours fonttools draws for the character (its pen: moveTo, lineTo, curveTo, closePath),
// as pieces in units of the 2048-unit em.
std::vector<std::vector<Seg>> penContours(const TestFontConfiguration& fonts, const std::string& file, int code,
                                          bool& ok) {
    // Coordinates are scaled to the 2048-unit em inside the script and printed with %r, which
    // keeps their full precision. The code is looked up as a Unicode code point without
    // translation, so it must be one that is the same in Windows-1252, as the letters used here
    // are.
    const std::string script = "import sys\n"
                               "from fontTools.ttLib import TTFont\n"
                               "from fontTools.pens.recordingPen import RecordingPen\n"
                               "f = TTFont(sys.argv[1])\n"
                               "k = 2048.0 / f['head'].unitsPerEm\n"
                               "name = f.getBestCmap()[int(sys.argv[2])]\n"
                               "pen = RecordingPen()\n"
                               "f.getGlyphSet()[name].draw(pen)\n"
                               "for op, args in pen.value:\n"
                               "    print(op, ' '.join('%r %r' % (x * k, y * k) for x, y in args))\n";
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    std::istringstream in(qmtest::runFontTool(fonts, python, {"-c", script, file, std::to_string(code)}, ok));
    std::vector<std::vector<Seg>> out;
    std::string line;
    Pt start, cur;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string op;
        l >> op;
        std::vector<Pt> args;
        // Pairs are read until the line runs out; closePath has none and leaves args empty.
        for (Pt p; l >> p.x >> p.y;) args.push_back(p);
        // A moveTo opens a new contour, and the other operations add to the last one opened.
        // Operations not named here, such as the quadratic qCurveTo, are passed over, so this
        // reader suits faces with cubic outlines.
        if (op == "moveTo") {
            out.emplace_back();
            start = cur = args.at(0);
        } else if (op == "lineTo") {
            addLine(out.back(), cur, args.at(0));
            cur = args.at(0);
        } else if (op == "curveTo") {
            out.back().push_back({{cur, args.at(0), args.at(1), args.at(2)}});
            cur = args.at(2);
        } else if (op == "closePath" || op == "endPath") {
            // The pen leaves the closing line unsaid, and adding it here matches what piecesOf
            // does with our own records.
            addLine(out.back(), cur, start);
        }
    }
    return out;
}

// ---- The fixture

class Fonts : public qmtest::QmTest {
protected:
    void SetUp() override {
        // The base class is set up first, before dir is used for the configuration.
        QmTest::SetUp();
        fonts = std::make_unique<TestFontConfiguration>(dir);
    }

    static Font make(const std::string& face, int32_t weight = 400, uint8_t italic = 0) {
        FontRequest r;
        r.face = face;
        r.weight = weight;
        r.italic = italic;
        return platform::makeFont(r);
    }

    static std::vector<Contour> outline(const Font& font, int code, int32_t* size = nullptr) {
        std::vector<uint8_t> buffer;
        // The size is handed on as returned because it tells a missing glyph (-1) from a blank one
        // (0); the decoded contours are empty for both. The buffer must hold exactly that many
        // bytes, and none after a failure.
        const int32_t n = font.glyphOutline(code, buffer);
        if (size) *size = n;
        EXPECT_EQ(n < 0 ? 0u : static_cast<size_t>(n), buffer.size());
        return decode(buffer);
    }

    std::string ttx(const std::vector<std::string>& tables, const std::string& file, bool& ok) const {
        std::vector<std::string> args = {"-q", "-o", "-"};
        // Each table needs a -t of its own. With "-o -" the dump goes to standard output, from
        // where it is returned as a string.
        for (const std::string& t : tables) args.insert(args.end(), {"-t", t});
        args.push_back(file);
        return qmtest::runFontTool(*fonts, "ttx", args, ok);
    }

    std::unique_ptr<TestFontConfiguration> fonts;
};

// This names the fixture's fonts member, so it works only within a test of the Fonts fixture.
#define NEED_FACES(...) QM_NEED_FACES(*fonts, __VA_ARGS__)

#define NEED_TOOL(program, package) QM_NEED_FONT_TOOL(*fonts, program, package)

const std::string dejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// ---- Lists

TEST_F(Fonts, StylesOfAFamilyComeWithTheirNamesWeightsAndItalic) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::dejaVuSansBold, TestFace::liberationSans);
    struct Style {
        std::string style, fullName;
        int32_t weight;
        uint8_t italic;
    };
    const std::vector<std::pair<std::string, std::vector<Style>>> table = {
        {"DejaVu Sans", {{"Book", "DejaVu Sans", 400, 0}, {"Bold", "DejaVu Sans Bold", 700, 0}}},
        {"liberation sans", // any case
         {{"Regular", "Liberation Sans", 400, 0},
          {"Italic", "Liberation Sans Italic", 400, 255},
          {"Bold", "Liberation Sans Bold", 700, 0},
          {"Bold Italic", "Liberation Sans Bold Italic", 700, 255}}},
    };
    for (const auto& [family, styles] : table) {
        SCOPED_TRACE(family);
        const std::vector<FontStyleInfo> listed = platform::listFontStyles(family);
        // The rows are compared by index, so the order of the styles is checked too: Regular,
        // Italic, Bold, Bold Italic. A differing count must end the test here, before listed[i] is
        // read.
        ASSERT_EQ(listed.size(), styles.size());
        for (size_t i = 0; i < styles.size(); ++i) {
            EXPECT_EQ(listed[i].style, styles[i].style);
            EXPECT_EQ(listed[i].fullName, styles[i].fullName);
            EXPECT_EQ(listed[i].weight, styles[i].weight);
            EXPECT_EQ(listed[i].italic, styles[i].italic);
            EXPECT_EQ(listed[i].underline, 0);
            EXPECT_EQ(listed[i].strikeOut, 0);
            EXPECT_EQ(listed[i].fontType, platform::trueTypeFontType);
        }
    }
    EXPECT_TRUE(platform::listFontStyles("No Such Family").empty());
}

TEST_F(Fonts, FacesGiveEmSizeCellHeightAndPitchAndFamily) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::dejaVuSansMono, TestFace::dejaVuSerif, TestFace::liberationSans,
               TestFace::nimbusSans);
    // The request and metrics bytes agree in their high four bits and differ in the low four, as
    // in 0x22 and 0x27. The listing gives both.
    struct Row {
        std::string face;
        int32_t em, cell;
        uint8_t request, metrics;
    };
    const Row table[] = {
        {"DejaVu Sans", 2048, 2384, 0x22, 0x27},   {"DejaVu Sans Mono", 2048, 2384, 0x31, 0x36},
        {"DejaVu Serif", 2048, 2384, 0x12, 0x17},  {"Liberation Sans", 2048, 2288, 0x22, 0x27},
        {"Nimbus Sans", 1000, 1374, 0x02, 0x07}, // no PANOSE family
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.face);
        const std::vector<FontStyleInfo> styles = platform::listFontStyles(r.face);
        ASSERT_FALSE(styles.empty());
        EXPECT_EQ(styles[0].face, r.face);
        EXPECT_EQ(styles[0].emSize, r.em);
        EXPECT_EQ(styles[0].cellHeight, r.cell);
        EXPECT_EQ(styles[0].pitchAndFamily, r.request);
        EXPECT_EQ(styles[0].metricsPitchAndFamily, r.metrics);
        const Font made = make(r.face);
        ASSERT_TRUE(made);
        // A made font has one pitchAndFamily, and it must be the metrics form, not the one used in
        // a request.
        EXPECT_EQ(made.info().pitchAndFamily, r.metrics);
        EXPECT_EQ(made.info().emSize, r.em);
        EXPECT_EQ(made.info().cellHeight, r.cell);
    }
}

// The faces listed are the TrueType and CFF faces fc-list finds under the same configuration,
// each once, families sorted.
TEST_F(Fonts, FacesListedAreThoseFcListFinds) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans, TestFace::nimbusSans, TestFace::fixtures);
    NEED_TOOL("fc-list", "fontconfig");
    bool ok = false;
    std::istringstream in(qmtest::runFontTool(*fonts, "fc-list", {"--format", "%{file}|%{fontformat}\\n"}, ok));
    ASSERT_TRUE(ok);
    // A multiset keeps repeats, so a face listed twice, or missing from a file that holds several,
    // shows up as a difference. A plain set would hide it.
    std::multiset<std::string> expected;
    for (std::string line; std::getline(in, line);) {
        const std::string file = line.substr(0, line.find('|')), format = line.substr(line.find('|') + 1);
        // Other formats that fontconfig may know are left out of the expected list, since the font
        // layer lists TrueType and CFF only.
        if (format == "TrueType" || format == "CFF") expected.insert(file);
    }
    // Without a least number, two empty lists would count as equal.
    ASSERT_GE(expected.size(), 10u);

    const std::vector<FontStyleInfo> families = platform::listFontFamilies(false);
    std::multiset<std::string> listed;
    for (size_t i = 0; i < families.size(); ++i) {
        if (i > 0) {
            std::string a = families[i - 1].face, b = families[i].face;
            // Names are compared in lower case. Strictly less then checks the order and also that
            // no family comes twice under different capitals.
            for (auto* s : {&a, &b}) std::transform(s->begin(), s->end(), s->begin(), ::tolower);
            EXPECT_LT(a, b) << "families sorted, each once";
        }
        for (const FontStyleInfo& s : platform::listFontStyles(families[i].face)) listed.insert(s.file);
    }
    EXPECT_EQ(listed, expected);
    // Asking with true must leave out nothing here: the same families come in the same order, the
    // CFF ones included.
    const std::vector<FontStyleInfo> trueType = platform::listFontFamilies(true);
    ASSERT_EQ(trueType.size(), families.size());
    for (size_t i = 0; i < families.size(); ++i) EXPECT_EQ(trueType[i].face, families[i].face);
}

// ---- Making fonts

TEST_F(Fonts, MakingAFontGivesTheFaceAskedForOrWhatTheAliasesGive) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::dejaVuSansBold, TestFace::dejaVuSerif, TestFace::liberationSans,
               TestFace::nimbusSans);
    // The first three fields are the request and the rest what must come of it. When a style is
    // synthesised, the face keeps its own style name while weight and italic report what was
    // asked: DejaVu Serif at 700 is still "Book", but with weight 700 and boldSynthesised set.
    // Italic is reported as 255 even when asked for as 1.
    struct Row {
        std::string face;
        int32_t weight;
        uint8_t italic;
        std::string made, style;
        int32_t madeWeight;
        uint8_t madeItalic;
        bool boldSynthesised, italicSynthesised;
    };
    const Row table[] = {
        {"DejaVu Sans", 400, 0, "DejaVu Sans", "Book", 400, 0, false, false},
        {"DejaVu Sans", 700, 0, "DejaVu Sans", "Bold", 700, 0, false, false},
        {"DejaVu Sans", 400, 1, "DejaVu Sans", "Book", 400, 255, false, true},
        {"DejaVu Serif", 700, 0, "DejaVu Serif", "Book", 700, 0, true, false},
        {"Liberation Sans", 700, 1, "Liberation Sans", "Bold Italic", 700, 255, false, false},
        {"Arial", 400, 0, "Liberation Sans", "Regular", 400, 0, false, false},
        {"Helvetica", 400, 0, "Nimbus Sans", "Regular", 400, 0, false, false},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.face + " " + std::to_string(r.weight) + (r.italic ? " italic" : ""));
        const Font f = make(r.face, r.weight, r.italic);
        ASSERT_TRUE(f);
        EXPECT_EQ(f.info().face, r.made);
        EXPECT_EQ(f.info().style, r.style);
        EXPECT_EQ(f.info().weight, r.madeWeight);
        EXPECT_EQ(f.info().italic, r.madeItalic);
        EXPECT_EQ(f.info().boldSynthesised, r.boldSynthesised);
        EXPECT_EQ(f.info().italicSynthesised, r.italicSynthesised);
    }
    // The name is one name, never a pattern: "Helvetica-Bold" is no family here, so not
    // Helvetica's Nimbus Sans.
    const Font pattern = make("Helvetica-Bold");
    // An unknown family still gives a font, some substitute; what matters is that it is not the
    // one Helvetica leads to.
    ASSERT_TRUE(pattern);
    EXPECT_NE(pattern.info().face, make("Helvetica").info().face);
    // Underline and strike-out are reported as asked.
    FontRequest underlined;
    underlined.face = "DejaVu Sans";
    underlined.underline = 1;
    underlined.strikeOut = 1;
    const Font u = platform::makeFont(underlined);
    EXPECT_EQ(u.info().underline, 1);
    EXPECT_EQ(u.info().strikeOut, 1);
    EXPECT_EQ(make("DejaVu Sans").info().underline, 0);
    // Ascent and descent make up the cell height of DejaVu Sans in the table above: 1901 + 483 =
    // 2384.
    EXPECT_EQ(u.info().ascent, 1901);
    EXPECT_EQ(u.info().descent, 483);
}

// A synthesised italic slants the outline by a fifth of the height; a synthesised bold is a
// 24th of the em wider.
TEST_F(Fonts, SynthesisedItalicAndBoldAreInTheOutlinesAndWidths) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::dejaVuSerif);
    const Font upright = make("DejaVu Sans"), italic = make("DejaVu Sans", 400, 1);
    const std::vector<Contour> i = outline(italic, 'I');
    ASSERT_EQ(i.size(), 1u);
    double footX = 1e9, topX = 1e9;
    // In a closed contour each corner is the start of one piece, so looking at p[0] alone sees
    // them all. The slant moves points sideways only, which is why the heights 0 and 1493 can be
    // compared exactly.
    for (const Seg& s : piecesOf(i[0])) {
        if (s.p[0].y == 0) footX = std::min(footX, s.p[0].x);
        if (s.p[0].y == 1493) topX = std::min(topX, s.p[0].x);
    }
    EXPECT_EQ(footX, 201);
    EXPECT_NEAR(topX - footX, 0.2 * 1493, 1e-3);
    CharWidths a, b;
    ASSERT_TRUE(upright.charWidths('I', a));
    ASSERT_TRUE(italic.charWidths('I', b));
    EXPECT_EQ(a.a + a.b + a.c, b.a + b.b + b.c) << "the slant keeps the advance";
    EXPECT_EQ(b.a, 201);
    // The black box is the upright stem of 202 widened by the slant, 0.2 * 1493 = 298.6, rounded
    // to 299.
    EXPECT_EQ(b.b, 202 + 299);

    const Font serif = make("DejaVu Serif"), bold = make("DejaVu Serif", 700);
    ASSERT_TRUE(bold.info().boldSynthesised);
    for (int code : {'A', 'o', '8'}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(serif.charWidths(code, a));
        ASSERT_TRUE(bold.charWidths(code, b));
        // A 24th of the em is 2048 / 24 = 85.33, while widths are whole units, hence the
        // tolerance.
        EXPECT_NEAR((b.a + b.b + b.c) - (a.a + a.b + a.c), 2048 / 24.0, 1);
        EXPECT_NEAR(b.b - a.b, 2048 / 24.0, 2) << "the black box grows by the same";
        std::vector<uint8_t> thick, thin;
        bold.glyphOutline(code, thick);
        serif.glyphOutline(code, thin);
        // Thickening moves points but adds and removes none, so the buffers are equally long and
        // differ in content only.
        EXPECT_EQ(thick.size(), thin.size());
        EXPECT_NE(thick, thin);
    }
}

// ---- Outlines

// DejaVu Sans' outlines are its glyf points, unhinted, as ttx reads them.
TEST_F(Fonts, TrueTypeOutlinesTraceTheGlyfPoints) {
    NEED_FACES(TestFace::dejaVuSans);
    NEED_TOOL("ttx", "fonttools");
    bool ok = false;
    const std::string dump = ttx({"glyf", "cmap"}, dejaVuSansFile, ok);
    ASSERT_TRUE(ok);
    const auto cmap = ttxCmap(dump);
    const Font font = make("DejaVu Sans");

    // "O": two contours of four 3-point qsplines, from (807, 1356); "A" all lines.
    int32_t size = 0;
    // The size follows from the layout: two contours, each with a 16-byte header and four records
    // of 4 + 3 * 8 bytes, give 2 * 128 = 256.
    const std::vector<Contour> o = outline(font, 'O', &size);
    EXPECT_EQ(size, 256);
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0].start.x, 807);
    EXPECT_EQ(o[0].start.y, 1356);
    for (const Contour& c : o) {
        ASSERT_EQ(c.records.size(), 4u);
        for (const Record& r : c.records) {
            EXPECT_EQ(r.type, platform::outlineQSplineRecord);
            EXPECT_EQ(r.points.size(), 3u);
        }
    }
    outline(font, 'A', &size);
    EXPECT_EQ(size, 112);

    // The casts give the whole list one type; characters beside the plain number 0x80 would not
    // make a list the loop can run over.
    for (int code : {int('O'), int('A'), int('g'), int('S'), int('&'), int('@'), int('8'), 0x80 /* euro */, int('Q'), int('%'), int('B'), int('s')}) {
        const std::string name = glyphNameOf(cmap, code);
        SCOPED_TRACE(name);
        bool found = false;
        const auto points = ttxContours(dump, name, found);
        ASSERT_TRUE(found);
        const std::vector<Contour> ours = outline(font, code);
        // Contours are compared by index, so they must come in the font file's order as well as in
        // the same number.
        ASSERT_EQ(ours.size(), points.size());
        for (size_t c = 0; c < ours.size(); ++c)
            EXPECT_TRUE(sameContour(piecesOf(ours[c]), piecesOfPoints(points[c]))) << "contour " << c;
    }
}

// The fixture's runs come back split into records the consumer can hold, tracing the same
// curves; contours start on the curve even where the font's start with a control.
TEST_F(Fonts, LongRunsAreSplitAndTraceTheSameCurves) {
    NEED_FACES(TestFace::fixtures);
    NEED_TOOL("ttx", "fonttools");
    bool ok = false;
    const std::string dump = ttx({"glyf", "cmap"}, TestFontConfiguration::fixtureFont("QMFixture.ttf"), ok);
    ASSERT_TRUE(ok);
    const auto cmap = ttxCmap(dump);
    const Font font = make("QM Fixture");
    ASSERT_EQ(font.info().face, "QM Fixture");
    const double k = 2.048; // 1000-unit em

    // The records expected follow from the limits in expectRecordsFit. For '3', 401 corners are
    // the start and 400 line points, cut at 300 into 300 and 100. For '2', 75 controls and the
    // inserted midpoint fill a qspline to its longest, 76 points.
    struct Row {
        int code;
        std::vector<std::pair<uint16_t, size_t>> records; // type and point count
        Pt start;
    };
    const Row table[] = {
        // one on-curve point and two controls: one 3-point qspline back to the start
        {'1', {{2, 3}}, {100 * k, 0}},
        // 119 controls after the start: 75 and an inserted on-curve midpoint, then 44 and the start
        {'2', {{2, 76}, {2, 45}}, {800 * k, 350 * k}},
        // 401 corners: 300 and 100 line points, the closing line left out
        {'3', {{1, 300}, {1, 100}}, {800 * k, 350 * k}},
        // first point a control: the contour starts at the last point, on the curve
        {'4', {{2, 2}, {2, 2}}, {500 * k, 0}},
        // controls only: it starts at the midpoint of the last and the first
        {'5', {{2, 5}}, {300 * k, 525 * k}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(std::string(1, static_cast<char>(r.code)));
        const std::vector<Contour> ours = outline(font, r.code);
        ASSERT_EQ(ours.size(), 1u);
        EXPECT_TRUE(same(ours[0].start, r.start)) << ours[0].start.x << ", " << ours[0].start.y;
        ASSERT_EQ(ours[0].records.size(), r.records.size());
        for (size_t i = 0; i < r.records.size(); ++i) {
            EXPECT_EQ(ours[0].records[i].type, r.records[i].first);
            EXPECT_EQ(ours[0].records[i].points.size(), r.records[i].second);
        }
        expectRecordsFit(ours, "fixture");
        bool found = false;
        const auto points = ttxContours(dump, glyphNameOf(cmap, r.code), found);
        ASSERT_TRUE(found);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_TRUE(sameContour(piecesOf(ours[0]), piecesOfPoints(scaled(points[0], k))));
    }
    int32_t size = 0;
    const std::vector<Contour> one = outline(font, '1', &size);
    // One header of 16 bytes, one record header of 4 and three points of 8 make 44. A closing line
    // written out would add another record.
    EXPECT_EQ(size, 16 + 4 + 3 * 8);
    EXPECT_TRUE(same(one[0].records[0].points.back(), one[0].start, 0)) << "ends on its start: no closing line";
    const std::vector<Contour> two = outline(font, '2');
    const Record& cut = two[0].records[0];
    // Point 75 is the last of the first record. It must lie midway between the control before it
    // and the first control of the next record, or the cut would bend the curve.
    EXPECT_TRUE(same(cut.points[75], mid(cut.points[74], two[0].records[1].points[0])))
        << "the record is cut at the implied point between two controls";
}

// CFF faces come as cubic records, turned to run as TrueType contours do (clockwise outside,
// y up), and tracing the curves fonttools draws.
TEST_F(Fonts, CffOutlinesComeAsCubicsTurnedToTrueTypeWinding) {
    NEED_FACES(TestFace::nimbusSans, TestFace::fixtures);
    struct Row {
        std::string face, file;
        int code;
        std::vector<std::pair<uint16_t, size_t>> outerRecords; // empty: not checked
    };
    const Row table[] = {
        {"Nimbus Sans", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", 'O', {}},
        {"Nimbus Sans", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", 'a', {}},
        // 100 curves: 75 and 25
        {"QM Fixture CFF", TestFontConfiguration::fixtureFont("QMFixtureCFF.otf"), 'C', {{3, 225}, {3, 75}}},
        // lines and a curve, turned round: the closing line of the turned contour left out
        {"QM Fixture CFF", TestFontConfiguration::fixtureFont("QMFixtureCFF.otf"), 'L', {{1, 3}, {3, 3}, {1, 2}}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.face + " " + std::string(1, static_cast<char>(r.code)));
        const Font font = make(r.face);
        ASSERT_EQ(font.info().face, r.face);
        const std::vector<Contour> ours = outline(font, r.code);
        bool ok = false;
        const auto drawn = penContours(*fonts, r.file, r.code, ok);
        // The drawn contours are of no use when the tool failed, so the test is skipped before
        // they are compared.
        if (!ok) GTEST_SKIP() << "fonttools cannot be run: install fonttools";
        ASSERT_EQ(ours.size(), drawn.size());
        expectRecordsFit(ours, r.face);
        bool anyCubic = false;
        size_t outer = 0;
        for (size_t c = 0; c < ours.size(); ++c) {
            const auto pieces = piecesOf(ours[c]);
            // Our contours run against the font's own direction, so they are turned back before
            // the comparison. Both sides must still list the contours in the same order.
            EXPECT_TRUE(sameContour(reversed(pieces), drawn[c], 2e-4)) << "contour " << c;
            for (const Record& rec : ours[c].records) anyCubic |= rec.type == platform::outlineCubicRecord;
            // The contour with the largest area, whatever its sign, is taken as the outer one; a
            // counter inside it is smaller.
            if (std::fabs(signedArea(pieces)) > std::fabs(signedArea(piecesOf(ours[outer])))) outer = c;
        }
        EXPECT_TRUE(anyCubic);
        EXPECT_LT(signedArea(piecesOf(ours[outer])), 0) << "the outer contour runs clockwise";
        if (!r.outerRecords.empty()) {
            ASSERT_EQ(ours[outer].records.size(), r.outerRecords.size());
            for (size_t i = 0; i < r.outerRecords.size(); ++i) {
                EXPECT_EQ(ours[outer].records[i].type, r.outerRecords[i].first);
                EXPECT_EQ(ours[outer].records[i].points.size(), r.outerRecords[i].second);
            }
        }
    }
}

// Every printable character of every face the tests use reads back whole and fits the consumer.
TEST_F(Fonts, EveryCharacterReadsBackAndFits) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans, TestFace::nimbusSans, TestFace::fixtures);
    for (const std::string face : {"DejaVu Sans", "Liberation Sans", "Nimbus Sans", "QM Fixture", "QM Fixture CFF",
                                   "QM Fixture Symbol"}) {
        const Font font = make(face);
        // makeFont answers an unknown family with a substitute, so without this check the loop
        // could run over some other face and still pass.
        ASSERT_EQ(font.info().face, face);
        for (int code = 32; code <= 255; ++code) {
            int32_t size = 0;
            const std::vector<Contour> contours = outline(font, code, &size);
            CharWidths w;
            // The widths and the outline must agree on which characters exist. A blank has size 0
            // and counts as present, so it has widths as well.
            EXPECT_EQ(font.charWidths(code, w), size >= 0) << face << " " << code;
            expectRecordsFit(contours, face + " " + std::to_string(code));
        }
    }
}

TEST_F(Fonts, MissingGlyphsFailBlanksHaveNoOutlineSymbolFacesMapThroughF000) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::fixtures);
    struct Row {
        std::string face;
        int code;
        int32_t size; // -1 missing, 0 blank, 1 some outline
        int32_t advance;
    };
    const Row table[] = {
        {"DejaVu Sans", ' ', 0, 651},      {"DejaVu Sans", 0x81, -1, 0}, // undefined in Windows-1252
        {"DejaVu Sans", -1, -1, 0},        {"DejaVu Sans", 256, -1, 0},
        {"QM Fixture", 'Z', -1, 0},        {"QM Fixture", ' ', 0, 512},
        {"QM Fixture Symbol", 'A', 1, 1229}, {"QM Fixture Symbol", ' ', 0, 512},
        {"QM Fixture Symbol", 'B', -1, 0},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.face + " " + std::to_string(r.code));
        const Font font = make(r.face);
        ASSERT_EQ(font.info().face, r.face);
        // The buffer starts out filled so that a missing or blank glyph has to empty it; the size
        // check below would otherwise pass without the call touching anything.
        std::vector<uint8_t> buffer{1, 2, 3};
        const int32_t size = font.glyphOutline(r.code, buffer);
        // Any positive size becomes 1, as the table says only that there is some outline. The
        // values 0 and -1 are compared as they are.
        EXPECT_EQ(size > 0 ? 1 : size, r.size);
        EXPECT_EQ(buffer.size(), static_cast<size_t>(std::max(size, 0)));
        CharWidths w;
        EXPECT_EQ(font.charWidths(r.code, w), r.size >= 0);
        if (r.size >= 0) {
            EXPECT_EQ(w.a + w.b + w.c, r.advance);
        }
        // A blank has no black box, so its whole advance must stand in c.
        if (r.size == 0) {
            EXPECT_EQ(w.a, 0);
            EXPECT_EQ(w.b, 0);
        }
    }
    EXPECT_FALSE(Font()) << "an empty font";
    std::vector<uint8_t> buffer;
    EXPECT_EQ(Font().glyphOutline('A', buffer), -1);
}

// ---- Widths

TEST_F(Fonts, CharWidthsInTheTwoThousandFortyEightUnitEm) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans, TestFace::nimbusSans, TestFace::fixtures);
    struct Row {
        std::string face;
        int code;
        int32_t a, b, c; // a and b -1: the advance c only
    };
    // The QM Fixture row works out as 600 * 2.048 = 1228.8, rounded to 1229, and the advance as
    // 1000 * 2.048 = 2048, which leaves 2048 - 1229 = 819 for c.
    const Row table[] = {
        {"DejaVu Sans", 'A', 16, 1368, 17},  {"DejaVu Sans", 0x80, -1, -1, 1303},
        {"Liberation Sans", 'A', 4, 1358, 4}, {"Nimbus Sans", 'A', -1, -1, 1366},
        {"QM Fixture", 'A', 0, 1229, 819}, // 600 and 1000 of a 1000-unit em, rounded
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.face + " " + std::to_string(r.code));
        CharWidths w;
        ASSERT_TRUE(make(r.face).charWidths(r.code, w));
        if (r.a < 0) {
            EXPECT_EQ(w.a + w.b + w.c, r.c);
        } else {
            EXPECT_EQ(w.a, r.a);
            EXPECT_EQ(w.b, r.b);
            EXPECT_EQ(w.c, r.c);
        }
    }
}

// The advances of a line of 200 characters are those hb-shape gives without kerning and
// ligatures at a size of one unit per design unit.
TEST_F(Fonts, AdvancesOfALineEqualHbShape) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    NEED_TOOL("hb-shape", "libharfbuzz-bin");
    std::string line;
    // Between 0x7F and 0xA0 a code is taken only if its code point lies above 0xFF, as 0x80 does
    // with U+20AC. That leaves out the control characters and the no-break space.
    for (int code = 33; code <= 255 && line.size() < 200; ++code)
        // Not the soft hyphen, which shaping hides.
        if ((code < 0x7F || code >= 0xA1 || platform::cp1252CodePoint(static_cast<unsigned char>(code)) > 0xFF) &&
            code != 0xAD)
            line += static_cast<char>(code);
    ASSERT_EQ(line.size(), 200u);
    for (const auto& [face, file] : {std::pair<std::string, std::string>{"DejaVu Sans", dejaVuSansFile},
                                     {"Liberation Sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}}) {
        SCOPED_TRACE(face);
        bool ok = false;
        const std::string shaped = qmtest::runFontTool(
            *fonts, "hb-shape",
            {"--font-size=2048", "--features=-kern,-liga,-clig,-calt", "--no-glyph-names", "--no-clusters", file,
             platform::cp1252ToUtf8(line)},
            ok);
        ASSERT_TRUE(ok);
        std::vector<int32_t> expected;
        // Each glyph is printed with its advance after a plus sign, and stoi stops at the
        // separator that follows. With glyph names and clusters switched off, the numbers line up
        // with the characters.
        for (size_t at = shaped.find('+'); at != std::string::npos; at = shaped.find('+', at + 1))
            expected.push_back(std::stoi(shaped.substr(at + 1)));
        ASSERT_EQ(expected.size(), line.size()) << shaped;
        const Font font = make(face);
        for (size_t i = 0; i < line.size(); ++i) {
            CharWidths w;
            // The cast matters where char is signed: 0xE9 would otherwise arrive as -23, which is
            // no character code.
            ASSERT_TRUE(font.charWidths(static_cast<unsigned char>(line[i]), w));
            EXPECT_EQ(w.a + w.b + w.c, expected[i]) << "character " << static_cast<int>(static_cast<unsigned char>(line[i]));
        }
    }
}

// ---- Kerning

std::vector<std::tuple<int, int, int32_t>> asTuples(const std::vector<KerningPair>& pairs) {
    // Tuples can be compared, sorted and searched for directly. The order of the pairs is kept,
    // because some tests check it.
    std::vector<std::tuple<int, int, int32_t>> out;
    for (const KerningPair& p : pairs) out.emplace_back(p.first, p.second, p.amount);
    return out;
}

TEST_F(Fonts, KerningPairsAreTheKernTablesAsTtxReadsThem) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::dejaVuSansBold, TestFace::dejaVuSansMono, TestFace::dejaVuSerif,
               TestFace::liberationSans, TestFace::nimbusSans);
    NEED_TOOL("ttx", "fonttools");
    struct Row {
        std::string face;
        int32_t weight;
        std::string file;
        std::vector<std::tuple<int, int, int32_t>> some; // pairs that must be there
        bool none;
    };
    const std::string dv = "/usr/share/fonts/truetype/dejavu/";
    const Row table[] = {
        {"DejaVu Sans", 400, dv + "DejaVuSans.ttf", {{'A', 'V', -131}, {'T', 'o', -348}, {'L', 'T', -282}}, false},
        {"DejaVu Sans", 700, dv + "DejaVuSans-Bold.ttf", {{'A', 'V', -139}}, false},
        {"DejaVu Serif", 400, dv + "DejaVuSerif.ttf", {{'A', 'V', -102}, {'V', 'A', -139}}, false},
        {"Liberation Sans", 400, "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
         {{'A', 'V', -152}, {' ', 'A', -113}}, false},
        {"DejaVu Sans Mono", 400, dv + "DejaVuSansMono.ttf", {}, true},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.face + " " + std::to_string(r.weight));
        const Font font = make(r.face, r.weight);
        // A synthesised bold would mean that the font was made from another file than the one ttx
        // is about to read.
        ASSERT_FALSE(font.info().boldSynthesised);
        const auto ours = asTuples(font.kerningPairs());
        if (r.none) {
            EXPECT_TRUE(ours.empty());
            continue;
        }
        for (const auto& p : r.some) EXPECT_NE(std::find(ours.begin(), ours.end(), p), ours.end());
        // All of the table: every pair of glyphs with codes, for each code of each glyph.
        bool ok = false;
        const std::string dump = ttx({"kern", "cmap"}, r.file, ok);
        ASSERT_TRUE(ok);
        const auto cmap = ttxCmap(dump);
        // Several codes can lead to one glyph, so each name keeps a list of them. A kern entry
        // then stands for every combination of a left and a right code.
        std::map<std::string, std::vector<int>> codes;
        for (int code = 1; code <= 255; ++code)
            if (auto name = glyphNameOf(cmap, code); !name.empty()) codes[name].push_back(code);
        std::vector<std::tuple<int, int, int32_t>> expected;
        // Looking up a glyph without a code yields an empty list, so such an entry adds no pair.
        for (size_t at = dump.find("<pair "); at != std::string::npos; at = dump.find("<pair ", at + 1))
            for (int a : codes[attr(dump, at, "l")])
                for (int b : codes[attr(dump, at, "r")]) expected.emplace_back(a, b, std::stoi(attr(dump, at, "v")));
        // The order is not compared here, since spreading glyphs over their codes need not follow
        // the order of ours. Duplicates still count, as both lists keep them.
        auto sorted = ours;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }
}

// Where the second glyph of each line stands from the first one's origin, as hb-shape (without
// glyph names and clusters) printed the lines: the first glyph's advance plus the second's
// x offset less the first's.
std::vector<int32_t> secondGlyphPlaces(const std::string& shaped) {
    std::vector<int32_t> places;
    std::istringstream in(shaped);
    for (std::string line; std::getline(in, line);) {
        struct Glyph {
            int32_t xOffset = 0, advance = 0;
        };
        std::vector<Glyph> glyphs;
        // Reading starts at 1 to step over the opening bracket, and each step lands behind the
        // next separator. For "[36+1366|57@-10,0+1366]" the glyphs have advances of 1366 and 1366
        // and offsets of 0 and -10, so the second stands at 1366 - 10 - 0 = 1356.
        for (size_t at = 1; at < line.size(); at = line.find_first_of("|]", at) + 1) {
            const size_t end = line.find_first_of("|]", at);
            const std::string g = line.substr(at, end - at);
            Glyph glyph;
            if (const size_t o = g.find('@'); o != std::string::npos) glyph.xOffset = std::stoi(g.substr(o + 1));
            glyph.advance = std::stoi(g.substr(g.find('+') + 1));
            glyphs.push_back(glyph);
            if (line[end] == ']') break;
        }
        // A line that is not exactly two glyphs still gets an entry, so that the places stay in
        // step with the text lines. If it is so with and without kerning, the two entries are
        // equal and no pair is expected.
        places.push_back(glyphs.size() == 2 ? glyphs[0].advance + glyphs[1].xOffset - glyphs[0].xOffset : INT32_MIN);
    }
    return places;
}

// A face without a kern table: its pairs are the GPOS kerning that hb-shape applies in the
// default script (Zyyy) with every other feature off: each two characters the face has are set
// with kerning and without, and the pair's amount is how much farther on the second glyph then
// stands, in the 2048-unit em. A face whose GPOS holds no kerning has no pairs.
TEST_F(Fonts, KerningPairsOfAFaceWithoutAKernTableAreItsGposKerningAsHbShapeSetsIt) {
    NEED_FACES(TestFace::nimbusSans, TestFace::dejaVuSansMono);
    NEED_TOOL("hb-shape", "libharfbuzz-bin");
    struct Row {
        std::string face;
        int32_t weight;
        uint8_t italic;
        std::string file;
        double unitsPerEm;
        std::vector<std::tuple<int, int, int32_t>> some; // pairs that must be there
    };
    const std::string urw = "/usr/share/fonts/opentype/urw-base35/";
    const Row table[] = {
        {"Nimbus Sans", 700, 0, urw + "NimbusSans-Bold.otf", 1000, {{'A', 'V', -137}, {'T', 'o', -162}, {'T', 'y', -164}}},
        {"Nimbus Sans", 400, 0, urw + "NimbusSans-Regular.otf", 1000, {{'A', 'V', -145}}},
        {"Nimbus Sans", 400, 255, urw + "NimbusSans-Italic.otf", 1000, {}},
        {"DejaVu Sans Mono", 400, 0, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 2048, {}},
    };
    // These features stay off in both runs, so that kerning is the only thing that can move the
    // second glyph between them.
    const std::string off = "-abvm,-blwm,-calt,-ccmp,-clig,-curs,-dist,-dnom,-frac,-liga,-locl,-ltra,-ltrm,-mark,-mkmk,"
                            "-numr,-rclt,-rlig,-rvrn";
    for (const Row& r : table) {
        SCOPED_TRACE(r.face + " " + std::to_string(r.weight) + " " + std::to_string(r.italic));
        const Font font = make(r.face, r.weight, r.italic);
        // The comparison reads r.file, so the font must be that very face and not one slanted or
        // thickened from another.
        ASSERT_FALSE(font.info().boldSynthesised || font.info().italicSynthesised);
        const auto ours = asTuples(font.kerningPairs());
        for (const auto& p : r.some) EXPECT_NE(std::find(ours.begin(), ours.end(), p), ours.end());

        // Every two characters the face has, one pair a line.
        std::vector<int> codes;
        CharWidths w;
        for (int code = 32; code <= 255; ++code)
            if (font.charWidths(code, w)) codes.push_back(code);
        std::vector<std::pair<int, int>> lines;
        const std::string textFile = dir + "/pairs.txt";
        {
            // The stream lives in a block of its own so that the file is written out and closed
            // before hb-shape reads it. Binary mode keeps the line ends as single bytes.
            std::ofstream text(textFile, std::ios::binary);
            for (int a : codes)
                for (int b : codes) {
                    lines.emplace_back(a, b);
                    text << platform::cp1252ToUtf8(std::string{static_cast<char>(a), static_cast<char>(b)}) << '\n';
                }
        }
        // Index 0 holds the places without kerning, index 1 those with it.
        std::vector<int32_t> places[2];
        for (int kerned = 0; kerned < 2; ++kerned) {
            bool ok = false;
            const std::string shaped = qmtest::runFontTool(
                *fonts, "hb-shape",
                {"--script=Zyyy", "--preserve-default-ignorables", "--features=" + off + (kerned ? ",+kern" : ",-kern"),
                 "--no-glyph-names", "--no-clusters", "--text-file=" + textFile, r.file},
                ok);
            ASSERT_TRUE(ok);
            places[kerned] = secondGlyphPlaces(shaped);
            // One result per text line is what lets index i mean the same pair in lines and in
            // both lists of places.
            ASSERT_EQ(places[kerned].size(), lines.size());
        }
        std::vector<std::tuple<int, int, int32_t>> expected;
        // Pairs whose second glyph does not move are not expected at all, so a pair of amount 0 in
        // ours would fail. The others are scaled to the 2048-unit em: -80 of 1000 units is
        // -163.84, rounded to -164.
        for (size_t i = 0; i < lines.size(); ++i)
            if (places[1][i] != places[0][i])
                expected.emplace_back(lines[i].first, lines[i].second,
                                      static_cast<int32_t>(std::lround((places[1][i] - places[0][i]) * 2048 / r.unitsPerEm)));
        if (r.face == "Nimbus Sans") {
            // This guards against two empty lists agreeing, for instance if kerning had not been
            // applied at all.
            EXPECT_GT(expected.size(), 500u);
        } else {
            EXPECT_TRUE(expected.empty());
        }
        // Nothing is sorted here, so kerningPairs must give GPOS pairs ordered by the first code
        // and then the second, as the text lines were written.
        EXPECT_EQ(ours, expected);
    }
}

// The fixture's table holds (A, V) twice: both come, in table order; the pair with a glyph
// without a Windows-1252 code does not. Amounts in the 2048-unit em.
TEST_F(Fonts, KerningPairsKeepTableOrderAndDuplicates) {
    NEED_FACES(TestFace::fixtures);
    // The amounts are -80, -40 and -120 of a 1000-unit em times 2.048, rounded. The list is
    // compared unsorted, which is what checks the table order.
    const std::vector<std::tuple<int, int, int32_t>> expected = {{'A', 'V', -164}, {'V', 'A', -82}, {'A', 'V', -246}};
    EXPECT_EQ(asTuples(make("QM Fixture").kerningPairs()), expected);
}

// ---- Damaged and missing fonts

std::string readAll(const std::string& path) {
    // Binary mode matters because the offsets used on these bytes must be those in the file. A
    // file that cannot be opened gives an empty string, which the size check in the test catches.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t be32(const std::string& s, size_t at) {
    // Each byte goes through unsigned char first; a char from 0x80 up may be negative and would
    // set all the higher bits of the result.
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at]) << 24 | static_cast<unsigned char>(s[at + 1]) << 16 |
                                 static_cast<unsigned char>(s[at + 2]) << 8 | static_cast<unsigned char>(s[at + 3]));
}

// The high byte comes first, as in the font file: 5000 is written as 0x13 and 0x88. Bits above the
// sixteenth are dropped.
void putBe16(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v >> 8);
    s[at + 1] = static_cast<char>(v);
}

// Where a table of the font file starts.
size_t tableOffset(const std::string& font, const char* tag) {
    // The number of tables stands at byte 4. The directory starts at byte 12 with 16 bytes per
    // table: the tag in the first four, and the table's offset at 8.
    const size_t tables = static_cast<unsigned char>(font[4]) << 8 | static_cast<unsigned char>(font[5]);
    for (size_t i = 0; i < tables; ++i)
        if (font.compare(12 + 16 * i, 4, tag) == 0) return be32(font, 12 + 16 * i + 8);
    ADD_FAILURE() << "no " << tag << " table";
    return 0;
}

TEST_F(Fonts, DamagedFontsAreReadNoFurtherThanTheirData) {
    NEED_FACES(TestFace::fixtures);
    const std::string good = readAll(TestFontConfiguration::fixtureFont("QMFixture.ttf"));
    ASSERT_GT(good.size(), 1000u);
    struct Row {
        std::string name;
        std::string bytes;
        bool listed;
    };
    std::string kern = good;
    // The pair count follows the 4-byte header of the kern table and the 6-byte header of its
    // first subtable. Only the count changes, so the file stays whole apart from this one claim.
    putBe16(kern, tableOffset(kern, "kern") + 4 + 6, 5000); // 5000 pairs in a table of four
    std::string name = good;
    {
        const size_t at = tableOffset(name, "name");
        const size_t count = static_cast<unsigned char>(name[at + 2]) << 8 | static_cast<unsigned char>(name[at + 3]);
        // The name records begin 6 bytes into the table and take 12 bytes each, with the offset of
        // the string at byte 8 of a record.
        for (size_t r = 0; r < count; ++r) putBe16(name, at + 6 + 12 * r + 8, 0x7000); // every name past the data
    }
    const Row table[] = {
        {"a kern table running past its data", kern, true},
        {"name records running past their data", name, false},
        {"a file cut short", good.substr(0, 300), false},
        {"no font at all", "", false},
    };
    int n = 0;
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        // Each case has a folder of its own, so a damaged file left by one case is not found in
        // the next.
        const std::string folder = dir + "/case" + std::to_string(++n);
        fs::create_directories(folder);
        std::vector<std::string> files;
        if (!r.bytes.empty()) {
            files.push_back(folder + "/damaged.ttf");
            // The stream is a temporary and closes at the end of the statement, so the file is
            // complete before the configuration below is made.
            std::ofstream(files.back(), std::ios::binary) << r.bytes;
        }
        // This configuration holds the damaged file alone and lasts for one pass of the loop. The
        // checks below count on no other font being there to stand in.
        TestFontConfiguration only(folder, files);
        const std::vector<FontStyleInfo> families = platform::listFontFamilies(false);
        const Font font = make("QM Fixture");
        if (!r.listed) {
            EXPECT_TRUE(families.empty());
            EXPECT_FALSE(font) << "no face: no font";
            continue;
        }
        ASSERT_EQ(families.size(), 1u);
        ASSERT_TRUE(font);
        // An overlong pair count must give no pairs at all, not the ones that could still be read.
        // The rest of the font stays usable, as the outline of 'A' shows.
        EXPECT_TRUE(font.kerningPairs().empty());
        int32_t size = 0;
        outline(font, 'A', &size);
        EXPECT_GT(size, 0);
    }
}

} // namespace
