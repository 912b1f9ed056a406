// What the program asks of the operating system at its start and end: the version value it
// compares with 5 to choose the tool bars' colour, and the end of the program.
#pragma once

#include <vector>

namespace platform {

// The operating system's version value: 6 here (tests set 5 to see the older family's colours).
extern float osVersionValue;
// The exit code of every end of the program asked for, oldest first (read by tests).
extern std::vector<int> programEndCodes;

void resetSystemInfo();

// The size in pixels of the screen's part that windows may take (without the desktop's panels);
// 0 x 0 where there is no screen.
void availableScreenSize(int& width, int& height);

// Ends the program with the code: its event loop stops and no further event is handled. Without
// a running event loop (tests) the end is only recorded.
void endProgram(int code);

} // namespace platform
