#include "import/postscript/postscriptpreview.h"

namespace postscript {

std::vector<PostScriptPreviewCall> postScriptPreviewCalls;

void resetPostScriptPreview() {
    postScriptPreviewCalls.clear();
}

void previewPostScriptFile(const std::string& path, int32_t right, int32_t left, int32_t bottom, int32_t top) {
    postScriptPreviewCalls.push_back({path, right, left, bottom, top});
}

} // namespace postscript
