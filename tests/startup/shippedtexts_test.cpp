// The shipped English text file: the program names texts by line number, so a text that slips
// to another line shows the wrong words everywhere it is used.
#include "platform/files.h"
#include "shared/languagetexts.h"
#include "support/testenv.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Holds the shipped English texts to the numbers the program uses for them. The fixture puts the
// shipped text file into the test's folder as qlotext.ini, and both tests load the table from
// there with loadLanguageTable(1) before they ask for a text. One test compares chosen numbers
// with their exact words, which catches a line that slipped. The other collects the numbers
// written in the sources and wants a non-empty text behind each one the table can hold, which
// catches a line that was emptied or never filled.
class ShippedTexts : public qmtest::QmTest {
protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        // The base set-up comes first because the copy goes into its folder. Without an overwrite
        // option copy_file throws when the target exists, so nothing may have put a qlotext.ini
        // there before.
        std::filesystem::copy_file(std::string(QM_SOURCE_ROOT) + "/data/QLOTXTEN.ini", dir + "/qlotext.ini");
    }
};

TEST_F(ShippedTexts, EveryTextSitsOnItsNumber) {
    // A line added or dropped changes this count even where no anchor below is near it. Adding
    // texts at the end therefore means changing this number and the table size below together.
    EXPECT_EQ(platform::readTextLines("qlotext.ini").size(), 880u);
    startup::loadLanguageTable(1);
    // Index 0 counts too, so bound 980 makes 981 entries. The table reaches 100 numbers past the
    // last line of the file, and a number such as 900 is inside the table without having a line.
    EXPECT_EQ(startup::languageTexts.size(), 981u); // a file of exactly 880 lines gives bound 980
    // A failure names the number, so the anchors may stand in any order. The words are compared
    // exactly, blanks included: "Error " and " with code " keep the blanks that part them from
    // what is joined to them.
    struct Anchor { int number; const char* text; };
    // One entry has to spell out Anchor, since a list of bare pairs gives the loop no element type
    // to deduce. To move a text on purpose, change its number here and at the places that ask for
    // it.
    for (Anchor a : {Anchor{8, "Wire-frame view"}, {10, "Yes"}, {32, "Cancel"}, {51, "Stop"}, {83, "Unknown segment type in row "}, {84, " with code "},
                     {95, "Storage management"}, {104, "Measuring the drawing"}, {211, "writing file"}, {251, "No colour"}, {269, "Own colour"},
                     {289, "Black"}, {290, "White"},
                     {297, "Pen-up travel before:"}, {308, "Pen-up travel after:"}, {309, "Saved:"},
                     {298, "Measure: click the first point (right button: the nearest drawing point)"},
                     {304, "   (type the true length to rescale the drawing)"},
                     {216, "The disk is full: the file was not written."}, {672, "File written "},
                     {858, "File output stopped"}, {177, "Error "}, {192, "File not found: "},
                     {629, "Reading the plot file "}, {725, "finished"},
                     {463, "The current drawing will be lost. Go on?"}, {472, "Backup interval in minutes"},
                     {600, "Joining the lines of figures"}, {605, "Every figure is closed."},
                     {291, "This point is not the end of a line: the line is not joined here"},
                     {638, "Click the next point of the line"},
                     {705, "drawing "}, {851, " - drag a corner to rotate"}, {860, " at the limit of"},
                     {4, "New Open Import Save Plot Zoom Out All Pan"}, {197, "Margin"}, {208, "Outline distance"},
                     {210, "Max. angle for flattening"}, {212, "degrees"}, {535, "Height in cm."}, {540, "Radius"},
                     {525, "TrueType fonts"}, {526, "All fonts"}, {527, "Fonts"}, {528, "Styles"}, {529, "Sample text"},
                     {530, "Font used"}, {531, "Save as default font"}, {532, "% Width"}, {533, "Letter spacing"},
                     {534, "Italic angle"}, {536, "Rotation"}, {537, "Alignment"}, {538, "Line pitch"}, {539, "Arc angle"},
                     {541, "Get default font"}, {542, "Left"}, {543, "Centre"}, {544, "Right"},
                     {545, "The font made is not the font asked for"}, {549, "degrees"}, {551, "Font substitution"},
                     {497, "cm."}, {547, "text"}, {548, "height"}, {550, "use Shift and Ctrl to select several rows"},
                     {552, "Font asked for"}, {553, "Font used"}, {554, "This font is not installed:"},
                     {555, "Use in its place:"}, {556, "Always use this font for this name"}, {557, "Own stroke fonts"},
                     {572, "Delete"}, {822, "Cancel"}, {836, "Drive"}, {837, "File name"}, {838, "Folder"},
                     {841, "Open drawing"}, {842, "Add drawing"}, {56, "Import bitmap as overlay"}, {839, "Import file"},
                     {840, "Import and add file"}, {852, "Delete this file?"},
                     {866, "Choose a file to import."},
                     {867, "Plot stopped: the rest of the job was not sent to the plotter"},
                     {874, "No black area was found in the picture: nothing was traced. Invert the picture where "
                           "its shapes are light on dark, or scan it darker where they are grey."},
                     {12, "Overlay hidden"}, {13, "Overlay shown"}, {62, "Zoom reduced: the plate would lie too far off the canvas"},
                     {146, "Bitmap placement"},
                     {160, "Rotate"},
                     {53, "Finding edges: rows"}, {143, "Make Vectors"}, {145, "normal"},
                     {163, "Cutting lines around black parts"}, {193, "go to Pixelplot"},
                     {302, "Measurement"},
                     {254, "Colour of the selection"}, {418, "OK"}, {758, "Angle in degrees"},
                     {111, "Spread vertically"}, {247, "Click the figures to select"},
                     {454, "Drag a box"}, {494, "Drag a window across the figures to cut them"},
                     {311, "Esc: back to 0,0"}, {312, "Only closed figures can be filled: the open figures were left without a fill colour."}, {508, "Measuring line: hold the middle button and drag"},
                     {603, "Margin"}, {604, "Margin around the drawing in cm."},
                     {54, "The point lies outside the window. Pan the view to it?"}, {123, "Click near a point"},
                     {38, "Go on with the import?"}, {233, "The start of the drawing was not found:"},
                     {234, "the file has no EndSetup, Note: or %EndProlog line."},
                     {235, "The drawing is read from the start of the PostScript."},
                     {760, "This file does not look like PostScript from a known drawing program."},
                     {7, "Keep the import log open?"}, {26, "Leave out"},
                     {27, "Go on reading the drawing after the set-up?"},
                     {213, "Press Esc in this window to stop the import."},
                     {218, "PostScript, EPS and Illustrator import"}, {224, "start of the PostScript found"},
                     {228, "Path operators read:"}, {229, "!! This file holds texts."},
                     {231, "in the drawing program before saving the file."},
                     {236, "start of the drawing found"}, {237, "size of the drawing measured"},
                     {238, "importing the paths"}, {239, "too many numbers for the operator"},
                     {242, "curveto without three pairs of coordinates: missing numbers taken as 0"},
                     {244, "y curve without two pairs of coordinates: missing numbers taken as 0"},
                     {246, "Import finished."}, {249, " while reading the file."}, {676, " while importing the file."},
                     {759, "This file holds filled areas and stroked lines. Ignore the filling and import every path, or import the stroked lines only?"},
                     {761, "A new set-up (EndSetup) follows a part of the drawing. Discard what was imported so far, or ignore the set-up?"},
                     {770, "Some paths are neither stroked nor filled, as guides and masks are. Ignore that and import them, or leave them out?"},
                     {853, "Nothing was imported."}, {877, " - the file cannot be read."}, {878, " - the file is not there."},
                     {248, "Envelope deform"}, {859, " stopped"},
                     {800, "Importing it may give wrong or missing figures."}})
        EXPECT_EQ(startup::languageText(a.number), a.text) << "text " << a.number;
}

// Every text the program names by number, in a call (languageText(n), showMessage(n, ...),
// textNo(n)) or as a named text constant (textSomething = n), has its words in the shipped
// English file: an empty line shows as a blank label or message.
TEST_F(ShippedTexts, EveryTextTheProgramAsksForHasItsWords) {
    // Both the words and the table size used as a limit below come from this load, so it has to
    // precede them.
    startup::loadLanguageTable(1);
    // Three forms, one group each: languageText(10) or textNo(10) fills group 1, showMessage(216,
    // ...) group 2 and textMargin = 603 group 3. Only plain digits match, so a number that is
    // calculated or passed in a variable is not seen. Comments in the sources are searched like
    // code.
    const std::regex asked(R"((?:languageText|textNo)\(\s*(\d+)\s*\)|showMessage\(\s*(\d+)\s*,|\btext[A-Z]\w*\s*=\s*(\d+)\b)");
    // The map brings the numbers out in rising order, and the set keeps a file name once however
    // often that file asks for the text.
    std::map<int, std::set<std::string>> wanted;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(QM_SOURCE_ROOT) + "/src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream source;
        source << in.rdbuf();
        // The match iterators point into this string, so it needs a name and must outlive the
        // loop. Reading the file whole also lets a call that is broken over two lines match.
        const std::string code = source.str();
        // The groups belong to alternatives, so a match fills one of the three and the other two
        // are passed over. stoi throws for digits that do not fit an int.
        for (std::sregex_iterator m(code.begin(), code.end(), asked), end; m != end; ++m)
            for (size_t g = 1; g <= 3; ++g)
                if ((*m)[g].matched) wanted[std::stoi((*m)[g].str())].insert(entry.path().filename().string());
    }
    // If the pattern no longer fitted the sources, the loop below would have nothing to check and
    // the test would pass. This lower limit makes that a failure.
    ASSERT_GT(wanted.size(), 100u);
    const int texts = static_cast<int>(platform::readTextLines("qlotext.ini").size());
    // With 880 lines and 981 entries, 600 goes through both checks, 900 is reported as past the
    // file's end, and 0 or 1500 is skipped. Each set holds at least one name, because an entry is
    // made only by inserting one, so files.begin() can be read.
    for (const auto& [number, files] : wanted) {
        // Constants named text... beyond every text the table can hold are counts, not text numbers.
        if (number < 1 || number > static_cast<int>(startup::languageTexts.size()) - 1) continue;
        // These are expectations, not assertions, so one run lists each number that lacks its
        // words.
        EXPECT_LE(number, texts) << "text " << number << " (" << *files.begin() << ") is past the file's end";
        EXPECT_FALSE(startup::languageText(number).empty()) << "text " << number << " is empty; asked in " << *files.begin();
    }
}

} // namespace
