// The DXF export as a user meets it on a real X server (Xvfb started by the test): File > Export
// in the main window, the DXF type chosen in the dialog's type list, a name typed, Enter, and a
// DXF file that a CAD reader (ezdxf) opens without complaint; keys and clicks by xdotool.
#include "commands/commandrunner.h"
#include "render/menustate.h"
#include "startup/quillomarkform.h"
#include "plot/outfiledialog.h"
#include "files/cadexporthelpers.h"
#include "plot/outfileform.h"
#include "shared/outfilelists.h"
#include "platform/files.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "support/timelimit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QWindow>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class DxfExportOnX : public qmtest::QmTest {};

TEST_F(DxfExportOnX, TheUserExportsTheDrawingAsDxf) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("dxfexport"), "the export dialog offers the DXF type\n"
                                            "the drawing is exported under the typed name\n"
                                            "the file holds the outline and the rectangle as eight lines\n"
                                            "a CAD reader opens it without complaint\n");
}

} // namespace

namespace qmtest {

namespace {

// What ezdxf says of the file: empty when it reads and audits without an error.
std::string cadReaderComplaint(const std::string& path) {
    QProcess check;
    check.start(python(), {"-c",
                           "import sys, ezdxf\n"
                           "doc = ezdxf.readfile(sys.argv[1])\n"
                           "audit = doc.audit()\n"
                           "for e in audit.errors: print(e.message)\n",
                           QString::fromStdString(path)});
    if (!check.waitForFinished(qmtest::outsideProgramLimitMs)) return "python3 did not run: " + check.errorString().toStdString();
    const std::string said = (check.readAllStandardOutput() + check.readAllStandardError()).toStdString();
    if (check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0 || !said.empty())
        return said.empty() ? std::string("python3 failed") : said;
    return "";
}

} // namespace

int dxfExportProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    // File > Export on a 300 by 200 rectangle on the plate.
    QWidget* dialog = nullptr;
    if (const int failed = userOpensExportOnARectangle(form, dialog)) return failed;

    // The type list: the user opens it and takes its last entry, the DXF drawing.
    auto* types = dialog->findChild<QComboBox*>("outformaat");
    if (!types || !types->isVisible()) return 8;
    if (types->itemText(types->count() - 1).contains("DXF"))
        std::printf("the export dialog offers the DXF type\n");
    else
        std::printf("the type list ends with '%s'\n", qPrintable(types->itemText(types->count() - 1)));
    if (!userInputDone(clickThen(types, {"sleep", "0.5", "key", "End", "sleep", "0.2", "key", "Return"}))) return 9;
    pumpUntil([&] { return files::outFileExt == "dxf"; }, 5000);

    auto* name = dialog->findChild<QLineEdit*>("outnaambox");
    if (!userInputDone(clickThen(name, {"key", "ctrl+a", "type", "--delay", "20", "shop sign"}))) return 10;
    // OK follows the typed name: Enter exports at once.
    if (!userInputDone({"key", "Return"})) return 11;
    pumpUntil([&] { return !dialog->isVisible() && form.isEnabled(); }, 20000);
    const std::string written = platform::mapWindowsPath(files::outFilePath);
    if (!dialog->isVisible() && form.isEnabled() && platform::fileExists(written) &&
        std::filesystem::path(written).filename() == "shop sign.dxf")
        std::printf("the drawing is exported under the typed name\n");
    else
        std::printf("dialog shown %d, main window enabled %d, path '%s', type '%s'\n", dialog->isVisible(),
                    form.isEnabled(), written.c_str(), files::outFileExt.c_str());

    const std::string bytes = platform::fileExists(written) ? platform::readWholeFile(written) : std::string();
    size_t lines = 0;
    for (size_t at = bytes.find("\r\nLINE\r\n"); at != std::string::npos; at = bytes.find("\r\nLINE\r\n", at + 1))
        ++lines;
    if (lines == 8 && bytes.ends_with("EOF\r\n"))
        std::printf("the file holds the outline and the rectangle as eight lines\n");
    else
        std::printf("%zu LINE entities, %zu bytes\n", lines, bytes.size());

    const std::string complaint = cadReaderComplaint(written);
    if (complaint.empty())
        std::printf("a CAD reader opens it without complaint\n");
    else
        std::printf("ezdxf: %s\n", complaint.c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("dxfexport", qmtest::dxfExportProbe);
