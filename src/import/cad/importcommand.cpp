#include "import/cad/importcommand.h"

#include "shared/messages.h"
#include "shared/drawingname.h"
#include "platform/files.h"

namespace cad {

int16_t importTypeIndex = 0;
std::vector<ImportCall> importCalls;

void resetImportCommand() {
    importTypeIndex = 0;
    importCalls.clear();
}

void importFileCommand(int16_t& result) {
    result = -1;
    const std::string& path = files::selectedFilePath;
    if (path.empty()) return;
    if (!platform::fileExists(path)) {
        commands::showMessage(-1, "no file !!");
        return;
    }
    importCalls.push_back({path, importTypeIndex});
}

} // namespace cad
