/*
 * Builds a fontconfig setup in which only chosen font files exist, so that text measures do not
 * depend on what else the machine has installed. The first constructor gathers the files of the
 * faces it finds and notes those faces in present_, from which missing() answers; the second takes
 * its files as given. Both end in write(), which links the files, writes the configuration and
 * hands it to the font layer. runFontTool() then runs outside programs under the same
 * configuration.
 */
#include "support/fontconfiguration.h"

#include "platform/fonts.h"
#include "support/timelimit.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace qmtest {

namespace {

// The table in faceFiles() is built from these strings on its first call, so that call must not
// come from another file's static initialiser, which may run before they exist.
const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/";
const std::string liberation = "/usr/share/fonts/truetype/liberation/";
const std::string urw = "/usr/share/fonts/opentype/urw-base35/";

// A face counts as present only when all its files are there; package is the text put after
// "install " in the reason for a skip.
struct FaceFiles {
    TestFace face;
    const char* package;
    std::vector<std::string> files;
};

// Every TestFace needs a row here: for a face without one, missing() finds no package to name and
// returns "", as if the face were there.
const std::vector<FaceFiles>& faceFiles() {
    static const std::vector<FaceFiles> table = {
        {TestFace::dejaVuSans, "fonts-dejavu-core", {dejaVu + "DejaVuSans.ttf"}},
        {TestFace::dejaVuSansBold, "fonts-dejavu-core", {dejaVu + "DejaVuSans-Bold.ttf"}},
        {TestFace::dejaVuSansMono, "fonts-dejavu-core", {dejaVu + "DejaVuSansMono.ttf"}},
        {TestFace::dejaVuSerif, "fonts-dejavu-core", {dejaVu + "DejaVuSerif.ttf"}},
        {TestFace::liberationSans, "fonts-liberation",
         {liberation + "LiberationSans-Regular.ttf", liberation + "LiberationSans-Bold.ttf",
          liberation + "LiberationSans-Italic.ttf", liberation + "LiberationSans-BoldItalic.ttf"}},
        {TestFace::nimbusSans, "fonts-urw-base35",
         {urw + "NimbusSans-Regular.otf", urw + "NimbusSans-Bold.otf", urw + "NimbusSans-Italic.otf",
          urw + "NimbusSans-BoldItalic.otf"}},
        {TestFace::fixtures, "fonttools (the fixture fonts are made with it at build time)",
         {TestFontConfiguration::fixtureFont("QMFixture.ttf"), TestFontConfiguration::fixtureFont("QMFixtureSymbol.ttf"),
          TestFontConfiguration::fixtureFont("QMFixtureCFF.otf")}},
    };
    return table;
}

// Quotes are left as they are, since the results are used only as element text and not inside
// attributes.
std::string xmlText(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

bool allThere(const std::vector<std::string>& files) {
    return std::all_of(files.begin(), files.end(), [](const std::string& f) { return fs::exists(f); });
}

} // namespace

std::string TestFontConfiguration::fixtureFont(const std::string& name) { return std::string(QM_FIXTURE_FONT_DIR) + "/" + name; }

TestFontConfiguration::TestFontConfiguration(const std::string& folder) {
    std::vector<std::string> links;
    for (const FaceFiles& f : faceFiles()) {
        // A face with even one file absent is left out whole and is not noted as present.
        if (!allThere(f.files)) continue;
        present_.push_back(f.face);
        links.insert(links.end(), f.files.begin(), f.files.end());
    }
    // Every Liberation face, as the package installs them.
    if (fs::is_directory(liberation))
        for (const auto& e : fs::directory_iterator(liberation))
            if (e.path().extension() == ".ttf") links.push_back(e.path().string());
    // The Liberation Sans files come in twice, from the table and from the folder. unique() drops
    // only neighbours that are equal, so the list must be sorted first.
    std::sort(links.begin(), links.end());
    links.erase(std::unique(links.begin(), links.end()), links.end());
    write(folder, links);
}

TestFontConfiguration::TestFontConfiguration(const std::string& folder, const std::vector<std::string>& onlyFiles) {
    // present_ stays empty here, so missing() has no faces to answer from.
    write(folder, onlyFiles);
}

void TestFontConfiguration::write(const std::string& folder, const std::vector<std::string>& files) {
    fontFolder = folder + "/fonts";
    configFile = folder + "/fonts.conf";
    fs::create_directories(fontFolder);
    for (const std::string& file : files) {
        std::error_code ignored;
        // The link is named after the file alone. Of two files with the same name the first one
        // linked stays, and the error of the second is ignored.
        fs::create_symlink(file, fs::path(fontFolder) / fs::path(file).filename(), ignored);
    }

    // The system's rules (aliases, synthesis), but not the user's and the machine's own
    // additions, which may add folders of fonts.
    std::vector<std::string> rules;
    const fs::path conf = "/etc/fonts/conf.d";
    if (fs::is_directory(conf))
        for (const auto& e : fs::directory_iterator(conf)) {
            const std::string name = e.path().filename().string();
            if (e.path().extension() == ".conf" && name != "50-user.conf" && name != "51-local.conf")
                rules.push_back(e.path().string());
        }
    // A folder is listed in no fixed order, while fontconfig's rules build on one another by the
    // number their names begin with, so "10-" has to come before "60-".
    std::sort(rules.begin(), rules.end());
    std::ofstream out(configFile);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
        << "  <dir>" << xmlText(fontFolder) << "</dir>\n"
        << "  <cachedir>" << xmlText(folder + "/fontcache") << "</cachedir>\n";
    // The includes stand before the font selection. In that selection an accepted pattern
    // outweighs a rejected one, so rejecting "*" still leaves the linked files.
    for (const std::string& r : rules) out << "  <include ignore_missing=\"yes\">" << xmlText(r) << "</include>\n";
    // Whatever a rule adds, only the faces linked here are taken.
    out << "  <selectfont>\n    <acceptfont><glob>" << xmlText(fontFolder) << "/*</glob></acceptfont>\n"
        << "    <rejectfont><glob>*</glob></rejectfont>\n  </selectfont>\n</fontconfig>\n";
    // Closed first so that the whole text is in the file when the font layer gets its path.
    out.close();
    platform::useFontConfiguration(configFile);
}

std::string TestFontConfiguration::missing(std::initializer_list<TestFace> faces) const {
    // The first absent face decides the answer; later ones are not named.
    for (TestFace face : faces)
        if (std::find(present_.begin(), present_.end(), face) == present_.end())
            for (const FaceFiles& f : faceFiles())
                if (f.face == face) return std::string("font files missing: install ") + f.package;
    return "";
}

std::string runFontTool(const TestFontConfiguration& fonts, const std::string& program,
                        const std::vector<std::string>& arguments, bool& ok) {
    QProcess process;
    // A copy of this process's environment, so the variable reaches the tool alone.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FONTCONFIG_FILE", QString::fromStdString(fonts.configFile));
    process.setProcessEnvironment(env);
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    process.start(QString::fromStdString(program), args);
    // waitForFinished() is also false when the program could not start. The exit code counts only
    // after a normal exit, so that is tested before it.
    ok = process.waitForFinished(qmtest::outsideProgramLimitMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // Returned even when ok is false, and then possibly cut short.
    return process.readAllStandardOutput().toStdString();
}

} // namespace qmtest
