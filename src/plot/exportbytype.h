// Writing the drawing to the file named by outFilePath in one of the export types: 0 the
// native drawing file, 1 EPS, 2 AI, 3 DesignCAD text, 4 HPGL plot file, 5 Pacer plot file,
// 6 DXF, 98 the quick save of the native file. Every export runs in one frame: the selection
// dropped, an undo point, the Info window with a short progress, the plot settings saved and
// put back afterwards, the format's writer or the plot engine in between.
#pragma once

#include "files/drawingfile.h"

#include <cstdint>

namespace files {

enum ExportType : int16_t {
    exportNative = 0,
    exportEpsFile = 1,
    exportAiFile = 2,
    exportDc2File = 3,
    exportHpglFile = 4,
    exportPacerFile = 5,
    exportDxfFile = 6,
    exportQuickSave = 98,
};

// The plate a plot-engine export holds in one panel, centimetres: 400000 steps at the
// export's resolution.
constexpr float epsExportPlateCm = 400, plotFileExportPlateCm = 1000;

// Returns failed when the writer could not put the file in place (a native save then leaves the
// undo ring as it was), nothingToWrite when nothing was written (an unknown type, a plate
// larger than the export's panel), written otherwise.
DrawingWriteResult exportByType(int16_t& type);

} // namespace files
