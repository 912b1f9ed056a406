/*
 * Keeps the import log as plain state and pushes it to the real window through one helper, so a
 * change shows only once that copy is made. Preparing empties the log and labels, remarks then
 * append to the text, and progress is merely flagged until the next copy. The pump, called from
 * the reading passes, limits how often events are handled and copies flagged progress first.
 */
#include "import/postscript/importlog.h"

#include "import/postscript/impcommentform.h"
#include "platform/coarseclock.h"
#include "platform/events.h"
#include "platform/files.h"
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
// Starts a full second before clock zero, so even a first reading of 0 gives a difference of 1 and
// the first pump is not held back.
double lastPump = -1.0;
bool progressNoted = false;

void copyToWindow(bool repaintNow) {
    // The copy carries the whole state, so progress noted earlier needs no second copy at the next
    // pump.
    progressNoted = false;
    copyToImpcommentWindow(repaintNow);
}
} // namespace

void resetImportLog() {
    impcommentform = {};
    impcommentLoaded = false;
    impcommentVisible = false;
    impcommentFocusRequests = 0;
    impcommentRepaints = 0;
    lastPump = -1.0;
    progressNoted = false;
    resetImpcommentWindow();
}

void loadImportLog() {
    impcommentLoaded = true;
    loadImpcommentWindow();
}

void showImportLog() {
    if (!impcommentLoaded) loadImportLog();
    impcommentVisible = true;
    copyToWindow(false);
}

void hideImportLog() {
    impcommentVisible = false;
    copyToWindow(false);
}

void focusImportLog() {
    ++impcommentFocusRequests;
    focusImpcommentWindow();
}

void refreshImportLog() {
    copyToWindow(false);
}

void prepareImportLog(const std::string& path) {
    if (!impcommentLoaded) loadImportLog();
    ImpcommentControls& f = impcommentform;
    f.form.top = static_cast<int32_t>(commands::mainWindowTop +
                                      static_cast<float>(commands::tekeningPlace.top) * commands::twipsPerPixel);
    // With the main window at 1000, 9000 wide, and this form 4680 wide, left becomes 5470 and the
    // right edge 10150.
    f.form.left = static_cast<int32_t>(commands::mainWindowLeft + commands::mainWindowWidth -
                                       static_cast<float>(f.form.width) + beyondMainWindow);
    f.Text1.caption.clear();
    f.Label2.caption.clear();
    f.Label3.caption.clear();
    f.Label1.caption = "importing " + platform::shownPath(path);
    f.form.caption = "EPS PostScript level 3 filter ";
    copyToWindow(false);
}

void appendImportComment(const std::string& text) {
    impcommentform.Text1.caption += text;
    impcommentform.Text1.caption += crlf;
    ++impcommentRepaints;
    copyToWindow(true);
}

void noteImportProgress() {
    progressNoted = true;
}

void impPrint(const std::string& text) {
    impcommentform.Text1.caption += text;
    impcommentform.Text1.caption += crlf;
    copyToWindow(false);
}

void pumpImportEvents() {
    // Asked for every line read: the clock of the kernel's tick is enough for the interval.
    const double now = platform::coarseMonotonicSeconds();
    if (now - lastPump < pumpInterval && !platform::scriptedInputWaiting()) return;
    // Set before polling, so a handler that pumps again within the interval returns early unless
    // scripted input waits.
    lastPump = now;
    if (progressNoted) copyToWindow(false);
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
