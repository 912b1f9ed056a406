/*
 * Showing, hiding and repainting only change a flag or a counter here. The reset repeats the
 * starting values by hand, so a changed default has to be changed in both places.
 */
#include "startup/infowindow.h"

namespace startup {

std::string infoCaption = "Info";
float infoLeft = 0.0f, infoTop = 0.0f;
float infoWidth = 4740.0f, infoHeight = 1620.0f, infoLabelWidth = 4455.0f;
std::string infoText;
bool infoVisible = false;
int infoRepaintCount = 0;

void resetInfoWindow() {
    infoCaption = "Info";
    infoLeft = infoTop = 0.0f;
    infoWidth = 4740.0f;
    infoHeight = 1620.0f;
    infoLabelWidth = 4455.0f;
    infoText.clear();
    infoVisible = false;
    infoRepaintCount = 0;
}

void showInfoWindow() {
    infoVisible = true;
}
void hideInfoWindow() {
    infoVisible = false;
}
void repaintInfoWindow() {
    ++infoRepaintCount;
}

} // namespace startup
