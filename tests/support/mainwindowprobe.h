// For probes on an X display: the main window loaded as the program loads it, from the shipped
// English texts and menus in a temporary program folder, and shown at a given client size.
#pragma once

class QTemporaryDir;

namespace commands {
class QuillomarkForm;
}

namespace qmtest {

// Loads and shows the form with a client area of width x height pixels and waits until it is
// on the screen at that size; false, with the reason on standard error, when it does not come.
bool showMainWindowOnDisplay(commands::QuillomarkForm& form, const QTemporaryDir& folder, int width, int height);

} // namespace qmtest
