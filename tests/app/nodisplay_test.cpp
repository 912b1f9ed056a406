// Started where there is no display (no X or Wayland server named, no Qt platform chosen), the
// program and scripts/run end at once with one line that says how to run them, instead of Qt's
// abort; scripts/run neither installs nor builds anything first.
#include "support/testenv.h"
#include "support/timelimit.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class NoDisplay : public qmtest::QmTest {
  protected:
    // The test's environment without anything that names a display.
    static QProcessEnvironment withoutDisplay() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        return env;
    }
    struct Ended {
        bool finished = false;
        int exitCode = -1;
        std::string out, err;
    };
    static Ended run(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(withoutDisplay());
        p.start(program, args);
        Ended e;
        // Only a guard against a hang: a run that ends as it should takes a moment.
        e.finished = p.waitForStarted(10000) && p.waitForFinished(qmtest::outsideProgramLimitMs);
        if (!e.finished) p.kill(), p.waitForFinished(5000);
        e.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        e.out = p.readAllStandardOutput().toStdString();
        e.err = p.readAllStandardError().toStdString();
        return e;
    }
    static int lineCount(const std::string& text) {
        int lines = 0;
        for (char c : text) lines += c == '\n';
        return lines;
    }
};

TEST_F(NoDisplay, TheProgramSaysInOneLineHowToStartItAndEnds) {
    const Ended e = run(QM_PROGRAM_PATH, {});
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.exitCode, 1) << e.err;
    EXPECT_EQ(lineCount(e.err), 1) << e.err;
    EXPECT_NE(e.err.find("xvfb-run"), std::string::npos) << e.err;
    EXPECT_EQ(e.out, "");
}

TEST_F(NoDisplay, TheRunScriptSaysInOneLineHowToRunItBeforeItInstallsOrBuilds) {
    // A copy of the script in a project folder of its own, whose install step leaves a mark.
    fs::create_directories(dir + "/project/scripts");
    const std::string script = dir + "/project/scripts/run";
    fs::copy_file(std::string(QM_SOURCE_ROOT) + "/scripts/run", script);
    writeFile("project/scripts/install-deps", "#!/bin/sh\ntouch \"$(dirname \"$0\")/../installed\"\n");
    fs::permissions(dir + "/project/scripts/install-deps", fs::perms::owner_all, fs::perm_options::add);

    const Ended e = run("bash", {QString::fromStdString(script)});
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.exitCode, 1) << e.err;
    EXPECT_EQ(lineCount(e.err), 1) << e.err;
    EXPECT_NE(e.err.find("xvfb-run scripts/run"), std::string::npos) << e.err;
    EXPECT_EQ(e.out, "");
    EXPECT_FALSE(fs::exists(dir + "/project/installed"));
    EXPECT_FALSE(fs::exists(dir + "/project/build"));
}

} // namespace
