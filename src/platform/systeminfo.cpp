#include "platform/systeminfo.h"

#include <QCoreApplication>

namespace platform {

float osVersionValue = 6;
std::vector<int> programEndCodes;

void resetSystemInfo() {
    osVersionValue = 6;
    programEndCodes.clear();
}

void endProgram(int code) {
    programEndCodes.push_back(code);
    QCoreApplication::exit(code);
}

} // namespace platform
