#include "edit/windowcut.h"

#include "edit/selectionops.h"

namespace edit {

void windowCutCommand() {
    recordSelectionOp("windowCutCommand");
}

} // namespace edit
