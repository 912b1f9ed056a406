// The list of font substitutions as a user meets it on a real X server (Xvfb started by the
// test, mouse by xdotool): Text > Text settings, the dialog's substitution-list button shows the
// kept answers of a prepared "QloFontsubstitute.ini" and this run's answer; a kept line
// selected, Delete and OK leave the file without it and give the text dialog back.
// Before Qt's headers, whose "slots" the segment buffer's member would meet.
#include "store/segmentbuffer.h"

#include "platform/files.h"
#include "shared/mainwindowstate.h"
#include "startup/quillomarkform.h"
#include "support/childprobe.h"
#include "support/fontconfiguration.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "text/fontsubstitution.h"
#include "text/fontsubstlistform.h"
#include "text/fontsubstformwindow.h"
#include "text/fontviewform.h"
#include "text/fontviewformwindow.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <string>

namespace {

class FontSubstListOnX : public qmtest::QmTest {};

// The expected text is the probe's whole success output. Where a check fails, the probe prints the
// values it found instead, so the mismatch itself shows what went wrong.
TEST_F(FontSubstListOnX, AKeptAnswerSelectedIsDeletedFromTheFile) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("fontsubstlist");
    if (qmtest::probeSkipped(answer)) GTEST_SKIP() << answer;
    EXPECT_EQ(answer, "listed: 3 lines, this run's answer with temp:\n"
                      "deleted: Futura gone from the file, Optima kept\n"
                      "OK: list closed, text dialog enabled\n");
}

} // namespace

namespace qmtest {

namespace {

// The weight stays 400 even for an entry with the style "Bold"; nothing below depends on it. The
// normalised name comes from the program's own function, so it cannot drift from the requested
// name.
text::FontSubstitution kept(const std::string& name, const std::string& family, const std::string& style) {
    text::FontSubstitution e;
    e.requestedName = name;
    e.normalisedName = text::normaliseFontName(name);
    e.family = family;
    e.style = style;
    e.weight = 400;
    return e;
}

} // namespace

// Each early return has its own number, 3 to 10, naming the step that could not be done. Zero
// means only that the steps were gone through; whether they went well is told by the printed
// lines.
int fontsubstlistProbe() {
    // Standard output into a pipe is normally fully buffered. Line buffering sends each finished
    // line at once, so the lines before a crash are not lost.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const ShippedProgramFolder folder;
    const TestFontConfiguration fonts(folder.path() + "/fontconfiguration");
    QM_PROBE_NEED_FACES(fonts, TestFace::dejaVuSans);
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    QWidget* dialog = text::fontviewformWindow();
    if (dialog == nullptr) return 4;
    // Prepared in the program folder, the current one.
    text::writeSubstitutionList({kept("Optima", "DejaVu Sans", "Bold"), kept("Futura", "DejaVu Sans", "Book")});
    // This answer goes into the session's list and not into the file, so it makes the third line,
    // the one marked "temp:", after the two from the file.
    text::sessionFontSubstitutions.push_back(kept("Gill", "DejaVu Sans", "Book"));

    QAction* settings = menuItemCaptioned(form.tekstmenuitem, "Text settings");
    if (settings == nullptr || !clickThroughMenus(form.menuBar(), {settings})) return 5;
    if (!pumpUntil([&] { return dialog->isVisible(); })) return 6;
    auto* listButton = dialog->findChild<QPushButton*>("fontsubstshowbutton");
    if (listButton == nullptr) return 7;
    userInputDone(clickThen(listButton, {}));
    // The click comes from outside the process, so the window may not exist yet; the null test has
    // to come before the question whether it is visible.
    if (!pumpUntil([] { return text::fontsubstlistformWindow() != nullptr && text::fontsubstlistformWindow()->isVisible(); })) {
        std::printf("the list did not show\n");
        return 8;
    }
    QWidget* listWindow = text::fontsubstlistformWindow();
    auto* lines = listWindow->findChild<QListWidget*>("substlistbox");
    auto* del = listWindow->findChild<QPushButton*>("deletebutton");
    auto* ok = listWindow->findChild<QPushButton*>("okbutton");
    if (lines == nullptr || del == nullptr || ok == nullptr) return 9;
    // Nothing is selected yet, so Delete must be disabled, and the text dialog must be disabled
    // while the list is open.
    if (lines->count() == 3 && lines->item(2)->text().startsWith("temp: Gill*") && !del->isEnabled() && !dialog->isEnabled())
        std::printf("listed: 3 lines, this run's answer with temp:\n");
    else
        std::printf("listed: %d lines, delete enabled %d, text dialog enabled %d\n", lines->count(), del->isEnabled(),
                    dialog->isEnabled());

    // Optima was written first, yet Futura is expected in row 0, so the rows do not follow the
    // order of the file.
    QListWidgetItem* futura = lines->count() > 0 ? lines->item(0) : nullptr;
    if (futura == nullptr || !futura->text().startsWith("Futura*")) return 10;
    // The item's rectangle is in the viewport's coordinates. Mapping it from the list widget
    // itself would leave out the frame.
    const QPoint at = lines->viewport()->mapToGlobal(lines->visualItemRect(futura).center());
    userInputDone(mouseTo(at) + QStringList{"click", "1", "sleep", "0.5"});
    pumpUntil([&] { return del->isEnabled(); });
    userInputDone(clickThen(del, {}));
    // Reads the file afresh at each call, so the checks below see what is on disk and not what the
    // list window holds.
    const auto fileEntries = [] {
        return text::unpackFontSubstitutions(platform::readWholeFile(text::fontSubstitutionFile));
    };
    pumpUntil([&] { return fileEntries().size() == 1; });
    const auto left = fileEntries();
    // Of three lines two remain on screen, Optima and the session's Gill, while the file goes from
    // two entries to one.
    if (left.size() == 1 && left[0].requestedName == "Optima" && lines->count() == 2)
        std::printf("deleted: Futura gone from the file, Optima kept\n");
    else
        std::printf("deleted: %zu entries in the file, %d lines\n", left.size(), lines->count());

    userInputDone(clickThen(ok, {}));
    pumpUntil([&] { return !listWindow->isVisible() && dialog->isEnabled(); });
    // Both the Qt window and the form state behind it must be enabled again.
    if (!listWindow->isVisible() && dialog->isEnabled() && text::fontviewform::form.enabled)
        std::printf("OK: list closed, text dialog enabled\n");
    else
        std::printf("OK: list shown %d, text dialog enabled %d\n", listWindow->isVisible(), dialog->isEnabled());
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

// The name must be the one the test passes to runProbe.
QM_CHILD_PROBE_REGISTER("fontsubstlist", qmtest::fontsubstlistProbe);
