// A fontconfig configuration of the test's own, written into its folder: the system's alias and
// synthesis rules over a known set of faces only, linked into a "fonts" folder beside it:
// DejaVu Sans, Sans Bold, Sans Mono and Serif, the Liberation faces, the four Nimbus Sans faces
// and the fixture fonts (tests/fixtures/fonts/makefixturefonts.py). The font layer is pointed at
// it; tools run under it with FONTCONFIG_FILE set to configFile.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace qmtest {

enum class TestFace { dejaVuSans, dejaVuSansBold, dejaVuSansMono, dejaVuSerif, liberationSans, nimbusSans, fixtures };

class TestFontConfiguration {
public:
    // Writes folder/fonts.conf, links the faces there are into folder/fonts and points the font
    // layer at the configuration.
    explicit TestFontConfiguration(const std::string& folder);
    // The same with only these files (none: no face at all).
    TestFontConfiguration(const std::string& folder, const std::vector<std::string>& onlyFiles);

    // "" when every face named is there; else why not, naming the package that brings it.
    std::string missing(std::initializer_list<TestFace> faces) const;

    std::string configFile;
    std::string fontFolder;
    // The fixture fonts, where the build made them.
    static std::string fixtureFont(const std::string& name);

private:
    void write(const std::string& folder, const std::vector<std::string>& files);
    std::vector<TestFace> present_;
};

// Runs a program with FONTCONFIG_FILE set to the configuration and gives what it printed on its
// standard output; ok false when it could not be run or failed.
std::string runFontTool(const TestFontConfiguration& fonts, const std::string& program,
                        const std::vector<std::string>& arguments, bool& ok);

} // namespace qmtest

// In a test: skips it, naming the package that brings them, when a face it needs is not there...
#define QM_NEED_FACES(configuration, ...)                                                                            \
    do {                                                                                                             \
        const std::string qmWhyMissing = (configuration).missing({__VA_ARGS__});                                     \
        if (!qmWhyMissing.empty()) GTEST_SKIP() << qmWhyMissing;                                                     \
    } while (0)

// ... or when a font tool cannot be run under the configuration.
#define QM_NEED_FONT_TOOL(configuration, program, package)                                                           \
    do {                                                                                                             \
        bool qmToolRan = false;                                                                                      \
        qmtest::runFontTool((configuration), program, {"--version"}, qmToolRan);                                     \
        if (!qmToolRan) GTEST_SKIP() << program << " cannot be run: install " << package;                           \
    } while (0)

// In a probe: when a face it needs is not there, prints "skipped: " and why, which the test reads
// as its reason to skip (see qmtest::probeSkipped), and ends the probe as done.
#define QM_PROBE_NEED_FACES(configuration, ...)                                                                      \
    do {                                                                                                             \
        const std::string qmWhyMissing = (configuration).missing({__VA_ARGS__});                                     \
        if (!qmWhyMissing.empty()) {                                                                                 \
            std::printf("skipped: %s\n", qmWhyMissing.c_str());                                                      \
            return 0;                                                                                                \
        }                                                                                                            \
    } while (0)
