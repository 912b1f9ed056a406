// The import log window on the offscreen platform: where it stands beside the main window, that
// each remark shows at once, that a key typed into it reaches the running import, and that the
// next import starts with an empty log.
#include "import/postscript/importlog.h"

#include "import/postscript/impcommentform.h"
#include "import/postscript/importfile.h"
#include "import/postscript/prescans.h"
#include "platform/clock.h"
#include "platform/formwindows.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/usermessage.h"
#include "support/testenv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

#include <chrono>
#include <thread>

namespace {

class ImportLogWindow : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        commands::twipsPerPixel = 15;
        commands::mainWindowLeft = 1500;
        commands::mainWindowTop = 1500;
        commands::mainWindowWidth = 9500;
        commands::tekeningPlace.top = 40;
        postscript::loadImportLog();
        window = postscript::impcommentWindow();
        text = window->findChild<QPlainTextEdit*>("Text1");
    }

    static void settle() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    QString label(const char* name) const { return window->findChild<QLabel*>(name)->text(); }

    QWidget* window = nullptr;
    QPlainTextEdit* text = nullptr;
};

// Counts the paint events of the log's box and keeps the box's text at the last one.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QPlainTextEdit* box) : box_(box) {}
    int paints = 0;
    QString painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted = box_->toPlainText();
        }
        return false;
    }

  private:
    QPlainTextEdit* box_;
};

// Longer than a frame of the screen.
void waitAFrame() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

TEST_F(ImportLogWindow, AnImportPlacesItBesideTheMainWindowWithAFreshLog) {
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(platform::formWindowLoaded(postscript::impcommentFormId));
    EXPECT_FALSE(window->isVisible());

    postscript::prepareImportLog("C:\\art\\logo.eps");
    postscript::showImportLog();
    settle();
    EXPECT_TRUE(window->isVisible());
    // The right edge 150 twips beyond the main window's, the top at the canvas.
    EXPECT_EQ(postscript::impcommentform.form.left, 1500 + 9500 - 4680 + 150);
    EXPECT_EQ(postscript::impcommentform.form.top, 1500 + 40 * 15);
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint((1500 + 9500 - 4680 + 150) / 15, (1500 + 600) / 15));
    EXPECT_EQ(window->windowTitle(), "EPS PostScript level 3 filter ");
    EXPECT_EQ(label("Label1"), QString::fromStdString("importing " + dir + "/art/logo.eps")); // as it lies here
    // The log lies whole inside the window, its scroll bars with it.
    EXPECT_EQ(text->geometry().topLeft(), QPoint(60 / 15, 840 / 15));
    EXPECT_TRUE(window->rect().contains(text->geometry())) << text->geometry().bottom();
    EXPECT_EQ(window->findChild<QLabel*>("Label3")->geometry(), QRect(120 / 15, 480 / 15, 4455 / 15, 255 / 15));
    EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // A log and its labels filled, then the next import.
    postscript::appendImportComment("first remark");
    postscript::impcommentform.Label2.caption = "|||";
    postscript::impcommentform.Label3.caption = "size  1 2 3 4";
    postscript::refreshImportLog();
    EXPECT_EQ(label("Label2"), "|||");
    postscript::prepareImportLog("C:\\art\\second.eps");
    EXPECT_EQ(postscript::impcommentform.Text1.caption, "");
    EXPECT_EQ(text->toPlainText(), "");
    EXPECT_EQ(label("Label2"), "");
    EXPECT_EQ(label("Label3"), "");
    EXPECT_EQ(label("Label1"), QString::fromStdString("importing " + dir + "/art/second.eps"));

    // The close box hides it; the exit unloads it.
    window->close();
    EXPECT_FALSE(postscript::impcommentVisible);
    platform::unloadFormWindow(postscript::impcommentFormId);
    EXPECT_FALSE(platform::formWindowLoaded(postscript::impcommentFormId));
}

TEST_F(ImportLogWindow, EachRemarkShowsAtOnce) {
    postscript::prepareImportLog("a.eps");
    postscript::showImportLog();
    settle();
    PaintCounter counter(text);
    text->viewport()->installEventFilter(&counter);
    for (int i = 1; i <= 3; ++i) {
        waitAFrame();
        const int before = counter.paints;
        postscript::appendImportComment("remark " + std::to_string(i));
        // No event is processed in between: the box holds the remark and has been painted.
        EXPECT_GT(counter.paints, before) << i;
        EXPECT_TRUE(counter.painted.endsWith(QString("remark %1\n").arg(i))) << i;
    }
    EXPECT_EQ(postscript::impcommentRepaints, 3);
    EXPECT_EQ(postscript::impcommentform.Text1.caption, "remark 1\r\nremark 2\r\nremark 3\r\n");
    // impPrint adds without painting at once.
    const int before = counter.paints;
    postscript::impPrint("quiet");
    EXPECT_EQ(counter.paints, before);
    EXPECT_EQ(text->toPlainText(), "remark 1\nremark 2\nremark 3\nquiet\n");
    EXPECT_EQ(postscript::impcommentRepaints, 3);
}

// Remarks that follow each other within a frame of the screen are painted once for the frame,
// and go into the box then: the last of them shows when the frame has passed, at the first event
// pump after it, or before a pause at once. A pump within the frame paints nothing of the window.
TEST_F(ImportLogWindow, RemarksInOneFrameShowWhenTheFrameHasPassedOrBeforeAPause) {
    postscript::prepareImportLog("a.eps");
    postscript::showImportLog();
    settle();
    PaintCounter counter(text);
    text->viewport()->installEventFilter(&counter);
    const struct {
        const char* shownBy;
        void (*show)();
    } cases[] = {
        {"a pump a frame on",
         [] {
             waitAFrame();
             QCoreApplication::processEvents();
         }},
        {"a pause", [] { commands::pause(0.1f); }},
    };
    for (const auto& c : cases) {
        waitAFrame();
        for (int i = 1; i <= 3; ++i)
            postscript::appendImportComment(std::string(c.shownBy) + " " + std::to_string(i));
        EXPECT_TRUE(counter.painted.endsWith(QString("%1 1\n").arg(c.shownBy))) << c.shownBy;
        // The later remarks wait for that paint to go into the box, all in one piece.
        EXPECT_TRUE(text->toPlainText().endsWith(QString("%1 1\n").arg(c.shownBy))) << c.shownBy;
        const int paints = counter.paints;
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.paints, paints) << c.shownBy << ": a pump within the frame";
        c.show();
        EXPECT_TRUE(counter.painted.endsWith(QString("%1 3\n").arg(c.shownBy))) << c.shownBy;
    }
}

// The line loop's progress marks reach the window with the next pump, or with a remark before it.
TEST_F(ImportLogWindow, ProgressMarksShowWithTheNextPumpOrRemark) {
    postscript::prepareImportLog("a.eps");
    postscript::showImportLog();
    settle();
    const struct {
        const char* shownBy;
        void (*show)();
    } cases[] = {
        {"the next pump", [] { postscript::pumpImportEvents(); }},
        {"a remark", [] { postscript::impPrint("remark"); }},
    };
    for (const auto& c : cases) {
        postscript::impcommentform.Label2.caption = std::string("|| ") + c.shownBy;
        postscript::noteImportProgress();
        platform::advanceMonotonicClock(1);
        c.show();
        EXPECT_EQ(label("Label2"), QString("|| ") + c.shownBy);
    }
}

TEST_F(ImportLogWindow, KeysTypedIntoItReachTheImportAndEscAsksWhetherToGoOn) {
    startup::languageTexts[38] = "Go on?";
    postscript::prepareImportLog("a.eps");
    postscript::showImportLog();
    window->activateWindow();
    settle();
    EXPECT_EQ(commands::activeFormId, postscript::impcommentFormId);

    // Any key is stored as the last key.
    QCoreApplication::postEvent(text, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    settle();
    EXPECT_EQ(commands::lastKeyCode, 'a');
    EXPECT_EQ(text->toPlainText(), ""); // the log takes no typing

    // Esc reaches the search for the drawing start while it runs, which asks.
    commands::lastKeyCode = 0;
    std::string bytes = "%!PS\n";
    for (int i = 0; i < 60; ++i)
        bytes += "% line\n";
    postscript::ImportFile file;
    file.open(writeFile("esc.eps", bytes + "%%EndSetup\n"));
    QCoreApplication::postEvent(text, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b"));
    startup::scriptedUserAnswers.push_back(startup::userClicks(2));
    int64_t position = 1;
    std::string creator;
    postscript::findDrawingStart(file, postscript::drawingSearchImport, position, creator);
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "Go on?");
    EXPECT_EQ(position, postscript::drawingSearchStopped);
    EXPECT_EQ(commands::lastKeyCode, 0);
}

TEST_F(ImportLogWindow, FocusRequestsGiveItTheFocus) {
    postscript::showImportLog();
    settle();
    postscript::focusImportLog();
    settle();
    EXPECT_EQ(postscript::impcommentFocusRequests, 1);
    EXPECT_TRUE(window->isActiveWindow());
    postscript::hideImportLog();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
