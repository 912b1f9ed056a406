#include "files/drawingfile.h"
#include "pointedit/storagemanagement.h"

#include "shared/inputstate.h"
#include "render/menustate.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "files/recentfiles.h"
#include "shared/drawingname.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/littleendian.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/systemvariables.h"
#include "store/drawinginfo.h"
#include "store/workarea.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "render/glyphoffsets.h"
#include "store/textlines.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace files {

int lastWriteError = 0;

void resetDrawingFile() {
    lastWriteError = 0;
}

namespace {

const std::string crlf = "\r\n";

constexpr int16_t textInfoTitle = 211; // "writing file"
constexpr int16_t textWritingBackup = 471;
constexpr int16_t textSaving = 614;
constexpr int16_t textForeground = 705;
constexpr int16_t textOverlay = 706;
constexpr int16_t noCurrentSegment = 27;
constexpr int32_t lastClockSecond = 86398;
constexpr int32_t storageCompactAndRepair = 999;

void appendRows(std::string& out, const std::vector<store::Row>& table, int32_t from, int32_t to) {
    if (to < from) return;
    store::checkTableRange(table, from, to);
    // In runs that end on the row numbers that are multiples of 1000, where the progress bar
    // gets a mark.
    for (int32_t r = from; r <= to;) {
        const int32_t mark = (r + 999) / 1000 * 1000;
        const int32_t stop = mark < to ? mark : to;
        const size_t count = static_cast<size_t>(stop - r + 1);
        if constexpr (std::endian::native == std::endian::little && sizeof(store::Row) == 8) {
            const size_t at = out.size();
            out.resize(at + count * 8);
            std::memcpy(out.data() + at, table.data() + r, count * 8);
        } else {
            for (int32_t k = r; k <= stop; ++k) {
                platform::appendSingle(out, table[static_cast<size_t>(k)].x);
                platform::appendSingle(out, table[static_cast<size_t>(k)].y);
            }
        }
        if (stop % 1000 == 0) {
            startup::infoText += "|";
            startup::repaintInfoWindow();
        }
        r = stop + 1;
    }
}

// The row before the last marker at or before row `from` when that leaves a section of rows
// after d, the rows already written. A stretch from d + 2 to `from` without any marker cannot
// be split at one; it is cut at `from` - 1 instead, which cuts no segment (a segment ends
// within 301 rows of its marker) and keeps the writer moving on.
int32_t splitEnd(bool overlay, int32_t from, int32_t d) {
    store::searchBackFrom = from;
    overlay ? store::findPreviousOverlayMarker() : store::findPreviousMarker();
    const int32_t end = store::searchBackFrom - 1;
    return end > d ? end : from - 1;
}

struct Stream {
    bool overlay;
    const std::vector<store::Row>& rows;
    int32_t usedEnd;
    int32_t mainRows;
};

void appendBlocks(std::string& out, const Stream& s, const std::string& path) {
    const int16_t code = s.overlay ? overlayBlockCode : foregroundBlockCode;
    int32_t d = s.mainRows;
    while (d < s.usedEnd) {
        const int32_t end =
            s.usedEnd > d + blockRowLimit ? splitEnd(s.overlay, d + blockRowLimit, d) : s.usedEnd;
        startup::infoText = startup::languageText(textInfoTitle) + " " + platform::shownPath(path) + crlf +
                            startup::languageText(s.overlay ? textOverlay : textForeground) + crlf;
        appendDrawingBlockHeader(out, DrawingBlockHeader{code, vb::checkInteger(end - d)});
        appendRows(out, s.rows, d + 1, end);
        d = end;
    }
}

} // namespace

std::string blockName(int16_t code) {
    return code == overlayBlockCode ? "Quillomark overlay" : "Quillomark foreground";
}

void appendDrawingFileHeader(std::string& out, const DrawingFileHeader& h) {
    platform::appendFixedText(out, h.name, 20);
    platform::appendSingle(out, h.unitRatio);
    platform::appendSingle(out, h.width);
    platform::appendSingle(out, h.height);
    platform::appendInt16(out, h.rowCount);
    platform::appendInt16(out, h.searchEnd);
    platform::appendInt16(out, h.rowCountCopy);
    platform::appendInt16(out, h.overlayRowCount);
    platform::appendSingle(out, h.commentLength);
    platform::appendSingle(out, h.blockFlag);
    platform::appendSingle(out, h.dataStart);
}

void appendDrawingBlockHeader(std::string& out, const DrawingBlockHeader& b) {
    platform::appendSingle(out, blockMark);
    platform::appendSingle(out, static_cast<float>(b.code));
    platform::appendFixedText(out, blockName(b.code), 30);
    platform::appendInt16(out, b.code);
    platform::appendInt16(out, b.rowCount);
    platform::appendInt16(out, 7);
    for (int k = 0; k < 3; ++k)
        platform::appendInt16(out, 0);
    for (int k = 0; k < 3; ++k)
        platform::appendInt16(out, b.code);
}

std::string backupFileName(const platform::DateTime& at) {
    // The letters run out after 2028; later (and earlier) years wrap round the alphabet, so the
    // name stays a plain file name (2030 would otherwise give a backslash).
    int yearCode = at.year - 2002 + 64;
    if (at.year < 2003 || at.year > 2028) yearCode = 'A' + ((at.year - 2003) % 26 + 26) % 26;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%X%02d%02d%02d%02d.bac", static_cast<char>(yearCode), at.month % 16,
                  at.day % 100, at.hour % 100, at.minute % 100, at.second % 100);
    return buf;
}

DrawingWriteResult writeDrawingFile(std::string& path) {
    using store::drawingRows;
    using store::overlayRows;

    // Every call moves the next automatic backup on, also when nothing is written.
    int32_t next = vb::CLng(platform::secondsSinceMidnight()) + startup::backupInterval;
    startup::nextBackupTime = next > lastClockSecond ? 0 : next;
    commands::refreshMenuState();
    lastWriteError = 0;

    const bool backup = path == backupPath;
    // The compaction may meet the row capacity line after line: one warning for the save.
    const startup::OnePointLimitWarning oneWarning;
    try {
        if (files::drawingFileName.empty()) files::drawingFileName = "untiteld.qlo";
        std::string name = files::drawingFileName;
        if (backup) {
            if (!store::drawingHasContent()) return DrawingWriteResult::nothingToWrite;
            commands::showMessage(0, startup::languageText(textWritingBackup));
            path = backupFileName(platform::now());
        } else {
            startup::infoText += crlf + "optimising";
            store::curRow = 1;
            store::manageStorage(storageCompactAndRepair);
            if (!store::drawingHasContent()) return DrawingWriteResult::nothingToWrite;
            commands::showMessage(0, startup::languageText(textSaving) + platform::shownPath(path));
            name = path;
        }
        startup::infoText = startup::languageText(textInfoTitle) + " " + platform::shownPath(path) + crlf;
        startup::showInfoWindow();

        // The whole file is built in memory and then put in place in one step, so an older file
        // of that name stays whole until the new one is complete.
        name = fileNameOnly(name);
        std::string out;
        out.reserve(4096 + static_cast<size_t>(store::MAXPOINTER + store::overlayEnd) * 8);

        DrawingFileHeader header;
        header.name = name;
        header.unitRatio = store::unitCm;
        header.width = store::workAreaLength;
        header.height = store::workAreaWidth;

        int32_t fg = store::MAXPOINTER;
        int32_t searchEnd = store::MAXZOEK;
        float splitFlag = 0.0f;
        if (store::MAXPOINTER > mainSectionRowLimit) {
            fg = splitEnd(false, mainSectionRowLimit, 0);
            searchEnd = fg + 10;
            splitFlag = 1.0f;
        }
        int32_t ov = store::overlayEnd;
        if (store::overlayEnd > mainSectionRowLimit) {
            ov = splitEnd(true, mainSectionRowLimit, 0);
            splitFlag = 1.0f;
        }
        header.rowCount = vb::checkInteger(fg);
        header.searchEnd = vb::checkInteger(searchEnd);
        header.rowCountCopy = header.rowCount;
        header.overlayRowCount = vb::checkInteger(ov);

        std::string comment = startup::withoutTrailingBlanks(store::drawingComment[0] + store::drawingComment[1]) + " ";
        if (comment.size() % 2 != 0) comment += " ";
        store::drawingComment = {comment, ""};
        header.commentLength = static_cast<float>(comment.size());
        header.blockFlag = splitFlag;
        header.dataStart = 0.0f; // set once the variable header is complete
        appendDrawingFileHeader(out, header);
        out += comment;

        text::glyphOffsetCount = 0;
        platform::appendInt16(out, 0); // no glyph points
        files::tifFileName.clear();
        platform::appendFixedText(out, "", 40);

        // The version: the number after the first blank of the version text, times ten.
        const size_t blank = startup::versionText.find(' ');
        const std::string versionNumber =
            blank == std::string::npos ? "" : startup::versionText.substr(blank + 1);
        platform::appendInt32(out, vb::CLng(vb::val(versionNumber) * 10.0));
        platform::appendFixedText(out, name, 64);
        platform::appendInt32(out, store::MAXPOINTER);
        platform::appendInt32(out, store::MAXZOEK);
        platform::appendInt32(out, store::MAXPOINTER);
        platform::appendInt32(out, store::overlayEnd);
        int16_t textCount = 0;
        text::compactTextLines(textCount);
        platform::appendInt16(out, textCount);
        platform::appendFixedText(out, render::bitmapPath, 64);
        platform::appendSingle(out, render::bitmapScale);
        platform::appendSingle(out, render::bitmapOriginX);
        platform::appendSingle(out, render::bitmapOriginY);
        platform::appendSingle(out, render::bitmapRotation);
        for (int32_t t = 1; t <= textCount; ++t)
            out += text::packTextLine(text::textLineAt(t));

        // The first row's 1-based position. Readers of this format hold it in 16 bits; a file
        // whose text lines end beyond that is still written whole.
        platform::patchSingle(out, dataStartOffset, static_cast<float>(out.size() + 1));

        startup::infoText += startup::languageText(textForeground) + crlf;
        appendRows(out, drawingRows, 1, fg);
        startup::infoText += crlf + startup::languageText(textOverlay) + crlf;
        appendRows(out, overlayRows, 1, ov);
        appendBlocks(out, Stream{false, drawingRows, store::MAXPOINTER, fg}, path);
        appendBlocks(out, Stream{true, overlayRows, store::overlayEnd, ov}, path);

        platform::writeFileAtomically(path, out);

        startup::hideInfoWindow();
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".bac") != 0) addRecentFile(path, 0);
        files::drawingFileName = name;
        if (!backup) files::drawingFilePath = path;
        commands::updateStatusBar();
        store::curType = noCurrentSegment;
        return DrawingWriteResult::written;
    } catch (const platform::RuntimeError& e) {
        // Nothing was put in place: the drawing keeps its name and stays out of the recent
        // list, and the caller learns of the failure. A save the user asked for also says why
        // (a beep alone would leave the user believing the drawing safe); a failed timed backup
        // keeps to the beep.
        platform::beep();
        commands::pause(1);
        startup::hideInfoWindow();
        lastWriteError = e.number();
        if (!backup)
            platform::messageBox(" ERROR !!  " + std::to_string(e.number()) + "  " + e.description() +
                                     " in writeDrawingFile " + crlf + path + crlf +
                                     "The drawing was not saved; the file keeps what it held before.",
                                 "Quillomark", platform::buttonsOk);
        commands::updateStatusBar();
        store::curType = noCurrentSegment;
        return DrawingWriteResult::failed;
    }
}

} // namespace files
