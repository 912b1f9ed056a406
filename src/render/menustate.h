// Keeps the main window's menus and left tool bar in line with the drawing and the editor:
// check marks, enabled states and the two live backup captions of the menus, the frame on the
// current tool's button, the selection-size labels, and the canvas pen of the view mode.
#pragma once

namespace commands {

// Sets the menus' check marks, enabled states and the backup interval and next-backup-time
// captions (Extra items 1 and 0). Clears overlayVisible when the overlay is empty.
void refreshMenuState();

// Frames the current tool's button, fills the selection-size labels in the display unit and
// refreshes the status labels.
void refreshEditModeButtons();

// The main window's tool refresh: frames the current tool's button, shows the selection-size
// frame, puts the text tool's font into selectedTextInfo, then refreshes the status labels
// and the menus.
void updatebewerkmode();

// Puts the view mode's message into the command label and gives the canvas its pen: the copy
// pen for the normal and colour views, the exclusive-or pen for the wire-frame view.
void applyViewMode();

} // namespace commands
