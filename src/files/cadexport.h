// What the DXF and the DesignCAD text exports share: the start that compacts the drawing and
// lays the progress view, the walk over the segments of a row table, the reports of run-time
// errors met on the way, the time taken and the end that gives the canvas back.
#pragma once

#include "files/drawingfile.h"
#include "platform/runtimeerror.h"
#include "store/drawingrows.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace files {

// The run-time errors one export met.
struct ExportErrors {
    int16_t counted = 0;      // every error but a full disk
    bool ended = false;       // the third counted error ended the export: nothing more is written
    bool writeFailed = false; // a file could not be put in place: the export is not reported as done
    bool diskFull = false;    // the disk was found full: nothing further is written
};
constexpr int16_t exportErrorLimit = 3;

// The report of one error: a beep, then in a message box text 215 for a name the file system
// refuses (52, 64), 216 for a full disk (61), else text 217 with the error's number and
// description; the latter two after a pause of a tenth of a second. Counts the error unless the
// disk is full, and marks the export ended at the third.
void reportExportError(const platform::RuntimeError& e, ExportErrors& errors);

// Runs one step of an export: a run-time error inside is reported and false returned, so the
// export goes on with its next step.
template <class Step>
bool exportStep(ExportErrors& errors, Step&& step) {
    try {
        step();
        return true;
    } catch (const platform::RuntimeError& e) {
        reportExportError(e, errors);
        return false;
    }
}

// The start both exports share. Returns false, having shown and written nothing, when the drawing
// holds no more than its work-area outline and the overlay is empty, before or after the
// compaction. Otherwise a drawing without a name takes untitledName and the command label tells
// that the export runs.
bool startCadExport(const std::string& untitledName, ExportErrors& errors);

// The progress view: the view fitted to the plate (zoom 1 for a plate of no length), the colour
// view, the canvas cleared to the material frame, the hourglass, and path in the command label.
void layExportView(const std::string& path, ExportErrors& errors);

enum class ExportTable { drawing, overlay };

// Walks the drawing's rows (or the overlay's) from row 1 to the row before its used end. Each
// segment (codes -1 to -4) is read and drawn on the canvas in its own colour, then its points
// are put into segmentBuf in drawing units (curType, curCount as read) and writeSegment appends
// its text to a piece that is added to out only when it is complete. An arc or Bezier of other
// than 3, 4 or 5 points is passed over. A segment that cannot be read is reported and the walk
// goes on at the next row; every other row is passed over one by one, however many there are.
// The canvas shows the progress every 501 rows. The third counted error stops the walk.
void walkExportSegments(ExportTable table, std::string& out, ExportErrors& errors,
                        const std::function<void(std::string& piece)>& writeSegment);

// The time taken as the reports give it: the seconds above 2 to the nearest whole second, else
// to the nearest hundredth (halves to the even neighbour), never below 0, and " sec."
std::string timeTakenText(double seconds);

// The closing report. After the third error: text 858 in the command label and, in the
// message dialog, text 858 and path. After a file that could not be put in place: nothing more,
// its error has been reported. Otherwise doneLabel goes into the command label and doneText is
// shown in the message dialog. Returns what became of the export.
DrawingWriteResult reportCadExport(const ExportErrors& errors, const std::string& path, const std::string& doneLabel,
                                   const std::string& doneText);

// The end both exports share, after the report: nothing is current, the status bar and the
// canvas show the drawing again under the export's view.
void finishCadExport();

} // namespace files
