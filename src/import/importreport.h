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

// The kinds an import left out, in the order it first met them.
using LeftOutTally = std::vector<LeftOut>;

void countLeftOut(LeftOutTally& tally, const std::string& kind, int64_t count = 1);

// A figure the drawing cannot place (store::placeFigure), counted as the reader calls its
// figures: kind + " too far off to place" ("LINE entities too far off to place").
void countTooFarOffToPlace(LeftOutTally& tally, const std::string& kind, int64_t count = 1);

// The lines an import added to a drawing leaves out because they reach so far below or left of the
// plate that the drawing cannot be moved to them (store::leaveOutFiguresFarBelow), in the words
// of the language texts, as the load of a drawing file added to the drawing counts them; nothing
// for none.
void countFarBelowLeftOut(LeftOutTally& tally, int64_t count);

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
