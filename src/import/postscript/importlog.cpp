#include "import/postscript/importlog.h"

#include "import/postscript/impcommentform.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "shared/inputstate.h"

namespace postscript {

namespace {
constexpr float beyondMainWindow = 150;
const char* const crlf = "\r\n";
} // namespace

ImpcommentControls impcommentform;
bool impcommentLoaded = false;
bool impcommentVisible = false;
int32_t impcommentFocusRequests = 0;
int32_t impcommentRepaints = 0;

namespace {
double lastPump = -1.0;
} // namespace

void resetImportLog() {
    impcommentform = {};
    impcommentLoaded = false;
    impcommentVisible = false;
    impcommentFocusRequests = 0;
    impcommentRepaints = 0;
    lastPump = -1.0;
    resetImpcommentWindow();
}

void loadImportLog() {
    impcommentLoaded = true;
    loadImpcommentWindow();
}

void showImportLog() {
    if (!impcommentLoaded) loadImportLog();
    impcommentVisible = true;
    copyToImpcommentWindow(false);
}

void hideImportLog() {
    impcommentVisible = false;
    copyToImpcommentWindow(false);
}

void focusImportLog() {
    ++impcommentFocusRequests;
    focusImpcommentWindow();
}

void refreshImportLog() {
    copyToImpcommentWindow(false);
}

void prepareImportLog(const std::string& path) {
    if (!impcommentLoaded) loadImportLog();
    ImpcommentControls& f = impcommentform;
    f.form.top = static_cast<int32_t>(commands::mainWindowTop +
                                      static_cast<float>(commands::tekeningPlace.top) * commands::twipsPerPixel);
    f.form.left = static_cast<int32_t>(commands::mainWindowLeft + commands::mainWindowWidth -
                                       static_cast<float>(f.form.width) + beyondMainWindow);
    f.Text1.caption.clear();
    f.Label2.caption.clear();
    f.Label3.caption.clear();
    f.Label1.caption = "importing " + path;
    f.form.caption = "EPS PostScript level 3 filter ";
    copyToImpcommentWindow(false);
}

void appendImportComment(const std::string& text) {
    impcommentform.Text1.caption += text;
    impcommentform.Text1.caption += crlf;
    ++impcommentRepaints;
    copyToImpcommentWindow(true);
}

void impPrint(const std::string& text) {
    impcommentform.Text1.caption += text;
    impcommentform.Text1.caption += crlf;
    copyToImpcommentWindow(false);
}

void pumpImportEvents() {
    const double now = platform::monotonicSeconds();
    if (now - lastPump < pumpInterval && !platform::scriptedInputWaiting()) return;
    lastPump = now;
    commands::pollInput(0);
}

void impcommentform_Activate() {
    commands::activeFormId = impcommentFormId;
}

void impcommentform_KeyPress(int16_t keyAscii) {
    commands::lastKeyCode = keyAscii;
}

void impcommentform_Closed() {
    impcommentVisible = false;
}

} // namespace postscript
