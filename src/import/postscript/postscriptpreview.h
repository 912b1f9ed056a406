// The import dialog's preview of a PostScript, EPS or Illustrator file, made without importing
// anything: the file's name, size, date and creator in the Info window, a warning in the dialog's
// warning label for files the import cannot use well, and a line drawing of the file's paths in
// the dialog's picture, fitted to the preview area, with thin blue boxes where the file places
// texts (previewtexts.h). It reads the file twice with the import's line reader: a header pass
// for the creator and the bounding box, then drawing passes from the drawing's start, redrawn at
// a smaller scale or a shifted origin whenever a point falls outside the area. Curves are drawn
// as straight lines through their control points.
//
// Each call owns its file and its state. It pumps events every 51 lines, and a newer preview
// started meanwhile (or the dialog's end) cancels it through the previews' ticket: it then ends
// silently, leaving the picture to the newer one. Any other failure ends it with one line in the
// import log and a beep; the picture and the Info window keep what they show.
#pragma once

#include "import/postscript/graphicsmatrix.h"
#include "shared/mainwindowstate.h"
#include "shared/usermessage.h"

#include <cstdint>
#include <string>

namespace platform {
class Canvas;
}

namespace postscript {

class ImportFile;

// Where the preview shows what it finds: the dialog's picture (Picture1), its warning label, its
// mouse pointer, and how the dialog shows a changed label or pointer at once and takes the focus
// back after the Info window was shown.
struct PostScriptPreviewTarget {
    platform::Canvas* picture = nullptr;
    startup::DialogControl* warningLabel = nullptr;
    commands::CanvasPointer* pointer = nullptr;
    void (*showDialogState)() = nullptr;
    void (*focusDialog)() = nullptr;
};

// One preview's state, from the file facts to its end. Drawn points (X, Y) are pixels from the
// area's left edge to the right and from its bottom edge upward.
struct PostScriptPreviewState {
    int32_t areaRight = 0, areaLeft = 0, areaBottom = 0, areaTop = 0;
    int64_t startPosition = 1;
    int64_t drawStart = 0;
    // Picture pixels per file unit and the file point drawn at (0, 0); as the header pass left them.
    float fitScale = 0.1f, fitOriginX = -1000, fitOriginY = -1000;
    float savedScale = 0.1f, savedOriginX = -1000, savedOriginY = -1000;
    bool creatorSeen = false, boxSeen = false;
    // The transform outside text objects and the one applied to every path point.
    float baseScaleX = 1, baseScaleY = 1, baseOriginX = 0, baseOriginY = 0;
    float pathScaleX = 1, pathScaleY = 1, pathOriginX = 0, pathOriginY = 0;
    // The first two numbers of the last "wTl" line.
    float lastTranslateX = 0, lastTranslateY = 0;
    // The current point in file units (relative operators count from it) and the start of the
    // current subpath (where a close draws its closing side to and takes the current point back).
    float currentX = 0, currentY = 0, subpathX = 0, subpathY = 0;
    // The file carries Illustrator's procedure set, whose "s" closes the path it strokes.
    bool illustratorProcSet = false;
    // The file's own transform lines, taken by every path point first.
    GraphicsMatrix matrix;
    // A moveto is drawn only when a line starts from it: a lone moveto (a guide's mark) neither
    // shows nor widens the fit. Its drawn point.
    bool moveWaiting = false;
    float waitingX = 0, waitingY = 0;
    int16_t openCount = 0;
    bool endSetupTried = false;
    // Drawing passes after a refit, and full restarts.
    int32_t refits = 0, fullRestarts = 0;

    // The text state (previewtexts.h).
    std::string previewText;
    float fontSizeFactor = 0, textHeightFactor = 0, textSlant = 0;
    float angleSine = 0, angleCosine = 0;
    float textScaleX = 0, textScaleY = 0, textOriginX = 0, textOriginY = 0;
    bool textMatrixActive = false;
    // The drawn point of the last path point mapped (drawn or not), or the last matrix box's origin.
    float lastPointX = 0, lastPointY = 0;
    bool fontsNoticeShown = false;
};

// Refits after which a preview stops and keeps what it drew.
constexpr int32_t mostPreviewRefits = 200;

// The state the last preview that was not cancelled ended with.
extern PostScriptPreviewState lastPostScriptPreview;

void resetPostScriptPreview();

// Previews the file at path in the area right, left, bottom, top (pixels of the target's
// picture). The caller has cleared the picture, filled the area 2 pixels around with the window's
// background and shown the warning label with its general caption.
void previewPostScriptFile(const std::string& path, int32_t right, int32_t left, int32_t bottom, int32_t top,
                           const PostScriptPreviewTarget& target);

// Reads on from the file's read position for a line beginning "%%EndSetup": found becomes 1 and
// position the read position after it. At the end of the file, or at a read error, found and
// position keep their values. The pointer shows the hourglass meanwhile.
void seekPastEndSetup(ImportFile& file, int16_t& found, int64_t& position, const PostScriptPreviewTarget& target);

} // namespace postscript
