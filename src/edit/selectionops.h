// The operations the commands run on the selection still to come: aligning. For now each call
// is only recorded, as "name(argument)", and changes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace edit {

// Every call of these operations and of the outline (outline.h), oldest first.
extern std::vector<std::string> selectionOpCalls;

void resetSelectionOps();

// Records a call of a stand-in operation as "name(argument)" or "name()".
void recordSelectionOp(const std::string& name, const std::string& argument = "");

// 101 left, 102 centre, 103 right, 105 top, 106 middle, 107 bottom, 110 and 111 spread.
void alignSelection(int16_t code);

} // namespace edit
