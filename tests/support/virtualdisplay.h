// An Xvfb server started by a test on a display it picks itself, and a copy of the test program
// run on it with one of the probes of childprobe.h.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

namespace qmtest {

class VirtualDisplay {
  public:
    ~VirtualDisplay();

    // Starts Xvfb with a screen of the size and density and the keyboard layout files of xkbDir
    // (empty: the system's). False, with the reason in why, when the server does not come up.
    bool start(const QString& xkbDir, std::string& why, const QString& screen = "320x240x24", int dpi = 96);

    const QString& display() const { return display_; }

    // Runs the test program's probe on this display with the extra environment; returns its
    // standard output, followed by its exit code and standard error when it failed.
    std::string runProbe(const QString& probe, const QProcessEnvironment& extra = {}) const;

  private:
    QProcess server_;
    QString display_;
};

// Starts screen with the system's keyboard at 96 dpi for a probe of the main window; the reason to
// skip the test when no X server comes up. In a test:
//     qmtest::VirtualDisplay screen;
//     if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
std::optional<std::string> startScreen(VirtualDisplay& screen, const QString& size = "1024x768x24");

// The openbox window manager on a screen for the span of a test, ended with the object.
class Openbox {
  public:
    ~Openbox();
    // Starts it, its settings under home, and waits until it manages the screen; the reason when
    // it does not come up.
    std::optional<std::string> start(const VirtualDisplay& screen, const std::string& home);

  private:
    QProcess process_;
};

// Starts screen as startScreen does, with openbox managing it: the reason to skip where no X
// server starts or openbox is not installed; an openbox that does not come up fails the test.
std::optional<std::string> startScreenUnderOpenbox(VirtualDisplay& screen, Openbox& openbox, const std::string& home);

// True when a probe's answer is the "skipped: " line a probe prints when something it needs is
// missing (see QM_PROBE_NEED_FACES); the test then skips with it.
bool probeSkipped(const std::string& answer);

// In a probe: pumps events until done() or the time has passed; false when it has.
bool pumpUntil(const std::function<bool()>& done, int milliseconds = 20000);

} // namespace qmtest
