// Make Vectors end to end (offscreen) on pictures the test draws: every contour's figures join
// end to end into a closed chain on the overlay, and the figures filled even-odd differ from the
// picture in no more pixels than potrace's own trace of it does in the same measure (both within
// the picture's boundary pixels). A bar code that fills the drawing stops with the warning and
// leaves only whole figures. A picture without a black area says that nothing was traced.
#include "commands/commandrunner.h"
#include "files/newdrawing.h"
#include "pointedit/figurechaining.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "render/bitmapoverlay.h"
#include "render/masterpicture.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "support/testenv.h"
#include "trace/scanform.h"
#include "tracehelpers.h"
#include "vectorhelpers.h"
// After the program's headers: Qt's names would clash with theirs.
#include "../../bench/scanpicture.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace sf = trace::scanform;

class MakeVectors : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        store::newDrawing(0);
    }
};

constexpr float originX = 20, originY = 30;

// The picture as the bitmap overlay, its lower-left corner at (originX, originY); Make Vectors
// with the dialog's default options.
void makeVectorsOf(const QImage& picture) {
    render::Masterpicture.takePicture(picture);
    render::bitmapPath = "picture.png";
    render::bitmapScale = 1;
    render::bitmapOriginX = originX;
    render::bitmapOriginY = originY;
    commands::bitmapmenuitem.at(1).checked = true;
    trace::bitmapEdited = 0;
    qmtest::openVectoriseDialog();
    sf::vectorisebutton_Click();
}

QFont dejaVu(int pixels) {
    const int font = QFontDatabase::addApplicationFont(qmbench::dejaVuSans);
    QFont f(QFontDatabase::applicationFontFamilies(font).value(0));
    f.setPixelSize(pixels);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

TEST_F(MakeVectors, EveryContourBecomesAClosedChainThatCoversThePictureAsPotraceDoes) {
    const bool potraceHere = std::filesystem::exists(qmtest::potraceProgram);
    if (!std::filesystem::exists(qmbench::dejaVuSans)) GTEST_SKIP() << "DejaVu Sans is missing (fonts-dejavu-core)";
    struct Case {
        const char* what;
        QImage picture;
        int rings; // closed contours: outer edges and holes
    };
    const Case cases[] = {
        {"a disc", qmbench::drawnPicture(120, 100, [](QPainter& p) { p.drawEllipse(QPoint(60, 50), 35, 35); }), 1},
        {"a square", qmbench::drawnPicture(120, 100, [](QPainter& p) { p.drawRect(25, 20, 60, 60); }), 1},
        {"a ring with its hole", qmbench::drawnPicture(140, 120,
                                              [](QPainter& p) {
                                                  p.drawEllipse(QPoint(70, 60), 45, 45);
                                                  p.setBrush(Qt::white);
                                                  p.drawEllipse(QPoint(70, 60), 20, 20);
                                              }),
         2},
        {"a letter in DejaVu Sans", qmbench::drawnPicture(200, 200,
                                                 [](QPainter& p) {
                                                     p.setFont(dejaVu(150));
                                                     p.setPen(Qt::black);
                                                     p.drawText(QRect(20, 10, 160, 180), Qt::AlignCenter, "R");
                                                 }),
         2},
        {"a 3000 x 2000 scan of shapes and text", qmbench::shapesAndText(), 0},
    };
    for (const Case& c : cases) {
        startState();
        store::newDrawing(0);
        const int w = c.picture.width(), h = c.picture.height();
        makeVectorsOf(c.picture);
        ASSERT_TRUE(startup::pointLimitWarnings.empty()) << c.what;
        const std::vector<qmtest::OutputFigure> figures = qmtest::outputFigures();
        ASSERT_FALSE(figures.empty()) << c.what;
        const std::vector<qmtest::Chain> chains = qmtest::chainsOf(figures);
        int open = 0;
        for (const qmtest::Chain& chain : chains)
            open += chain.closed ? 0 : 1;
        EXPECT_EQ(open, 0) << c.what << ": " << chains.size() << " chains";
        if (c.rings > 0) {
            EXPECT_EQ(static_cast<int>(chains.size()), c.rings) << c.what;
        }
        for (const qmtest::OutputFigure& f : figures)
            for (const store::Row& p : f.points) {
                ASSERT_TRUE(p.x >= originX && p.x <= originX + w && p.y >= originY && p.y <= originY + h)
                    << c.what << ": a point at " << p.x << ", " << p.y << " lies off the overlay";
            }

        // Against the picture, beside potrace's trace of the same bitmap.
        if (!potraceHere) continue;
        const std::string pbm = dir + "/picture.pbm";
        qmtest::writePbm(c.picture, pbm);
        std::string error;
        const QImage theirs = qmtest::potraceRendering(pbm, error);
        ASSERT_FALSE(theirs.isNull()) << c.what << ": " << error;
        ASSERT_EQ(theirs.size(), c.picture.size()) << c.what;
        const int64_t nodes = qmtest::potraceNodes(pbm, error);
        ASSERT_GT(nodes, 0) << c.what << ": " << error;
        const QImage ours = qmtest::filledChains(figures, w, h);
        const int64_t boundary = qmtest::boundaryPixels(c.picture);
        const int64_t ourDiff = qmtest::differingPixels(ours, c.picture), theirDiff = qmtest::differingPixels(theirs, c.picture);
        std::printf("%s: %lld boundary pixels; differing pixels ours %lld, potrace %lld; points ours %lld, potrace nodes "
                    "%lld\n",
                    c.what, static_cast<long long>(boundary), static_cast<long long>(ourDiff),
                    static_cast<long long>(theirDiff), static_cast<long long>(qmtest::outputPoints(figures)),
                    static_cast<long long>(nodes));
        EXPECT_LE(ourDiff, boundary) << c.what;
        EXPECT_LE(theirDiff, boundary) << c.what;
    }
    if (!potraceHere) GTEST_SKIP() << "the chains are checked; the comparison with potrace is skipped: potrace is missing (Debian package potrace)";
}

// A 1000 x 700 drawing of lettering, shapes and lines: words in DejaVu Sans at three sizes,
// filled shapes with and without holes, and strokes 1 to 6 pixels wide, straight, slanted and
// bent, apart from each other and from the border.
QImage letteringShapesAndLines() {
    return qmbench::drawnPicture(1000, 700, [](QPainter& p) {
        p.setPen(Qt::black);
        p.setFont(dejaVu(90));
        p.drawText(30, 110, "Signs & Letters");
        p.setFont(dejaVu(56));
        p.drawText(30, 200, "Quillomark cuts 2026");
        p.setFont(dejaVu(36));
        p.drawText(30, 255, "abcdefghijklmnopqrstuvwxyz ?!%@");
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(90, 360), 55, 55);
        p.drawEllipse(QPoint(240, 360), 70, 50);
        p.drawRect(340, 300, 120, 120);
        p.drawPolygon(QPolygon({QPoint(520, 420), QPoint(580, 300), QPoint(640, 420)}));
        p.drawPolygon(QPolygon({QPoint(740, 295), QPoint(755, 340), QPoint(800, 345), QPoint(765, 372),
                                QPoint(780, 420), QPoint(740, 392), QPoint(700, 420), QPoint(715, 372),
                                QPoint(680, 345), QPoint(725, 340)}));
        p.setBrush(Qt::white);
        p.drawEllipse(QPoint(240, 360), 30, 20);
        p.drawRect(370, 330, 60, 60);
        p.setBrush(Qt::NoBrush);
        int x = 40;
        for (int width : {1, 2, 3, 4, 6}) {
            p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawLine(x, 470, x + 120, 470);
            p.drawLine(x, 500, x + 120, 560);
            p.drawLine(x + 60, 580, x + 60, 670);
            x += 160;
        }
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(
            QPolygon({QPoint(850, 460), QPoint(880, 560), QPoint(910, 470), QPoint(940, 560), QPoint(970, 460)}));
        p.drawArc(QRect(860, 580, 100, 80), 0, 180 * 16);
        p.drawEllipse(QPoint(900, 360), 50, 50);
    });
}

// Each figure of the drawing once, from its first segment on: whether its first point is its last.
void countFigures(int& closed, int& open) {
    closed = open = 0;
    for (int32_t r = store::firstFigureRow; r <= store::MAXZOEK;) {
        store::searchFrom = r;
        store::findNextMarker();
        if (store::searchFrom == 0) break;
        store::curRow = store::searchFrom;
        store::findFigureFromStart();
        if (store::figEnd <= 0) break;
        if (store::figStart > 0) ++(store::isFigureClosed() ? closed : open);
        r = store::figEnd + 1;
    }
}

TEST_F(MakeVectors, EveryOutlineOfLetteringShapesAndLinesIsAClosedFigureAsPotraceMakesIt) {
    if (!std::filesystem::exists(qmbench::dejaVuSans)) GTEST_SKIP() << "DejaVu Sans is missing (fonts-dejavu-core)";
    if (!std::filesystem::exists(qmtest::potraceProgram))
        GTEST_SKIP() << "potrace is missing (Debian package potrace)";
    const QImage picture = letteringShapesAndLines();
    const std::string pbm = dir + "/picture.pbm";
    qmtest::writePbm(picture, pbm);
    std::string error;
    const int rings = qmtest::potraceRings(pbm, error);
    ASSERT_GT(rings, 0) << error;

    makeVectorsOf(picture);
    ASSERT_TRUE(startup::pointLimitWarnings.empty());
    int closed = 0, open = 0;
    countFigures(closed, open);
    EXPECT_EQ(open, 0) << "as written; " << closed << " closed";
    pointedit::chainAllFigures(0);
    countFigures(closed, open);
    EXPECT_EQ(open, 0) << "after the chaining";
    EXPECT_EQ(closed, rings) << "potrace's outlines";
}

TEST_F(MakeVectors, ABarCodeThatFillsTheDrawingStopsWithTheWarningAndOnlyWholeFigures) {
    // A drawing of 3000 rows; 300 bars of four straight lines each would need 3600.
    store::MAXPUNT = 3000;
    store::newDrawing(0);
    const QImage bars = qmbench::drawnPicture(1820, 60, [](QPainter& p) {
        for (int i = 0; i < 300; ++i)
            p.drawRect(10 + 6 * i, 10, 3, 40);
    });
    makeVectorsOf(bars);
    ASSERT_FALSE(startup::pointLimitWarnings.empty()) << "MAXPUNT " << store::MAXPUNT << ", used to " << store::MAXPOINTER << ", " << qmtest::outputFigures().size() << " figures";
    EXPECT_EQ(startup::pointLimitWarnings[0].kind, 1);
    EXPECT_EQ(startup::pointLimitWarnings[0].context, 8);
    EXPECT_EQ(startup::pointLimitWarnings[0].count, store::MAXPUNT - 600);
    EXPECT_FALSE(sf::visible);
    EXPECT_TRUE(commands::mainWindowEnabled);
    // Every marker after the outline is followed by all its points, and nothing lies past them.
    int32_t last = store::firstFigureRow, figures = 0;
    for (int32_t r = store::firstFigureRow; r <= store::MAXPUNT;) {
        const store::Row m = store::drawingRows[static_cast<size_t>(r)];
        if (m.x == 0) {
            ++r;
            continue;
        }
        ASSERT_TRUE(store::isMarker(m)) << "row " << r << " holds a point outside any figure";
        const int32_t n = static_cast<int32_t>(m.y);
        ASSERT_LE(r + n, store::MAXPUNT);
        for (int32_t k = 1; k <= n; ++k)
            ASSERT_FALSE(store::isMarker(store::drawingRows[static_cast<size_t>(r + k)]) ||
                         store::drawingRows[static_cast<size_t>(r + k)].x == 0)
                << "figure at row " << r << " is cut short at its point " << k;
        if (m.x == -1 || m.x == -2) ++figures;
        last = r + n;
        r += n + 1;
    }
    EXPECT_GT(figures, 500);
    EXPECT_LE(last, store::MAXPUNT - 400 + 200);
}

// A grey scan of dark grey shapes on light grey holds no area black enough for the edges: Make
// Vectors traces nothing and says so, naming Invert and a darker scan; a picture with a black
// shape says nothing.
TEST_F(MakeVectors, APictureWithNoBlackAreaSaysThatNothingWasTraced) {
    startup::languageTexts.at(874) = "<874>";
    for (const QColor shape : {QColor(90, 90, 90), QColor(Qt::black)}) {
        SCOPED_TRACE(shape.name().toStdString());
        store::newDrawing(0);
        platform::shownMessages.clear();
        QImage grey = qmbench::drawnPicture(200, 120, [&](QPainter& p) {
            p.fillRect(0, 0, 200, 120, QColor(200, 200, 200));
            p.setBrush(shape);
            p.drawEllipse(QPoint(60, 60), 40, 40);
            p.drawRect(120, 20, 60, 80);
        });
        makeVectorsOf(grey);
        const bool black = shape == QColor(Qt::black);
        EXPECT_EQ(qmtest::outputFigures().empty(), !black);
        EXPECT_FALSE(sf::visible);
        std::vector<std::string> said;
        for (const platform::ShownMessage& m : platform::shownMessages)
            said.push_back(m.text);
        EXPECT_EQ(said, black ? std::vector<std::string>{} : std::vector<std::string>{"<874>"});
    }
}

} // namespace
