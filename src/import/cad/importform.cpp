#include "import/cad/importform.h"

#include "shared/commandhooks.h"
#include "shared/mainwindowstate.h"
#include "shared/drawingname.h"

namespace cad::importform {

bool visible = false;
int32_t shownCount = 0;
int16_t typelistboxIndex = -1;
std::vector<int16_t> typelistboxClicks;

void resetImportform() {
    visible = false;
    shownCount = 0;
    typelistboxIndex = -1;
    typelistboxClicks.clear();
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
    commands::callWhenCommandEnds(anuleerbutton_Click);
}

void anuleerbutton_Click() {
    visible = false;
    files::selectedFilePath.clear();
    commands::setMainWindowEnabled(true);
    commands::callRunCommand(0);
}

void installImportDialogHook() {
    commands::showImportDialogHook = [](int16_t typeRow) {
        setTypelistboxIndex(typeRow);
        show();
    };
}

} // namespace cad::importform
