// What an import read but could not bring in, counted by kind, and the box that tells the user so
// at the import's end. Every importer keeps one tally for its run; an import that left nothing
// out shows no box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imports {

struct LeftOut {
    std::string kind; // as the user knows it: "LWPOLYLINE entities", "block references (not expanded)"
    int64_t count = 0;
};

// What an import added to a drawing counts for the lines it leaves out because they reach so far
// below or left of the plate that the drawing cannot be moved to them (store::leaveOutFiguresFarBelow).
inline constexpr const char* farBelowLeftOut = "lines too far below or left of the drawing";

// The kinds an import left out, in the order it first met them.
using LeftOutTally = std::vector<LeftOut>;

void countLeftOut(LeftOutTally& tally, const std::string& kind, int64_t count = 1);

// "" for an empty tally; else one line per kind, "  " + the count + " " + the kind, each line
// ended by CR LF.
std::string leftOutText(const LeftOutTally& tally);

// "" for an empty tally; else "was imported without:", CR LF and the tally's lines: what an
// import's own closing message adds.
std::string leftOutReport(const LeftOutTally& tally);

// "" for an empty tally; else "Left out:", CR LF and the tally's lines: what the message of an
// import that brought in nothing adds.
std::string leftOutOnlyReport(const LeftOutTally& tally);

// The box at an import's end: the file as the user knows it, then "was imported without:" and
// the tally's lines. Shows nothing for an empty tally.
void showLeftOut(const std::string& path, const LeftOutTally& tally);

} // namespace imports
