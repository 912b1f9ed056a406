// The vectoriser's entries that Make Vectors of the vectorise dialog calls, in this order: the
// settings and the placement of the output, then (after the edge bitmap) the tracing of every
// contour of the scan bitmap into figures, and at the end the release of the work tables.
// Stand-ins until the tracer is built: they record their calls and keep the row bookkeeping
// (the output's start row and the drawing's used end after the run).
#pragma once

#include <string>
#include <vector>

namespace trace {

// The calls made since the last reset, by name.
extern std::vector<std::string> vectoriserCalls;

void resetVectoriser();

// Clears vectoriseAbort; the output starts at curRow = MAXPOINTER - 3 after a recount.
void loadVectoriseSettings();
// Traces nothing.
void traceAllContours();
// The drawing's used end after the run: MAXPOINTER = curRow + 3, MAXZOEK = curRow + 150.
void releaseVectoriseArrays();

} // namespace trace
