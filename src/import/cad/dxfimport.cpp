#include "import/cad/dxfimport.h"

namespace cad {

std::vector<std::string> importDxfCalls;

void resetImportDxf() {
    importDxfCalls.clear();
}

void importDxf(const std::string& path) {
    importDxfCalls.push_back(path);
}

} // namespace cad
