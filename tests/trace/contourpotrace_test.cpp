// The closed contours the tracer hands on, counted against the rings (outer edges and holes)
// that potrace finds in the same bitmap: a disc, a ring with its hole, and letters drawn by Qt
// in DejaVu Sans, apart from each other and from the border.
#include "contourhelpers.h"
#include "platform/canvas.h"
#include "render/bitmapoverlay.h"
#include "support/testenv.h"
#include "trace/contourcorners.h"
#include "trace/contourtrace.h"
#include "trace/edgebitmap.h"
#include "vectorhelpers.h"

#include "../../bench/scanpicture.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

namespace {

// Checks the contour tracer against potrace by giving both the same two-colour picture and
// comparing counts. Each picture is drawn with Qt and loaded by scanOfPicture, and only then can
// writePbm save it for potrace. While the scan runs, countContour serves as the contour processor
// and sorts the contours into two counters, cleared for each picture.
class ContourPotrace : public qmtest::QmTest {};

const char* const dejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The loaded picture as a PBM: black where the edge bitmap takes a pixel as black (grey below 63).
void writePbm(const std::string& path) {
    const platform::Canvas& p = render::Masterpicture;
    std::ofstream out(path, std::ios::binary);
    // In plain PBM (P1) the width comes first and 1 means black, the reverse of grey values.
    out << "P1\n" << p.width() << " " << p.height() << "\n";
    for (int32_t y = 0; y < p.height(); ++y) {
        for (int32_t x = 0; x < p.width(); ++x)
            out << (trace::greyAt(x, y) < 63 ? '1' : '0');
        out << "\n";
    }
}

int closedContours = 0, openContours = 0;

void countContour() {
    const trace::ContourPoint &first = trace::contourPoints[1],
                              &last = trace::contourPoints[static_cast<size_t>(trace::contourPointCount)];
    // The ends are compared before processContour runs, since that shifts and smooths points. The
    // conditional yields the counter itself, so the increment lands on the chosen one.
    ++(first.x == last.x && first.y == last.y ? closedContours : openContours);
    trace::processContour();
}

TEST_F(ContourPotrace, ClosedContoursAreTheRingsPotraceFinds) {
    if (!std::filesystem::exists(qmtest::potraceProgram)) GTEST_SKIP() << "potrace is missing (Debian package potrace)";
    if (!std::filesystem::exists(dejaVuSans)) GTEST_SKIP() << "DejaVu Sans is missing (Debian package fonts-dejavu-core)";
    const int font = QFontDatabase::addApplicationFont(dejaVuSans);
    ASSERT_GE(font, 0);
    const QString family = QFontDatabase::applicationFontFamilies(font).value(0);

    struct Case {
        const char* what;
        int w, h;
        std::function<void(QPainter&)> draw;
    };
    const Case cases[] = {
        {"a disc", 120, 100, [](QPainter& p) { p.drawEllipse(QPoint(60, 50), 35, 35); }},
        {"a ring with its hole", 140, 120,
         [](QPainter& p) {
             p.drawEllipse(QPoint(70, 60), 45, 45);
             p.setBrush(Qt::white);
             p.drawEllipse(QPoint(70, 60), 20, 20);
         }},
        {"a disc, a ring and a square apart", 400, 140,
         [](QPainter& p) {
             // Four rings: the discs span x 20 to 100 and 130 to 230, the square starts at 290,
             // and the white disc adds the hole.
             p.drawEllipse(QPoint(60, 70), 40, 40);
             p.drawEllipse(QPoint(180, 70), 50, 50);
             p.drawRect(290, 30, 80, 80);
             p.setBrush(Qt::white);
             p.drawEllipse(QPoint(180, 70), 25, 25);
         }},
        {"letters in DejaVu Sans", 700, 200,
         [&](QPainter& p) {
             QFont f(family);
             f.setPixelSize(120);
             f.setStyleStrategy(QFont::NoAntialias);
             p.setFont(f);
             p.setPen(Qt::black);
             // Every letter here has a hole, and 8 and B have two, so inner rings are tested as
             // well as outlines.
             p.drawText(QRect(20, 20, 660, 160), Qt::AlignLeft | Qt::AlignVCenter, "Q o 8 B a R");
         }},
    };
    for (const Case& c : cases) {
        startState();
        const QImage picture = qmbench::drawnPicture(c.w, c.h, c.draw);
        // Cutting at 128 leaves pure black and white, so the limit of 63 in writePbm selects the
        // same pixels.
        qmtest::scanOfPicture(c.w, c.h, [&](int32_t x, int32_t y) { return qGray(picture.pixel(x, y)) < 128; });
        const std::string pbm = dir + "/picture.pbm";
        writePbm(pbm);
        std::string error;
        const int rings = qmtest::potraceRings(pbm, error);
        // No picture here is empty, so 0 rings also counts as a failed potrace run; the assertion
        // ends the whole test.
        ASSERT_GE(rings, 1) << c.what << ": " << error;
        closedContours = openContours = 0;
        trace::contourProcessor = countContour;
        trace::traceAllContours();
        EXPECT_EQ(closedContours, rings) << c.what << " (" << openContours << " open contours besides)";
        // The count above covers closed contours only, so a stray open one would otherwise go
        // unnoticed.
        EXPECT_EQ(openContours, 0) << c.what;
    }
}

} // namespace
