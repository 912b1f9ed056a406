#include "import/cad/hpglimport.h"

#include "shared/infowindow.h"

namespace cad {

std::vector<std::string> importHpglCalls;

void resetImportHpgl() {
    importHpglCalls.clear();
}

void importHpgl(const std::string& path) {
    importHpglCalls.push_back(path);
    startup::hideInfoWindow(); // as the reader does at its end
}

} // namespace cad
