/*
 * Asks whether to pan when a point lies off the canvas, and turns a drag in pixels into lengths
 * for the selection labels.
 */
#include "pointedit/panprompt.h"

#include "shared/mainwindowstate.h"
#include "shared/smallhelpers.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"

namespace pointedit {

namespace {
constexpr int16_t panQuestionText = 54;
constexpr int16_t answerPlusKey = 43, answerMinusKey = 45, answerFirstButton = 1;
} // namespace

void panPrompt(float x, float y, int16_t& direction) {
    // direction is both input and output, so it is read before it is overwritten.
    const bool forward = direction == 1;
    direction = 0;
    if (x >= 0 && x <= render::canvasWidth && y >= 0 && y <= render::canvasHeight) return;
    // Stays 1 when none of the cases below applies.
    direction = 1;
    std::string first = forward ? " (+)" : " (-)", second = forward ? " (-)" : " (+)";
    switch (startup::showUserMessage(startup::languageText(panQuestionText), startup::messagePlusMinus, "Panning",
                                     first, second, 1)) {
    case answerPlusKey: direction = 101; break;
    case answerMinusKey: direction = 99; break;
    case answerFirstButton: direction = 100; break;
    default: break;
    }
}

void showDeltaLabels(float x1, float x2, float y1, float y2) {
    // 50 pixels at zoom 2 with unitCm 100 and a display factor of 100 give 25. y is subtracted the
    // other way round because canvas y grows downwards.
    const float dx = (x2 - x1) * store::unitCm / render::zoom / startup::displayUnitFactor;
    const float dy = (y1 - y2) * store::unitCm / render::zoom / startup::displayUnitFactor;
    commands::selXlabel.caption = commands::formatNumber(dx, "##0.0#");
    commands::selYlabel.caption = commands::formatNumber(dy, "##0.0#");
}

} // namespace pointedit
