// The sixteen import types: the rows of the import dialog's type list, in order, with the text
// the list shows, the file pattern, the reader that takes the file, the type the reader records
// in the recent-files list, and the slot of importPaths / importDrives (importfolders.h) where
// the dialog remembers the folder and drive last used for the pattern. The import dialog, the
// import command and the recent-files menu read only this table.
#pragma once

#include "import/cad/importfolders.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace cad {

enum class ImportReader : uint8_t {
    drawing,    // the program's own drawing files (files::getfile)
    postScript, // PostScript, EPS and Illustrator (postscript::importPostScriptFile)
    designCad,  // DesignCAD and VinylCAD (importDesignCad)
    dxf,        // DXF, through the temporary drawing file (importDxf, then files::getfile)
    hpgl,       // HPGL and Pacer plot files (importHpgl)
    picture,    // the bitmap overlay
};

struct ImportType {
    std::string_view listText; // as the type list shows it, blanks and all
    std::string_view pattern;  // the list text from its first "*", without trailing blanks
    ImportReader reader;
    int16_t recentType;  // recorded with a file loaded (not added) by this type
    size_t folderSlot;   // index into importPaths and importDrives
};

inline constexpr std::array<ImportType, importTypeCount> importTypes = {{
    {"Drawing file         *.QLO", "*.QLO", ImportReader::drawing, 0, 0},
    {"PostScript file       *.EPS", "*.EPS", ImportReader::postScript, 2, 1},
    {"PostScript Adobe *.AI", "*.AI", ImportReader::postScript, 2, 2},
    {"PostScript file       *.*", "*.*", ImportReader::postScript, 2, 3},
    {"DesignCAD file     *.DC2", "*.DC2", ImportReader::designCad, 4, 4},
    {"VinylCAD file         *.DRW", "*.DRW", ImportReader::designCad, 4, 5},
    {"AutoCAD file         *.DXF", "*.DXF", ImportReader::dxf, 6, 6},
    {"HPGL plotfile        *.PL?", "*.PL?", ImportReader::hpgl, 7, 7},
    {"Pacer file              *.HPG", "*.HPG", ImportReader::hpgl, 7, 8},
    {"GIF bitmap file       *.GIF", "*.GIF", ImportReader::picture, 9, 9},
    {"Windows bitmap   *.BMP", "*.BMP", ImportReader::picture, 10, 10},
    {"Windows metafile *.WMF", "*.WMF", ImportReader::picture, 11, 11},
    {"enhanced metafile *.EMF", "*.EMF", ImportReader::picture, 12, 12},
    {"JPEG bitmap         *.JPG", "*.JPG", ImportReader::picture, 13, 13},
    {"Icon bitmap           *.ICO", "*.ICO", ImportReader::picture, 14, 14},
    {"Cursor bitmap        *.CUR", "*.CUR", ImportReader::picture, 15, 15},
}};

// The row of an import type, or nullptr for a value outside 0 to 15.
inline const ImportType* importTypeAt(int16_t type) {
    return type >= 0 && static_cast<size_t>(type) < importTypes.size() ? &importTypes[static_cast<size_t>(type)]
                                                                       : nullptr;
}

} // namespace cad
