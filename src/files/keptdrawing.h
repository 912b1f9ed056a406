// The drawing as an open or an import found it, kept whole, so that a file that brings nothing
// in (refused as damaged or as no drawing file, or holding nothing the import reads) leaves the
// drawing open before as it was: its figures, overlay, text lines, name, plate, unit, view and
// bitmap overlay.
#pragma once

#include "render/glyphoffsets.h"
#include "render/undoring.h"
#include "text/fontsubstitution.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace files {

class KeptDrawing {
  public:
    KeptDrawing(); // keeps the drawing as it stands
    // Before the bitmap overlay's picture is replaced: keeps the picture, once.
    void keepPicture();
    // True while the rows, the overlay, the text lines and the bitmap overlay's file and placement
    // are those kept.
    bool unchanged() const;
    // The drawing as it was kept, with its status bar, and the canvas drawn again.
    void putBack();

  private:
    store::HeldState held_;
    std::array<std::string, 2> comment_;
    std::string tifFileName_;
    int16_t glyphOffsetCount_ = 0;
    std::array<text::SeedPoint, text::glyphOffsetLast + 1> glyphOffsetPoints_{};
    std::vector<text::FontSubstitution> fontSubstitutions_, sessionFontSubstitutions_;
    int16_t pixelWhite_ = 0, pixelBlack_ = 0, bitmapEdited_ = 0;
    std::optional<platform::Canvas> picture_;
};

} // namespace files
