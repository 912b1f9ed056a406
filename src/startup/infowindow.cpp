#include "startup/infowindow.h"

namespace startup {

std::string infoCaption = "Info";
std::string infoText;
bool infoVisible = false;
int infoRepaintCount = 0;

void resetInfoWindow() {
    infoCaption = "Info";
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
