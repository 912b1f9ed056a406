/*
 * Holds the output dialog's lists and names; the reset clears rows and selection together, so no
 * index outlives its rows.
 */
#include "shared/outfilelists.h"

namespace files {

ListControl outformaat, outresolubox, outcompatbox;
int16_t outkadercheck = 0;
std::string outFilePath, outFileExt;

void resetOutfileLists() {
    outformaat.clear();
    outresolubox.clear();
    outcompatbox.clear();
    outkadercheck = 0;
    outFilePath.clear();
    outFileExt.clear();
}

} // namespace files
