// The text dialog as a user meets it on a real X server (Xvfb started by the test, mouse and keys
// by xdotool): on a typed text, selected, Text > Text settings opens the dialog beside the main
// window, which it disables; a click on the Bold style, a new height typed into its box and OK
// store the text in that style and height with its block's corners, one undo step; opened again
// and left with Esc, nothing changes and no undo step stays. With the stroke fonts chosen by
// their kind's drop-down and a click on the shipped font, the dialog lists them under their own
// heading, shows the font kind whole and draws the sample in the preview.
// Before Qt's headers, whose "slots" the segment buffer's member would meet.
#include "store/segmentbuffer.h"

#include "platform/canvas.h"
#include "platform/canvaswidget.h"
#include "platform/vbrules.h"
#include "render/undoring.h"
#include "shared/mainwindowstate.h"
#include "shared/units.h"
#include "shared/view.h"
#include "startup/quillomarkform.h"
#include "store/defaulttextline.h"
#include "shared/commandhooks.h"
#include "store/drawingrows.h"
#include "store/textlines.h"
#include "support/childprobe.h"
#include "support/controlfit.h"
#include "support/fontconfiguration.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "text/fontviewform.h"
#include "text/fontviewformwindow.h"
#include "text/textengine.h"
#include "text/textfigures.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each test starts a virtual screen, runs a registered probe by name on it and compares everything
// the probe printed with the expected lines. The probe builds the real main window, sends mouse
// and key input to it and reads the shared state the program leaves behind: the stored text, the
// undo position, the dialog's form and the busy flag. Where a check passes the probe prints a
// fixed sentence, and where it fails it prints the values found, so a failing comparison shows
// what went wrong. The order of steps matters, since each one works on what the step before left.
class FontViewFormOnX : public qmtest::QmTest {};

TEST_F(FontViewFormOnX, AStyleAndHeightChosenAreStoredOnOkAndEscChangesNothing) {
    qmtest::VirtualDisplay screen;
    // No screen means no verdict: the reason goes into the skip.
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("fontviewform");
    // The probe itself can decline to run, and its answer then becomes the reason for the skip.
    if (qmtest::probeSkipped(answer)) GTEST_SKIP() << answer;
    // The whole output is compared, so a line that is missing, extra or out of order fails the
    // test as a wrong one does.
    EXPECT_EQ(answer, "typed: Sign\n"
                      "opened beside the main window, which is disabled; activeFormId 13\n"
                      "OK: Bold, height 30, corners rewritten, one undo step, menus back\n"
                      "Esc: nothing changed, no undo step, menus back\n");
}

TEST_F(FontViewFormOnX, AChosenStrokeFontIsListedUnderItsHeadingShownWholeAndPreviewed) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("fontviewformstroke");
    if (qmtest::probeSkipped(answer)) GTEST_SKIP() << answer;
    // The heading is compared to the space, its number included; the probe puts just one stroke
    // font in the folder.
    EXPECT_EQ(answer, "stroke font chosen: Quillomark Single Line\n"
                      "heading: Own stroke fonts   1\n"
                      "preview drawn\n"
                      "every text whole\n");
}

} // namespace

namespace qmtest {

namespace {

// The four rows after the text's own row must hold its box's corners in this order. With x1 = 1,
// x2 = 5, y1 = 2 and y2 = 3 they are (1, 3), (5, 3), (5, 2) and (1, 2). The floats are compared
// exactly, so corners left from the old height do not pass.
bool cornersFollow(const text::TextLineRecord& t, int32_t row) {
    const auto at = [&](int32_t k, float x, float y) { return store::rowAt(row + k).x == x && store::rowAt(row + k).y == y; };
    return at(1, t.x1, t.y2) && at(2, t.x2, t.y2) && at(3, t.x2, t.y1) && at(4, t.x1, t.y1);
}

} // namespace

// A step the rest depends on ends the probe with its own number, 3 to 12, which tells where it
// stopped. A wrong result that does not block the next step only changes the printed line.
int fontviewformProbe() {
    // Line buffering sends each line out as it is finished, so the lines already printed are not
    // lost if the probe dies later.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const ShippedProgramFolder folder;
    // Declared after the folder it lies in and before the form, so on return the form goes first,
    // then the fonts, then the folder.
    const TestFontConfiguration fonts(folder.path() + "/fontconfiguration");
    QM_PROBE_NEED_FACES(fonts, TestFace::dejaVuSans, TestFace::dejaVuSansBold);
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    QWidget* dialog = text::fontviewformWindow();
    if (dialog == nullptr) {
        std::printf("the text dialog's window was not made by the load\n");
        return 4;
    }
    // Zero means that no command is running; results are read only once this holds.
    const auto idle = [] { return commands::commandRunning == 0; };

    // Text > Type text: "Sign" in DejaVu Sans, height 20.
    text::TextLineRecord& d = text::defaultTextLine;
    // d is a reference, so this resets the shared default record itself, and the typed text does
    // not depend on what was there before. Weight 400 and height 20 differ from the 700 and 30
    // checked later, so an OK that stores nothing cannot pass.
    d = text::TextLineRecord{};
    d.fontKind = 1;
    text::stringToFaceName(d, "DejaVu Sans");
    d.weight = 400;
    d.widthPercent = 100;
    d.interline = 1.5f;
    d.height = 20;
    d.outputMode = 2;
    QAction *typeText = nullptr, *settings = nullptr, *selectAll = nullptr;
    if (!findMenuItems({{typeText, form.tekstmenuitem, "Type text"},
                        {settings, form.tekstmenuitem, "Text settings"},
                        {selectAll, form.figuurmenuItem, "Select all"}}))
        return 5;
    // The index goes in as 1 and comes back as -1 when there is no text. Asking for an idle
    // program as well keeps a text still being typed from counting as stored.
    const auto typedStored = [&] {
        int16_t index = 1;
        text::findTextFigure(index);
        return idle() && index != -1 && text::textLineAt(1).text == "Sign";
    };
    // One run of input: the pointer goes to the drawing point, "t" starts the command, the click
    // sets the place, and Escape ends the typing. The pauses give the program time to take in each
    // step before the next arrives.
    userDoesUntil(mouseTo(drawingPointOnScreen(form, 200, 200)) + QStringList{"sleep", "0.3", "key", "t", "sleep", "0.5", "click",
                                                                   "1", "sleep", "0.5", "key", "--delay", "150",
                                                                   "shift+s", "i", "g", "n", "Escape"},
                  typedStored);
    // Tested again after the input, so that a text that never arrived is reported with what was
    // stored instead.
    if (!typedStored()) {
        std::printf("typed: \"%s\"\n", text::textLineAt(1).text.c_str());
        return 6;
    }
    std::printf("typed: Sign\n");
    int16_t index = 1;
    // Called for its side effect: it leaves store::curRow on the text's row. That row is kept at
    // once, because curRow is shared and later commands may move it.
    text::findTextFigure(index);
    const int32_t blockRow = store::curRow;
    if (!runFromMenu(form, {selectAll}, 111)) return 7;

    // Text > Text settings.
    const int16_t undoBefore = store::undoNewest;
    // The command ends with the dialog holding the window (busy until its OK or Cancel).
    if (!clickThroughMenus(form.menuBar(), {settings})) return 8;
    if (!pumpUntil([&] { return dialog->isVisible(); })) {
        std::printf("the dialog did not show\n");
        return 9;
    }
    const QPoint expected(commands::pixelsOfTwips(commands::mainWindowLeft + 1400),
                          commands::pixelsOfTwips(commands::mainWindowTop + 300));
    // The dialog must stand 1400 twips to the right of the main window's corner and 300 below it:
    // with mainWindowLeft at 300, form.left has to be 1700.
    const bool placed = text::fontviewform::form.left == vb::CLng(commands::mainWindowLeft + 1400) &&
                        text::fontviewform::form.top == vb::CLng(commands::mainWindowTop + 300);
    if (placed && !form.isEnabled() && commands::activeFormId == 13)
        std::printf("opened beside the main window, which is disabled; activeFormId 13\n");
    else
        std::printf("opened at %d %d (expected %d %d), main window enabled %d, activeFormId %d\n",
                    text::fontviewform::form.left, text::fontviewform::form.top, expected.x(), expected.y(),
                    form.isEnabled(), commands::activeFormId);

    // The dialog as shown, kept among the test artefacts for a look at its layout.
    QDir().mkpath(QM_ARTEFACT_DIR);
    // Taken before any click, so the picture shows the dialog as it opened and exists even when a
    // later step fails.
    dialog->grab().save(QString(QM_ARTEFACT_DIR) + "/fontviewform.png");

    // A click on Bold, the height box, OK.
    auto* styles = dialog->findChild<QListWidget*>("fontstylelistbox");
    auto* height = dialog->findChild<QLineEdit*>("hoogtebox");
    auto* ok = dialog->findChild<QPushButton*>("okbutton");
    QListWidgetItem* bold = nullptr;
    // A missing list ends the loop at once and leaves bold null, so the check that follows covers
    // the list too.
    for (int r = 0; styles != nullptr && r < styles->count(); ++r)
        if (styles->item(r)->text() == "Bold") bold = styles->item(r);
    if (bold == nullptr || height == nullptr || ok == nullptr) {
        std::printf("the dialog lacks its controls (Bold listed: %d)\n", bold != nullptr);
        return 10;
    }
    // Item rectangles are in the viewport's coordinates; mapping them from the list itself would
    // be off by its frame.
    const QPoint boldAt = styles->viewport()->mapToGlobal(styles->visualItemRect(bold).center());
    // Ctrl+A selects the old height so that "30" replaces it instead of being added to it. OK
    // comes last, after a pause in which the dialog can take in the new value.
    userInputDone(mouseTo(boldAt) + QStringList{"click", "1", "sleep", "0.5"} +
                  clickThen(height, {"key", "ctrl+a", "3", "0"}) + QStringList{"sleep", "0.3"} +
                  clickThen(ok, {}));
    // A hidden dialog is not enough: the command must have ended too before the record, the undo
    // position and the menus are read. A timeout shows in the checks that follow.
    pumpUntil([&] { return !text::fontviewform::form.visible && idle(); });
    const text::TextLineRecord& t = text::textLineAt(1);
    // The box takes the height in the user's unit and the record holds it converted. With a factor
    // of 1 and a unitCm of 2, for example, 30 would be stored as 15. The comparison leaves 0.001
    // for float rounding.
    const float expectedHeight = static_cast<float>(30.0 * startup::displayUnitFactor / store::unitCm);
    const bool stored = t.weight == 700 && std::abs(t.height - expectedHeight) < 0.001f && cornersFollow(t, blockRow);
    const bool menusBack = form.isEnabled() && commands::filemenu.enabled;
    if (!text::fontviewform::form.visible && stored && store::undoNewest != undoBefore && menusBack) {
        std::printf("OK: Bold, height 30, corners rewritten, one undo step, menus back\n");
    } else {
        std::printf("OK: dialog %s, style row %d, height box '%s'\n", dialog->isActiveWindow() ? "active" : "inactive",
                    styles->currentRow(), qPrintable(height->text()));
        std::printf("OK: shown %d, weight %d, height %g, corners %d, undo %d -> %d, menus %d\n",
                    text::fontviewform::form.visible, t.weight, t.height, cornersFollow(t, blockRow), undoBefore,
                    store::undoNewest, menusBack);
    }

    // Again, and Esc.
    const text::TextLineRecord before = t;
    // A new starting point, since the OK has moved the undo position.
    const int16_t undoAfterOk = store::undoNewest;
    if (!clickThroughMenus(form.menuBar(), {settings})) return 11;
    if (!pumpUntil([&] { return dialog->isVisible(); })) return 12;
    // The 99 is typed so that there is a pending change for Esc to drop; leaving an untouched
    // dialog would prove little.
    userInputDone(clickThen(height, {"key", "ctrl+a", "9", "9", "Escape"}));
    pumpUntil([&] { return !text::fontviewform::form.visible && idle(); });
    const bool unchanged = !text::textLinesDiffer(text::textLineAt(1), before) && cornersFollow(text::textLineAt(1), blockRow);
    if (!text::fontviewform::form.visible && unchanged && store::undoNewest == undoAfterOk && form.isEnabled() &&
        commands::filemenu.enabled)
        std::printf("Esc: nothing changed, no undo step, menus back\n");
    else
        std::printf("Esc: shown %d, unchanged %d, undo %d -> %d, main enabled %d\n", text::fontviewform::form.visible,
                    unchanged, undoAfterOk, store::undoNewest, form.isEnabled());
    std::fflush(stdout);
    return 0;
}

// The dialog for the next text, the stroke fonts chosen as a user chooses them.
int fontviewformStrokeProbe() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const ShippedProgramFolder folder;
    // The subfolder has to exist before the copy. Only this one font is put in it, which the later
    // wait for a list of exactly one row relies on.
    QDir().mkpath(QString::fromStdString(folder.path() + "/qlofonts"));
    folder.copyShippedFile("qlofonts/QMLINE.QLF", "qlofonts/QMLINE.QLF");
    const TestFontConfiguration fonts(folder.path() + "/fontconfiguration");
    QM_PROBE_NEED_FACES(fonts, TestFace::dejaVuSans);
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    QWidget* dialog = text::fontviewformWindow();
    QAction* settings = nullptr;
    if (dialog == nullptr || !findMenuItems({{settings, form.tekstmenuitem, "Text settings"}})) return 4;
    // No text is typed or selected here, so the choices are read from text::currentTextLine and
    // not from a stored text. The probe ends without pressing OK.
    if (!clickThroughMenus(form.menuBar(), {settings})) return 5;
    if (!pumpUntil([&] { return dialog->isVisible(); })) {
        std::printf("the dialog did not show\n");
        return 6;
    }
    namespace f = text::fontviewform;
    auto* kind = dialog->findChild<QComboBox*>("soortfontbox");
    auto* strokeFonts = dialog->findChild<QListWidget*>("qlofontslist");
    // A drop-down that exists but is hidden counts as missing, since a user could not click it.
    if (kind == nullptr || strokeFonts == nullptr || !kind->isVisible()) {
        std::printf("the font kinds are not offered\n");
        return 7;
    }
    // The preview of the system font the dialog opened with.
    const platform::Canvas systemPreview = f::outpicture;
    // The click opens the drop-down, Down moves one row and Return takes it, so the stroke fonts
    // must come directly after the kind the dialog opened with.
    userInputDone(clickThen(kind, {"key", "Down", "Return"}) + QStringList{"sleep", "0.5"});
    if (!pumpUntil([&] { return strokeFonts->isVisible() && strokeFonts->count() == 1; })) {
        std::printf("the stroke fonts are not listed (kind row %d)\n", kind->currentIndex());
        return 8;
    }
    // A click near the row's start.
    const QRect rowRect = strokeFonts->visualItemRect(strokeFonts->item(0));
    const QPoint row = strokeFonts->viewport()->mapToGlobal(QPoint(rowRect.left() + 20, rowRect.center().y()));
    userInputDone(mouseTo(row) + QStringList{"click", "1", "sleep", "0.5"});
    pumpUntil([] { return text::ownFontActive == -1; });
    auto* sample = dialog->findChild<QWidget*>("TxtSample");
    if (sample == nullptr) return 9;
    // Ctrl+A makes the typed word replace the sample text, so that the wait for exactly "Sign" can
    // end.
    userInputDone(clickThen(sample, {"key", "--delay", "150", "ctrl+a", "shift+s", "i", "g", "n"}) +
                  QStringList{"sleep", "0.5"});
    pumpUntil([] { return text::currentTextLine.text == "Sign"; });
    // The flag alone does not say which font is in use, so the path is compared too. It has the
    // program's own drive form, not the path of the test folder.
    if (text::ownFontActive == -1 && text::strokeFontPathOf(text::currentTextLine) == "c:\\qlofonts\\QMLINE.QLF")
        std::printf("stroke font chosen: Quillomark Single Line\n");
    else
        std::printf("stroke font not chosen: '%s'\n", text::strokeFontPathOf(text::currentTextLine).c_str());

    // The headings as the window shows them.
    for (const char* name : {"fontslabel", "qloflistlabel"})
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->objectName() == name && label->isVisible())
                std::printf("heading: %s\n", qPrintable(label->text()));

    // The sample in the stroke font: ink, and not the system font's picture.
    int32_t ink = 0, changed = 0;
    for (int32_t y = 0; y < f::outpictureHeight; ++y)
        for (int32_t x = 0; x < f::outpictureWidth; ++x) {
            // Both counts are needed: a preview that was never redrawn has ink but no changed
            // pixel, and one that was only wiped has changed pixels but no ink.
            if (f::outpicture.getPixel(x, y) == 0) ++ink;
            if (f::outpicture.getPixel(x, y) != systemPreview.getPixel(x, y)) ++changed;
        }
    if (ink > 0 && changed > 0)
        std::printf("preview drawn\n");
    else
        std::printf("preview of '%s': %d pixels of ink, %d changed\n", text::currentTextLine.text.c_str(), ink, changed);

    QDir().mkpath(QM_ARTEFACT_DIR);
    dialog->grab().save(QString(QM_ARTEFACT_DIR) + "/fontviewform-stroke.png");
    std::vector<std::string> report;
    checkControlFit("text dialog, stroke fonts", dialog, {{"qloflistlabel"}, {}}, report);
    // An empty report is the pass; otherwise its lines are printed and turn up in the test's
    // comparison.
    if (report.empty()) std::printf("every text whole\n");
    for (const std::string& line : report) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

// The names must match the strings the tests pass to runProbe.
QM_CHILD_PROBE_REGISTER("fontviewform", qmtest::fontviewformProbe);
QM_CHILD_PROBE_REGISTER("fontviewformstroke", qmtest::fontviewformStrokeProbe);
