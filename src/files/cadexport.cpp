/*
 * Runs the steps a drawing export has in common: compacting the drawing, laying the view, walking
 * a row table and reporting the outcome. One ExportErrors record passes through these stages;
 * exportStep turns a thrown run-time error into a report and a count there, which the walk and the
 * closing report read to decide whether to go on. The walk shares curRow, curType, curCount and
 * segmentBuf with the drawing code and the caller's writer, so its order of read, draw, reload and
 * write matters. The view has to be laid before the walk, which draws through it.
 */
#include "files/cadexport.h"
#include "pointedit/storagemanagement.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "shared/drawingname.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "platform/files.h"
#include "render/materialframe.h"
#include "render/segmentrenderer.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "store/workarea.h"

#include <algorithm>

namespace files {

namespace {

const std::string crlf = "\r\n";
constexpr int textSaving = 614;
constexpr int textForExport = 609;
constexpr int textPleaseWait = 642;
constexpr int textWritingFile = 211;
constexpr int textBadFileName = 215;
constexpr int textDiskFull = 216;
constexpr int textExportError = 217;
constexpr int textOutputStopped = 858;
constexpr int16_t escAllowed = 1;
constexpr int errBadFileNameOrNumber = 64;
constexpr int32_t storageCompactAndRepair = 999;
constexpr int16_t colourView = 10;
constexpr int16_t keepCursorInCanvas = 10;
// Positive, while segment codes are negative, so it cannot be taken for a segment.
constexpr int16_t noCurrentSegment = 27;
constexpr int32_t rowsBetweenRefreshes = 501;

} // namespace

void reportExportError(const platform::RuntimeError& e, ExportErrors& errors) {
    platform::beep();
    const int n = e.number();
    std::string text;
    if (n == platform::errBadFileName || n == errBadFileNameOrNumber) {
        text = startup::languageText(textBadFileName);
    } else {
        commands::pause(1);
        text = n == platform::errDiskFull
                   ? startup::languageText(textDiskFull)
                   : startup::languageText(textExportError) + vb::strDouble(n) + "  " + e.description();
    }
    platform::messageBox(text, commands::programTitle, platform::buttonsOk);
    // A full disk sets its own flag and leaves the count alone, so it does not bring the export
    // nearer to its end.
    if (n == platform::errDiskFull) {
        errors.diskFull = true;
        return;
    }
    if (++errors.counted >= exportErrorLimit) errors.ended = true;
}

bool startCadExport(const std::string& untitledName, ExportErrors& errors) {
    if (!store::drawingHasContent()) return false;
    // Starts true so that an error thrown by the compaction, which skips the second test, is
    // counted but does not pass for an empty drawing.
    bool content = true;
    exportStep(errors, [&] {
        store::curRow = 1;
        store::manageStorage(storageCompactAndRepair);
        content = store::drawingHasContent();
    });
    if (!content) return false;
    // Only the name: the file itself goes where the caller said.
    if (drawingFileName.empty()) drawingFileName = untitledName;
    commands::showMessage(0, startup::languageText(textSaving) + startup::languageText(textForExport) +
                                 startup::languageText(textPleaseWait));
    return true;
}

void layExportView(const std::string& path, ExportErrors& errors) {
    // Fitting and clearing are separate steps: when the fit fails, the view mode is still set and
    // the canvas still cleared.
    exportStep(errors, [] {
        render::offX = 6.0f;
        render::offY = static_cast<float>(render::canvasHeight - 18);
        if (store::workAreaLength != 0.0f)
            render::zoomToFit();
        else
            render::zoom = 1.0f;
    });
    render::viewMode = colourView;
    exportStep(errors, [] {
        render::clearCanvas();
        render::drawMaterialFrame();
        platform::tekening.refresh();
        platform::tekening.drawMode = platform::drawModeCopyPen;
        commands::tekeningPointer = commands::CanvasPointer::hourglass;
        commands::cursorOp(keepCursorInCanvas);
    });
    // The drawing writer's progress text puts a blank between the two as well.
    commands::showMessage(0, startup::languageText(textWritingFile) + " " + platform::shownPath(path));
}

namespace {

// Reads the segment at row marker in canvas pixels and draws it; returns false, having drawn
// nothing, when it cannot be read. curType and curCount describe it afterwards.
bool drawExportSegment(ExportTable table, int32_t marker, ExportErrors& errors) {
    const bool read = exportStep(errors, [&] {
        if (table == ExportTable::drawing) {
            store::curRow = marker;
            store::loadCurrentSegment();
        } else {
            store::overlayRow = marker;
            store::readNextOverlaySegment();
        }
    });
    if (!read) return false;
    // Kept in locals because drawing works through the same globals; the walk and the writer need
    // the values as read, so they are put back below.
    const int16_t type = store::curType, count = store::curCount;
    // The result is ignored on purpose: a segment that was read but could not be drawn is reported
    // and still exported.
    exportStep(errors, [&] {
        int16_t colour = static_cast<int16_t>(type - 100);
        render::drawBufferedSegment(colour);
    });
    store::curRow = marker;
    store::curType = type;
    store::curCount = count;
    return true;
}

// The segment's points as stored, in drawing units, into segmentBuf.
void loadStoredPoints(ExportTable table, int32_t marker) {
    if (table == ExportTable::drawing) {
        store::transferSegmentBuffer(-1);
        return;
    }
    // curCount is the index of the last point, not the number of points: marker 10 with curCount 2
    // copies rows 11 to 13 into slots 0 to 2. The range is checked before the loop indexes the
    // table.
    const int32_t first = marker + 1, last = first + store::curCount;
    store::checkOverlayRowRange(first, last);
    for (int32_t r = first; r <= last; ++r) store::segmentBuf[r - first] = store::overlayRows[static_cast<size_t>(r)];
}

} // namespace

// Moves r from marker to marker, jumping over the points of each segment it has dealt with and
// stepping one row where it finds no usable marker.
void walkExportSegments(ExportTable table, std::string& out, ExportErrors& errors,
                        const std::function<void(std::string& piece)>& writeSegment) {
    const std::vector<store::Row>& rows = table == ExportTable::drawing ? store::drawingRows : store::overlayRows;
    // The used end bounds the walk, however many rows without a segment lie before it, so that
    // every segment is exported.
    const int32_t end = std::min(table == ExportTable::drawing ? store::MAXPOINTER : store::overlayEnd,
                                 static_cast<int32_t>(rows.size()));
    // Counted from the row of the last refresh, since jumps may overshoot the mark: a refresh at
    // row 503 sets the next at 1004.
    int32_t nextRefresh = rowsBetweenRefreshes;
    for (int32_t r = 1; r < end && !errors.ended;) {
        if (r >= nextRefresh) {
            platform::tekening.refresh();
            nextRefresh = r + rowsBetweenRefreshes;
        }
        const store::Row row = rows[static_cast<size_t>(r)];
        const bool segment = row.x == -1.0f || row.x == -2.0f || row.x == -3.0f || row.x == -4.0f;
        int16_t count = 0;
        // The count is taken from marker rows only. If taking it fails, the error is counted and
        // the row is passed over like any other.
        if (!segment || !exportStep(errors, [&] { count = store::markerCount(row); })) {
            ++r;
            continue;
        }
        // An arc holds 3 or 4 points and a Bezier 5; any other count would have its end read
        // from a slot that is no point of it.
        const bool knownArc = count >= 2 && count <= 4;
        // Passed over whole and without counting an error, unlike a segment that cannot be read.
        if (row.x == -3.0f && !knownArc) {
            r += count + 2;
            continue;
        }
        // After a failed read the count is not relied on, so the walk tries the very next row
        // instead of jumping.
        if (!drawExportSegment(table, r, errors)) {
            ++r;
            continue;
        }
        // Fresh for each segment: when the writer throws halfway, its partial text is dropped and
        // out keeps only whole elements.
        std::string piece;
        if (exportStep(errors, [&] {
                // Has to follow the drawing, which leaves canvas pixels in segmentBuf, and needs
                // the curCount that drawExportSegment restored.
                loadStoredPoints(table, r);
                writeSegment(piece);
            }))
            out += piece;
        // One marker and count + 1 points: a marker at row 10 with count 3 has its points in rows
        // 11 to 14, so the walk goes on at 15.
        r += count + 2;
    }
}

std::string timeTakenText(double seconds) {
    double shown = 0.0;
    // Exactly 2 seconds still falls to the hundredths below. A half goes to the even side: 2.5
    // becomes 2, and 0.125 becomes 12.5 hundredths, then 0.12.
    if (seconds > 2.0)
        shown = vb::roundHalfEven(seconds);
    else if (seconds > 0.0)
        shown = vb::roundHalfEven(seconds * 100.0) / 100.0;
    return vb::shownNumber(shown) + " sec.";
}

DrawingWriteResult reportCadExport(const ExportErrors& errors, const std::string& path, const std::string& doneLabel,
                                   const std::string& doneText) {
    std::string noButton1, noButton2;
    // Tested before writeFailed, so an export that met both is reported as stopped.
    if (errors.ended) {
        commands::showMessage(textOutputStopped, "");
        startup::showUserMessage(startup::languageText(textOutputStopped) + crlf + platform::shownPath(path),
                                 startup::messageNote,
                                 commands::programTitle, noButton1, noButton2, escAllowed);
        return DrawingWriteResult::failed;
    }
    if (errors.writeFailed) return DrawingWriteResult::failed;
    commands::showMessage(0, doneLabel);
    startup::showUserMessage(doneText, startup::messageNote, commands::programTitle, noButton1, noButton2,
                             escAllowed);
    return DrawingWriteResult::written;
}

void finishCadExport() {
    // Set before the status bar is updated, because curType may still hold the last exported
    // segment.
    store::curType = noCurrentSegment;
    commands::updateStatusBar();
    render::redrawCanvas();
    // The redraw leaves the last segment it drew current.
    store::curType = noCurrentSegment;
}

} // namespace files
