/*
 * Asks the plotter over its serial port for the size of the panel and stores the answer in
 * panelSizeX and panelSizeY. leespanelmatensub() opens the port, sends the query and waits for the
 * reply, then hands it to takeReply() or, if it is too short, to noData(). Progress and errors are
 * added to the info window along the way. The port is closed on each of these paths, and the sizes
 * change only after a reply that passes the checks.
 */
#include "plot/panelsizequery.h"
#include "shared/plottervalues.h"

#include "shared/inputstate.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "render/redraw.h"
#include "shared/infowindow.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace plot {

namespace {

const std::string crlf = "\r\n";

// Repaints at once, because the steps run one after another in a single call and the user should
// see each as it happens.
void append(const std::string& text) {
    startup::infoText += text;
    startup::repaintInfoWindow();
}

bool holdsRoland(std::string name) {
    // The parameter is a copy, so the caller's name keeps its case. The character is taken as
    // unsigned because tolower() is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return name.find("roland") != std::string::npos;
}

// A reply field's number: blanks, tabs and line feeds count nowhere in it.
double fieldValue(const std::string& field) {
    std::string kept;
    for (const char ch : field)
        if (ch != ' ' && ch != '\t' && ch != '\n') kept += ch;
    return vb::val(kept);
}

std::string shownNumber(double v) {
    return vb::strDouble(v);
}

// Waits for the reply up to its CR, at most 2 seconds, pumping events between reads.
std::string collectReply() {
    std::string reply;
    const double start = platform::monotonicSeconds();
    for (;;) {
        platform::pumpEvents();
        if (plotSerialPort.waitForInput(20)) reply += plotSerialPort.input();
        // On a timeout this returns whatever has arrived, perhaps nothing. The caller judges it by
        // its length.
        if (reply.find('\r') != std::string::npos || platform::monotonicSeconds() - start > 2) return reply;
    }
}

void takeReply(std::string reply) {
    append(reply);
    // Adds what came in after collectReply() stopped reading. This part is parsed but not shown in
    // the info window.
    reply += plotSerialPort.input();
    std::array<double, 4> value{};
    std::array<double, 4> cm{};
    std::string rest = reply;
    for (size_t i = 0; i < value.size(); ++i) {
        std::string field;
        splitAtComma(rest, field, rest);
        value[i] = fieldValue(field);
        // The plotter answers in its own units and plotterResolution is units per centimetre: at
        // 400 units, 48000 gives 120 cm. Only the last two of the four numbers become the panel
        // size.
        cm[i] = vb::roundHalfEven(value[i] / plotterResolution);
    }
    // A resolution of zero would give infinity or NaN here. NaN has to be caught separately, since
    // it would pass the test for less than 5.
    const bool finite = std::isfinite(cm[2]) && std::isfinite(cm[3]);
    if (!finite || cm[2] < 5 || cm[3] < 5) {
        append(" ERROR , received:" + crlf);
    } else {
        // A reply is held to the same largest size as a typed one.
        const double cap = 2500.0 * plotterResolution;
        panelSizeX = static_cast<float>(std::min(value[2], cap));
        panelSizeY = static_cast<float>(std::min(value[3], cap));
    }
    // Written after an error too, where it shows the numbers that were refused.
    append("  =" + shownNumber(cm[0]) + "," + shownNumber(cm[1]) + "," + shownNumber(cm[2]) + "," +
           shownNumber(cm[3]) + "cm.");
    append(crlf + "close port.....");
    plotSerialPort.close();
    commands::pause(20);
    render::redrawCanvas();
}

void noData() {
    platform::beep();
    // Replaces the text collected so far instead of adding to it.
    startup::infoText = crlf + " ERROR, no data received";
    startup::repaintInfoWindow();
    commands::pause(20);
    plotSerialPort.close();
}

} // namespace

void leespanelmatensub() {
    append(crlf + "opening port " + THISPLOTDEVICE + "....");
    try {
        // Whatever the plotter said before stays until the first line is written.
        const std::string before = comReply;
        openSerialPort(THISPLOTDEVICE);
        comReply = before;
        if (holdsRoland(plotterName)) writeComPort("IN;WD Quillomark reading" + std::string(1, '\x03') + ";");
        commands::pause(20);
        const std::string query = "IN;" + sizeQueryCommand + commandTerminator + crlf;
        writeComPort(query);
        append(crlf + "send ....." + query);
        commands::pause(10);
        append("receive .....");
        const std::string reply = collectReply();
        // The length includes the CR, so 0,0,0,0 with its CR has 8 characters and counts as no
        // data.
        if (reply.size() >= 10) takeReply(reply);
        else noData();
    } catch (const platform::RuntimeError& e) {
        // A port that is missing, held by another program or gone: the sizes stay as they were.
        plotSerialPort.close();
        platform::beep();
        append(crlf + " ERROR, port " + THISPLOTDEVICE + ": " + e.description());
        if (e.number() == platform::errPermissionDenied && !e.detail().empty())
            append(crlf + platform::deviceAccessDeniedText(e.detail()));
        commands::pause(20);
    }
}

} // namespace plot
