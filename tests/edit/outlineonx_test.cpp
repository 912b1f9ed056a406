// The outline as a user makes it on a real X server (Xvfb started by the test, keys typed by
// xdotool): a drawing opened from the recent-files list, Select all, O and Enter add a closed
// outline outside the square at the default distance, on the canvas and in the rows; O and Esc
// add nothing and leave no undo entry.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "render/undoring.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

class OutlineOnX : public qmtest::QmTest {};

TEST_F(OutlineOnX, OAndEnterOutlineTheSquareOAndEscAddNothing) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("outline"), "selected 1 figures\n"
                                          "O and Enter: 1 new record of 5 points, closed\n"
                                          "its first point (198, 148)\n"
                                          "the canvas shows it\n"
                                          "O and Esc: no new rows, no new undo entry\n");
}

} // namespace

namespace qmtest {

namespace {

bool typeKeys(const QStringList& keys, int16_t command) {
    commands::lastCommand = 0;
    return userDoes(QStringList{"key", "--delay", "200"} + keys) &&
           pumpUntil([&] { return commands::lastCommand == command && commands::commandRunning == 0; });
}

} // namespace

int outlineProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (const int failed = userOpensSquareOnStandardPlate(form)) return failed;
    if (!runFromMenu(form, {form.figuurmenuItem[4]}, 111)) return 5;
    std::printf("selected %d figures\n", edit::aantalfiguren);

    const int32_t end = store::MAXPOINTER;
    if (!typeKeys({"o", "Return"}, 52)) return 6;
    int records = 0;
    int32_t first = 0;
    for (int32_t r = end; r < store::MAXPOINTER; ++r)
        if (store::rowAt(r).x == -2) {
            ++records;
            if (first == 0) first = r;
        }
    if (first == 0) {
        std::printf("O and Enter: no outline\n");
        return 0;
    }
    const int n = static_cast<int>(store::rowAt(first).y);
    const store::Row a = store::rowAt(first + 1), b = store::rowAt(first + n);
    std::printf("O and Enter: %d new record of %d points, %s\n", records, n,
                a.x == b.x && a.y == b.y ? "closed" : "open");
    std::printf("its first point (%g, %g)\n", std::round(a.x * 1000) / 1000, std::round(a.y * 1000) / 1000);
    // The middle of the outline's bottom edge on the canvas.
    const int x = static_cast<int>(std::lround(render::zoom * 300 + render::offX));
    const int y = static_cast<int>(std::lround(render::offY - render::zoom * a.y));
    const bool shown = platform::tekening.getPixel(x, y) != platform::rgb(255, 255, 255) ||
                       platform::tekening.getPixel(x, y + 1) != platform::rgb(255, 255, 255) ||
                       platform::tekening.getPixel(x, y - 1) != platform::rgb(255, 255, 255);
    std::printf("the canvas %s\n", shown ? "shows it" : "does not show it");

    const int32_t used = store::MAXPOINTER;
    const auto undo = store::undoSlot;
    if (!typeKeys({"o", "Escape"}, 52)) return 7;
    std::printf("O and Esc: %s, %s\n", store::MAXPOINTER == used ? "no new rows" : "rows added",
                store::undoSlot == undo ? "no new undo entry" : "an undo entry");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("outline", qmtest::outlineProbe);
