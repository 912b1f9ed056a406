/*
 * Records each path getfile is given, in call order, and opens nothing.
 */
#include "files/opendrawing_standin.h"

namespace files {

std::vector<std::string> getfileCalls;

void resetOpenDrawingStandin() {
    getfileCalls.clear();
}

void getfile(const std::string& path) {
    getfileCalls.push_back(path);
}

} // namespace files
