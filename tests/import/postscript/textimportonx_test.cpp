// An EPS file with texts in a font this computer lacks, imported as a user does it on a real X
// server (Xvfb started by the test, mouse by xdotool): File > Recent files opens the file's
// entry (import type 1), the substitution dialog asks for the font and is answered by clicks
// (Liberation Sans, "always" ticked, OK), the texts arrive as editable text lines, and a click on
// one and Text > Text settings show the chosen font in the text dialog.
// Before Qt's headers, whose "slots" the segment buffer's member would meet.
#include "store/segmentbuffer.h"

#include "commands/commandrunner.h"
#include "platform/files.h"
#include "shared/drawingname.h"
#include "shared/selection.h"
#include "shared/usermessage.h"
#include "startup/quillomarkform.h"
#include "store/drawingrows.h"
#include "store/textlines.h"
#include "support/childprobe.h"
#include "support/fontconfiguration.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "text/fontsubstituteform.h"
#include "text/fontsubstitution.h"
#include "text/fontsubstformwindow.h"
#include "text/fontviewformwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class PostScriptTextsOnX : public qmtest::QmTest {};

TEST_F(PostScriptTextsOnX, TheUserAnswersTheSubstitutionAndTheTextsArriveEditable) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("epstexts");
    if (qmtest::probeSkipped(answer)) GTEST_SKIP() << answer;
    EXPECT_EQ(answer, "asked once for Zapfino-Fantasy, answered Liberation Sans, always\n"
                      "two text lines: Sign and 555-1234 in Liberation Sans, each with its block\n"
                      "kept: Zapfino-Fantasy as Liberation Sans\n"
                      "selected: a text\n"
                      "text settings: Liberation Sans\n");
}

} // namespace

namespace qmtest {

namespace {

const std::string epsFile = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 300 200\n%%EndSetup\n"
                            "0 0 m\n300 0 l\n300 200 l\n0 200 l\n0 0 l\nS\n"
                            "/_Zapfino-Fantasy 40 40 0 0 z\n"
                            "[1 0 0 1 30 120] 0 Tp\n(Sign) Tx\nTO\n"
                            "[1 0 0 1 30 40] 0 Tp\n(555-1234) Tx\nTO\n%%Trailer\n%%EOF\n";

// The middle of a list's row on the screen, or (-1, -1).
QPoint rowOnScreen(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) return {-1, -1};
    list->scrollToItem(found.front());
    return list->viewport()->mapToGlobal(list->visualItemRect(found.front()).center());
}

void click(const QPoint& at) {
    QProcess::execute("xdotool", mouseTo(at) + QStringList{"click", "1"});
}

} // namespace

int epsTextsProbe() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const ShippedProgramFolder folder;
    const TestFontConfiguration fonts(folder.path() + "/fontconfiguration");
    QM_PROBE_NEED_FACES(fonts, TestFace::dejaVuSans, TestFace::liberationSans);
    const std::string path = platform::currentFolder() + "/sign.eps";
    platform::writeFileAtomically(path, epsFile);
    platform::writeTextLines("recent.ini", {path + "' 1", "", "", "", "", "", "", "", "", ""});
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    // The log is hidden at the end, so that the canvas stays free.
    startup::scriptedUserAnswers.push_back(startup::userClicks(1));

    // The substitution dialog answered by clicks, one step each time the dialog has taken the
    // one before: the family row, the "always" box, OK. The click on OK reaches the dialog a
    // while after xdotool has sent it: the dialog counts as asking again only where it was seen
    // closed after that click.
    namespace d = text::fontsubstituteform;
    int step = 0, asked = 0;
    bool closedAfterOk = false;
    std::string askedFor;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QWidget* window = text::fontsubstituteformWindow();
        if (window == nullptr || !window->isVisible() || !d::form.visible) {
            if (step == 3) closedAfterOk = true;
            return;
        }
        auto* families = window->findChild<QListWidget*>("fontequlist");
        auto* always = window->findChild<QCheckBox*>("savecheckbox");
        auto* ok = window->findChild<QPushButton*>("okbutton");
        if (!families || !always || !ok) return;
        if (step == 0) {
            // A click before the dialog is on the screen would be lost.
            if (window->windowHandle() == nullptr || !window->windowHandle()->isExposed()) return;
            ++asked;
            askedFor = d::gevraagdfontlabel.caption;
            const QPoint row = rowOnScreen(families, "Liberation Sans");
            if (row.x() < 0) return;
            click(row);
            step = 1;
        } else if (step == 1 && families->currentItem() && families->currentItem()->text() == "Liberation Sans") {
            click(always->mapToGlobal(always->rect().center()));
            step = 2;
        } else if (step == 2 && d::saveChecked) {
            click(ok->mapToGlobal(ok->rect().center()));
            step = 3;
        } else if (step == 3 && closedAfterOk) {
            ++asked; // asked again
            step = 0;
            closedAfterOk = false;
        }
    });
    answering.start(50);
    if (!clickThroughMenus(form.menuBar(), {form.filemenuitem[12], form.recentfileitem[0]})) return 4;
    if (!pumpUntil([] { return files::drawingFileName == "sign.qlo" && commands::commandRunning == 0; }, 60000)) {
        std::printf("the import did not end: step %d\n", step);
        return 0;
    }
    answering.stop();
    std::printf(asked == 1 && askedFor == "Zapfino-Fantasy" && step == 3
                    ? "asked once for Zapfino-Fantasy, answered Liberation Sans, always\n"
                    : "asked %d times (%s), step %d\n",
                asked, askedFor.c_str(), step);

    // The text lines and their blocks.
    std::vector<std::string> texts;
    std::vector<int32_t> blocks;
    bool allLiberation = true;
    for (int32_t row = 7; row < store::MAXPOINTER;) {
        const store::Row r = store::drawingRows[static_cast<size_t>(row)];
        if (!(r.x < 0)) {
            ++row;
            continue;
        }
        if (r.x == store::textBlockCode) {
            const text::TextLineRecord& t = text::textLineAt(static_cast<int32_t>(store::rowAt(row + 5).x));
            texts.push_back(t.text);
            blocks.push_back(row);
            allLiberation = allLiberation &&
                            text::bytesToTrimmedString({reinterpret_cast<const char*>(t.faceName.data()), 32}) ==
                                "Liberation Sans";
        }
        row += static_cast<int32_t>(r.y) + 1;
    }
    if (texts == std::vector<std::string>{"Sign", "555-1234"} && allLiberation)
        std::printf("two text lines: Sign and 555-1234 in Liberation Sans, each with its block\n");
    else
        std::printf("%zu text lines, Liberation Sans %d\n", texts.size(), allLiberation);

    const auto kept = text::unpackFontSubstitutions(platform::readWholeFile(text::fontSubstitutionFile));
    if (kept.size() == 1 && kept[0].requestedName == "Zapfino-Fantasy" && kept[0].family == "Liberation Sans")
        std::printf("kept: Zapfino-Fantasy as Liberation Sans\n");
    else
        std::printf("kept: %zu answers\n", kept.size());
    if (blocks.empty()) return 0;

    // A click on the first text's bottom-left corner selects it.
    const store::Row corner = store::rowAt(blocks[0] + 1);
    userDoesUntil(mouseTo(drawingPointOnScreen(form, corner.x, corner.y)) + QStringList{"click", "1", "sleep", "0.3"},
                  [] { return commands::commandRunning == 0 && edit::aantalfiguren == 1; });
    std::printf(edit::tekstgeselekteerd == 1 ? "selected: a text\n" : "selected: %d figures, %d texts\n",
                edit::aantalfiguren, edit::tekstgeselekteerd);

    QAction* settings = menuItemCaptioned(form.tekstmenuitem, "Text settings");
    QWidget* dialog = text::fontviewformWindow();
    if (settings == nullptr || dialog == nullptr || !clickThroughMenus(form.menuBar(), {settings})) return 5;
    if (!pumpUntil([&] { return dialog->isVisible(); })) {
        std::printf("the text dialog did not show\n");
        return 0;
    }
    auto* families = dialog->findChild<QListWidget*>("fontfamilielistbox");
    pumpUntil([&] { return families && families->currentItem(); });
    std::printf("text settings: %s\n",
                families && families->currentItem() ? families->currentItem()->text().toStdString().c_str() : "none");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("epstexts", qmtest::epsTextsProbe);
