// The import dialog's preview of a PostScript, EPS or Illustrator file: it reads the file itself,
// writes what it found into the Info window, sets or hides the dialog's warning label and draws the
// file's paths into the dialog's Picture1 inside the preview area (pixels, the drawing's y upward
// from bottom). For now it records its calls and shows nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace postscript {

struct PostScriptPreviewCall {
    std::string path;
    int32_t right, left, bottom, top;
    bool operator==(const PostScriptPreviewCall&) const = default;
};
// Every preview asked for, in order.
extern std::vector<PostScriptPreviewCall> postScriptPreviewCalls;

void resetPostScriptPreview();

void previewPostScriptFile(const std::string& path, int32_t right, int32_t left, int32_t bottom, int32_t top);

} // namespace postscript
