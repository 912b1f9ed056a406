// The program's own drawing file: its fixed header and continuation block header, and the
// writer that stores the drawing, its overlay, its text lines and the bitmap overlay's
// placement in one file. Timed backups are the same files, named after the clock.
#pragma once

#include "platform/clock.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace files {

// The first 52 bytes of a drawing file.
struct DrawingFileHeader {
    std::string name;         // char[20]: the drawing's file name
    float unitRatio = 0.0f;   // centimetres per stored unit
    float width = 0.0f;       // work area along x, stored units
    float height = 0.0f;      // work area along y
    int16_t rowCount = 0;     // foreground rows in the main section
    int16_t searchEnd = 0;    // kept for older readers
    int16_t rowCountCopy = 0; // rowCount again
    int16_t overlayRowCount = 0;
    float commentLength = 0.0f; // comment bytes (0: no variable header, 1: two 30-byte parts)
    float blockFlag = 0.0f;     // 1: continuation blocks follow the main section
    float dataStart = 0.0f;     // 1-based position of the first row; 0 reads as 53
};
constexpr size_t drawingFileHeaderSize = 52;
constexpr size_t dataStartOffset = 48; // 0-based offset of dataStart in the header

// A continuation block: the mark, the code as a Single, a 30-byte name, the code, the block's
// row count, 7, three zeros and the code three times; its rows follow.
constexpr float blockMark = -21.0f;
constexpr int16_t foregroundBlockCode = 16;
constexpr int16_t overlayBlockCode = 17;
constexpr size_t drawingBlockHeaderSize = 56;
struct DrawingBlockHeader {
    int16_t code = foregroundBlockCode;
    int16_t rowCount = 0;
};
// "Quillomark foreground" for code 16, "Quillomark overlay" for 17.
std::string blockName(int16_t code);

// The main section holds the rows before the last marker at or before row 32000; each block
// the rows before the last marker at or before 31500 rows further.
constexpr int32_t mainSectionRowLimit = 32000;
constexpr int32_t blockRowLimit = 31500;

void appendDrawingFileHeader(std::string& out, const DrawingFileHeader& header);
void appendDrawingBlockHeader(std::string& out, const DrawingBlockHeader& block);

// The backup's name: year character (2003 "A" .. 2028 "Z"), month as one upper-case
// hexadecimal digit, then day, hour, minute and second in two digits each, and ".bac".
std::string backupFileName(const platform::DateTime& at);

// The path that stands for a backup.
inline const std::string backupPath = "BAC";

enum class DrawingWriteResult {
    written,        // the file holds the drawing
    nothingToWrite, // the drawing holds no more than its outline: no file was touched
    failed,         // the file could not be written; an older file of that name is unchanged
};
// The error number of the last failed write, 0 when the last write did not fail.
extern int lastWriteError;

void resetDrawingFile();

// Writes the drawing to path, or, for path "BAC", writes a backup into the current folder and
// leaves its name in path. A save first compacts the drawing, names the drawing after the
// file and enters it in the recent-files list; a backup writes the rows as they stand and
// keeps the drawing's name. Every call moves the next automatic backup on. A failure beeps and
// is returned, never reported as a write; a failed save (not a backup) also shows a message box
// with the error.
DrawingWriteResult writeDrawingFile(std::string& path);

} // namespace files
