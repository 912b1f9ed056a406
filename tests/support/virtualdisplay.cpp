/*
 * Starts a private X server, optionally with a window manager on it, and runs probes there by
 * launching this same test program again with the probe's name in its environment. The server's
 * start yields the display number that the window manager and the probes are then given, so it
 * must succeed before either is used. The helpers report trouble as text, an empty optional
 * meaning success. Both process owners stop their process when destroyed, and pumpUntil supplies
 * the waiting that keeps Qt events flowing.
 */
#include "support/virtualdisplay.h"
#include "support/timelimit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace qmtest {

VirtualDisplay::~VirtualDisplay() {
    if (server_.state() == QProcess::NotRunning) return;
    // Asks politely first and kills only after 5 s without an end; the second wait collects the
    // killed process.
    server_.terminate();
    if (!server_.waitForFinished(5000)) server_.kill();
    server_.waitForFinished(5000);
}

bool VirtualDisplay::start(const QString& xkbDir, std::string& why, const QString& screen, int dpi) {
    QStringList args = {"-displayfd", "1", "-screen", "0", screen, "-dpi", QString::number(dpi), "-nolisten", "tcp"};
    if (!xkbDir.isEmpty()) args << "-xkbdir" << xkbDir;
    server_.start("Xvfb", args);
    if (!server_.waitForStarted(10000)) {
        why = "Xvfb does not start: " + server_.errorString().toStdString();
        return false;
    }
    QByteArray out;
    const QDeadlineTimer deadline(20000);
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output. The number may arrive in pieces, so reading goes on to the newline, within 20 s in
    // all: "99" and a newline become ":99".
    while (!out.contains('\n') && !deadline.hasExpired()) {
        if (!server_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) break;
        out += server_.readAllStandardOutput();
    }
    if (!out.contains('\n')) {
        why = "Xvfb gave no display: " + server_.readAllStandardError().toStdString();
        return false;
    }
    display_ = ":" + QString::fromLatin1(out.trimmed());
    return true;
}

std::string VirtualDisplay::runProbe(const QString& probe, const QProcessEnvironment& extra) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QM_CHILD_PROBE", probe);
    // Appended to the options already set, so those stay in force while leak detection is turned
    // off for the child.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
    // Inserted last, so the caller's values win over the ones above.
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(qmtest::outsideProgramLimitMs)) {
        child.kill();
        child.waitForFinished(5000);
        return "probe did not finish";
    }
    std::string report = child.readAllStandardOutput().toStdString();
    if (child.exitCode() != 0)
        report +=
            "exit " + std::to_string(child.exitCode()) + ": " + child.readAllStandardError().toStdString();
    return report;
}

std::optional<std::string> startScreen(VirtualDisplay& screen, const QString& size) {
    std::string why;
    if (screen.start("", why, size, 96)) return std::nullopt;
    return "no X server can be started here: " + why;
}

Openbox::~Openbox() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
}

std::optional<std::string> Openbox::start(const VirtualDisplay& screen, const std::string& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", screen.display());
    env.insert("HOME", QString::fromStdString(home));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/config"));
    process_.setProcessEnvironment(env);
    process_.start("openbox", {"--sm-disable"});
    if (!process_.waitForStarted(10000)) return "openbox does not start: " + process_.errorString().toStdString();
    // The window manager is up once it names its check window on the root window.
    QProcess xprop;
    xprop.setProcessEnvironment(env);
    const bool managing = pumpUntil([&] {
        // Asked afresh on each turn, since the property appears only once the window manager has
        // taken the screen.
        xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
        xprop.waitForFinished(5000);
        return xprop.readAllStandardOutput().contains("window id");
    });
    if (!managing) {
        // What openbox said, or that it still runs, tells a slow start from a failed one.
        const bool running = process_.state() != QProcess::NotRunning;
        return "openbox did not take the screen (" + std::string(running ? "still running" : "ended") +
               "): " + process_.readAllStandardError().toStdString();
    }
    return std::nullopt;
}

std::optional<std::string> startScreenUnderOpenbox(VirtualDisplay& screen, Openbox& openbox, const std::string& home) {
    // A missing openbox or X server only returns its reason, which lets the caller skip; an
    // installed openbox that fails to come up is also recorded as a test failure.
    if (QStandardPaths::findExecutable("openbox").isEmpty()) return "openbox is not installed";
    if (auto skip = startScreen(screen)) return skip;
    if (const auto why = openbox.start(screen, home)) {
        ADD_FAILURE() << *why;
        return why;
    }
    return std::nullopt;
}

// Only a match at the very start counts, so "exit 1: skipped: x" gives false.
bool probeSkipped(const std::string& answer) { return answer.rfind("skipped: ", 0) == 0; }

bool pumpUntil(const std::function<bool()>& done, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    // The condition is asked before the deadline, so one that already holds succeeds without
    // handling events, and one met during the last turn still counts.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

} // namespace qmtest
