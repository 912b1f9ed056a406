/*
 * Finds the print queue a plot can be sent through, and explains what to set up when none fits.
 * checkSpoolerDriver walks the system's queues and hands the first suitable one to the shared
 * printer object; otherwise it gathers what was wrong with the near misses, and that picks the
 * message texts. The text functions build strings and show nothing themselves. The printer object
 * and the line count outlive a plot; startSpoolerPage restarts the count and, once output has been
 * opened, the page.
 */
#include "plot/spooleroutput.h"

#include "shared/mainwindowstate.h"
#include "platform/dialogs.h"
#include "platform/formwindows.h"
#include "platform/ports.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "shared/languagetexts.h"

#include <initializer_list>

namespace plot {

platform::SpoolerPrinter spoolerPrinter;
int16_t spoolerLineCount = 0;

void resetSpoolerOutput() {
    spoolerPrinter.cancel();
    spoolerPrinter.setQueue("");
    spoolerLineCount = 0;
}

void startSpoolerPage() {
    spoolerLineCount = 0;
    // Before the first output of the run there is no page to break, so only the count is set.
    if (spoolerStarted != -1) return;
    spoolerPrinter.newPage();
    spoolerPrinter.print(startup::crlf);
}

namespace {

constexpr const char* missingTitle = " MISSING plotterdriver ";
constexpr const char* queueNamed = "The requested raw print queue with the name ...QUILLOMARK...";

// Puts a line break between the lines but none after the last, so a caller that appends another
// block adds the break itself. An empty string in the list gives a blank line.
std::string joined(std::initializer_list<std::string> lines) {
    std::string text;
    bool first = true;
    for (const std::string& line : lines) {
        if (!first) text += startup::crlf;
        text += line;
        first = false;
    }
    return text;
}

// The device URI a raw queue on the port would have, for the set-up steps.
std::string queueUriFor(const std::string& port) {
    const std::string device = platform::portDevice(port);
    // Without a known device the steps stay readable: the user sees a placeholder in angle
    // brackets where it belongs.
    if (device.empty()) return "<the device of " + port + ">";
    // Tested before the port's kind, since a URI on an LPT port would otherwise get a second
    // scheme in front.
    if (device.find(':') != std::string::npos) return device; // already a URI
    // rfind from position 0 tests just the start of the text. For port "COM1:9600,N,8,1" and
    // device "/dev/ttyS0" the result is "serial:/dev/ttyS0".
    if (startup::upperCaseText(port).rfind("COM", 0) == 0) return "serial:" + device;
    if (startup::upperCaseText(port).rfind("LPT", 0) == 0) return "parallel:" + device;
    return device;
}

const std::string viewingNote = " For only viewing the program, the queue is NOT needed,";

bool holdsQuillomark(const platform::SpoolerQueue& q) {
    return startup::upperCaseText(q.name).find("QUILLOMARK") != std::string::npos ||
           startup::upperCaseText(q.description).find("QUILLOMARK") != std::string::npos;
}

} // namespace

// The port is accepted so that the signature matches the other texts, but the wording does not
// depend on it.
std::string spoolerHelpText(const std::string&) {
    return joined({" Plotting to the spooler gives free Quillomark during ",
                   " plotting, so you can create a second plot during the", " plotting of the first sign.", "",
                   " For plotting to the spooler, you need to", " set up a raw print queue specially for Quillomark",
                   "", " This queue is NOT set up correctly at this moment.", "",
                   " For more help about the plotting, see",
                   " docs/plotting.md: setting up the Quillomark queue in CUPS"});
}

std::string missingQueueText(const std::string& port) {
    return joined({queueNamed, "on " + port, "    was NOT found  !!!!!!!!", "", "*Note: ", viewingNote,
                   " but then do NOT plot to the port LPT: or COM:", "",
                   "make queue now (YES)               make later  (NO)"});
}

std::string missingQueueStepsText(const std::string& port) {
    return joined({queueNamed, "on " + port + "    was NOT found  !!!!!!!!", "",
                   "set up the queue in CUPS (as root or a member of the lpadmin group)",
                   "add a RAW queue (no driver) on the device of " + port + ",",
                   "type a name for it that holds Quillomark, for instance:",
                   "  lpadmin -p Quillomark -E -m raw -v " + queueUriFor(port),
                   "the device of each port is set in ports.ini beside the program",
                   "do NOT print a test page", "close Quillomark, restart Quillomark", "", "*Note: ", viewingNote,
                   " but then you can NOT plot to the spooler"});
}

// A queue on the port gets the general help, one elsewhere is reported as being on the wrong port.
// A queue that is not raw adds a paragraph of its own, so both complaints can appear together.
std::string wrongQueueText(const std::string& port, bool onPort, bool raw) {
    std::string text = onPort ? spoolerHelpText(port) : joined({queueNamed, "was found, but not on", port});
    if (!raw) text += startup::crlf + joined({queueNamed, "was found, but not as", "a RAW queue (without driver)"});
    return text + startup::crlf +
           joined({"", "you need to change the properties", "of the Quillomark queue", "", "*Note: ", viewingNote,
                   " but then you can NOT plot to the spooler.", "", "Change now (Yes), change later (No)"});
}

// What is wrong is listed first, then the steps. A queue that is not raw adds a line to both
// parts; the port step is given in each case.
std::string wrongQueueStepsText(const std::string& port, const std::string& queue, bool onPort, bool raw) {
    std::string text = std::string(queueNamed) + "was found";
    if (!onPort) text += startup::crlf + "the configuration " + port + "  was NOT found  !!!!!!!!";
    if (!raw) text += startup::crlf + "properties: RAW queue (without driver)  was NOT found  !!!!!!!!";
    text += startup::crlf + joined({"", "reconfigure the queue in CUPS (as root or a member of the lpadmin group)",
                                    "select the queue " + queue});
    if (!raw) text += startup::crlf + "make it a RAW queue, without driver  (lpadmin -p " + queue + " -m raw)";
    return text + startup::crlf +
           joined({"select port " + port,
                   "change PORT SETTINGS if needed in " + port + "  (lpadmin -p " + queue + " -v " + queueUriFor(port) + ")",
                   "let the queue take jobs  (cupsenable " + queue + "; cupsaccept " + queue + ")", "restart Quillomark",
                   "", "*Note: ", viewingNote, " but then you can NOT plot to the spooler"});
}

void checkSpoolerDriver(int16_t& found) {
    // Cleared first, so the caller finds 0 even when asking the spooler raises.
    found = 0;
    // A queue is used only when it is itself raw and on the set-up's port; until then the
    // chosen queue stays as it was.
    bool named = false, onPort = false, rawAnywhere = false;
    std::string namedQueue;
    for (const platform::SpoolerQueue& q : platform::spoolerQueues()) {
        if (!holdsQuillomark(q)) continue;
        // Four characters cover the port's name and digit and leave out its settings:
        // "COM1:9600,N,8,1" matches a queue on "COM1:". The length tests keep an empty or short
        // port text from matching.
        const bool portMatches = q.port.size() >= 4 && plotterPort.size() >= 4 && q.port.compare(0, 4, plotterPort, 0, 4) == 0;
        // Both conditions must hold for the same queue; the first such queue in the list wins.
        if (portMatches && q.raw) {
            spoolerPrinter.setQueue(q.name);
            found = 1;
            return;
        }
        // Keeps the name worth reporting: the first match, replaced by the first one on the port.
        // With A elsewhere, then B and C on the port, B is kept. This must run before onPort is
        // updated, or B would not replace A.
        if (!named || (portMatches && !onPort)) namedQueue = q.name;
        named = true;
        onPort = onPort || portMatches;
        rawAnywhere = rawAnywhere || q.raw;
    }
    if (commands::mainWindowReady == 0) return; // during start-up nothing is shown

    // What the explanation says of the driver: of the queues on the port when there are any
    // (none of them is raw, or it would have been chosen), else of all with the name.
    const bool raw = !onPort && rawAnywhere;
    platform::messageBox(spoolerHelpText(plotterPort), missingTitle);
    if (!named) {
        if (platform::messageBox(missingQueueText(plotterPort), missingTitle, platform::buttonsYesNo, platform::answerNo) ==
            platform::answerYes) {
            platform::hideFormWindow(1);
            platform::messageBox(missingQueueStepsText(plotterPort), missingTitle);
            platform::showFormWindow(1);
        }
        return;
    }
    // A queue with the name exists from here on, so namedQueue is filled and can go into the
    // commands shown.
    if (platform::messageBox(wrongQueueText(plotterPort, onPort, raw), "Wrong configuration Plotterdriver",
                             platform::buttonsYesNo) == platform::answerYes)
        platform::messageBox(wrongQueueStepsText(plotterPort, namedQueue, onPort, raw),
                             " Wrong configuration plotterdriver ");
}

} // namespace plot
