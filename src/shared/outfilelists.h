// The lists of the output-file dialog that the menu file fills: export types, resolutions and
// EPS compatibility, and its weed-frame check box. Plain state until the dialog's window binds
// them to its controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace files {

struct ListControl {
    std::vector<std::string> entries;
    int16_t listIndex = -1; // selected entry, -1 none
    void clear() {
        entries.clear();
        listIndex = -1;
    }
};

extern ListControl outformaat;   // one row per export type, in type order; "*.ext " in each row
extern ListControl outresolubox; // resolution rows
extern ListControl outcompatbox; // EPS compatibility rows
extern int16_t outkadercheck;    // 1 ticked, 0 not
// The proposed output name without extension while the dialog is open, the full chosen path
// after its OK (a plot to a file opens it), and the chosen type's extension ("plt").
extern std::string outFilePath, outFileExt;

void resetOutfileLists();

} // namespace files
