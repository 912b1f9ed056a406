// hp2xx's test plots (Debian package hp2xx), copied into a test's folder for the HPGL tests.
#pragma once

#include "support/timelimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qmtest {

inline const char* const hpTestsFolder = "/usr/share/doc/hp2xx/hp-tests";

// The plot files of hp2xx's test folder copied into folder (the packed ones unpacked), without
// its EPS files; their paths.
inline std::vector<std::string> hp2xxTestFiles(const std::string& folderTo) {
    std::vector<std::string> paths;
    const QDir folder(hpTestsFolder);
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (name.contains(".eps") || name == "readme") continue;
        QString to = QString::fromStdString(folderTo) + "/" + name;
        if (name.endsWith(".gz")) {
            to.chop(3);
            QProcess gunzip;
            gunzip.setStandardOutputFile(to);
            gunzip.start("gunzip", {"-c", folder.filePath(name)});
            if (!gunzip.waitForFinished(qmtest::outsideProgramLimitMs) || gunzip.exitCode() != 0) {
                ADD_FAILURE() << "gunzip " << name.toStdString();
                continue;
            }
        } else if (!QFile::copy(folder.filePath(name), to)) {
            ADD_FAILURE() << "copy " << name.toStdString();
            continue;
        }
        paths.push_back(to.toStdString());
    }
    return paths;
}

} // namespace qmtest
