// The hooks that the program's start-up sets (startup/hooks.h), set before any benchmark runs,
// so that the benchmarks do the work the program does.
#pragma once

#include "startup/hooks.h"

inline const bool benchHooksInstalled = (startup::installHooks(), true);
