#include "commands/exitprogram.h"

#include "shared/mainwindowstate.h"
#include "commands/windowinput.h"
#include "shared/drawingname.h"
#include "commands/savecommand.h"
#include "platform/formwindows.h"
#include "platform/runtimeerror.h"
#include "platform/systeminfo.h"
#include "shared/languagetexts.h"
#include "shared/systemvariables.h"
#include "commands/startupini.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "render/undoring.h"

#include <string>

namespace startup {

std::vector<int16_t> unloadedForms;

namespace {

constexpr int16_t savedJustNow = 177, userStays = 6;

// Quillomark, filehaalform, impcommentform, importform, Label, outfileform, panelplotform,
// plotform, testplotform, usermsg, fontlabel, fontviewform, kleurform, menustart.
constexpr int16_t unloadOrder[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15, 6};

// Something would be lost: the drawing store is set up, holds more than the work-area outline,
// and an action has been recorded since the drawing was started or opened.
bool somethingToLose() {
    if (store::MAXPUNT <= 400) return false;
    return store::drawingHasContent() && store::undoSlot != -1;
}

} // namespace

void resetExitProgram() {
    unloadedForms.clear();
}

void exitProgram(int16_t& mode) {
    if (mode != savedJustNow && somethingToLose()) {
        int16_t answer = 1;
        if (mode == 0) {
            std::string button1, button2;
            answer = showUserMessage(languageText(25) + ".  File: " + files::drawingFileName, 267, "Quillomark",
                                     button1, button2, 1);
        }
        if (answer == 27) {
            mode = userStays;
            return;
        }
        if (answer == 1) {
            int16_t kind = files::saveAndExit;
            files::saveCommand(kind);
            mode = userStays;
            return;
        }
        if (answer != 2) return;
    }
    if (store::MAXPUNT > 0) {
        try {
            writeStartupIni();
        } catch (const platform::RuntimeError&) {
            mode = userStays;
            throw;
        }
    }
    commands::activeFormId = commands::exitingFormId;
    for (int16_t form : unloadOrder) {
        unloadedForms.push_back(form);
        platform::unloadFormWindow(form);
    }
    platform::endProgram(0);
}

} // namespace startup
