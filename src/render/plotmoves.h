// The move sink every pen move passes, and the two switches that route the path walker's moves:
// the plot flag and the capture mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plot {

// The word a move travels with: "PU" pen up; "PD" pen down to a curve's inner point (the skip
// rule may drop it); "PDD" pen down never skipped (curve piece ends, polyline end); "PDL" polyline
// vertex; "cc1", "cc2", "cc3" a Bezier's controls and end (EPS/AI export only); "EIND" end of a
// plot and "PAGE" next panel, which only the plot job sends.
using PlotCommand = std::string;

// 1 while the path walker hands its moves to emitMove; any other value makes it draw on the
// canvas instead. Clearing it is how a running plot is aborted.
extern int16_t plottingActive;
// 0 or less: moves go to the cut-path filter (a plot or an export). Above 0 they are captured:
// 1 outline building, 3 window cuts, 6 extents (curves also take fewer steps), 7 outline preview.
extern int16_t captureMode;

// Where the sink hands a move while captureMode is 0 or less: the cut-path filter
// (plot/cutpathfilter.h), which the plot layer sets as plotterFilter and plotSink at start-up. A
// test may point plotSink at a recorder; the reset puts plotterFilter back. Unset, moves go nowhere.
using PlotSink = void (*)(PlotCommand& word, double x, double y);
extern PlotSink plotterFilter;
extern PlotSink plotSink;

void resetPlotMoves();

// The single move sink: (x, y) in drawing units, y upward. The filter may rewrite the word
// ("PDD" and "PDL" become "PD"), so callers set it afresh before every call. A coordinate that is
// not a finite number raises error 6 and goes nowhere.
void emitMove(PlotCommand& word, double x, double y);
// As emitMove with a word of its own: a capture reads the word as it stands, the filter gets a
// copy it may rewrite.
void emitWord(std::string_view word, double x, double y);

// The plot preview's view: canvas pixel = previewOffsetX + previewScale * steps / stepsPerUnit
// (y: previewOffsetY minus that). The plot job exchanges it with the canvas view around every
// traced segment.
extern int16_t previewOffsetX, previewOffsetY;
extern float previewScale;

} // namespace plot
