// The plot's spooler channel: the raw queue chosen for the plotter's port, the one job a plot
// prints into, and its pages of 41 command lines.
#pragma once

#include "platform/spooler.h"

#include <cstdint>
#include <string>

namespace plot {

// The printer object: the chosen queue stays chosen between plots.
extern platform::SpoolerPrinter spoolerPrinter;
// Command lines printed on the current spooler page.
extern int16_t spoolerLineCount;

void resetSpoolerOutput();

// Sets the line count to 0; once the first plot output of the run was opened it also starts a
// new page in the job and prints one empty line on it.
void startSpoolerPage();

// Looks for a queue whose name or description holds "QUILLOMARK" (case ignored) and that is
// itself raw and on the set-up's port; found is 1 when one was found and chosen, 0 otherwise.
// Without one it explains what to set up, unless the main window is still loading. Raises
// when the spooler cannot be asked.
void checkSpoolerDriver(int16_t& found);

// The explanations of a missing or wrongly set-up queue (port: the set-up's port text).
std::string spoolerHelpText(const std::string& port);
std::string missingQueueText(const std::string& port);
std::string missingQueueStepsText(const std::string& port);
std::string wrongQueueText(const std::string& port, bool onPort, bool raw);
std::string wrongQueueStepsText(const std::string& port, const std::string& queue, bool onPort, bool raw);

} // namespace plot
