// What the windows of the open and save dialogs share: controls made and placed from their
// recorded state (places in twips), lists and drop-down lists refilled only when their rows
// changed, and the one trap for a handler's failure.
#pragma once

#include "shared/usermessage.h"

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace files::filedialogform {

// The control's place and size (twips to pixels, at least one pixel), shown and enabled state.
void place(QWidget* w, const startup::DialogControl& c);

// Plain-text label, push button (never the default one), line edit and a drop-down list that
// takes no typing, each named for the tests.
QLabel* label(QWidget* parent, const char* name);
QPushButton* button(QWidget* parent, const char* name);
QLineEdit* lineEdit(QWidget* parent, const char* name);
QComboBox* combo(QWidget* parent, const char* name);

// The rows, rewritten only when they differ (so the user's scroll place and choice stay).
void fillList(QListWidget* list, const std::vector<std::string>& items);
// The same for a drop-down list, then its chosen row.
void fillCombo(QComboBox* box, const std::vector<std::string>& items, int index);
// The drive list's entries as the user reads them: each drive's folder on this machine.
std::vector<std::string> shownDriveEntries(const std::vector<std::string>& entries);
// The text, set only when it differs (so the cursor stays where the user left it).
void setText(QLineEdit* edit, const std::string& text);

// Runs a handler; a failure nothing in the dialog traps is told to the user with a beep and a
// message box, and the dialog stays.
void runTrapped(const std::function<void()>& handler);

} // namespace files::filedialogform
