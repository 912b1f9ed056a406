// The table editor as a user meets it on a real X server (Xvfb started by the test, mouse and
// keys by xdotool): a drawing of three texts opens from File > Recent files; Text > Edit all text
// lines shows the editor beside the main window, which it disables; a click on the first row, a
// Ctrl-click on the second, a width typed and OK change those two lines, not the third, as one
// undo step; Esc closes the editor and gives the window back.
// Before Qt's headers, whose "slots" the segment buffer's member would meet.
#include "store/segmentbuffer.h"

#include "platform/vbrules.h"
#include "render/undoring.h"
#include "shared/commandhooks.h"
#include "shared/mainwindowstate.h"
#include "startup/quillomarkform.h"
#include "store/drawingrows.h"
#include "store/textlines.h"
#include "support/signrecord.h"
#include "support/childprobe.h"
#include "support/fontconfiguration.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "text/multilineform.h"
#include "text/multilineformwindow.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class MultilineFormOnX : public qmtest::QmTest {};

// The test touches no widget itself: it compares the probe's whole output with fixed text. A stage
// that goes wrong prints the values it found instead of its fixed line, so the failed comparison
// shows them.
TEST_F(MultilineFormOnX, TwoRowsChosenWithCtrlTakeATypedWidthAsOneUndoStep) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("multilineform");
    // A skip must be caught before the comparison, where its text would count as a wrong answer.
    if (qmtest::probeSkipped(answer)) GTEST_SKIP() << answer;
    EXPECT_EQ(answer, "opened signs.qlo\n"
                      "opened: three rows, the main window disabled, activeFormId 16\n"
                      "rows 1 and 2 selected: width 100, height -\n"
                      "OK: lines 1 and 2 at width 80, line 3 as it was, one undo step\n"
                      "Esc: the editor closed, the main window back\n");
}

} // namespace

namespace qmtest {

namespace {


} // namespace

// Returns 0 once all stages have run, even if one printed unexpected values. A non-zero code means
// a step failed without which the later ones cannot run.
int multilineformProbe() {
    // Line buffering sends each stage's line out at once, even into a pipe, so a later crash does
    // not lose it.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Declared first and so destroyed last: the font configuration lies inside this folder.
    const ShippedProgramFolder folder;
    const TestFontConfiguration fonts(folder.path() + "/fontconfiguration");
    QM_PROBE_NEED_FACES(fonts, TestFace::dejaVuSans);
    const std::vector<text::TextLineRecord> lines = {signRecord("Open", 100, 100, 40), signRecord("Sale", 100, 250, 60),
                                                     signRecord("Exit", 100, 400, 40)};
    std::vector<store::Row> rows;
    for (size_t i = 0; i < lines.size(); ++i) {
        const text::TextLineRecord& t = lines[i];
        const auto index = static_cast<float>(i + 1);
        // Six rows per text: a head whose 5 equals the number of rows after it, the four corners
        // starting at (x1, y2), and the text's number twice. Numbers count from 1, so lines[0] is
        // textLineAt(1).
        rows.insert(rows.end(), {{-20, 5}, {t.x1, t.y2}, {t.x2, t.y2}, {t.x2, t.y1}, {t.x1, t.y1}, {index, index}});
    }
    commands::QuillomarkForm form;
    if (const int failed = userOpensDrawingOnStandardPlate(form, "signs.qlo", rows, lines)) return failed;
    std::printf("opened signs.qlo\n");
    const auto idle = [] { return commands::commandRunning == 0; };
    namespace m = text::multilineform;

    QAction* editAll = menuItemCaptioned(form.tekstmenuitem, "Edit all text lines");
    if (editAll == nullptr) {
        std::printf("the Text menu lacks Edit all text lines\n");
        return 5;
    }
    // Read after the drawing is open and before the command starts, so only the edit can make the
    // later comparison differ.
    const int16_t undoBefore = store::undoNewest;
    if (!runFromMenu(form, {editAll}, 131)) return 6;
    QWidget* editor = text::multilineformWindow();
    if (editor == nullptr || !pumpUntil([&] { return editor->isVisible(); })) {
        std::printf("the editor did not show\n");
        return 7;
    }
    if (m::Lijst.items.size() == 3 && !form.isEnabled() && commands::activeFormId == 16)
        std::printf("opened: three rows, the main window disabled, activeFormId 16\n");
    else
        std::printf("opened: %zu rows, main window enabled %d, activeFormId %d\n", m::Lijst.items.size(),
                    form.isEnabled(), commands::activeFormId);
    // The picture is only for people to look at; no stage depends on it. The folder is made first
    // because save() does not create one.
    QDir().mkpath(QM_ARTEFACT_DIR);
    editor->grab().save(QString(QM_ARTEFACT_DIR) + "/multilineform.png");

    auto* list = editor->findChild<QListWidget*>("Lijst");
    auto* width = editor->findChild<QLineEdit*>("breedbox");
    auto* ok = editor->findChild<QPushButton*>("okbutton");
    // With fewer than three rows, item(r) could return null for a row clicked below.
    if (list == nullptr || width == nullptr || ok == nullptr || list->count() < 3) {
        std::printf("the editor lacks its controls\n");
        return 8;
    }
    // visualItemRect() is in viewport coordinates, while the mouse needs a place on the screen.
    const auto rowAt = [&](int r) { return list->viewport()->mapToGlobal(list->visualItemRect(list->item(r)).center()); };
    // Ctrl is held only around the second click, which therefore adds row 2 instead of replacing
    // row 1, and is released before the typing that follows.
    userInputDone(mouseTo(rowAt(0)) + QStringList{"click", "1", "sleep", "0.3"} + mouseTo(rowAt(1)) +
                  QStringList{"keydown", "ctrl", "click", "1", "keyup", "ctrl", "sleep", "0.3"});
    pumpUntil([&] { return m::Lijst.selectedCount() == 2; });
    std::printf("rows 1 and 2 selected: width %s, height %s\n", m::breedbox.caption.c_str(),
                m::hoogtebox.caption.c_str());

    // Ctrl+A selects the old 100 so that 80 replaces it instead of joining it. Tab then leaves the
    // field before OK is clicked.
    userInputDone(clickThen(width, {"key", "ctrl+a", "8", "0", "Tab", "sleep", "0.3"}) + clickThen(ok, {}));
    pumpUntil([&] { return text::textLineAt(1).widthPercent == 80 && text::textLineAt(2).widthPercent == 80; });
    const bool changed = text::textLineAt(1).widthPercent == 80 && text::textLineAt(2).widthPercent == 80 &&
                         text::textLineAt(3).widthPercent == 100 && !text::textLinesDiffer(text::textLineAt(3), lines[2]);
    const bool oneStep = store::undoNewest != undoBefore && store::undoCaption == "multiline edit";
    // OK must leave the editor open, as the Esc stage below still types into it.
    if (changed && oneStep && editor->isVisible())
        std::printf("OK: lines 1 and 2 at width 80, line 3 as it was, one undo step\n");
    else
        std::printf("OK: widths %g %g %g, undo %d -> %d '%s', shown %d\n", text::textLineAt(1).widthPercent,
                    text::textLineAt(2).widthPercent, text::textLineAt(3).widthPercent, undoBefore, store::undoNewest,
                    store::undoCaption.c_str(), editor->isVisible());

    // The click puts the keyboard focus in the editor, so that Escape goes there.
    userInputDone(clickThen(width, {"key", "Escape"}));
    // Waits for the command to end as well as the window to hide, since the checks below read the
    // state the command leaves behind.
    pumpUntil([&] { return !editor->isVisible() && idle(); });
    if (!editor->isVisible() && form.isEnabled() && commands::activeFormId == commands::mainFormId)
        std::printf("Esc: the editor closed, the main window back\n");
    else
        std::printf("Esc: shown %d, main window enabled %d, activeFormId %d\n", editor->isVisible(), form.isEnabled(),
                    commands::activeFormId);
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

// The name must match the one the test gives to runProbe.
QM_CHILD_PROBE_REGISTER("multilineform", qmtest::multilineformProbe);
