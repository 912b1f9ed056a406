// The main window on a real X server and a user's mouse on it, through xdotool, for probes.
#pragma once

#include "store/textlines.h"

#include <QPoint>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;

namespace commands {
class QuillomarkForm;
}
namespace store {
struct Row;
}

namespace qmtest {

// Loads and shows the main window with a client area of 800 x 560 and waits until it is on the
// screen at that size; false (with the reason on standard error) when it does not get there.
bool showMainWindow(commands::QuillomarkForm& form);

// Runs xdotool with the arguments while the window handles its events, until xdotool has done
// and the command it started has ended.
bool userDoes(const QStringList& args);
// The same until xdotool has done and the condition holds (a command that leaves a dialog
// holding the window has not ended then).
bool userDoesUntil(const QStringList& args, const std::function<bool()>& done);

// The same until xdotool alone has done, whatever the command it started leaves open (a dialog).
bool userInputDone(const QStringList& args);

// Clicks the menu-bar title of the menu holding the first action, then each action in turn in
// the menu that the one before opened; false (with the reason on standard error) when a menu
// does not open. Returns when the last click is done, not when its command has ended.
bool clickThroughMenus(QMenuBar* bar, const std::vector<QAction*>& path);
// Clicks through the menus of the window's menu bar and waits until the command has run and
// ended; false (with the reason on standard error) when it did not.
bool runFromMenu(commands::QuillomarkForm& form, const std::vector<QAction*>& path, int16_t command);

// The first of the menu's items whose caption starts with the text, or null.
QAction* menuItemCaptioned(const std::vector<QAction*>& items, const QString& caption);
// Where `item` is to point at the first item of `menu` whose caption starts with `caption`.
struct MenuItemWanted {
    QAction*& item;
    const std::vector<QAction*>& menu;
    QString caption;
};
// Finds each item wanted; false, with "the menus lack their items" on standard output, when one
// is missing.
bool findMenuItems(std::initializer_list<MenuItemWanted> wanted);
// Where a drawing point (drawing units) of the window's canvas lies on the screen.
QPoint drawingPointOnScreen(const commands::QuillomarkForm& form, float x, float y);

// xdotool's arguments that move the mouse to the screen point.
QStringList mouseTo(const QPoint& p);

// The colour the screen shows at canvas pixel (x, y) of the window, as the program writes colours.
int32_t canvasPixelOnScreen(const commands::QuillomarkForm& form, int32_t x, int32_t y);

// Moves the mouse to the screen point and clicks the left button, at once (the click is handled
// when the caller next lets the window handle its events).
bool clickAt(const QPoint& at);

// The open menus from the menu bar's down to the innermost, with the item each highlights and
// whether the cursor is on the innermost one: "Drawing > Optimise > Margin, cursor on it", or
// "no menu open".
std::string openMenus(const commands::QuillomarkForm& form);

// Closes every open menu.
void closeMenus();

// Clicks the middle of the widget, then does the rest.
QStringList clickThen(QWidget* button, const QStringList& rest);

// Presses at the first point of the widget, moves through the others and releases at the last.
QStringList dragOnWidget(QWidget* widget, const std::vector<QPoint>& points);

// Writes the drawing file's bytes under the name into the current folder and makes it the only
// entry of the recent-files list, for a window loaded afterwards.
void putInRecentFiles(const std::string& name, const std::string& bytes);
// Opens the first recent file through the File menu and waits until it is open under the name;
// false (with the reason on standard error) when it does not open.
bool userOpensFirstRecentFile(commands::QuillomarkForm& form, const std::string& name);
// Saves a drawing of the rows (and text lines) on the standard plate (786 x 563) under the name,
// shows the main window and opens the drawing from the recent-files list: 0 once it is open, else
// the probes' exit code (3 the window did not show, 4 the drawing did not open).
int userOpensDrawingOnStandardPlate(commands::QuillomarkForm& form, const std::string& name,
                                    const std::vector<store::Row>& rows,
                                    const std::vector<text::TextLineRecord>& textLines = {});
// The same for "square.qlo", whose one figure is a square polyline of 200 x 200 from (200, 150).
int userOpensSquareOnStandardPlate(commands::QuillomarkForm& form);

// Lays a 300 x 200 rectangle on the plate of the shown window and opens File > Export as a user
// does: 0 with `dialog` the export dialog on the screen, or the probe's exit code (with the
// reason on standard error) where it did not come up.
int userOpensExportOnARectangle(commands::QuillomarkForm& form, QWidget*& dialog);

} // namespace qmtest
