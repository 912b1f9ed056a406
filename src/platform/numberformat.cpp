/*
 * Sets the whole process's LC_NUMERIC to "C", not just one thread's.
 */
#include "platform/numberformat.h"

#include <clocale>

namespace platform {

void keepCNumberFormat() { std::setlocale(LC_NUMERIC, "C"); }

} // namespace platform
