#include "import/cad/importform.h"

#include "import/cad/importcommand.h"

#include "shared/commandhooks.h"
#include "shared/mainwindowstate.h"
#include "shared/drawingname.h"

namespace cad::importform {

bool visible = false;
int32_t shownCount = 0;
int16_t typelistboxIndex = -1;
std::vector<int16_t> typelistboxClicks;
StandInChoice standInChoice;

void resetImportform() {
    visible = false;
    shownCount = 0;
    typelistboxIndex = -1;
    typelistboxClicks.clear();
    standInChoice = {};
}

void setTypelistboxIndex(int16_t row) {
    typelistboxIndex = row;
    typelistbox_Click();
}

void typelistbox_Click() {
    typelistboxClicks.push_back(typelistboxIndex);
}

void show() {
    visible = true;
    ++shownCount;
    commands::callWhenCommandEnds(standInChoice.path.empty() ? anuleerbutton_Click : okbutton_Click);
}

void anuleerbutton_Click() {
    visible = false;
    files::selectedFilePath.clear();
    commands::setMainWindowEnabled(true);
    commands::callRunCommand(0);
}

void okbutton_Click() {
    visible = false;
    files::selectedFilePath = standInChoice.path;
    importTypeIndex = standInChoice.row;
    commands::setMainWindowEnabled(true);
    commands::callRunCommand(1002);
}

void installImportDialogHook() {
    commands::showImportDialogHook = [](int16_t typeRow) {
        setTypelistboxIndex(typeRow);
        show();
    };
}

} // namespace cad::importform
