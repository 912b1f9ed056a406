// The file that the PostScript import and the import dialog's preview read: opened for binary
// reading, with a read position counted from 1 (the first byte is position 1) that every pass
// shares, and read as lines by the rules PostScript, EPS and Illustrator files need: CR, LF or
// CR LF line ends, a DOS binary header on the line of the PostScript start, trailing blanks cut.
// Each caller owns its file; nothing of it is held beyond a small window of bytes.
#pragma once

#include "platform/inputfile.h"

#include <cstdint>
#include <string>

namespace postscript {

class ImportFile {
  public:
    // Opens an existing file (53 none, 70 not readable, 52 a name the file system cannot hold)
    // at position 1; an open file is closed first.
    void open(const std::string& path);
    void close();
    bool isOpen() const { return file_.isOpen(); }
    // The length in bytes; 0 while closed.
    int64_t length() const { return file_.length(); }
    // The position of the next byte to be read (1 to length + 1); 0 while the file is closed, so
    // a pass that finds its file closed by another handler sees a position below 2 and stops.
    int64_t position() const { return file_.isOpen() ? position_ : 0; }
    // Moves the read position, kept within 1 and the end of the file (length + 1).
    void seek(int64_t position);
    // Passes over the data of a binary section announced by the line just read with its byte
    // count: the read position goes that many bytes (rounded to a whole byte) past the line's
    // own line end (CR, LF or CR LF), at most to the end of the file.
    void skipBytesAfterLine(double count);
    // No byte left to read.
    bool atEnd() const { return position_ > file_.length(); }

  private:
    friend void readFileLine(ImportFile& file, std::string& line);
    // The bytes from position p on, at least n of them (p and n within the file). 52 when the
    // file is closed, 57 when a read fails.
    const char* bytesAt(int64_t p, size_t n);

    platform::PositionedInputFile file_;
    int64_t position_ = 1;
    // After the last line's own line end, before the line-end bytes taken with it.
    int64_t afterLineEnd_ = 1;
    std::string window_;     // bytes read
    int64_t windowAt_ = 1;   // the position of its first byte
};

// Reads one line from the read position and leaves the read position after its line end.
// A line ends at the first CR or, when the 72 bytes looked at hold none, at the first LF; after
// the line end up to two more CR or LF bytes are taken with it (so an empty line between LF
// endings disappears, one between CR LF endings comes out as an empty line). Trailing blanks
// are cut; tabs stay. The last line of a file comes out also without a line end. At the end of
// the file the line is empty and the position stays. A read error (52, 57) leaves the position
// where it was.
void readFileLine(ImportFile& file, std::string& line);

} // namespace postscript
