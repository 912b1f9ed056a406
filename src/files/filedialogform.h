// What the windows of the open and save dialogs share: controls made and placed from their
// recorded state (places in twips), lists and drop-down lists refilled only when their rows
// changed, and the one trap for a handler's failure.
#pragma once

#include "shared/usermessage.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace files::filedialogform {

// A form's sizes count its border and title bar, which the window system adds (twips).
constexpr float nonClientWidth = 90, nonClientHeight = 375;

// The form's handlers that its window calls.
struct FormEvents {
    startup::DialogControl* form = nullptr;
    bool (*unload)() = nullptr; // the close box: false keeps the window
    void (*terminate)() = nullptr;
    void (*activate)() = nullptr;
    void (*gotFocus)() = nullptr;
    void (*resize)() = nullptr;
    void (*keyDown)(int16_t keyCode) = nullptr;
    const bool* typeAhead = nullptr; // letters narrow the file list while it has the focus
    void (*listGotFocus)() = nullptr;
    void (*listLostFocus)() = nullptr;
};

// The window of a modeless file dialog whose controls live as plain state: it sees every key
// before its controls, hands the close box, its activation, moves and height changes to the
// form's handlers, and brings its controls up to the state after every handler.
class FormWindow : public QWidget {
  public:
    explicit FormWindow(const FormEvents& events);
    // Title, place, size and controls as the state has them; shows or hides the window by it.
    void copyState(bool repaintNow);

  protected:
    // The controls' places, texts and lists (copying() is true meanwhile).
    virtual void copyControls() = 0;
    // Once the controls are made: their keys come here first, and the file list's focus.
    void watchControls(QWidget* fileList);
    // Runs one of the form's handlers and shows what it changed.
    void after(const std::function<void()>& handler);
    bool copying() const { return copying_; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // True when the key is used up: Enter and Esc, and a letter that narrows the file list (the
    // list's own search would choose a file instead).
    bool keyEvent(QKeyEvent* event);

    FormEvents events_;
    QWidget* fileList_ = nullptr;
    bool copying_ = false;
};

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
// The label shows the caption (when there is one), two blanks and the folder as it lies on this
// machine, the folder's start cut off for an ellipsis where the label lacks the room; the whole
// folder is the label's tip.
void showFolder(QLabel* label, const std::string& caption, const std::string& folder);
// The text, set only when it differs (so the cursor stays where the user left it).
void setText(QLineEdit* edit, const std::string& text);

// Runs a handler; a failure nothing in the dialog traps is told to the user with a beep and a
// message box, and the dialog stays.
void runTrapped(const std::function<void()>& handler);

} // namespace files::filedialogform
