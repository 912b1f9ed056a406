#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/textcodec.h"
#include "support/mounttable.h"
#include "support/scopedenv.h"
#include "support/testenv.h"

#include <QString>

#include <filesystem>
#include <fstream>

namespace {

using FilesTest = qmtest::QmTest;

TEST_F(FilesTest, WildcardListingIgnoresCase) {
    for (const char* n : {"a.plt", "B.PL2", "a.pl", "c.plot", "x.txt"}) writeFile(n, "x");
    std::filesystem::create_directory(dir + "/d.plt");
    EXPECT_EQ(platform::listFolder(dir, "*.PL?"), (std::vector<std::string>{"B.PL2", "a.plt"}));
    EXPECT_EQ(platform::listFolder(dir, "?.*t"), (std::vector<std::string>{"a.plt", "c.plot", "x.txt"}));
    EXPECT_TRUE(platform::matchesWildcard("QLOTXTEN.ini", "QLOTXT??.INI"));
    EXPECT_FALSE(platform::matchesWildcard("QLOTXTENG.ini", "QLOTXT??.INI"));
    // A pattern ending in ".*" takes names without extension too.
    writeFile("README", "x");
    EXPECT_EQ(platform::listFolder(dir, "*.*").size(), 6u);
    EXPECT_EQ(platform::listFolder(dir, "r*.*"), (std::vector<std::string>{"README"}));
    EXPECT_FALSE(platform::matchesWildcard("README", "*.txt"));
}

TEST_F(FilesTest, WindowsPathsMapOntoTheDriveRoot) {
    EXPECT_EQ(platform::mapWindowsPath("C:\\Quillomark\\Drawings\\a.qlo"), dir + "/Quillomark/Drawings/a.qlo");
    EXPECT_EQ(platform::mapWindowsPath("c:\\"), dir + "/");
    EXPECT_EQ(platform::mapWindowsPath("Drawings\\a.qlo"), "Drawings/a.qlo");
    EXPECT_EQ(platform::mapWindowsPath("/tmp/x"), "/tmp/x");
}

TEST_F(FilesTest, DriveLettersMapOntoTheirOwnFoldersAndAMissingFolderIsNotReady) {
    std::filesystem::create_directory(dir + "/stick");
    platform::driveFolders['E'] = dir + "/stick";
    platform::driveFolders['A'] = dir + "/no-disk";
    EXPECT_EQ(platform::driveListEntries(), (std::vector<std::string>{"a: [" + dir + "/no-disk]", "c: [" + dir + "]",
                                                                      "e: [" + dir + "/stick]"}));
    EXPECT_EQ(platform::mapWindowsPath("e:\\Drawings\\a.qlo"), dir + "/stick/Drawings/a.qlo");
    EXPECT_EQ(platform::mapWindowsPath("C:\\a.qlo"), dir + "/a.qlo");
    // A letter the table does not know still lands on the drive root, as settings expect.
    EXPECT_EQ(platform::mapWindowsPath("h:\\a.qlo"), dir + "/a.qlo");
    EXPECT_TRUE(platform::driveReady('e'));
    EXPECT_TRUE(platform::driveReady('C'));
    EXPECT_FALSE(platform::driveReady('A'));
    EXPECT_FALSE(platform::driveReady('h'));
    // C: given a folder of its own takes the place of the drive root.
    platform::driveFolders['C'] = dir + "/stick";
    EXPECT_EQ(platform::mapWindowsPath("c:\\a.qlo"), dir + "/stick/a.qlo");
}

// What the dialogs show of a path: the folder on this machine, the home folder as "~"; the
// Windows form the program keeps stays as it is.
TEST_F(FilesTest, PathsAreShownAsTheyLieOnThisMachine) {
    qmtest::ScopedEnv env;
    env.set("HOME", "/home/anna");
    platform::driveRoot = "/home/anna";
    platform::driveFolders['E'] = "/media/anna/STICK";
    platform::driveFolders['F'] = "/home/annabel";
    const std::pair<const char*, const char*> paths[] = {
        {"c:\\Quillomark\\Drawings", "~/Quillomark/Drawings"},
        {"C:\\", "~"},
        {"c:", "~"},
        {"e:\\Quillomark\\Drawings\\Clients\\SMITH", "/media/anna/STICK/Quillomark/Drawings/Clients/SMITH"},
        {"f:\\a.qlo", "/home/annabel/a.qlo"}, // another folder that only starts like the home folder
        {"/home/anna/Exported", "~/Exported"},
        {"Drawings\\a.qlo", "Drawings/a.qlo"},
    };
    for (const auto& [kept, shown] : paths) EXPECT_EQ(platform::shownPath(kept), shown) << kept;
    std::vector<std::string> shownDrives;
    for (const std::string& e : platform::driveListEntries()) shownDrives.push_back(platform::shownDriveEntry(e));
    EXPECT_EQ(shownDrives, (std::vector<std::string>{"Home folder", "/media/anna/STICK", "/home/annabel"}));
    EXPECT_EQ(platform::driveListEntries().front(), "c: [/home/anna]");
}

// The mounted volumes are the mount points right below the volume folders, found in the mount
// table as the kernel writes it; each becomes a drive shown by its name, and keeps its letter for
// the run.
TEST_F(FilesTest, MountedVolumesBecomeDrivesShownByTheirNames) {
    namespace fs = std::filesystem;
    const std::string media = dir + "/media/anna", mnt = dir + "/mnt";
    for (const std::string& f : {media + "/STICK", media + "/My Photos", mnt + "/backup", mnt + "/backup/deeper",
                                 dir + "/media/bert/X", media + "/Kamera\xC3\xA4"})
        fs::create_directories(f);
    platform::volumeFolders = {media, mnt + "/"};
    platform::mountTable = dir + "/mountinfo";
    auto mountLine = [](int id, const std::string& point) {
        return std::to_string(id) + " 27 8:17 / " + point +
               " rw,nosuid,nodev,relatime shared:6 - vfat /dev/sdb1 rw\n";
    };
    auto mounted = [&](const std::vector<std::string>& points) {
        std::string table = "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
                            "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n";
        int id = 40;
        for (const std::string& p : points) table += mountLine(id++, p);
        writeFile("mountinfo", table);
    };
    // Blanks in a mount point stand as "\040"; a folder below a volume, another user's media and
    // the volume folders themselves are no volumes; a volume mounted twice is one.
    mounted({media + "/STICK", media + "/My\\040Photos", mnt + "/backup", mnt + "/backup/deeper",
             dir + "/media/bert/X", media, media + "/STICK", media + "/Kamera\xC3\xA4"});
    const std::string camera = media + "/Kamera\xE4";
    EXPECT_EQ(platform::mountedVolumes(),
              (std::vector<std::string>{camera, media + "/My Photos", media + "/STICK", mnt + "/backup"}));
    EXPECT_EQ(platform::driveListEntries(),
              (std::vector<std::string>{"c: [" + dir + "]", "d: [" + camera + "]", "e: [" + media + "/My Photos]",
                                        "f: [" + media + "/STICK]", "g: [" + mnt + "/backup]"}));
    std::vector<std::string> shown;
    for (const std::string& e : platform::driveListEntries()) shown.push_back(platform::shownDriveEntry(e));
    EXPECT_EQ(shown, (std::vector<std::string>{dir, "Kamera\xE4", "My Photos", "STICK", "backup"}));
    EXPECT_EQ(platform::mapWindowsPath("f:\\sign.qlo"), media + "/STICK/sign.qlo");
    EXPECT_TRUE(platform::driveIsVolume('f'));
    EXPECT_FALSE(platform::driveIsVolume('C'));
    // Kept beyond the run by their folder: the letters are this run's.
    EXPECT_EQ(platform::lastingPath("f:\\sign.qlo"), media + "/STICK/sign.qlo");
    EXPECT_EQ(platform::lastingPath("c:\\Quillomark\\Drawings\\sign.qlo"), "c:\\Quillomark\\Drawings\\sign.qlo");

    // The stick taken out, another put in: the others keep their letters, the new one takes a
    // free letter, and the stick's letter still names the stick's folder, never another.
    fs::create_directories(dir + "/run/anna/CARD");
    fs::create_directories(mnt + "/STICK");
    platform::volumeFolders.push_back(dir + "/run/anna");
    mounted({media + "/My\\040Photos", mnt + "/backup", dir + "/run/anna/CARD", media + "/Kamera\xC3\xA4",
             mnt + "/STICK"});
    EXPECT_EQ(platform::driveListEntries(),
              (std::vector<std::string>{"c: [" + dir + "]", "d: [" + camera + "]", "e: [" + media + "/My Photos]",
                                        "g: [" + mnt + "/backup]", "h: [" + mnt + "/STICK]",
                                        "i: [" + dir + "/run/anna/CARD]"}));
    EXPECT_EQ(platform::mapWindowsPath("f:\\sign.qlo"), media + "/STICK/sign.qlo");
    EXPECT_EQ(platform::shownDriveEntry("i: [" + dir + "/run/anna/CARD]"), "CARD");
    // Two volumes of one name: each shows its folder.
    mounted({media + "/STICK", mnt + "/STICK"});
    EXPECT_EQ(platform::shownDriveEntry(platform::driveListEntries()[1]), media + "/STICK");

    // No mount table to read: no volumes.
    platform::mountTable = dir + "/none";
    EXPECT_TRUE(platform::mountedVolumes().empty());
    EXPECT_EQ(platform::driveListEntries(), (std::vector<std::string>{"c: [" + dir + "]"}));
}

// The mount table escapes blanks, tabs, line ends and backslashes; each volume keeps its folder
// however its path is kept: a backslash in a mount point is part of the volume's name, never a
// step into another folder.
TEST_F(FilesTest, AMountPointKeepsEveryCharacterTheMountTableEscapes) {
    namespace fs = std::filesystem;
    const std::string mnt = dir + "/mnt";
    const std::string names[] = {"My Photos", "back\\slash", "tab\tstop", "two\nlines"};
    std::vector<std::string> points;
    for (const std::string& name : names) {
        fs::create_directories(mnt + "/" + name);
        std::ofstream(mnt + "/" + name + "/sign.qlo") << name;
        points.push_back(mnt + "/" + name);
    }
    // Where a backslash taken for a separator would lead.
    writeFile("mnt/back/slash/sign.qlo", "another folder");
    qmtest::mountVolumes({mnt}, dir + "/mountinfo", points);
    EXPECT_EQ(platform::mountedVolumes(), points);
    const std::vector<std::string> entries = platform::driveListEntries();
    ASSERT_EQ(entries.size(), 5u);
    for (size_t k = 0; k < std::size(names); ++k) {
        SCOPED_TRACE(names[k]);
        const std::string drive = entries[k + 1].substr(0, 2);
        EXPECT_EQ(entries[k + 1], drive + " [" + points[k] + "]");
        EXPECT_EQ(platform::shownDriveEntry(entries[k + 1]), names[k]);
        const std::string kept = platform::lastingPath(drive + "\\sign.qlo");
        EXPECT_EQ(kept, points[k] + "/sign.qlo");
        EXPECT_EQ(platform::shownPath(kept), points[k] + "/sign.qlo");
        EXPECT_EQ(platform::readWholeFile(kept), names[k]);
        EXPECT_EQ(platform::readWholeFile(drive + "\\sign.qlo"), names[k]);
        EXPECT_EQ(platform::pathForThisRun(kept), drive + "\\sign.qlo");
    }
}

// A volume's folder kept beyond the run is found again in the next one by its path, whatever
// letter the volume has then; one no longer mounted names no drive.
TEST_F(FilesTest, AVolumesFolderKeptByItsPathIsFoundInTheNextRun) {
    namespace fs = std::filesystem;
    const std::string media = dir + "/media/anna";
    for (const char* volume : {"ALPHA", "STICK", "STICK2"})
        fs::create_directories(media + "/" + volume + "/Jobs");
    qmtest::mountVolumes({media}, dir + "/mountinfo", {media + "/STICK"});
    ASSERT_EQ(platform::driveListEntries()[1], "d: [" + media + "/STICK]");
    const std::string jobs = platform::lastingPath("d:\\Jobs"), stick = platform::lastingPath("D:"),
                      root = platform::lastingPath("d:\\");
    EXPECT_EQ(jobs, media + "/STICK/Jobs");
    EXPECT_EQ(stick, media + "/STICK");

    qmtest::startNextRun();
    qmtest::mountVolumes({media}, dir + "/mountinfo", {media + "/ALPHA", media + "/STICK"});
    const std::pair<std::string, std::string> cases[] = {
        {jobs, "e:\\Jobs"},
        {stick, "e:"},
        {root, "e:\\"},
        {media + "/STICK2/Jobs", ""}, // only starts like the stick's folder
        {"c:\\Quillomark\\Drawings", "c:\\Quillomark\\Drawings"},
        {"D:", "D:"},
        {"", ""},
    };
    for (const auto& [kept, here] : cases) EXPECT_EQ(platform::pathForThisRun(kept), here) << kept;
    // Taken away: the stick's letter names no drive of this run.
    qmtest::mountVolumes({media}, dir + "/mountinfo", {media + "/ALPHA"});
    EXPECT_EQ(platform::pathForThisRun(jobs), "");
}

// The closing slashes of a folder go, the root's stays.
TEST_F(FilesTest, AFolderLosesItsClosingSlashesButTheRootKeepsIts) {
    const std::pair<const char*, const char*> folders[] = {
        {"/home/anna/", "/home/anna"}, {"/home/anna//", "/home/anna"}, {"/", "/"}, {"//", "/"},
        {"qlofonts", "qlofonts"},      {"", ""}};
    for (const auto& [folder, trimmed] : folders) EXPECT_EQ(platform::withoutClosingSlash(folder), trimmed) << folder;
}

// A name typed with a folder names a file wherever it lies: absolute, or from the home folder.
TEST_F(FilesTest, ATypedPathNamesItsFileAndAPlainNameNone) {
    qmtest::ScopedEnv env;
    env.set("HOME", "/home/anna/");
    const std::pair<const char*, const char*> names[] = {
        {"~/imports/x.qlo", "/home/anna/imports/x.qlo"},
        {"~", "/home/anna"},
        {"/media/anna/STICK/a.qlo", "/media/anna/STICK/a.qlo"},
        {"x.qlo", ""},
        {"~x.qlo", ""},
        {"sub/x.qlo", ""},
        {"", ""},
    };
    for (const auto& [typed, path] : names) EXPECT_EQ(platform::typedPath(typed), path) << typed;
}

TEST_F(FilesTest, FileOperationsAndTheirErrors) {
    writeFile("One.TXT", "hello");
    EXPECT_TRUE(platform::fileExists("one.txt"));
    EXPECT_EQ(platform::fileLength("ONE.txt"), 5);
    platform::copyFile("one.txt", "two.txt");
    EXPECT_EQ(platform::readWholeFile("two.txt"), "hello");
    platform::deleteFile("two.txt");
    EXPECT_FALSE(platform::fileExists("two.txt"));
    platform::makeFolder("C:\\Quillomark\\Drawings");
    EXPECT_TRUE(platform::folderExists(dir + "/Quillomark/Drawings"));
    platform::makeFolder("C:\\Quillomark\\Drawings"); // already there: no error
    try {
        platform::fileLength("missing.txt");
        FAIL();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    EXPECT_THROW(platform::deleteFile("missing.txt"), platform::RuntimeError);
}

TEST_F(FilesTest, TextLinesWithAnyLineEnd) {
    writeFile("t.ini", "a\r\nb\nc\rd");
    EXPECT_EQ(platform::readTextLines("t.ini"), (std::vector<std::string>{"a", "b", "c", "d"}));
    writeFile("e.ini", "");
    EXPECT_TRUE(platform::readTextLines("e.ini").empty());
    writeFile("b.ini", "\r\n\r\nx\r\n");
    EXPECT_EQ(platform::readTextLines("b.ini"), (std::vector<std::string>{"", "", "x"}));
    platform::writeTextLines("w.ini", {"one", "two"});
    EXPECT_EQ(platform::readWholeFile("w.ini"), "one\r\ntwo\r\n");
}

TEST_F(FilesTest, AWriteThatCannotStartReportsAnError) {
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {"nofolder/x.ini", 76},
        {std::string(300, 'n') + ".ini", 52}, // longer than any file name may be
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            platform::writeTextLines(c.path, {"new"});
            FAIL();
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_TRUE(platform::listFolder(dir, "*").empty()); // no temporary file left behind
    }
}

TEST(TextCodec, Windows1252RoundTrip) {
    std::string cp = "Caf\xE9 \x80 \x93x\x94";
    std::string utf = platform::cp1252ToUtf8(cp);
    EXPECT_EQ(utf, "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D");
    EXPECT_EQ(platform::utf8ToCp1252(utf), cp);
    EXPECT_EQ(platform::utf8ToCp1252("\xE4\xB8\xAD"), "?"); // no Windows-1252 code
    EXPECT_EQ(platform::fromQString(platform::toQString(cp)), cp);
}

// Names on disk are UTF-8; in the program they are its text, and what Windows-1252 has no byte for
// is kept, so that every name goes back to the disk as it was and is shown as it is.
TEST(TextCodec, NamesKeepEveryCharacterBetweenDiskAndProgram) {
    struct Case {
        const char* disk;
        const char* program;
        const char16_t* shown;
    };
    const Case cases[] = {
        {"M\xC3\xBCller.qlo", "M\xFCller.qlo", u"Müller.qlo"},
        {"Stra\xC3\x9F" "e \xE2\x82\xAC" "5", "Stra\xDF" "e \x80" "5", u"Straße €5"},
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA.qlo", "\x81" "141;\xF3" "d\x81" "17A;.qlo", u"Łódź.qlo"},
        {"\xF0\x9F\x98\x80", "\x81" "1F600;", u"😀"},
        // A name written by an older program in Latin-1 is not UTF-8: its byte is kept as it is.
        {"M\xFCller", "M\x81" "DCFC;ller", u"M\uFFFDller"},
        {"\xC2\x81" "41;", "\x81" "81;41;", u"\u0081" "41;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::programName(c.disk), c.program) << c.disk;
        EXPECT_EQ(platform::diskName(c.program), c.disk) << c.disk;
        EXPECT_EQ(platform::toQString(c.program), QString::fromUtf16(c.shown)) << c.disk;
        if (std::string(c.disk).find('\xFC') == std::string::npos) {
            EXPECT_EQ(platform::nameFromQString(QString::fromUtf16(c.shown)), c.program) << c.disk;
        }
    }
    // Only the marked form a name gets is read as a mark; other such bytes stand for themselves.
    for (const char* text : {"\x81" "41;", "\x81" "141", "\x81" "0141;", "\x81;", "\x81" "D800;"})
        EXPECT_EQ(platform::diskName(text), platform::cp1252ToUtf8(text)) << text;
}

TEST_F(FilesTest, NamesWithAccentsAreListedFoundAndWrittenInUtf8) {
    namespace fs = std::filesystem;
    for (const char* name : {"M\xC3\xBCller.qlo", "B\xC3\xA4" "ckerei.dxf", "\xC5\x81\xC3\xB3" "d\xC5\xBA.qlo"})
        writeFile(name, name);
    fs::create_directory(dir + "/\xC3\x84rger");
    const std::string lodz = "\x81" "141;\xF3" "d\x81" "17A;.qlo";
    EXPECT_EQ(platform::listFolder(dir, "*.qlo"), (std::vector<std::string>{"M\xFCller.qlo", lodz}));
    EXPECT_EQ(platform::listFolder(dir, "b?ckerei.*"), (std::vector<std::string>{"B\xE4" "ckerei.dxf"}));
    EXPECT_EQ(platform::listSubfolders(dir), (std::vector<std::string>{"\xC4rger"}));
    // Found in any case, the accented letters too, and read.
    EXPECT_TRUE(platform::fileExists(dir + "/M\xDCLLER.QLO"));
    EXPECT_EQ(platform::readWholeFile(dir + "/m\xFCller.qlo"), "M\xC3\xBCller.qlo");
    EXPECT_EQ(platform::readWholeFile(dir + "/" + lodz), "\xC5\x81\xC3\xB3" "d\xC5\xBA.qlo");
    EXPECT_TRUE(platform::folderExists(dir + "/\xC4rger"));
    // Written under its UTF-8 name, in a folder with an accent; the file with the name in another case is
    // the one written again.
    platform::writeTextLines(dir + "/\xC4rger/Stra\xDF" "e.qlo", {"x"});
    EXPECT_TRUE(fs::exists(dir + "/\xC3\x84rger/Stra\xC3\x9F" "e.qlo"));
    platform::writeTextLines(dir + "/m\xDCLLER.qlo", {"again"});
    EXPECT_EQ(platform::readWholeFile(dir + "/M\xFCller.qlo"), "again\r\n");
    EXPECT_FALSE(fs::exists(dir + "/m\xC3\x9CLLER.qlo"));
    platform::setCurrentFolder(dir + "/\xC4rger");
    EXPECT_EQ(platform::currentFolder(), dir + "/\xC4rger");
    EXPECT_EQ(platform::listFolder(".", "*"), (std::vector<std::string>{"Stra\xDF" "e.qlo"}));
}

} // namespace
