/*
 * Turns a plot into the PostScript of an export file: the template's marker lines are filled in,
 * moves become path operators, and a fixed trailer ends the document. epsHeaderText only returns
 * its text, while writeEpsPath and writeEpsTrailer write straight to plotOutputFile. The path
 * counters and the offset of a half-written move live on between calls, so beginEpsFile has to run
 * before the first move of a new file.
 */
#include "plot/epsoutput.h"

#include "shared/drawingname.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "plot/cutpathfilter.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "shared/systemvariables.h"
#include "store/drawingrows.h"

#include <cstddef>

namespace plot {

std::string epsPaintOperator = "s";
int32_t epsLongestPath = 0, epsPathSegments = 0;
int16_t epsSplitCount = 0;

namespace {

constexpr const char* crlf = "\r\n";

// Bytes of the last move's text that went out before its write failed; the move tried again
// writes only the rest.
size_t movePartlyWritten = 0;

std::string line(const std::string& text) { return text + crlf; }

// The replacement of a template line that starts with one of the four markers, or the line.
std::string headerLine(const std::string& templateLine) {
    const std::string marker = templateLine.substr(0, 5);
    if (marker == "+++++") return "%%Creator: Quillomark for Linux   .EPS Export " + startup::versionText;
    if (marker == "+-+-+") return epsTitleLine(files::drawingFileName);
    if (marker == "-+-+-") return "%%CreationDate: (" + platform::dateText() + ")";
    if (marker == "*****") {
        const store::Row& area = store::rowAt(4);
        // Drawing units become steps and then points, 100 steps to a point: with stepsPerUnit 20,
        // an x of 500 gives 100.
        const auto points = [](float units) { return static_cast<float>(double{stepsPerUnit} * units / 100); };
        const float length = points(area.x), width = points(area.y);
        return "%%BoundingBox:0 0" + vb::strSingle(length) + vb::strSingle(width);
    }
    return templateLine;
}

} // namespace

void resetEpsOutput() {
    epsPaintOperator = "s";
    epsLongestPath = 0;
    epsPathSegments = 0;
    epsSplitCount = 0;
    movePartlyWritten = 0;
}

void beginEpsFile() {
    epsSplitCount = 0;
    movePartlyWritten = 0;
}

std::string epsNumberText(double v) {
    std::string text = vb::strDouble(vb::Fix(1000 * v) / 1000);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    if (!text.empty() && text[0] == '.') text.insert(0, "0");
    return text;
}

std::string epsTitleLine(const std::string& drawingFile) {
    // The dot stays in the stem, so sign.abc ends up as sign.EPS; a name under three characters
    // leaves nothing before EPS.
    const std::string stem = drawingFile.substr(0, drawingFile.size() >= 3 ? drawingFile.size() - 3 : 0);
    std::string title;
    for (const char c : stem) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            title += '_';
        else if (c == '(' || c == ')' || c == '\\')
            title += std::string("\\") + c;
        else
            title += c;
    }
    return "%%Title: (" + title + "EPS)";
}

std::string epsHeaderText(const std::string& templatePath) {
    platform::TextLineReader in(templatePath);
    std::string text;
    do {
        text += line(headerLine(in.next()));
    } while (!in.atEnd());
    return text;
}

void writeEpsPath(const std::string& word, double x, double y) {
    const std::string p = epsNumberText(x) + " " + epsNumberText(y);
    // The counters change only once the move's text went out whole.
    int16_t splitCount = epsSplitCount;
    int32_t pathSegments = epsPathSegments, longestPath = epsLongestPath;
    std::string text;
    if (word == penUpCommand) {
        splitCount = 0;
        if (pathSegments > longestPath) longestPath = pathSegments;
        pathSegments = 0;
        text = line(epsPaintOperator) + line(p + " m");
    } else if (word == penDownCommand) {
        // The count is tested before it is raised: with a limit of 3, the fifth line in a row
        // finds 4, ends the old path at its point and starts the new one there. pathSegments runs
        // on, so the longest path is measured across splits.
        if (splitCount > epsMaxSegments) {
            splitCount = 0;
            text = line(p + " L") + line(epsPaintOperator) + line(p + " m");
        }
        ++splitCount;
        text += line(p + " L");
        ++pathSegments;
    } else if (word == "cc1") {
        splitCount = 0;
        // No line end here: cc1, cc2 and cc3 must follow each other so that their six numbers
        // share the line that C closes.
        text = p + " ";
    } else if (word == "cc2") {
        text = p + " ";
    } else if (word == "cc3") {
        text = line(p + " C");
        pathSegments += 3;
    } else {
        return;
    }
    // A retry must bring the same move, because the offset counts into this text; the unchanged
    // counters make it come out identical.
    plotOutputFile.write(text, movePartlyWritten);
    movePartlyWritten = 0;
    epsSplitCount = splitCount;
    epsPathSegments = pathSegments;
    epsLongestPath = longestPath;
}

void writeEpsTrailer() {
    size_t sent = 0;
    // The f paints the last path, since no further pen-up will.
    plotOutputFile.write(line("f") + line("%%PageTrailer") + line("%%Trailer") + line("end") + line("%%EOF"), sent);
}

} // namespace plot
