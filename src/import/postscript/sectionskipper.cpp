#include "import/postscript/sectionskipper.h"

#include "import/postscript/importfile.h"
#include "platform/vbrules.h"

namespace postscript {

PostScriptSectionFlags sectionFlags;

namespace {

bool contains(const std::string& line, const char* marker) {
    return line.find(marker) != std::string::npos;
}

// The characters from position `from` (counted from 1) are the marker.
bool markerAt(const std::string& line, size_t from, const std::string& marker) {
    return line.size() >= from - 1 + marker.size() && line.compare(from - 1, marker.size(), marker) == 0;
}

} // namespace

int16_t PostScriptSectionFlags::openCount() const {
    return static_cast<int16_t>(previewOpen + subsetFontOpen + pageSetupOpen + binaryOpen + gradientOpen +
                                patternOpen + privateDataOpen + imageOpen);
}

double countAfterFirstBlank(const std::string& line) {
    // The original design raised a run-time error for a marker line without a blank, which
    // could end a whole import: such a line counts as one without a count.
    const size_t blank = line.find(' ');
    return blank == std::string::npos ? 0 : vb::val(line.substr(blank));
}

void resetSectionSkipper() {
    sectionFlags = {};
}

void resetPostScriptSkipFlags(int16_t& openCount) {
    sectionFlags = {};
    openCount = 0;
}

bool matchPostScriptSectionBegin(ImportFile& file, const std::string& line, int16_t& openCount) {
    bool skip = false;
    PostScriptSectionFlags& f = sectionFlags;
    if (line.empty() || line[0] != '%') {
        if (line == "image") {
            f.imageOpen = 1;
            skip = true;
        }
    } else {
        skip = true;
        if (contains(line, "%%BeginPreview")) {
            f.previewOpen = 1;
        } else if (contains(line, "%ADOBeginSubsetFont")) {
            f.subsetFontOpen = 1;
        } else if (markerAt(line, 1, "%%BeginPageSetup")) {
            f.pageSetupOpen = 1;
        } else if (contains(line, "%%BeginBinary")) {
            const double count = countAfterFirstBlank(line);
            if (count > 0) {
                file.skipBytesAfterLine(count);
                f.binaryOpen = 0;
            } else {
                f.binaryOpen = 1;
            }
        } else if (markerAt(line, 5, "_BeginGradient")) {
            f.gradientOpen = 1;
        } else if (markerAt(line, 5, "_BeginPattern")) {
            f.patternOpen = 1;
        } else if (contains(line, "_PrivateDataBegin")) {
            f.privateDataOpen = 1;
        } else {
            skip = false;
        }
    }
    openCount = f.openCount();
    return skip;
}

bool matchPostScriptSectionEnd(const std::string& line, int16_t& openCount) {
    PostScriptSectionFlags& f = sectionFlags;
    struct End {
        int16_t* flag;
        const char* marker;
    };
    const End ends[] = {{&f.previewOpen, "%%EndPreview"},       {&f.subsetFontOpen, "%ADOEndSubsetFont"},
                        {&f.pageSetupOpen, "%%EndPageSetup"},   {&f.binaryOpen, "%%EndBinary"},
                        {&f.gradientOpen, "_EndGradient"},      {&f.patternOpen, "_EndPattern"},
                        {&f.privateDataOpen, "_PrivateDataEnd"}};
    bool skip = false;
    if (!line.empty() && line[0] == '%') {
        for (const End& e : ends)
            if (*e.flag == 1 && contains(line, e.marker)) {
                *e.flag = 0;
                skip = true;
                break;
            }
    }
    if (!skip && f.imageOpen == 1 && line == "pom") {
        f.imageOpen = 0;
        skip = true;
    }
    openCount = f.openCount();
    return skip;
}

} // namespace postscript
