// The knife stage between the cut-path filter and the command writer: "PU" and "PD" become the
// set-up's mnemonics, and with a knife offset (mescorr) every cut is carried on past its end by
// the offset and the knife is led round sharp corners (or, with corner lift, lifted and set down
// in the new direction), so a drag knife cuts the corners it is given.
#pragma once

#include "render/plotmoves.h"

#include <string>

namespace plot {

// The mnemonic of the last main move sent here; the writer sets it to the pen-down mnemonic
// after every line it completes.
extern std::string lastSentCommand;
// The overshoot point of the last pen-down move (its end plus the offset along its direction),
// panel-relative steps; (0, 0) means none is pending.
extern float overshootX, overshootY;

void resetKnifeCompensation();

// word: "PU", "PD", "EIND", "PAGE" or a word beginning with "cc"; (x, y) panel-relative steps
// (not used for "EIND" and "PAGE"). Any other word is refused with three beeps and a message;
// the plot goes on.
void compensateKnife(const PlotCommand& word, double x, double y);

} // namespace plot
