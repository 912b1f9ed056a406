/*
 * Keeps a running count of each refresh request. Three of the calls do nothing else; applyViewMode
 * also picks the canvas pen from render::viewMode, then calls updateStatusBar, so one call of it
 * raises two counts.
 */
#include "commands/windowrefresh.h"

#include "platform/canvas.h"
#include "render/view.h"

namespace commands {

int32_t menuStateRefreshes = 0;
int32_t editModeRefreshes = 0;
int32_t statusBarRefreshes = 0;
int32_t viewModeApplications = 0;

void resetWindowRefresh() {
    menuStateRefreshes = editModeRefreshes = statusBarRefreshes = viewModeApplications = 0;
}

void refreshMenuState() {
    ++menuStateRefreshes;
}

void updatebewerkmode() {
    ++editModeRefreshes;
}

void updateStatusBar() {
    ++statusBarRefreshes;
}

void applyViewMode(int16_t) {
    ++viewModeApplications;
    if (render::viewMode == 0 || render::viewMode == 10)
        platform::tekening.drawMode = platform::drawModeCopyPen;
    else if (render::viewMode == 1)
        platform::tekening.drawMode = platform::drawModeXorPen;
    updateStatusBar();
}

} // namespace commands
