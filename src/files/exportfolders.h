// The export dialog's remembered drive and folder per export type, kept from run to run in the
// start-up settings file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace files {

// The types with a remembered folder, in the order the settings file keeps them.
enum ExportFolderType : int16_t { exportQlo, exportEps, exportAi, exportDc2, exportPlt, exportHpg, exportDxf };
constexpr size_t exportFolderTypes = 7;

// QLOEXPORTDRIVEnr% .. DXFEXPORTDRIVEnr%: the drive list's entry chosen last, -1 none.
extern std::array<int16_t, exportFolderTypes> exportDriveNumbers;
// QLOEXPORTPATH$ .. DXFEXPORTPATH$: the folder chosen last, without drive ("" none).
extern std::array<std::string, exportFolderTypes> exportPaths;

void resetExportFolders();

} // namespace files
