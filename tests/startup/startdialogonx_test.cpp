// The built program started as a new user starts it, on a real X server (Xvfb started by the
// test, clicks and keys by xdotool), with its home and XDG folders in the test's folder: the
// start dialog comes up over a program folder seeded from the shipped files, OK opens the
// language list, EN is chosen, OK opens the plotter panel, the first Esc closes the panel and
// the second ends the program without writing its settings.
#include "support/childprobe.h"
#include "support/newuser.h"
#include "support/testenv.h"
#include "support/virtualdisplay.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class StartDialogOnX : public qmtest::QmTest {
  protected:
    // Runs xdotool with the display of the test's server; its standard output.
    QString xdotool(const QStringList& args, int* exitCode = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", screen.display());
        p.setProcessEnvironment(env);
        p.start("xdotool", args);
        p.waitForFinished(30000);
        if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Clicks at a place of the dialog's client area, in pixels.
    void click(const QString& window, int x, int y) {
        xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y), "click", "1"});
    }
    // Saves the screen when QM_SHOTS_DIR names a folder (to look at, not to check).
    void shot(const std::string& name) {
        const QByteArray folder = qgetenv("QM_SHOTS_DIR");
        if (folder.isEmpty()) return;
        QProcessEnvironment env;
        env.insert("QM_SHOT_FILE", QString::fromUtf8(folder) + "/" + QString::fromStdString(name));
        screen.runProbe("screenshot", env);
    }
    // Long enough for the program, built with the sanitizers, on a machine busy with other tests.
    bool waitFor(const std::function<bool()>& done) { return qmtest::pumpUntil(done, 120000); }
    // Lets the program answer for a while (it paints, opens lists, writes files).
    static void settle(int milliseconds) { qmtest::pumpUntil([] { return false; }, milliseconds); }
    static qint64 sizeOf(const std::string& path) { return QFile(QString::fromStdString(path)).size(); }
    // Starts the built program as a new user whose home lies in the test's folder.
    void startAsNewUser(QProcess& quillomark) {
        QProcessEnvironment env = qmtest::newUserEnvironment(dir, QProcessEnvironment::systemEnvironment());
        env.insert("DISPLAY", screen.display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
        quillomark.setProcessEnvironment(env);
        quillomark.start(QM_PROGRAM_PATH, {});
    }
    // Starts the program as a new user and waits until its start dialog shows and has painted.
    void startDialogOfANewUser(QProcess& quillomark, QString& window) {
        startAsNewUser(quillomark);
        ASSERT_TRUE(quillomark.waitForStarted(10000));
        int found = 1;
        window = xdotool({"search", "--sync", "--onlyvisible", "--name", "Quillomark"}, &found);
        ASSERT_EQ(found, 0) << "the start dialog did not show";
        settle(500); // let it paint
    }

    qmtest::VirtualDisplay screen;
};

TEST_F(StartDialogOnX, ANewUserChoosesALanguageOpensThePlotterPanelAndLeavesWithEsc) {
    std::string why;
    if (!screen.start("", why, "800x600x24", 96)) GTEST_SKIP() << "no X server can be started here: " << why;
    const std::string home = dir + "/home", program = home + "/.local/share/quillomark";
    QProcess quillomark;
    QString window;
    ASSERT_NO_FATAL_FAILURE(startDialogOfANewUser(quillomark, window));
    shot("i22-start.png");
    EXPECT_TRUE(fs::exists(program + "/QLOTXTEN.ini"));
    EXPECT_FALSE(fs::exists(program + "/FIRST.ini"));
    EXPECT_TRUE(fs::exists(program + "/copydemo.ini"));
    EXPECT_TRUE(fs::exists(home + "/.local/share/applications/quillomark.desktop"));

    // OK (5160, 3540 twips; 1215 x 495) opens the language list; its first entry is EN.
    click(window, 384, 252);
    settle(500);
    shot("i22-languages.png");
    click(window, 215, 137);
    ASSERT_TRUE(waitFor([&] { return fs::exists(program + "/qlomnu1.ini") && fs::exists(program + "/qlohelp.ini"); }))
        << "choosing EN copied no language";
    EXPECT_EQ(sizeOf(program + "/qlotext.ini"), sizeOf(program + "/QLOTXTEN.ini"));

    // OK again: no plotter yet, so the plotter panel opens.
    settle(300);
    click(window, 384, 252);
    settle(500);
    shot("i22-plotters.png");
    xdotool({"key", "Escape"});
    EXPECT_FALSE(quillomark.waitForFinished(1500)) << "the first Esc ended the program: no panel was open";
    xdotool({"key", "Escape"});
    ASSERT_TRUE(quillomark.waitForFinished(20000)) << "the second Esc did not end the program";
    EXPECT_EQ(quillomark.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quillomark.exitCode(), 0) << quillomark.readAllStandardError().toStdString();
    EXPECT_FALSE(fs::exists(program + "/startup.ini"));
    EXPECT_FALSE(fs::exists(program + "/qlosetup.ini"));
}

TEST_F(StartDialogOnX, ANewUserChoosesAPlotterAndTheMainWindowOpensWithTheSample) {
    std::string why;
    if (!screen.start("", why, "800x600x24", 96)) GTEST_SKIP() << "no X server can be started here: " << why;
    const std::string home = dir + "/home", program = home + "/.local/share/quillomark";
    QProcess quillomark;
    QString window;
    ASSERT_NO_FATAL_FAILURE(startDialogOfANewUser(quillomark, window));

    // Language EN, then OK opens the plotter panel.
    click(window, 384, 252);
    settle(500);
    click(window, 215, 137);
    ASSERT_TRUE(waitFor([&] { return fs::exists(program + "/qlotext.ini"); }));
    settle(300);
    click(window, 384, 252);
    settle(800);

    // The plotter list (top of the panel): open it, take its first plotter.
    click(window, 157, 97);
    settle(500);
    xdotool({"key", "Down", "Return"});
    settle(500);
    shot("startdialog-plotter-chosen.png");
    // The panel's OK writes set-up 1 and the active set-up.
    click(window, 248, 234);
    ASSERT_TRUE(waitFor([&] { return fs::exists(program + "/qlosetu1.ini") && fs::exists(program + "/qlosetup.ini"); }))
        << "choosing a plotter wrote no set-up";
    EXPECT_EQ(sizeOf(program + "/qlosetu1.ini"), sizeOf(program + "/qlosetup.ini"));

    // The panel closes once the plotter is saved; the start dialog's OK opens the main window
    // with the sample drawing.
    settle(1500);
    click(window, 384, 252);
    EXPECT_TRUE(waitFor([&] { return !fs::exists(program + "/copydemo.ini"); })) << "the sample drawing was not opened";
    EXPECT_TRUE(waitFor([&] {
        for (const QString& w : xdotool({"search", "--onlyvisible", "--name", "Quillomark"}).split('\n')) {
            // The start dialog is 440 pixels wide; the main window fills most of the screen.
            const QString geometry = xdotool({"getwindowgeometry", w});
            const qsizetype at = geometry.indexOf("Geometry: ");
            if (at >= 0 && geometry.mid(at + 10).section('x', 0, 0).toInt() > 600) return true;
        }
        return false;
    })) << "no main window showed";
    shot("startdialog-mainwindow.png");
    quillomark.terminate();
    if (!quillomark.waitForFinished(10000)) quillomark.kill();
}

} // namespace

namespace qmtest {

// In the child on the X display: saves the whole screen to QM_SHOT_FILE.
int screenshotProbe() {
    const QString file = qEnvironmentVariable("QM_SHOT_FILE");
    QScreen* screen = QGuiApplication::primaryScreen();
    if (file.isEmpty() || !screen) return 3;
    return screen->grabWindow(0).save(file) ? 0 : 4;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("screenshot", qmtest::screenshotProbe);
