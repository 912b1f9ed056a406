// The drawing check, a development aid: walks the rows and reports the first one that breaks
// the row format, then opens the debug window on the point array. It repairs nothing.
#pragma once

#include <cstdint>

namespace pointedit {

// Reports at most one fault: a line marker that announces a single point (unless its row is
// lastReportedRow, so that a second call looks further), a zero or negative coordinate in the
// rows of a line or block (a figure box record's two attribute rows may hold -1), a marker whose
// count the table cannot hold, or a point row that belongs to no marker. The reported row goes
// into lastReportedRow. Always ends with a pause of 0.4 seconds and the status bar refreshed.
void checkDrawing(int32_t& lastReportedRow);

} // namespace pointedit
