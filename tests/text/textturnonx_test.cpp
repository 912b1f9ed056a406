// Turning a text as a user does it on a real X server (Xvfb started by the test, mouse by
// xdotool): the drawing holding the text opens from File > Recent files, a click on the text's
// block selects it, a click on the frame's centre shows the rotate frame and a corner is dragged
// round. The text is measured again in its font: its block's corners are the outline box of the
// turned lettering, and the selection frame encloses it.
#include "commands/commandrunner.h"
#include "platform/canvaswidget.h"
#include "platform/vbrules.h"
#include "render/selectionframe.h"
#include "shared/drawingname.h"
#include "shared/selection.h"
#include "shared/view.h"
#include "startup/quillomarkform.h"
#include "store/drawingrows.h"
#include "store/textlines.h"
#include "support/childprobe.h"
#include "support/fontconfiguration.h"
#include "support/shippedfolder.h"
#include "support/signrecord.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "text/textengine.h"
#include "text/textlayout.h"

#include <QMenuBar>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class TextTurnOnX : public qmtest::QmTest {};

TEST_F(TextTurnOnX, ATurnedTextIsMeasuredAgainInItsFont) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("textturn");
    if (qmtest::probeSkipped(answer)) GTEST_SKIP() << answer;
    EXPECT_EQ(answer, "opened sign.qlo\n"
                      "clicked the text: 1 selected, a text\n"
                      "centre clicked: the rotate frame shows\n"
                      "turned: the text turned clockwise by about 30 degrees\n"
                      "measured: the block's corners are the turned lettering's outline box\n"
                      "the selection frame encloses the box\n");
}

} // namespace

namespace qmtest {

namespace {

constexpr int32_t textRow = 7; // the text block's marker, after the plate's outline

QPoint onScreen(const commands::QuillomarkForm& form, double x, double y) {
    auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    render::worldToScreen(fx, fy);
    return form.tekening->mapToGlobal(
        QPoint(static_cast<int>(vb::roundHalfEven(fx)), static_cast<int>(vb::roundHalfEven(fy))));
}

QPoint canvasPoint(double x, double y) {
    return QPoint(static_cast<int>(vb::roundHalfEven(x)), static_cast<int>(vb::roundHalfEven(y)));
}

text::TextLineRecord signRecord() {
    // Large enough for the frame's centre mark, which small frames do not have.
    text::TextLineRecord r = textRecord("DejaVu Sans", "Sign", 200, 200, 80, 1);
    r.colour = 0; // black
    r.baseEnd = {450, 200};
    r.topEnd = r.topEndSlanted = {450, 280};
    r.x1 = 200, r.y1 = 290, r.x2 = 450, r.y2 = 180;
    return r;
}

} // namespace

int textTurnProbe() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each step's line out at once
    const ShippedProgramFolder folder;
    const TestFontConfiguration fonts(folder.path() + "/fontconfiguration");
    QM_PROBE_NEED_FACES(fonts, TestFace::dejaVuSans);
    const text::TextLineRecord sign = signRecord();
    commands::QuillomarkForm form;
    if (const int failed = userOpensDrawingOnStandardPlate(
            form, "sign.qlo",
            {{-20, 5}, {sign.x1, sign.y2}, {sign.x2, sign.y2}, {sign.x2, sign.y1}, {sign.x1, sign.y1}, {1, 1}}, {sign}))
        return failed;
    std::printf("opened %s\n", files::drawingFileName.c_str());
    const auto idle = [] { return commands::commandRunning == 0; };

    // A click on the block's bottom-left corner.
    userDoesUntil(mouseTo(onScreen(form, sign.x1, sign.y2)) + QStringList{"click", "1", "sleep", "0.3"},
                  [&] { return idle() && edit::aantalfiguren == 1; });
    std::printf("clicked the text: %d selected, %s\n", edit::aantalfiguren,
                edit::tekstgeselekteerd == 1 ? "a text" : "not a text");

    const edit::FramePoint q1 = edit::selectionFrame[0], q2 = edit::selectionFrame[1];
    const double cx = (q1.x + q2.x) / 2.0, cy = (q1.y + q2.y) / 2.0;
    userDoesUntil(mouseTo(form.tekening->mapToGlobal(canvasPoint(cx, cy))) +
                      QStringList{"sleep", "0.5", "click", "1", "sleep", "0.3"},
                  idle);
    if (!pumpUntil([&] { return idle() && edit::selektet == 2; })) {
        std::printf("centre clicked: the frame stays %d\n", edit::selektet);
        return 0;
    }
    std::printf("centre clicked: the rotate frame shows\n");

    // The right-bottom corner 30 degrees clockwise about the frame's centre, in steps.
    const edit::FramePoint corner = edit::selectionFrame[2];
    std::vector<QPoint> path;
    for (int degrees = 0; degrees <= 30; degrees += 6) {
        const double a = degrees * M_PI / 180, vx = corner.x - cx, vy = corner.y - cy;
        path.push_back(canvasPoint(cx + vx * std::cos(a) - vy * std::sin(a), cy + vx * std::sin(a) + vy * std::cos(a)));
    }
    userDoesUntil(dragOnWidget(form.tekening, path),
                  [&] { return idle() && text::textLineAt(1).rotation != 0.0f; });
    pumpUntil(idle);
    const text::TextLineRecord turned = text::textLineAt(1);
    const double rotation = turned.rotation > 180 ? turned.rotation - 360 : turned.rotation;
    std::printf("turned: the text turned %s\n", std::fabs(rotation + 30) < 3 ? "clockwise by about 30 degrees"
                                                                             : ("by " + std::to_string(rotation)).c_str());

    // The turned record measured here in its font: the block's corner rows hold that box.
    text::currentTextLine = turned;
    text::currentTextLine.text.clear();
    double x = 0, y = 0;
    text::selectTextFont(2, x, y);
    text::selectTextFontIntoPreview();
    text::currentTextLine.text = turned.text;
    text::measureTextExtents(99);
    text::restorePreviewFont();
    const text::TextLineRecord& box = text::currentTextLine;
    const std::vector<store::Row> want = {{box.x1, box.y2}, {box.x2, box.y2}, {box.x2, box.y1}, {box.x1, box.y1}};
    bool same = store::rowAt(textRow).x == -20;
    for (int k = 0; k < 4; ++k) {
        const store::Row& got = store::rowAt(textRow + 1 + k);
        same = same && std::fabs(got.x - want[static_cast<size_t>(k)].x) < 1e-3 &&
               std::fabs(got.y - want[static_cast<size_t>(k)].y) < 1e-3;
    }
    const bool turnedBox = box.x2 - box.x1 > 1 && box.y1 - box.y2 > 110; // taller than the straight text
    std::printf("measured: %s\n", same && turnedBox ? "the block's corners are the turned lettering's outline box"
                                                    : "the block's corners are not the box");

    const edit::SelectionBox& s = edit::selectionBox;
    const bool encloses = s.xmin <= box.x1 + 1e-3 && s.xmax >= box.x2 - 1e-3 && s.ymin <= box.y2 + 1e-3 &&
                          s.ymax >= box.y1 - 1e-3;
    std::printf(encloses ? "the selection frame encloses the box\n" : "the selection frame misses the box\n");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("textturn", qmtest::textTurnProbe);
