// The EPS export as a user meets it on a real X server (Xvfb started by the test): File > Export
// in the main window, the EPS type chosen in the dialog's type list, a name typed, Enter, and a
// PostScript file that ghostscript reads without an error; keys and clicks by xdotool.
#include "commands/commandrunner.h"
#include "render/menustate.h"
#include "startup/quillomarkform.h"
#include "plot/outfiledialog.h"
#include "plot/outfileform.h"
#include "platform/files.h"
#include "plot/epsoutput.h"
#include "plot/plottersetup.h"
#include "setupfiles.h"
#include "shared/usermessage.h"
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

class EpsExportOnX : public qmtest::QmTest {};

TEST_F(EpsExportOnX, TheUserExportsTheDrawingAsEps) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("epsexport"), "the export dialog offers the EPS type\n"
                                            "the drawing is exported under the typed name\n"
                                            "the file is an EPS file with its trailer\n"
                                            "ghostscript reads it without an error\n");
}

} // namespace

namespace qmtest {

int epsExportProbe() {
    const ShippedProgramFolder folder;
    folder.copyShippedFile(plot::epsHeaderTemplateFile, plot::epsHeaderTemplateFile);
    copyPlotterFixture("setup-panelform.ini", folder.path() + "/qlosetup.ini");
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    plot::readPlotterSetupFile(-1);

    // File > Export on a 300 by 200 rectangle on the plate.
    QWidget* dialog = nullptr;
    if (const int failed = userOpensExportOnARectangle(form, dialog)) return failed;
    // The type list: the user opens it and walks down to the EPS entry.
    auto* types = dialog->findChild<QComboBox*>("outformaat");
    if (!types || !types->isVisible()) return 8;
    const int eps = types->findText("EPS", Qt::MatchContains);
    if (eps > 0)
        std::printf("the export dialog offers the EPS type\n");
    else
        std::printf("no EPS entry in the type list (first '%s')\n", qPrintable(types->itemText(0)));
    QStringList keys{"sleep", "0.5", "key", "Home"};
    for (int i = 0; i < eps; ++i) keys << "key" << "Down";
    keys << "sleep" << "0.2" << "key" << "Return";
    if (!userInputDone(clickThen(types, keys))) return 9;
    pumpUntil([&] { return files::outFileExt == "eps"; }, 5000);
    auto* name = dialog->findChild<QLineEdit*>("outnaambox");
    if (!userInputDone(clickThen(name, {"key", "ctrl+a", "type", "--delay", "20", "shop sign"}))) return 10;
    // OK follows the typed name; a click on it exports (a key still going up would reach the plot).
    auto* ok = dialog->findChild<QWidget*>("okbutton");
    if (!ok || !userInputDone(clickThen(ok, {}))) return 11;
    // The export runs on after the dialog has gone, until the closing message.
    const std::string written = platform::mapWindowsPath(files::outFilePath);
    pumpUntil([&] { return !startup::userMessageCalls.empty(); }, 20000);
    pumpUntil([&] { return !dialog->isVisible() && form.isEnabled(); }, 20000);

    if (!dialog->isVisible() && form.isEnabled() && platform::fileExists(written) &&
        std::filesystem::path(written).filename() == "shop sign.eps")
        std::printf("the drawing is exported under the typed name\n");
    else
        std::printf("dialog shown %d, main window enabled %d, path '%s', type '%s'\n", dialog->isVisible(),
                    form.isEnabled(), written.c_str(), files::outFileExt.c_str());
    const std::string bytes = platform::fileExists(written) ? platform::readWholeFile(written) : std::string();
    if (bytes.starts_with("%!PS-Adobe-3.0 EPSF-3.0\r\n") && bytes.ends_with("end\r\n%%EOF\r\n") &&
        bytes.find(" L\r\n") != std::string::npos)
        std::printf("the file is an EPS file with its trailer\n");
    else
    {
        std::printf("%zu bytes, messages:", bytes.size());
        for (const auto& m : startup::userMessageCalls) std::printf(" '%s'", m.text.c_str());
        std::printf("\n");
    }

    QProcess gs;
    gs.setProcessChannelMode(QProcess::MergedChannels);
    gs.start("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", QString::fromStdString(written)});
    const bool ran = gs.waitForFinished(qmtest::outsideProgramLimitMs);
    const QString said = gs.readAll();
    if (ran && gs.exitCode() == 0 && !said.contains("Error"))
        std::printf("ghostscript reads it without an error\n");
    else
        std::printf("ghostscript: %s\n", qPrintable(said));
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("epsexport", qmtest::epsExportProbe);
