// The measuring tool as the commands start it. For now each call is recorded as
// "name(argument)".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pointedit {

extern std::vector<std::string> pointToolCalls; // every call, oldest first

// What the measuring tool leaves in its result: unchanged (0) or -1 when left without a measure.
extern int16_t measureDistanceReport;

void resetPointTools();

void measureDistance(int16_t& result);

} // namespace pointedit
