// The vectorise dialog as command 7008 opens it: the display box sized to the picture and
// filled from it, the two layouts, reload and Cancel with the bitmap's edit state, the grey
// readout, Make Vectors with the vectoriser's entries in their order, a failing run that leaves
// the drawing as it was, and pictures of awkward sizes.
#include "commands/commandrunner.h"
#include "files/newdrawing.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/pixelplotstate.h"
#include "render/redraw.h"
#include "render/statusbar.h"
#include "render/undoring.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/scanwindow.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "support/picturefiles.h"
#include "platform/files.h"
#include "support/scopedenv.h"
#include "support/testenv.h"
#include "support/timelimit.h"
#include "contourhelpers.h"
#include "trace/edgebitmap.h"
#include "trace/pixelplotdialog.h"
#include "trace/scanform.h"
#include "trace/contourtrace.h"
#include "trace/scanformwindow.h"
#include "tracehelpers.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace sf = trace::scanform;
using qmtest::black;
using qmtest::white;

// SetUp runs once for a whole test, not once for each entry of a case table. The tests that loop
// over cases therefore call startState and newDrawing again at the top of the loop, so that no
// case begins with the dialog or the drawing of the one before.
class Scanform : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        store::newDrawing(0);
    }
};

// Halves go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. The expected samples must be
// rounded this way to land on the pixel the dialog picks.
int32_t nearest(double v) {
    return static_cast<int32_t>(vb::roundHalfEven(v));
}

// A picture whose every pixel differs from its neighbours, so a sample shows where it came from.
int32_t patternColour(int32_t x, int32_t y) {
    // A step right moves red by 37 and blue by 13, and a step down moves red by 11 and green by
    // 53, before the remainders. Pixel (0,0) is (0,7,5), (1,0) is (37,7,18) and (0,1) is
    // (11,60,5), so a sample taken one pixel off shows up as a wrong colour.
    return platform::rgb((x * 37 + y * 11) % 251, (y * 53 + 7) % 241, (x * 13 + 5) % 239);
}

TEST_F(Scanform, TheDisplayBoxTakesThePictureAtMost245PixelsOnItsLargerSide) {
    struct Case {
        int32_t w, h;
        int32_t drawW, drawH;
        float scale;
    };
    // Above 245 the scale is the larger side divided by 245, and the other side is divided by that
    // scale: for 1000 x 400, 400 * 245 / 1000 = 98. For 246 x 245 the smaller side comes to 245 *
    // 245 / 246 = 244.004, so 244. The last two cases sit one pixel on either side of the square,
    // where the choice of larger side changes.
    const Case cases[] = {
        {100, 50, 100, 50, 1.0f},           // smaller than the box: full size
        {1000, 400, 245, 98, 1000.0f / 245}, // landscape reduced
        {300, 300, 245, 245, 300.0f / 245},  // a square takes the portrait branch
        {400, 1000, 98, 245, 1000.0f / 245}, // portrait: scaled by the height
        {246, 245, 245, 244, 246.0f / 245},  // just landscape
        {245, 246, 244, 245, 246.0f / 245},  // just portrait
    };
    // HOME and the drive root both point at the test's folder. The stored C: path then lies under
    // the home folder, which is why the label checked at the end of the loop begins with ~/scans.
    qmtest::ScopedEnv home;
    home.set("HOME", dir);
    for (const Case& c : cases) {
        startState();
        store::newDrawing(0);
        // The picture's path as the drawing keeps it; the dialog shows it as the user finds it.
        platform::driveRoot = dir;
        qmtest::loadOverlay(c.w, c.h, patternColour, "C:\\scans\\picture.png");
        qmtest::openVectoriseDialog();
        const std::string what = std::to_string(c.w) + " x " + std::to_string(c.h);
        ASSERT_TRUE(sf::visible) << what;
        EXPECT_EQ(sf::displaybox.picture.width(), c.drawW) << what;
        EXPECT_EQ(sf::displaybox.picture.height(), c.drawH) << what;
        EXPECT_EQ(sf::displaybox.width, c.drawW + 4) << what;
        EXPECT_EQ(sf::displaybox.height, c.drawH + 4) << what;
        EXPECT_FLOAT_EQ(trace::displayScale, c.scale) << what;
        EXPECT_FLOAT_EQ(trace::greyPreviewScale, 1.0f) << what;
        EXPECT_EQ(sf::scanprogress.picture.width(), c.drawW) << what;
        EXPECT_EQ(trace::scanBitmap.width, c.w) << what;
        EXPECT_EQ(trace::scanBitmap.height, c.h) << what;
        // Every display pixel is the picture's pixel nearest under it.
        const double s = trace::displayScale;
        // Mismatches are counted and checked once, because a check at each pixel could print up to
        // 245 * 245 = 60025 failures for one wrong scale.
        int32_t wrong = 0;
        for (int32_t i = 0; i < c.drawH; ++i)
            for (int32_t j = 0; j < c.drawW; ++j) {
                // The last display column samples short of the picture's edge: with 300 pixels,
                // 244 * 300 / 245 = 298.8 gives column 299 at most. The white alternative below
                // keeps the expectation defined if a new case rounds past the edge.
                const int32_t x = nearest(s * j), y = nearest(s * i);
                const int32_t expected = x < c.w && y < c.h ? patternColour(x, y) : white;
                if (sf::displaybox.picture.getPixel(j, i) != expected) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << what;
        EXPECT_EQ(sf::filenaamlabel.caption, "~/scans/picture.png  " + what + " pixels");
        EXPECT_TRUE(sf::thickerbutton.enabled && sf::invertbutton.enabled && sf::vectorisebutton.enabled &&
                    sf::smoothframe.enabled && sf::straightframe.enabled)
            << what;
    }
}

// The main window's position has to be set before the dialog opens, since the dialog places itself
// from it: 500 further right and 500 further down. Opening also makes an undo point under the menu
// item's caption, which the last check reads.
TEST_F(Scanform, OpensUnderTheMainWindowWithItsTextsAndTheMainWindowDisabled) {
    commands::mainWindowLeft = 1000;
    commands::mainWindowTop = 2000;
    qmtest::loadOverlay(20, 10, patternColour);
    qmtest::openVectoriseDialog();
    EXPECT_FALSE(commands::mainWindowEnabled);
    EXPECT_EQ(trace::vectoriseAbort, 0);
    EXPECT_EQ(commands::activeFormId, sf::scanformId);
    EXPECT_FLOAT_EQ(sf::left, 1500);
    EXPECT_FLOAT_EQ(sf::top, 2500);
    EXPECT_EQ(sf::eigenschaplabel.caption, startup::languageText(163));
    EXPECT_EQ(sf::vectorisebutton.caption, startup::languageText(143));
    EXPECT_EQ(sf::smoothOption[1].caption, startup::languageText(145));
    EXPECT_TRUE(sf::scanstraightOption[2].value && sf::smoothOption[1].value);
    EXPECT_TRUE(sf::reloadbutton.enabled);
    EXPECT_EQ(store::undoCaption, commands::bitmapmenuitem.at(5).caption);
}

TEST_F(Scanform, TheLayoutButtonsSwitchBetweenVectoriseAndPixelplot) {
    // A grey picture: the Pixelplot layout measures the lightest and darkest grey inside the
    // display's outer two pixels when no contrast is chosen yet.
    const int32_t w = 490, h = 200;
    // The greys run from 20 to 219, so a measured contrast cannot be mistaken for the full range
    // of 0 to 255. At 490 pixels wide the display scale is exactly 2, and display pixel j shows
    // picture pixel 2j.
    const auto grey = [](int32_t x, int32_t y) { return 20 + (x * 7 + y * 3) % 200; };
    qmtest::loadOverlay(w, h, [&](int32_t x, int32_t y) { return qmtest::greyColour(grey(x, y)); });
    qmtest::openVectoriseDialog();
    sf::pixbutton_Click();
    EXPECT_EQ(trace::pixelplotMode, 1);
    EXPECT_FLOAT_EQ(sf::width, 9280);
    EXPECT_FLOAT_EQ(sf::height, 5400);
    EXPECT_EQ(sf::eigenschaplabel.caption, startup::languageText(168));
    EXPECT_TRUE(sf::vecbutton.visible && !sf::pixbutton.visible);
    EXPECT_TRUE(sf::pixplotframe.visible && !sf::vectorframe.visible);
    EXPECT_EQ(sf::pixplotframe.left, sf::vectorframe.left);
    EXPECT_TRUE(sf::scanbox.visible);
    EXPECT_FALSE(sf::reloadbutton.enabled);
    EXPECT_EQ(sf::displayboxPointer, sf::Pointer::custom);
    int previewWhite = 0;
    for (int32_t y = 0; y < sf::scanbox.picture.height(); ++y)
        for (int32_t x = 0; x < sf::scanbox.picture.width(); ++x)
            previewWhite += sf::scanbox.picture.getPixel(x, y) == white;
    // The bound is loose: it tells a filled preview from a blank white one without fixing how each
    // grey is shown.
    EXPECT_LT(previewWhite, sf::scanbox.picture.width() * sf::scanbox.picture.height() / 2) << "the grey preview";
    EXPECT_FLOAT_EQ(trace::displayScale, 2.0f);
    // The start values are the opposite extremes, so the first sample replaces both. The loop
    // bounds are inclusive: on the 245 x 100 display they cover columns 2 to 243 and rows 2 to 98,
    // leaving out two lines at the left and top but one at the right and bottom. Different bounds
    // could miss or add the extreme grey and change the expected contrast.
    int lightest = 0, darkest = 255;
    const int32_t dw = sf::displaybox.picture.width(), dh = sf::displaybox.picture.height();
    for (int32_t i = 2; i <= dh - 2; ++i)
        for (int32_t j = 2; j <= dw - 2; ++j) {
            const int g = grey(nearest(j * 2.0), nearest(i * 2.0));
            lightest = std::max(lightest, g);
            darkest = std::min(darkest, g);
        }
    EXPECT_EQ(trace::pixelWhite, lightest);
    EXPECT_EQ(trace::pixelBlack, darkest);

    sf::vecbutton_Click();
    EXPECT_EQ(trace::pixelplotMode, 0);
    EXPECT_FLOAT_EQ(sf::width, 5520);
    EXPECT_EQ(sf::eigenschaplabel.caption, startup::languageText(163));
    EXPECT_TRUE(sf::vectorframe.visible && !sf::pixplotframe.visible && !sf::scanbox.visible);

    // Closed from the Pixelplot layout, the dialog opens again in the Vectorise layout.
    sf::pixbutton_Click();
    sf::annuleerbutton2_Click();
    EXPECT_EQ(trace::pixelplotMode, 0);
    qmtest::openVectoriseDialog();
    EXPECT_EQ(trace::pixelplotMode, 0);
    EXPECT_FLOAT_EQ(sf::width, 5520);
    EXPECT_TRUE(sf::vectorframe.visible);
}

// On the screen: the Pixelplot layout's display and grey preview show the main window's zoom
// pointer (its picture muispicture6 from the program folder, hot spot in the middle); the
// Vectorise layout shows the arrow over both.
TEST_F(Scanform, ThePixelplotLayoutShowsTheZoomPointerOverItsPictures) {
    std::filesystem::create_directories(dir + "/pictures");
    std::filesystem::copy_file(std::string(QM_SOURCE_ROOT) + "/data/pictures/muispicture6.png",
                               dir + "/pictures/muispicture6.png");
    // Image comparison in Qt also looks at the pixel format, so both this picture and the cursor's
    // are converted to ARGB32 before they are compared. The null check that follows keeps a failed
    // load from being used as the expected picture.
    const QImage zoomPicture = QImage(QString::fromStdString(dir + "/pictures/muispicture6.png"))
                                   .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(zoomPicture.isNull());
    // The window has to be installed before the dialog opens, because the widget is fetched right
    // afterwards. The other tests here read only the dialog's state in sf and need no widget.
    trace::installScanformWindow();
    qmtest::loadOverlay(300, 150, [](int32_t x, int32_t) { return qmtest::greyColour(x * 255 / 299); });
    qmtest::openVectoriseDialog();
    const std::unique_ptr<QWidget> dialog(trace::scanformWindow()); // not left for the next test
    ASSERT_NE(dialog, nullptr);
    // A child that is not found yields the blank cursor, which is neither the arrow nor a bitmap,
    // so a renamed widget fails the check instead of dereferencing null.
    const auto pointerOver = [&dialog](const char* name) {
        const auto* picture = dialog->findChild<QWidget*>(name);
        return picture != nullptr ? picture->cursor() : QCursor(Qt::BlankCursor);
    };
    for (const char* name : {"displayboxPicture", "scanboxPicture"})
        EXPECT_EQ(pointerOver(name).shape(), Qt::ArrowCursor) << name;
    sf::pixbutton_Click();
    for (const char* name : {"displayboxPicture", "scanboxPicture"}) {
        SCOPED_TRACE(name);
        const QCursor pointer = pointerOver(name);
        ASSERT_EQ(pointer.shape(), Qt::BitmapCursor);
        EXPECT_EQ(pointer.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), zoomPicture);
        EXPECT_EQ(pointer.hotSpot(), QPoint(zoomPicture.width() / 2, zoomPicture.height() / 2));
    }
    sf::vecbutton_Click();
    for (const char* name : {"displayboxPicture", "scanboxPicture"})
        EXPECT_EQ(pointerOver(name).shape(), Qt::ArrowCursor) << name;
    sf::annuleerbutton_Click();
}

TEST_F(Scanform, ActivationWhileTracingOnlyMarksTheDialogActive) {
    qmtest::loadOverlay(30, 20, patternColour);
    qmtest::openVectoriseDialog();
    sf::pixbutton_Click();
    // The mode is changed by hand, without vecbutton_Click, so the mode says Vectorise while the
    // layout is still the wide one. A full activation would bring the width back to 5520. The
    // caption and the pixel set next are markers of the same kind: the picture's own colour at
    // (0,0) is (0,7,5), so a redrawn preview would wipe out (1,2,3).
    trace::pixelplotMode = 0; // what a full activation would lay out again
    sf::nrlineslabel.caption = "unchanged";
    sf::displaybox.picture.setPixel(0, 0, platform::rgb(1, 2, 3));
    // A value of -1 means a run is in progress. It is set only after the dialog has been opened
    // and switched, since those steps need the buttons to act.
    trace::vectoriseRunning = -1;
    commands::activeFormId = commands::mainFormId;
    sf::Form_Activate();
    EXPECT_EQ(commands::activeFormId, sf::scanformId);
    EXPECT_FLOAT_EQ(sf::width, 9280) << "no layout";
    EXPECT_EQ(sf::nrlineslabel.caption, "unchanged") << "no line count";
    EXPECT_EQ(sf::displaybox.picture.getPixel(0, 0), platform::rgb(1, 2, 3)) << "no preview";
    // Nor do the buttons act meanwhile.
    sf::annuleerbutton_Click();
    EXPECT_TRUE(sf::visible);
}

TEST_F(Scanform, TheGreyReadoutFollowsTheCursorOverTheDisplayBox) {
    const int32_t w = 980, h = 300; // shown at a quarter: displayScale 4
    qmtest::loadOverlay(w, h, [](int32_t x, int32_t y) { return platform::rgb(x % 256, y % 256, (x + y) % 256); });
    qmtest::openVectoriseDialog();
    ASSERT_FLOAT_EQ(trace::displayScale, 4.0f);
    trace::scanformLeft = 1500;
    trace::scanformTop = 1500;
    trace::displayboxLeft = 4;
    trace::displayboxTop = 28;
    // The form's 1500 twips are 100 pixels, and the display box's offset and the fixed 6 and 25
    // are added to them, giving (110, 153). A cursor at (120, 173) is thus display pixel (10, 20),
    // or picture pixel (40, 80) at scale 4.
    const double originX = 100 + 4 + 6, originY = 100 + 28 + 25; // at 15 twips a pixel
    struct Case {
        int32_t mouseX, mouseY;
        std::string shown;
    };
    // The readout is the mean of the three channels. At (40, 80) that is (40 + 80 + 120) / 3 = 80;
    // at (976, 296) the channels are 208, 40 and 248, so 165.3 shows as 165. A third of a whole
    // number never ends in one half, so the rounding of halves plays no part.
    const auto greyOf = [](int32_t x, int32_t y) {
        return std::to_string(nearest((x % 256 + y % 256 + (x + y) % 256) / 3.0));
    };
    // The order matters: the two outside positions expect the text left by the case before them,
    // the picture's last pixel at (244, 74). The display is 245 x 75, so column 245 is the first
    // one outside. The mouse position is still updated there, only the label is not.
    const Case cases[] = {{10, 20, greyOf(40, 80)}, {0, 0, greyOf(0, 0)}, {244, 74, greyOf(976, 296)},
                          {245, 10, greyOf(976, 296)}, // outside the picture: the label stays
                          {-3, 10, greyOf(976, 296)}};
    for (const Case& c : cases) {
        platform::scriptedCursorX = originX + c.mouseX;
        platform::scriptedCursorY = originY + c.mouseY;
        sf::displaybox_MouseMove();
        EXPECT_EQ(commands::mouseX, c.mouseX);
        EXPECT_EQ(sf::intentlabel.caption, c.shown) << c.mouseX << "," << c.mouseY;
    }
}

TEST_F(Scanform, ReloadBringsBackThePicturesFileAndWaitsForTheNextEdit) {
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/logo.png", 60, 40, "PNG"));
    std::string why;
    render::bitmapPath = dir + "/logo.png";
    qmtest::loadOverlay(60, 40, [](int32_t x, int32_t y) { return qmtest::canvasColourOf(qmtest::testPictureColour(x, y)); },
                        dir + "/logo.png");
    // The overlay is filled with the same colours as the file just written, and PNG keeps them
    // exactly, so these pixels are also what a reload has to produce.
    const std::vector<int32_t> asLoaded = qmtest::overlayPixels();
    qmtest::openVectoriseDialog();
    sf::invertbutton_Click();
    ASSERT_NE(qmtest::overlayPixels(), asLoaded);
    ASSERT_TRUE(sf::reloadbutton.enabled);

    sf::reloadbutton_Click();
    EXPECT_EQ(qmtest::overlayPixels(), asLoaded);
    // The edit state is -1 straight after a reload, and the next edit takes it to 2, as checked
    // below. In the Cancel test an edit without a reload ends at 1, and a reload without a later
    // edit ends at 0.
    EXPECT_EQ(trace::bitmapEdited, -1);
    EXPECT_FALSE(sf::reloadbutton.enabled);
    // The pixels are stored row by row, so (5, 7) is at 7 * 60 + 5 = 425. The 60 x 40 picture is
    // shown at full size, so display and picture coordinates agree.
    EXPECT_EQ(sf::displaybox.picture.getPixel(5, 7), asLoaded[7 * 60 + 5]) << "the preview shows it again";
    sf::thickerbutton_Click();
    EXPECT_TRUE(sf::reloadbutton.enabled);
    EXPECT_EQ(trace::bitmapEdited, 2);

    // A file gone meanwhile: the picture stays as it is, and the user is told.
    const std::vector<int32_t> thicker = qmtest::overlayPixels();
    std::remove((dir + "/logo.png").c_str());
    platform::shownMessages.clear();
    sf::reloadbutton_Click();
    EXPECT_EQ(qmtest::overlayPixels(), thicker);
    EXPECT_EQ(trace::bitmapEdited, 2);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(platform::shownMessages[0].text.find("logo.png"), std::string::npos);
}

TEST_F(Scanform, CancelDropsTheUndoPointAndRedrawsOnlyWhenTheBitmapChanged) {
    struct Case {
        const char* what;
        void (*edit)();
        int16_t editedAfter;
        int32_t redraws;
    };
    // The reloaded case ends with edit state 0 yet still needs one redraw, so the number of
    // redraws cannot be worked out from the final edit state alone.
    const Case cases[] = {
        {"no change", [] {}, 0, 0},
        {"made thicker", [] { sf::thickerbutton_Click(); }, 1, 1},
        {"inverted", [] { sf::invertbutton_Click(); }, 1, 1},
        {"reloaded", [] { sf::reloadbutton_Click(); }, 0, 1},
    };
    for (const Case& c : cases) {
        startState();
        store::newDrawing(0);
        ASSERT_TRUE(qmtest::writeTestPicture(dir + "/logo.png", 30, 20, "PNG"));
        render::bitmapPath = dir + "/logo.png";
        qmtest::loadOverlay(30, 20, [](int32_t x, int32_t y) { return (x / 5 + y / 5) % 2 == 0 ? black : white; },
                            dir + "/logo.png");
        // An earlier action's undo point, which Cancel keeps.
        std::string caption = "earlier";
        store::pushUndoState(caption, 0, 0, 0, 0);
        const int16_t slot = store::undoSlot;
        qmtest::openVectoriseDialog();
        // Without this check the slot comparison after Cancel would also pass if opening the
        // dialog had made no undo point at all.
        ASSERT_NE(store::undoSlot, slot) << c.what;
        c.edit();
        const std::vector<int32_t> edited = qmtest::overlayPixels();
        // The count is read after the edit, so a redraw made by the edit itself is not charged to
        // Cancel.
        const int32_t redrawsBefore = render::redrawCanvasCalls;
        sf::annuleerbutton_Click();
        EXPECT_FALSE(sf::visible) << c.what;
        EXPECT_TRUE(commands::mainWindowEnabled) << c.what;
        EXPECT_EQ(trace::bitmapEdited, c.editedAfter) << c.what;
        EXPECT_EQ(render::redrawCanvasCalls - redrawsBefore, c.redraws) << c.what;
        EXPECT_EQ(store::undoSlot, slot) << c.what;
        EXPECT_EQ(store::undoCaption, "earlier") << c.what;
        EXPECT_EQ(qmtest::overlayPixels(), edited) << c.what << ": changes to the bitmap stay";
    }
}

// The vectoriser's entries as a test sees them: each notes what the dialog had done when it ran.
std::vector<std::string> seen;
// The row where the vectoriser's output begins, noted once the settings are loaded. The expected
// progress text is worked out from it, so the test does not depend on a fixed row number.
int32_t outputStart = 0;

// Like the two functions below, this calls the real entry and then notes the state, so the run
// does its normal work while its order is recorded. The running flag is still 0 here, is -1 during
// tracing and is 0 again at the release, when the dialog is still shown.
void noteSettings() {
    trace::loadVectoriseSettings();
    outputStart = store::curRow;
    seen.push_back("settings: running " + std::to_string(trace::vectoriseRunning));
}

void noteTracing() {
    // The marks are counted before the trace runs, so the number describes the edge bitmap as the
    // tracer receives it. The label is read afterwards and holds the last progress text.
    int32_t marks = 0;
    for (uint8_t p : trace::scanBitmap.pixels) marks += p == trace::scanBlack ? 1 : 0;
    trace::traceAllContours();
    seen.push_back("tracing: " + std::to_string(marks) + " marks, running " + std::to_string(trace::vectoriseRunning) +
                   ", " + sf::commlabel.caption);
}

void noteRelease() {
    trace::releaseVectoriseArrays();
    seen.push_back("release: running " + std::to_string(trace::vectoriseRunning) + ", shown " +
                   std::to_string(sf::visible ? 1 : 0));
}

// A tracer that writes two figures and then fails.
void twoFiguresThenFail() {
    // Each figure is a marker row with its count of two and then two points, so six rows are
    // written and the end of the used rows is moved up before the error is thrown. The failed run
    // then has both rows and a counter to put back.
    for (int f = 0; f < 2; ++f) {
        store::drawingRows[static_cast<size_t>(store::curRow++)] = {-2, 2};
        store::drawingRows[static_cast<size_t>(store::curRow++)] = {10.0f + f, -10};
        store::drawingRows[static_cast<size_t>(store::curRow++)] = {20.0f + f, -30};
    }
    store::MAXPOINTER = store::curRow + 5;
    throw platform::RuntimeError(6);
}

TEST_F(Scanform, MakeVectorsRunsTheVectoriserInOrderAndClosesWithOneRedraw) {
    seen.clear();
    // The square is 10 x 10 and becomes 11 x 11 when made thicker. Its outline has 4 * 11 - 4 = 40
    // pixels, the number of marks expected below; without the thicker step it would be 36.
    qmtest::loadOverlay(20, 20, [](int32_t x, int32_t y) { return x >= 5 && x <= 14 && y >= 5 && y <= 14 ? black : white; });
    qmtest::openVectoriseDialog();
    sf::thickerbutton_Click();
    sf::vectoriser = {noteSettings, noteTracing, noteRelease};
    qmtest::recordStretches(true);
    const int32_t redraws = render::redrawCanvasCalls;
    const int32_t statusRefreshes = commands::statusBarRefreshes;
    sf::vectorisebutton_Click();
    const std::vector<std::string> expected = {
        "settings: running 0",
        // The outline of an 11 x 11 square; the label names the row the output has reached: four
        // straight lines of three rows each.
        "tracing: 40 marks, running -1, " + startup::languageText(118) + "   " + std::to_string(outputStart + 12),
        "release: running 0, shown 1",
    };
    EXPECT_EQ(seen, expected);
    // The square's outline is one closed contour: its stretches run corner to corner round it.
    ASSERT_FALSE(qmtest::handedStretches.empty());
    EXPECT_EQ(qmtest::handedStretches.front().points.front().x, qmtest::handedStretches.back().points.back().x);
    EXPECT_EQ(qmtest::handedStretches.front().points.front().y, qmtest::handedStretches.back().points.back().y);
    // The released size is three entries, not zero.
    EXPECT_EQ(trace::contourPoints.size(), 3u) << "the tables are released";
    EXPECT_EQ(render::redrawCanvasCalls - redraws, 1);
    EXPECT_GT(commands::statusBarRefreshes, statusRefreshes);
    EXPECT_FALSE(sf::visible);
    EXPECT_TRUE(commands::mainWindowEnabled);
    EXPECT_EQ(commands::commandRunning, 0);
    EXPECT_EQ(trace::bitmapEdited, 1);
    // The cleared label holds one blank, so a comparison with an empty text would fail.
    EXPECT_EQ(sf::commlabel.caption, " ");
    EXPECT_FALSE(sf::thickerbutton.enabled);
    EXPECT_EQ(sf::formPointer, sf::Pointer::arrow);
    EXPECT_EQ(store::undoCaption, commands::bitmapmenuitem.at(5).caption) << "the undo point stays";
    EXPECT_TRUE(platform::shownMessages.empty());
}

TEST_F(Scanform, AFailedRunLeavesTheDrawingAsItWas) {
    // A drawing of one line, which a run would chain and a failed run must leave alone.
    store::drawingRows[7] = {-2, 2};
    store::drawingRows[8] = {100, -100};
    store::drawingRows[9] = {300, -100};
    // The rows above were written directly, so the counters must be brought up to date before they
    // are saved and before the run looks for the end of the drawing.
    store::recountUsedRows();
    // The whole table is copied, not only the used part, so output left behind in free rows is
    // noticed too. The sizes are compared first to keep the later loop within bounds.
    const std::vector<store::Row> rows(store::drawingRows.begin(), store::drawingRows.end());
    const int32_t usedEnd = store::MAXPOINTER, searchEnd = store::MAXZOEK;
    qmtest::loadOverlay(20, 20, [](int32_t x, int32_t) { return x == 9 ? black : white; });
    qmtest::openVectoriseDialog();
    // Only the tracing entry is replaced. The settings and the release stay the real ones, so the
    // clean-up after an error is tested with them.
    sf::vectoriser.traceContours = twoFiguresThenFail;
    sf::vectorisebutton_Click();

    ASSERT_EQ(platform::shownMessages.size(), 1u);
    const std::string text = platform::shownMessages[0].text;
    const std::string head = "unexpected error 6  " + platform::errorDescription(6) + " in vectorise ,sorry  ";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // The search begins after the fixed head, so the word must come from the sentence that follows
    // and cannot be matched inside the error's description.
    EXPECT_NE(text.find("unchanged", head.size()), std::string::npos);
    EXPECT_EQ(store::MAXPOINTER, usedEnd);
    EXPECT_EQ(store::MAXZOEK, searchEnd);
    ASSERT_EQ(store::drawingRows.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        ASSERT_TRUE(store::drawingRows[r].x == rows[r].x && store::drawingRows[r].y == rows[r].y) << "row " << r;
    EXPECT_FALSE(sf::visible);
    EXPECT_TRUE(commands::mainWindowEnabled);
    // If the flag stayed at -1, the next dialog would ignore Cancel, as the activation test shows.
    EXPECT_EQ(trace::vectoriseRunning, 0);
    EXPECT_EQ(store::undoCaption, commands::bitmapmenuitem.at(5).caption) << "the undo point stays";
}

// Pictures of awkward sizes go through the preview, the edge bitmap, make thicker, Invert and
// Make Vectors in a copy of the test with a time limit.
TEST_F(Scanform, CopesWithOnePixelAStripAndALargePicture) {
    struct Case {
        int32_t w, h;
        int limitSeconds;
    };
    for (const Case c : {Case{1, 1, 10}, Case{1, 40000, 20}, Case{40000, 1, 20}, Case{8000, 6000, 120}}) {
        // The body runs in a copy of the test, so its findings come back through the exit code and
        // the report: 1 for an unusable display size or scale, 2 for a dialog that did not close
        // as expected. Running out of time is reported separately.
        const qmtest::TimedResult r = qmtest::runWithTimeLimit(c.limitSeconds, [&](std::string& report) {
            render::Masterpicture.reset(c.w, c.h);
            render::Masterpicture.backColour = white;
            render::Masterpicture.clear();
            // The diagonal gives a long slanting shape, and the centre pixel adds a separate spot
            // when the sides differ: in 8000 x 6000 the centre is (4000, 3000), while the diagonal
            // passes (3000, 3000). Only 6000 pixels are set one by one there, out of 48 million.
            for (int32_t i = 0; i < std::min(c.w, c.h); ++i)
                render::Masterpicture.setPixel(i, i, black);
            render::Masterpicture.setPixel(c.w / 2, c.h / 2, black);
            render::bitmapPath = "picture.png";
            qmtest::openVectoriseDialog();
            const platform::Canvas& d = sf::displaybox.picture;
            // A strip of 40000 x 1 has a scale of about 163, so its short side would shrink to
            // 0.006 pixels; the display must still keep one. The negated comparison also catches a
            // scale that is not a number, which a test for zero or less would let through.
            if (d.width() < 1 || d.height() < 1 || d.width() > 245 || d.height() > 245 ||
                !(trace::displayScale > 0)) {
                report = "display " + std::to_string(d.width()) + " x " + std::to_string(d.height());
                return 1;
            }
            sf::thickerbutton_Click();
            // Two inversions bring black and white back, so the vectoriser gets the thickened
            // black shapes on white while Invert has still been run on the awkward size.
            sf::invertbutton_Click();
            sf::invertbutton_Click();
            sf::vectorisebutton_Click();
            // A picture two pixels or less across is all frame, which the edges paint white: no
            // black area is left, and Make Vectors says so.
            const size_t said = std::min(c.w, c.h) <= 2 ? 1 : 0;
            // The three cases with a side of 1 expect one message, and 8000 x 6000 expects none.
            // The number of messages is compared before the text, so the first entry is read only
            // when it exists.
            if (sf::visible || !commands::mainWindowEnabled || platform::shownMessages.size() != said ||
                (said == 1 && platform::shownMessages[0].text != startup::languageText(874))) {
                report = "the dialog did not close cleanly";
                return 2;
            }
            return 0;
        });
        EXPECT_TRUE(r.finished) << c.w << " x " << c.h << " took too long";
        EXPECT_EQ(r.exitCode, 0) << c.w << " x " << c.h << ": " << r.report;
    }
}

} // namespace
