// ImageMagick's convert for the tests that check the program's pictures against it: found on the
// path (Debian package imagemagick), run in a folder of the test.
#pragma once

#include "support/timelimit.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <string>

namespace qmtest {

struct ImageMagick {
    QString convert = QStandardPaths::findExecutable("convert");

    // Runs convert with the arguments in the folder; a failure is added to the test's failures.
    bool run(const std::string& folder, const QStringList& args) const {
        QProcess p;
        p.setWorkingDirectory(QString::fromStdString(folder));
        p.start(convert, args);
        if (!p.waitForFinished(qmtest::outsideProgramLimitMs) || p.exitCode() != 0) {
            ADD_FAILURE() << "convert " << args.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
            return false;
        }
        return true;
    }
};

} // namespace qmtest
