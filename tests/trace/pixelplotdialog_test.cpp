// The Pixelplot layout of the vectorise dialog: the width boxes and the band count, the level
// bars, the contrast picking driven by scripted cursor moves, clicks and keys, the grey preview
// with its stretch, mirrors, diapositive and quarter turn (also against ImageMagick's own flips,
// turn and negation), the grey readout over the preview, and Make Vectors with its end, its
// error path and a picture too small for the widths.
#include "files/newdrawing.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/picturefile.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/menustate.h"
#include "render/pixelplotstate.h"
#include "render/redraw.h"
#include "render/statusbar.h"
#include "render/undoring.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/scanwindow.h"
#include "store/drawingrows.h"
#include "support/imagemagick.h"
#include "support/testenv.h"
#include "trace/edgebitmap.h"
#include "trace/pixelplotdialog.h"
#include "trace/pixelplotengine.h"
#include "trace/scanform.h"
#include "tracehelpers.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace sf = trace::scanform;
using platform::InputEvent;

// Drives the Pixelplot layout by calling the dialog's handlers directly and reading the shared
// state they leave in scanform, trace, render and store. The fixture gives each test a new
// drawing, and openPixelplot loads a picture computed from a formula, so expected greys, levels
// and counts can be worked out from that formula. Contrast picking runs wholly inside one button
// handler, so its input is scripted beforehand. The ImageMagick tests compare the same preview
// with pictures turned and inverted by another program. Expected greys are rounded half to even.
int32_t nearest(double v) {
    return static_cast<int32_t>(vb::roundHalfEven(v));
}

class PixelplotDialog : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        store::newDrawing(0);
    }
    // The picture as the overlay, the dialog open in its Pixelplot layout.
    void openPixelplot(int32_t w, int32_t h, const std::function<int32_t(int32_t, int32_t)>& colour) {
        // The picture must be there before the dialog opens, because the first preview measures
        // the white and black levels from it. A test that wants other levels sets them after this
        // call.
        qmtest::loadOverlay(w, h, colour);
        qmtest::openVectoriseDialog();
        sf::pixbutton_Click();
    }
};

// The preview's pixels, row by row, as greys.
std::vector<int32_t> previewGreys() {
    // Pixel (x, y) lands at index y * width + x, with the width the preview has at that moment; a
    // quarter turn changes it.
    const platform::Canvas& p = sf::scanbox.picture;
    std::vector<int32_t> out;
    for (int32_t y = 0; y < p.height(); ++y)
        for (int32_t x = 0; x < p.width(); ++x)
            out.push_back(trace::greyOfColour(p.getPixel(x, y)));
    return out;
}

TEST_F(PixelplotDialog, ShowsTheWidthsTheBandCountAndLevelBarsFillingFromTheBottom) {
    openPixelplot(1000, 50, [](int32_t x, int32_t) { return qmtest::greyColour(x % 256); });
    render::bitmapScale = 10;
    store::unitCm = 0.1f;
    // The scroll values are tenths: 20 shows as " 2" and 4 as " .4", with a leading space and no
    // zero before the point.
    ASSERT_EQ(sf::smallScroll.value, 4);
    ASSERT_EQ(sf::thickScroll.value, 20);
    trace::showLineCount();
    EXPECT_EQ(sf::thickbox.caption, " 2");
    EXPECT_EQ(sf::smallbox.caption, " .4");
    // 1000 pixels at scale 10 are 100 mm, and a band with its gap takes 2 + 0.4 mm: 100 / 2.4 =
    // 41.7, shown rounded as 42.
    EXPECT_EQ(sf::nrlineslabel.caption, " 42 lines");
    sf::smallScroll.value = 30;
    sf::thickScroll.value = 60;
    // Both values were changed, yet one handler is called: it must refresh both width boxes and
    // the count.
    sf::thickScroll_Change();
    EXPECT_EQ(sf::smallbox.caption, " 3");
    EXPECT_EQ(sf::thickbox.caption, " 6");
    EXPECT_EQ(sf::nrlineslabel.caption, " 11 lines"); // 100 / 9 = 11.1

    // The values take in both ends of the range. Black gets the complement, for example 55 beside
    // white 200, so a bar that showed the other's level would be noticed.
    for (const int16_t v : {0, 1, 128, 200, 255}) {
        trace::pixelWhite = v;
        trace::pixelBlack = static_cast<int16_t>(255 - v);
        trace::showWhiteLevel();
        trace::showBlackLevel();
        for (const auto& [frame, bar, label, level] :
             {std::tuple{&sf::witbordershape, &sf::witshape, &sf::witstlabel, v},
              std::tuple{&sf::zwartbordershape, &sf::zwartshape, &sf::zwartslabel, static_cast<int16_t>(255 - v)}}) {
            // Level 255 fills the frame and level 0 leaves no bar; the tolerance of 1 below allows
            // for rounding to whole units.
            const double unit = frame->height / 255.0;
            EXPECT_NEAR(bar->top + bar->height, frame->top + frame->height, 1) << "the bar stands on the bottom, " << level;
            EXPECT_NEAR(bar->height, unit * level, 1) << level;
            EXPECT_EQ(bar->left, frame->left);
            EXPECT_EQ(label->caption, std::to_string(level));
        }
    }
}

// The contrast picking as scripted input drives it: each pump takes one step. Besides cursor
// moves, mouse presses on the display box and Esc, two made-up keys stand for clicks on the
// contrast frame's Cancel and Automatic contrast, and a third notes the levels at that moment.
constexpr int keyCancelButton = 1001, keyAutomatic = 1002, keyNote = 1003;

// One inner vector of steps holds the events of one pump. The receiver in runPicking fills noted
// and clears frameShownWhilePicking at the first note where the controls are wrong; it starts
// true, so it proves something only in a script with a note.
struct Picking {
    std::vector<std::vector<InputEvent>> steps;
    std::vector<std::pair<int, int>> noted; // (black, white) at each note
    bool frameShownWhilePicking = true;
};

// The screen point of display-box pixel (x, y) with the dialog placed as below.
constexpr double originX = 100 + 4 + 6, originY = 100 + 28 + 25;

// Cursor events carry screen positions: box pixel (20, 20) is sent as (130, 173), since originX is
// 110 and originY 153.
std::vector<InputEvent> cursorAt(int x, int y) {
    return {platform::cursorTo(originX + x, originY + y)};
}
// The position 0, 0 is not used: displaybox_MouseDown takes no arguments, and the pick is made
// where the last cursorAt left the cursor. A script must therefore move the cursor before it
// presses.
std::vector<InputEvent> press() {
    return {platform::mouseAt(InputEvent::mouseDown, 1, 0, 0)};
}
std::vector<InputEvent> release() {
    return {platform::mouseAt(InputEvent::mouseUp, 1, 0, 0)};
}
// Arrives as a keyPress, which the receiver matches against the made-up codes; Esc is sent with
// pressedKey instead and arrives as a keyDown.
std::vector<InputEvent> key(int code) {
    return {platform::typedKey(code)};
}

// Plays one script through the picking. The click on the contrast button returns only when the
// picking has ended, so the positions, the script and the receiver must all be in place before it.
void runPicking(Picking& p) {
    // These four positions must agree with originX and originY: 1500 here answers to 100 pixels
    // there, 15 to a pixel, while 4 and 28 go into the sums unchanged.
    trace::scanformLeft = 1500;
    trace::scanformTop = 1500;
    trace::displayboxLeft = 4;
    trace::displayboxTop = 28;
    platform::inputScript.clear();
    for (const auto& s : p.steps)
        platform::inputScript.push_back(s);
    // Takes the window's part and passes each event to the handler that a real one would reach.
    platform::inputReceiver = [&p](const InputEvent& e) {
        if (e.kind == InputEvent::mouseDown) sf::displaybox_MouseDown();
        if (e.kind == InputEvent::mouseUp) sf::displaybox_MouseUp();
        if (e.kind == InputEvent::keyDown) sf::Form_KeyDown(static_cast<int16_t>(e.key));
        if (e.kind == InputEvent::keyPress && e.key == keyCancelButton) sf::cancelcontrastbutton_Click();
        if (e.kind == InputEvent::keyPress && e.key == keyAutomatic) sf::autocontrastbutton_Click();
        if (e.kind == InputEvent::keyPress && e.key == keyNote) {
            // The levels are read in the middle of the picking, which shows that they follow the
            // cursor before a click fixes them.
            p.noted.emplace_back(trace::pixelBlack, trace::pixelWhite);
            p.frameShownWhilePicking = p.frameShownWhilePicking && sf::Contrastframe.visible &&
                                       !sf::vecbutton.visible && !sf::doepixbutton.enabled &&
                                       !sf::smallScroll.enabled && !sf::contrastbutton.enabled;
        }
    };
    sf::contrastbutton_Click();
    // The receiver holds a reference to p, which belongs to the caller's block, so it must not
    // outlive this call.
    platform::inputReceiver = nullptr;
}

// A grey picture 200 x 100 shown at full size: grey 10 + x with a dark notch and a light one.
int32_t pickingGrey(int32_t x, int32_t y) {
    if (x == 47 && y == 33) return 3;    // within 5 pixels of the black click
    if (x == 150 && y == 62) return 250; // and of the white one
    return 10 + x;
}

TEST_F(PixelplotDialog, ContrastPickingFollowsTheCursorAndTakesTheDarkestAndLightestNearTheClicks) {
    openPixelplot(200, 100, [](int32_t x, int32_t y) { return qmtest::greyColour(pickingGrey(x, y)); });
    // The scripts give display-box pixels and the expected greys use picture pixels; the two agree
    // only at scale 1.
    ASSERT_FLOAT_EQ(trace::displayScale, 1.0f);
    // The state that every way out of the picking must leave: controls enabled, contrast frame
    // hidden, no key pending, colour and pointers back. Each block below checks it after its own
    // ending.
    const auto ended = [] {
        return sf::pixplotframe.enabled && sf::doepixbutton.enabled && sf::contrastbutton.enabled &&
               sf::smallScroll.enabled && sf::thickScroll.enabled && sf::annuleerbutton2.enabled &&
               sf::vecbutton.enabled && sf::vecbutton.visible && !sf::Contrastframe.visible &&
               commands::lastKeyCode == 0 && sf::commlabel.backColour == 0xFFFFFF &&
               sf::formPointer == sf::Pointer::arrow && sf::displayboxPointer == sf::Pointer::custom;
    };

    {
        SCOPED_TRACE("two clicks");
        Picking p;
        // On the ramp the cursor at x = 20, 50 and 100 stands on greys 30, 60 and 110, the values
        // expected in the notes. The third note comes after the first click, when the white level
        // is being picked.
        p.steps = {cursorAt(20, 20), key(keyNote), cursorAt(50, 30), key(keyNote), press(), release(),
                   cursorAt(100, 50), key(keyNote), cursorAt(152, 60), press(), release()};
        runPicking(p);
        ASSERT_EQ(p.noted.size(), 3u);
        EXPECT_EQ(p.noted[0].first, 30) << "the black level follows the cursor";
        EXPECT_EQ(p.noted[1].first, 60);
        EXPECT_EQ(p.noted[2].second, 110) << "the white level follows the cursor";
        EXPECT_TRUE(p.frameShownWhilePicking);
        // The click at (50, 30) searches x 45 to 55 and takes in the notch at (47, 33); without
        // the notch the darkest would be 55.
        EXPECT_EQ(trace::pixelBlack, 3) << "the darkest within 5 pixels";
        EXPECT_EQ(trace::pixelWhite, 250) << "the lightest within 5 pixels";
        EXPECT_TRUE(ended());
    }
    {
        SCOPED_TRACE("a white click at the right edge: the window ends at the last column");
        Picking p;
        p.steps = {cursorAt(60, 50), press(), release(), cursorAt(197, 50), press(), release()};
        runPicking(p);
        // The black window round x = 60 starts at 55, giving 65. The white one round 197 would
        // reach 202 but stops at column 199, giving 209.
        EXPECT_EQ(trace::pixelBlack, 10 + 55);
        EXPECT_EQ(trace::pixelWhite, 10 + 199);
        EXPECT_TRUE(ended());
    }
    for (const int cancel : {27, keyCancelButton}) {
        SCOPED_TRACE(cancel == 27 ? "Esc in the white step" : "the frame's Cancel in the white step");
        // Levels unlike any the clicks would give, so finding them again afterwards proves that
        // both were put back, including the black one already taken.
        trace::pixelWhite = 180;
        trace::pixelBlack = 40;
        Picking p;
        p.steps = {cursorAt(60, 50), press(), release(), cursorAt(120, 50), key(keyNote),
                   cancel == 27 ? std::vector<InputEvent>{platform::pressedKey(27)} : key(keyCancelButton)};
        runPicking(p);
        ASSERT_EQ(p.noted.size(), 1u);
        EXPECT_EQ(p.noted[0].first, 10 + 55) << "the black step had taken its click";
        EXPECT_EQ(trace::pixelWhite, 180);
        EXPECT_EQ(trace::pixelBlack, 40);
        EXPECT_TRUE(ended());
    }
    {
        SCOPED_TRACE("a white level not above the black one");
        Picking p;
        // The black click finds 10 + 175 = 185 and the white one 10 + 25 = 35. White must lie
        // above black, so the levels fall back to 255 and 0.
        p.steps = {cursorAt(180, 50), press(), release(), cursorAt(20, 50), press(), release()};
        runPicking(p);
        EXPECT_EQ(trace::pixelWhite, 255);
        EXPECT_EQ(trace::pixelBlack, 0);
        EXPECT_TRUE(ended());
    }
    {
        SCOPED_TRACE("automatic contrast");
        Picking p;
        p.steps = {cursorAt(20, 20), key(keyAutomatic)};
        runPicking(p);
        // The range of the picture sampled at the display's scale, two pixels in from each side.
        int lightest = 0, darkest = 255;
        // Both notches lie inside this area, so the expected levels are 250 and 3 and not the ends
        // of the ramp.
        for (int32_t y = 2; y <= 98; ++y)
            for (int32_t x = 2; x <= 198; ++x) {
                lightest = std::max(lightest, pickingGrey(x, y));
                darkest = std::min(darkest, pickingGrey(x, y));
            }
        EXPECT_EQ(trace::pixelWhite, lightest);
        EXPECT_EQ(trace::pixelBlack, darkest);
        EXPECT_EQ(trace::autoContrastRequested, 1);
        EXPECT_TRUE(ended());
    }
}

TEST_F(PixelplotDialog, AutomaticContrastOnOneGreyResetsTheLevels) {
    // With one grey the lightest and darkest are equal and leave no range to stretch. The levels
    // go to 255 and 0, with which grey 90 stays 90.
    openPixelplot(60, 40, [](int32_t, int32_t) { return qmtest::greyColour(90); });
    Picking p;
    p.steps = {key(keyAutomatic)};
    runPicking(p);
    EXPECT_EQ(trace::pixelWhite, 255);
    EXPECT_EQ(trace::pixelBlack, 0);
    EXPECT_EQ(previewGreys(), std::vector<int32_t>(60 * 40, 90));
}

// A picture of mixed colours: each pixel differs from its neighbours and its greys spread wide.
int32_t mixedColour(int32_t x, int32_t y) {
    // Red alone changes by 7 from column to column and by 3 from row to row, modulo 256, so a
    // preview shifted by one pixel or mirrored wrongly does not pass.
    return platform::rgb((x * 7 + y * 3) % 256, (x * 5 + y * 11) % 256, (x * 13 + 40) % 256);
}

TEST_F(PixelplotDialog, ThePreviewStretchesMirrorsInvertsAndTurnsThePicture) {
    const int32_t w = 180, h = 120;
    openPixelplot(w, h, mixedColour);
    trace::pixelWhite = 200;
    trace::pixelBlack = 40;
    trace::previewPixelplot();
    // The reference for the rest of the test: its stretch is checked against the formula first,
    // then mirrors, negation and turn are checked against it.
    const std::vector<int32_t> plain = previewGreys();
    ASSERT_EQ(sf::scanbox.picture.width(), w);
    ASSERT_EQ(sf::scanbox.picture.height(), h);
    // The stretch and its limits, pixel by pixel.
    int wrong = 0, low = 0, high = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t g = trace::greyOfColour(mixedColour(x, y));
            // Levels 40 and 200 spread 160 greys over 255: grey 72 gives 51, and grey 88 gives
            // 76.5, which goes to the even 76. Greys outside the levels are held at 0 or 255.
            const int32_t expected = std::clamp(nearest((g - 40) * 255.0 / 160), 0, 255);
            low += expected == 0;
            high += expected == 255;
            wrong += plain[static_cast<size_t>(y * w + x)] != expected;
        }
    EXPECT_EQ(wrong, 0);
    // Without pixels at both limits the clamping would go untested, so the picture must hold some
    // of each.
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);

    // The width is a parameter because the turned preview has rows of h pixels, not w.
    const auto at = [&](const std::vector<int32_t>& v, int32_t x, int32_t y, int32_t width) {
        return v[static_cast<size_t>(y * width + x)];
    };
    // Setting the check's value does not stand for the click, so each case also carries the
    // handler that redraws the preview.
    struct Case {
        const char* what;
        sf::CheckControl* check;
        void (*click)();
        std::function<int32_t(int32_t, int32_t)> expected; // from the plain preview
    };
    const Case cases[] = {
        {"mirror horizontal", &sf::mirrorhorcheck, sf::mirrorhorcheck_Click,
         [&](int32_t x, int32_t y) { return at(plain, w - 1 - x, y, w); }},
        {"mirror vertical", &sf::mirrorvertcheck, sf::mirrorvertcheck_Click,
         [&](int32_t x, int32_t y) { return at(plain, x, h - 1 - y, w); }},
        {"diapositive", &sf::diaposcheck, sf::diaposcheck_Click,
         [&](int32_t x, int32_t y) { return 255 - at(plain, x, y, w); }},
    };
    for (const Case& c : cases) {
        c.check->value = 1;
        c.click();
        const std::vector<int32_t> shown = previewGreys();
        int differ = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                differ += at(shown, x, y, w) != c.expected(x, y);
        EXPECT_EQ(differ, 0) << c.what;
        // Switched off and compared with the plain preview, so that the next case does not build
        // on this one.
        c.check->value = 0;
        c.click();
        EXPECT_EQ(previewGreys(), plain) << c.what << " off again";
    }

    // A quarter turn counter-clockwise: the top edge comes to the left.
    sf::rotatecheck.value = 1;
    sf::rotatecheck_Click();
    ASSERT_EQ(sf::scanbox.picture.width(), h);
    ASSERT_EQ(sf::scanbox.picture.height(), w);
    const std::vector<int32_t> turned = previewGreys();
    int differ = 0;
    // Turned pixel (x, y) comes from plain pixel (w - 1 - y, x): the plain top right corner (179,
    // 0) arrives at (0, 0), and the top left corner at the bottom left, (0, 179).
    for (int32_t y = 0; y < w; ++y)
        for (int32_t x = 0; x < h; ++x)
            differ += at(turned, x, y, h) != at(plain, w - 1 - y, x, w);
    EXPECT_EQ(differ, 0);
    sf::rotatecheck.value = 0;
    sf::rotatecheck_Click();
    EXPECT_EQ(sf::scanbox.picture.width(), w);
    EXPECT_EQ(sf::scanbox.picture.height(), h);
    EXPECT_EQ(previewGreys(), plain) << "turned back";

    // The grey readout over the preview.
    sf::scanbox_MouseMove(10.4, 20.6);
    EXPECT_EQ(sf::intentlabel.caption, std::to_string(at(plain, 10, 21, w)));
    sf::scanbox_MouseMove(w + 5, 3);
    EXPECT_EQ(sf::intentlabel.caption, std::to_string(at(plain, 10, 21, w))) << "outside: unchanged";
}

TEST_F(PixelplotDialog, AOneGreyPicturePreviewsAsItsGrey) {
    // The first preview measures white and black equal: they count as 255 and 0.
    openPixelplot(50, 30, [](int32_t, int32_t) { return qmtest::greyColour(77); });
    // The levels themselves stay at 77; only the stretch treats them as 255 and 0, since white
    // minus black would be a division by zero.
    EXPECT_EQ(trace::pixelWhite, 77);
    EXPECT_EQ(trace::pixelBlack, 77);
    EXPECT_EQ(previewGreys(), std::vector<int32_t>(50 * 30, 77));
}

// The preview of grey pictures ImageMagick makes, against ImageMagick's own flips, turn and
// negation of the same picture.
class PixelplotMagick : public PixelplotDialog {
  protected:
    void SetUp() override {
        PixelplotDialog::SetUp();
        convert = magick.convert;
    }
    bool run(const QStringList& args) { return magick.run(dir, args); }
    qmtest::ImageMagick magick;
    // With equal red, green and blue, qGray gives back that same value. A file that cannot be read
    // gives an image without pixels and so an empty list, which no preview matches.
    std::vector<int32_t> greysOf(const std::string& name) {
        QImage image(QString::fromStdString(dir + "/" + name));
        std::vector<int32_t> out;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                out.push_back(qGray(image.pixel(x, y)));
        return out;
    }
    QString convert;
};

TEST_F(PixelplotMagick, ThePreviewMatchesImageMagicksFlipsTurnAndNegation) {
    if (convert.isEmpty()) GTEST_SKIP() << "ImageMagick's convert is not installed (Debian package imagemagick)";
    // The first fixture is a plain gradient laid on its side, 180 x 120; the second is uneven in
    // both directions, with a fixed seed to keep it the same from run to run.
    const QStringList fixtures[] = {
        {"-size", "120x180", "gradient:black-white", "-rotate", "90"},
        {"-seed", "7", "-size", "160x110", "plasma:fractal", "-colorspace", "Gray"},
    };
    for (const QStringList& make : fixtures) {
        SCOPED_TRACE(make.join(' ').toStdString());
        ASSERT_TRUE(run(QStringList(make) << "-depth" << "8" << "PNG24:grey.png"));
        for (const auto& [option, name] : {std::pair{"-flop", "flop.png"}, {"-flip", "flip.png"},
                                           {"-rotate", "turn.png"}, {"-negate", "negate.png"}}) {
            QStringList args{"grey.png", option};
            // ImageMagick turns clockwise for positive angles, so -90 is the dialog's
            // counter-clockwise quarter turn.
            if (std::string(option) == "-rotate") args << "-90";
            ASSERT_TRUE(run(args << "PNG24:" + QString(name)));
        }
        ASSERT_TRUE(render::loadMasterPicture(dir + "/grey.png"));
        render::bitmapPath = dir + "/grey.png";
        render::bitmapScale = 1;
        // The dialog stays open after the first fixture; for the second, activating the form is
        // what takes up the new picture.
        if (!sf::visible) {
            qmtest::openVectoriseDialog();
            sf::pixbutton_Click();
        } else {
            sf::Form_Activate();
        }
        // No stretch: the preview shows the picture's own greys.
        trace::pixelWhite = 255;
        // Set after the dialog has opened, because opening measures levels of its own. With 255
        // and 0 the stretch gives every grey back unchanged, as the comparison with the files
        // needs.
        trace::pixelBlack = 0;
        trace::previewPixelplot();
        EXPECT_EQ(previewGreys(), greysOf("grey.png"));
        struct Case {
            sf::CheckControl* check;
            void (*click)();
            const char* expected;
        };
        for (const Case& c : {Case{&sf::mirrorhorcheck, sf::mirrorhorcheck_Click, "flop.png"},
                              Case{&sf::mirrorvertcheck, sf::mirrorvertcheck_Click, "flip.png"},
                              Case{&sf::diaposcheck, sf::diaposcheck_Click, "negate.png"},
                              Case{&sf::rotatecheck, sf::rotatecheck_Click, "turn.png"}}) {
            c.check->value = 1;
            c.click();
            EXPECT_EQ(previewGreys(), greysOf(c.expected)) << c.expected;
            c.check->value = 0;
            c.click();
        }
    }
}

TEST_F(PixelplotDialog, MakeVectorsAddsTheBandsAndClosesWithOneRedrawAndOneUndo) {
    openPixelplot(96, 240, [](int32_t x, int32_t) { return qmtest::greyColour(x * 2); });
    render::bitmapScale = 10; // 9.6 by 24 mm: four bands of 2.4 mm
    render::bitmapOriginX = 30;
    render::bitmapOriginY = 20;
    // The edit state must still be 2 at the end. The two menu checks are set to the opposite of
    // what is expected, so they pass only if the run changes them.
    trace::bitmapEdited = 2;
    commands::bitmapmenuitem.at(2).checked = true;
    commands::bitmapmenuitem.at(3).checked = false;
    const int32_t usedBefore = store::MAXPOINTER;
    const int32_t redraws = render::redrawCanvasCalls;
    sf::doepixbutton_Click();
    EXPECT_FALSE(commands::bitmapmenuitem.at(2).checked);
    EXPECT_TRUE(commands::bitmapmenuitem.at(3).checked);
    EXPECT_EQ(render::redrawCanvasCalls - redraws, 1);
    EXPECT_FALSE(sf::visible);
    EXPECT_EQ(trace::pixelplotMode, 0);
    EXPECT_TRUE(commands::mainWindowEnabled);
    EXPECT_EQ(trace::bitmapEdited, 2);
    EXPECT_EQ(sf::commlabel.caption, " ");
    EXPECT_GT(store::MAXPOINTER, usedBefore) << "recounted";
    EXPECT_GT(store::MAXZOEK, store::MAXPOINTER);
    EXPECT_TRUE(platform::shownMessages.empty());
    // Three bands and two foot figures; the foot figures lie 3 cm below the origin, so the work
    // area was fitted round them (the drawing moved up by the fit).
    int figures = 0;
    float lowest = 1e9f;
    // A figure is a header row with x = -2 and its number of points in y, followed by the points.
    // A header in row 7 with y = 2 has its points in rows 8 and 9; r moves to 9 and the loop goes
    // on at 10, so no point is taken for a header.
    for (int32_t r = store::firstFigureRow; r < store::MAXPOINTER; ++r) {
        const store::Row& row = store::drawingRows[static_cast<size_t>(r)];
        if (row.x == -2) {
            ++figures;
            for (int32_t i = 1; i <= static_cast<int32_t>(row.y); ++i)
                lowest = std::min(lowest, store::drawingRows[static_cast<size_t>(r + i)].y);
            r += static_cast<int32_t>(row.y);
        }
    }
    EXPECT_EQ(figures, 5);
    EXPECT_GE(lowest, 1.0f) << "the fit keeps the drawing on the plate";

    store::undo();
    int left = 0;
    // Goes through all rows, not just those below MAXPOINTER, so that rows left behind past the
    // used end are counted too.
    for (int32_t r = store::firstFigureRow; r < static_cast<int32_t>(store::drawingRows.size()); ++r)
        left += store::drawingRows[static_cast<size_t>(r)].x != 0;
    EXPECT_EQ(left, 0) << "one undo removes the whole plot";
}

TEST_F(PixelplotDialog, APictureTooSmallForTheWidthsWritesNothingAndSaysSo) {
    openPixelplot(3, 300, [](int32_t, int32_t) { return qmtest::greyColour(100); });
    // Copied before the click, to show row by row that a refused run leaves the drawing alone.
    const std::vector<store::Row> rows(store::drawingRows.begin(), store::drawingRows.end());
    const int32_t redraws = render::redrawCanvasCalls;
    sf::doepixbutton_Click();
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(platform::shownMessages[0].text.find("too small for the chosen widths"), std::string::npos);
    EXPECT_TRUE(sf::visible) << "the user may choose other widths";
    EXPECT_EQ(render::redrawCanvasCalls, redraws);
    for (size_t r = 0; r < rows.size(); ++r)
        ASSERT_TRUE(store::drawingRows[r].x == rows[r].x && store::drawingRows[r].y == rows[r].y) << "row " << r;
}

// Builds the real plot first and throws afterwards, so the error comes after the builder has done
// its work. Thrown at once, it would leave nothing to put back.
trace::PixelplotResult plotThenFail() {
    trace::buildPixelplot();
    throw platform::RuntimeError(6);
}

TEST_F(PixelplotDialog, ARunTimeErrorLeavesTheDrawingAsItWas) {
    // A line of two points that stands in the drawing beforehand. The rows are written directly,
    // so recountUsedRows must run before MAXPOINTER can serve for comparison.
    store::drawingRows[7] = {-2, 2};
    store::drawingRows[8] = {100, 100};
    store::drawingRows[9] = {300, 100};
    store::recountUsedRows();
    const std::vector<store::Row> rows(store::drawingRows.begin(), store::drawingRows.end());
    const int32_t usedEnd = store::MAXPOINTER;
    openPixelplot(96, 240, [](int32_t x, int32_t) { return qmtest::greyColour(x * 2); });
    // The dialog calls its builder through this pointer, which lets the test put the failing one
    // in its place.
    sf::pixelplotBuilder = plotThenFail;
    sf::doepixbutton_Click();
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    const std::string head = "unexpected error 6  " + platform::errorDescription(6) + " in vectorise ,sorry  ";
    // Only the start of the message is compared; what follows it is left open.
    EXPECT_EQ(platform::shownMessages[0].text.substr(0, head.size()), head);
    EXPECT_EQ(store::MAXPOINTER, usedEnd);
    for (size_t r = 0; r < rows.size(); ++r)
        ASSERT_TRUE(store::drawingRows[r].x == rows[r].x && store::drawingRows[r].y == rows[r].y) << "row " << r;
    // A run-time error closes the dialog and enables the main window, whereas a picture too small
    // for the widths leaves the dialog open.
    EXPECT_FALSE(sf::visible);
    EXPECT_TRUE(commands::mainWindowEnabled);
}

} // namespace
