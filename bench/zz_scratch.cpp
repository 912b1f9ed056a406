/*
 * Writes a nearly full drawing to disk and opens it again without a display, printing the row
 * counts, the file size and the messages that came up on the way. The file name is relative, so
 * both the write and the open depend on the working folder set before them.
 */
#include "files/drawingfile.h"
#include "files/opendrawing.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "render/view.h"
#include "startup/languagetexts.h"
#include "startup/pointlimit.h"
#include "startup/usermessage.h"
#include "store/drawingrows.h"
#include "store/newdrawing.h"
#include "fulldrawing.h"
#include <QApplication>
#include <cstdio>
#include <filesystem>
int main(int argc, char** argv) {
    // Has to come before QApplication is built, because Qt picks its platform plugin in that
    // constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string()); for (int n = 0; n < 881; ++n) startup::languageTexts[n] = "T" + std::to_string(n);
    platform::tekening.reset(1920, 1080);
    render::canvasWidth = 1920; render::canvasHeight = 1080;
    // Throws when the folder does not exist, which ends the run before anything is laid.
    std::filesystem::current_path("/tmp/i41perf");
    store::newDrawing(0);
    // Rows kept free below MAXPUNT; a first argument replaces the 440.
    int off = argc > 1 ? atoi(argv[1]) : 440;
    layFullDrawing(store::MAXPUNT - off);
    printf("MAXPUNT %d MAXPOINTER %d\n", store::MAXPUNT, store::MAXPOINTER);
    std::string path = "full.qlo";
    auto res = files::writeDrawingFile(path);
    printf("write %d MAXPOINTER %d size %ld\n", (int)res, store::MAXPOINTER, (long)std::filesystem::file_size(path));
    for (auto& m : platform::shownMessages) printf("msg: %s\n", m.text.c_str());
    for (auto& m : startup::pointLimitWarnings) printf("warn\n");
    for (auto& m : startup::userMessageCalls) printf("note: %s\n", m.text.c_str());
    platform::resetDialogs();
    files::loadMode = 1; files::selectedFilePath = path; files::getfile(path);
    printf("open MAXPOINTER %d\n", store::MAXPOINTER);
    for (auto& m : platform::shownMessages) printf("msg: %s\n", m.text.c_str());
    return 0;
}
