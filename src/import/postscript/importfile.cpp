#include "import/postscript/importfile.h"

#include "platform/runtimeerror.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace postscript {

namespace {

constexpr char CR = '\r', LF = '\n';
// A line is looked for in steps of one byte and the 71 bytes after it.
constexpr int64_t lookAhead = 71;
constexpr size_t windowSize = 64 * 1024;

bool isLineEnd(char c) {
    return c == CR || c == LF;
}

} // namespace

void ImportFile::open(const std::string& path) {
    close();
    file_.open(path);
    position_ = afterLineEnd_ = 1;
}

void ImportFile::close() {
    file_.close();
    position_ = afterLineEnd_ = 1;
    window_.clear();
    windowAt_ = 1;
}

void ImportFile::seek(int64_t position) {
    position_ = afterLineEnd_ = std::clamp<int64_t>(position, 1, file_.length() + 1);
}

void ImportFile::skipBytesAfterLine(double count) {
    // The count starts after the line's own line end: a line-end byte that the line reader took
    // along as an empty line may be the data's first byte, and skipping from after it would
    // land past the data and cut the line that follows.
    const int64_t from = std::min(afterLineEnd_, position_);
    // A count beyond the file (or not a number) lands at its end before it is rounded, so no
    // count from the file can overflow the position.
    if (!(count < static_cast<double>(file_.length() + 1 - from))) {
        position_ = file_.length() + 1;
        return;
    }
    if (!(count > 0)) return;
    position_ = from + static_cast<int64_t>(std::nearbyint(count));
}

const char* ImportFile::bytesAt(int64_t p, size_t n) {
    if (!file_.isOpen()) platform::raiseError(platform::errBadFileName);
    if (p < windowAt_ || p + static_cast<int64_t>(n) > windowAt_ + static_cast<int64_t>(window_.size())) {
        const size_t take = std::max(n, static_cast<size_t>(std::min<int64_t>(windowSize, file_.length() - p + 1)));
        window_ = file_.read(p - 1, take);
        windowAt_ = p;
    }
    return window_.data() + (p - windowAt_);
}

void readFileLine(ImportFile& f, std::string& line) {
    line.clear();
    const int64_t last = f.length(); // position of the last byte
    if (!f.isOpen()) platform::raiseError(platform::errBadFileName);
    const int64_t start = f.position_;
    if (start > last) return;
    int64_t p = start;
    int64_t end; // the byte that ends the line; last + 1 for a last line without a line end
    const char first = *f.bytesAt(p++, 1);
    if (first == LF) {
        f.position_ = f.afterLineEnd_ = p;
        return;
    }
    if (first == CR) {
        end = start;
    } else {
        for (;;) {
            // A line that runs into the end of the file without a line end is the last line.
            // (Dropping it, as a plain look-ahead would, loses the last segment of a path.)
            if (p > last) {
                end = last + 1;
                break;
            }
            const auto n = static_cast<size_t>(std::min(lookAhead, last - p + 1));
            const char* ahead = f.bytesAt(p, n);
            const void* found = std::memchr(ahead, CR, n);
            if (found == nullptr) found = std::memchr(ahead, LF, n);
            if (found != nullptr) {
                end = p + (static_cast<const char*>(found) - ahead);
                break;
            }
            p += static_cast<int64_t>(n);
            if (p > last) {
                end = last + 1;
                break;
            }
            if (isLineEnd(*f.bytesAt(p++, 1))) {
                end = p - 1;
                break;
            }
        }
        line.assign(f.bytesAt(start, static_cast<size_t>(end - start)), static_cast<size_t>(end - start));
    }
    p = std::min(end + 1, last + 1);
    int64_t afterLineEnd = p;
    if (end <= last && *f.bytesAt(end, 1) == CR && p <= last && *f.bytesAt(p, 1) == LF) ++afterLineEnd;
    // Up to two more line-end bytes go with the line end.
    for (int more = 0; more < 2 && p <= last && isLineEnd(*f.bytesAt(p, 1)); ++more)
        ++p;
    const size_t kept = line.find_last_not_of(' ');
    line.resize(kept == std::string::npos ? 0 : kept + 1);
    f.position_ = p;
    f.afterLineEnd_ = afterLineEnd;
}

} // namespace postscript
