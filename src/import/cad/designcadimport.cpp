#include "import/cad/designcadimport.h"

#include "shared/infowindow.h"

namespace cad {

std::vector<std::string> importDesignCadCalls;

void resetImportDesignCad() {
    importDesignCadCalls.clear();
}

void importDesignCad(const std::string& path) {
    importDesignCadCalls.push_back(path);
    startup::hideInfoWindow(); // as the reader does at its end
}

} // namespace cad
