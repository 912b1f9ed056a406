/*
 * Holds three shared lists and one number, which a single reset clears together.
 */
#include "files/outfilelists.h"

namespace files {

ListControl outformaat, outresolubox, outcompatbox;
int16_t outkadercheck = 0;

void resetOutfileLists() {
    outformaat.clear();
    outresolubox.clear();
    outcompatbox.clear();
    outkadercheck = 0;
}

} // namespace files
