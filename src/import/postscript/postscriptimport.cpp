#include "import/postscript/postscriptimport.h"

#include "shared/infowindow.h"

namespace postscript {

std::vector<std::string> importPostScriptFileCalls;

void resetImportPostScriptFile() {
    importPostScriptFileCalls.clear();
}

void importPostScriptFile(const std::string& path) {
    importPostScriptFileCalls.push_back(path);
    startup::hideInfoWindow(); // as the reader does at its end
}

} // namespace postscript
