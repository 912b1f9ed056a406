#include "files/filehaalform.h"

#include "commands/commandrunner.h"
#include "files/opendrawing.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/textcodec.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

namespace files::filehaalform {

namespace {

constexpr int16_t openChosenFile = 1001;
constexpr int16_t nothing = 0;

QPointer<QFileDialog> chooser;

void showChooser() {
    if (!chooser) {
        chooser = new QFileDialog(QApplication::activeWindow(), "Open",
                                  QString::fromStdString(platform::currentFolder()),
                                  "Quillomark drawings (*.qlo *.QLO);;All files (*)");
        chooser->setFileMode(QFileDialog::ExistingFile);
        chooser->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(chooser, &QFileDialog::fileSelected, [](const QString& path) {
            OKButton_Click(platform::fromQString(path));
        });
        QObject::connect(chooser, &QFileDialog::rejected, [] { CancelButton_Click(); });
    }
    chooser->show();
    chooser->raise();
    chooser->activateWindow();
}

} // namespace

bool visible = false;

void resetFilehaalform() {
    visible = false;
}

void show() {
    visible = true;
    if (!platform::headlessDialogs && QApplication::instance()) showChooser();
}

void OKButton_Click(const std::string& path) {
    visible = false;
    selectedFilePath = path;
    commands::runCommand(openChosenFile);
}

void CancelButton_Click() {
    visible = false;
    selectedFilePath.clear();
    commands::runCommand(nothing);
}

} // namespace files::filehaalform
