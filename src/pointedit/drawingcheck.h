// The drawing check, a development aid that walks the rows and reports the first one that breaks
// the row format. For now it only counts its calls; the check comes with the point editor.
#pragma once

#include <cstdint>

namespace pointedit {

extern int32_t checkDrawingCalls; // since the last reset

void resetDrawingCheck();

void checkDrawing(int32_t& lastReportedRow);

} // namespace pointedit
