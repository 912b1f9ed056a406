// The floor of the font benchmarks: FreeType alone, the face opened, each character's glyph
// loaded unscaled and its outline walked (and its advance read).
#pragma once

#include "platform/textcodec.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <string>
#include <vector>

// Looks up the glyph indices once, in the constructor, so that a timed pass() holds only the
// loading and walking of glyphs. If the library or the face does not open, the index list stays
// empty and pass() returns 0, so callers ask ready() first.
class FreeTypeFloor {
public:
    // The glyphs of the Windows-1252 codes, in their order.
    FreeTypeFloor(const std::string& file, const std::vector<unsigned char>& codes) {
        if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, file.c_str(), 0, &face_) != 0) return;
        FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
        for (const unsigned char code : codes) glyphs_.push_back(FT_Get_Char_Index(face_, platform::cp1252CodePoint(code)));
    }
    ~FreeTypeFloor() {
        // The face goes before its library: FT_Done_FreeType also discards the faces still open in
        // it, so the handle would be stale afterwards.
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    FreeTypeFloor(const FreeTypeFloor&) = delete;
    FreeTypeFloor& operator=(const FreeTypeFloor&) = delete;

    bool ready() const { return face_ != nullptr; }
    size_t glyphs() const { return glyphs_.size(); }

    size_t pass() {
        FT_Outline_Funcs funcs{};
        // The comma expression counts the call and returns 0, since any other value would end
        // FT_Outline_Decompose early.
        funcs.move_to = [](const FT_Vector*, void* n) { return ++*static_cast<size_t*>(n), 0; };
        funcs.line_to = funcs.move_to;
        funcs.conic_to = [](const FT_Vector*, const FT_Vector*, void* n) { return ++*static_cast<size_t*>(n), 0; };
        funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void* n) {
            return ++*static_cast<size_t*>(n), 0;
        };
        size_t count = 0;
        for (const FT_UInt g : glyphs_) {
            // Index 0 means the face has no glyph for the code. FT_LOAD_NO_SCALE gives font units,
            // so no size has to be set on the face.
            if (g == 0 || FT_Load_Glyph(face_, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) continue;
            FT_Outline_Decompose(&face_->glyph->outline, &funcs, &count);
            count += static_cast<size_t>(face_->glyph->metrics.horiAdvance);
        }
        return count;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::vector<FT_UInt> glyphs_;
};
