// The import dialog's remembered choices, kept from run to run in the start-up settings file:
// its type row, drive, folder and file-list pattern at its last close, and per import type the
// drive and folder used last.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace cad {

// Rows of the import dialog's type list: QLO, EPS, AI, STAR (PostScript *.*), DC2, DRW, DXF,
// PLT, HPG, GIF, BMP, WMF, EMF, JPG, ICO, CUR.
constexpr size_t importTypeCount = 16;
constexpr int16_t importTypeGif = 9;

extern int16_t importtype;            // the type list's row at the dialog's last close
extern std::string importdrive;       // its drive ("C:"), "" before the first import
extern std::string importmap;         // its folder without drive
extern std::string importFilePattern; // its file list's pattern
// QLOIMPORTPATH$ .. CURIMPORTPATH$ and QLOIMPORTDRIVE$ .. CURIMPORTDRIVE$, by type row.
extern std::array<std::string, importTypeCount> importPaths, importDrives;

void resetImportFolders();

} // namespace cad
