#include "import/postscript/importlog.h"

namespace postscript {

bool impcommentVisible = false;
int32_t impcommentFocusRequests = 0;

void resetImportLog() {
    impcommentVisible = false;
    impcommentFocusRequests = 0;
}

void focusImportLog() {
    ++impcommentFocusRequests;
}

} // namespace postscript
