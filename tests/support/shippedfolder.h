// For probes that load the main window: a temporary program folder holding the shipped English
// texts and menus under the names the program reads (and an empty pictures folder), made the
// drive root and the current folder, with headless message boxes.
#pragma once

#include "platform/dialogs.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace qmtest {

class ShippedProgramFolder {
  public:
    ShippedProgramFolder() {
        QDir().mkpath(folder_.filePath("pictures"));
        copyShippedFile("QLOTXTEN.ini", "qlotext.ini");
        copyShippedFile("QLOMN1EN.ini", "qlomnu1.ini");
        platform::programFolder = platform::driveRoot = folder_.path().toStdString();
        platform::setCurrentFolder(platform::programFolder);
        platform::headlessDialogs = true;
    }
    // Copies a file of data/ into the folder under the name given.
    void copyShippedFile(const QString& from, const QString& to) const {
        QFile::copy(QString(QM_SOURCE_ROOT) + "/data/" + from, folder_.filePath(to));
    }

    std::string path() const { return folder_.path().toStdString(); }

  private:
    QTemporaryDir folder_;
};

} // namespace qmtest
