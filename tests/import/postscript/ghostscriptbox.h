// ghostscript's bounding box device run on a file, for the tests that check what the program reads
// from real EPS files against what ghostscript draws of them.
#pragma once

#include "support/timelimit.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <array>
#include <string>

namespace qmtest {

inline bool ghostscriptInstalled() {
    return !QStandardPaths::findExecutable("gs").isEmpty();
}

// ghostscript's bounding box of the file's marks: left, bottom, right, top.
inline bool ghostscriptBox(const std::string& path, std::array<double, 4>& box, std::string& why) {
    QProcess gs;
    gs.start("gs", {"-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=bbox", QString::fromStdString(path)});
    if (!gs.waitForFinished(qmtest::outsideProgramLimitMs) || gs.exitStatus() != QProcess::NormalExit || gs.exitCode() != 0) {
        why = "gs did not run: " + gs.errorString().toStdString();
        return false;
    }
    const QString said = QString::fromUtf8(gs.readAllStandardError() + gs.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression(R"(%%HiResBoundingBox: (\S+) (\S+) (\S+) (\S+))").match(said);
    if (!m.hasMatch()) {
        why = "gs gave no box: " + said.toStdString();
        return false;
    }
    for (int i = 0; i < 4; ++i)
        box[static_cast<size_t>(i)] = m.captured(i + 1).toDouble();
    return true;
}

} // namespace qmtest
