/*
 * Translates the program's Windows-style paths and single-byte names into what the Linux file
 * system holds, and does the file work on the result. A path goes through mapWindowsPath (drive
 * letter to folder, backslash to slash), then diskName, and for files through resolveOnDisk, which
 * finds an entry spelled in another case; names read back pass through programName. Drive letters
 * live in shared tables that lookForVolumes fills from the mount table, so driveListEntries or
 * pathForThisRun has to run before a newly mounted volume has a letter. Failures mostly leave
 * through raiseError, while the queries and listings answer with false or empty results.
 */
#include "platform/files.h"

#include "platform/runtimeerror.h"
#include "platform/textcodec.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {
// Where the desktop mounts a user's volumes: removable media under /media/<user> and
// /run/media/<user>, and the volumes mounted by hand under /mnt.
std::vector<std::string> systemVolumeFolders() {
    // The password database is asked first and USER only when it has no name; with neither, /mnt
    // is the only folder looked in.
    std::vector<std::string> folders;
    const passwd* pw = ::getpwuid(::getuid());
    const char* user = pw != nullptr && pw->pw_name != nullptr ? pw->pw_name : std::getenv("USER");
    if (user != nullptr && *user != 0) {
        folders.push_back("/media/" + programName(user));
        folders.push_back("/run/media/" + programName(user));
    }
    folders.push_back("/mnt");
    return folders;
}
} // namespace

// While this is empty, the home folder stands in for it.
std::string driveRoot;
// Keys are capital letters, because lookups pass through upper(). The table holds the letters
// given to volumes as well as those set from elsewhere; volumeLetters tells the two apart.
std::map<char, std::string> driveFolders;
std::string programFolder;
std::vector<std::string> volumeFolders = systemVolumeFolders();
// Read through readTextLines like any other file, so this path is itself mapped on the way.
std::string mountTable = "/proc/self/mountinfo";

namespace {
// HOME is read afresh at each call; unset or empty gives "/".
std::string homeFolder() {
    const char* h = std::getenv("HOME");
    return h && *h ? programName(h) : "/";
}

// Letters compared without regard to case as Windows-1252 has them (the C library's tables
// follow the user's locale and know no accented letters in a UTF-8 one).
char lower(char c) {
    // 0xC0 to 0xDE are the accented capitals, with their small letters 0x20 higher: 0xC9 (É)
    // becomes 0xE9 (é). 0xD7 in their midst is the multiplication sign and has no small form.
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) return static_cast<char>(b + 0x20);
    if (b == 0x8A || b == 0x8C || b == 0x8E) return static_cast<char>(b + 0x10); // Š Œ Ž
    if (b == 0x9F) return static_cast<char>(0xFF);                               // Ÿ
    return c;
}
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The sizes must be compared first, since std::equal reads b for as long as a runs. One byte is
// one letter here, so both names must be in the program's encoding, not the disk's.
bool sameNameButCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// A path of the program's as the file system takes it.
std::string onDisk(const std::string& path) { return diskName(mapWindowsPath(path)); }

// The path on disk of an existing entry whose last name matches in another case; else the path.
std::string resolveOnDisk(const std::string& path) {
    // Takes a path already in disk form. An exact match wins over one in another case, and only
    // the last step is searched for: the folders before it must be spelled as on disk. The
    // comparison uses the converted name, but the result keeps the entry's own bytes so that it
    // can be opened.
    std::error_code ec;
    if (fs::exists(path, ec)) return path;
    fs::path p(path);
    fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string name = programName(p.filename().string());
    if (!fs::is_directory(dir, ec)) return path;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        if (sameNameButCase(programName(n), name))
            return (p.has_parent_path() ? (p.parent_path() / n) : fs::path(n)).string();
    }
    // A name that matches nothing comes back as given, which lets writeFileAtomically create a new
    // file under that spelling.
    return path;
}

bool isDriveLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// The letters given to mounted volumes in this run, and the volumes mounted at the last look.
std::set<char> volumeLetters;
// A volume that is unmounted leaves this set at the next look but keeps its letter in
// volumeLetters and driveFolders, so it has the same letter when it returns.
std::set<std::string> volumesMounted;
// True while the mount table is read for a path's volume: the table's own path is mapped then.
bool readingMountTable = false;

// A field of the mount table, whose blanks, tabs, line ends and backslashes stand as octal
// escapes ("\040").
std::string unescapedMountField(const std::string& field) {
    // "\040" gives 0*64 + 4*8 + 0 = 32, a blank. The first digit may be at most 3 so that the
    // value fits a byte (\377 is 255). A backslash that starts no such escape is copied as it
    // stands.
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
            field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// A mounted volume's name: the last step of its mount point, backslashes and all.
std::string volumeName(const std::string& volume) {
    return volume.substr(volume.rfind('/') + 1);
}

// True when the path is the folder or lies in it (after a "/" or, joined by the program, a "\").
bool inFolder(const std::string& path, const std::string& folder) {
    // The character after the folder is checked so that /mnt/disk2 does not count as lying in
    // /mnt/disk.
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/' || path[folder.size()] == '\\');
}

// How much of an absolute path is a mounted volume's folder whose name holds a backslash (the
// mount table writes it "\134"): that backslash belongs to the name and stays when the path is
// mapped. 0 for any other path; the mount table is read only for a path below a volume folder
// that holds a backslash at all.
size_t volumeHoldingBackslash(const std::string& path) {
    // For "/media/u/a\b\c.txt" with "/media/u/a\b" mounted the result is 12, so mapWindowsPath
    // changes only the backslash after the name and gets "/media/u/a\b/c.txt".
    if (!path.starts_with("/") || path.find('\\') == std::string::npos) return 0;
    const bool belowVolumeFolder =
        std::any_of(volumeFolders.begin(), volumeFolders.end(), [&](const std::string& f) {
            const std::string folder = withoutClosingSlash(f);
            return folder.size() > 1 && path.size() > folder.size() + 1 &&
                   path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
        });
    // Reading the mount table maps the table's own path and so comes back here; the flag ends that
    // second call, which would otherwise read the table again without end.
    if (!belowVolumeFolder || readingMountTable) return 0;
    // The destructor clears the flag even when an exception ends the read; left set, it would
    // switch this check off for later paths.
    struct Reading {
        Reading() { readingMountTable = true; }
        ~Reading() { readingMountTable = false; }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
    };
    std::vector<std::string> volumes;
    {
        const Reading reading;
        volumes = mountedVolumes(); // tells a failed read as no volumes
    }
    for (const std::string& volume : volumes)
        if (volume.find('\\') != std::string::npos && inFolder(path, volume)) return volume.size();
    return 0;
}

// Gives each mounted volume without a letter the first free one from D: on (A: and B: stand for
// removable disks of old, C: for the home folder) and notes which volumes are mounted now.
void lookForVolumes() {
    // Letters already given are kept, whether or not their volume is still there. When D: to Z:
    // are all taken, a further volume gets no letter but is still noted as mounted.
    volumesMounted.clear();
    for (const std::string& volume : mountedVolumes()) {
        volumesMounted.insert(volume);
        // Only letters given here are compared: a folder that driveFolders names for another
        // reason does not count as the volume's letter.
        const bool known = std::any_of(volumeLetters.begin(), volumeLetters.end(), [&](char l) {
            const auto it = driveFolders.find(l);
            return it != driveFolders.end() && it->second == volume;
        });
        if (known) continue;
        for (char letter = 'D'; letter <= 'Z'; ++letter)
            if (driveFolders.find(letter) == driveFolders.end()) {
                driveFolders[letter] = volume;
                volumeLetters.insert(letter);
                break;
            }
    }
}

// The folder of a letter the table names, else driveRoot.
std::string rootOf(char letter) {
    // Any letter missing from the table lands here on driveRoot, not just C:. Callers that must
    // tell an unknown drive use driveFolder.
    const auto it = driveFolders.find(upper(letter));
    if (it != driveFolders.end()) return it->second;
    return driveRoot.empty() ? homeFolder() : driveRoot;
}

// Matches the whole name, without regard to case; "*" takes any run of characters, an empty one
// too, and "?" exactly one.
bool wildMatch(const char* n, const char* p) {
    // Iterative matcher with backtracking on the last "*".
    const char* star = nullptr;
    // The place in the name where the text after the last "*" was last tried.
    const char* retry = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            retry = n;
        } else if (*p == '?' || (*p && lower(*p) == lower(*n))) {
            ++p;
            ++n;
        } else if (star) {
            // The star takes one more character and the rest of the pattern starts over. With
            // "*ab" on "abab", the pattern ends after the first "ab" while the name goes on, so
            // the match restarts at "b", fails, restarts at the second "ab" and succeeds.
            p = star + 1;
            n = ++retry;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    // Once the name is used up, only stars may remain in the pattern.
    return *p == 0;
}

// Causes the program has an error of its own for are told as such; the rest become the caller's
// fallback. The errno value comes as an argument because cleaning up before the call may change
// errno itself.
[[noreturn]] void raiseFromErrno(int err, int fallback) {
    if (err == ENOSPC || err == EDQUOT) raiseError(errDiskFull);
    // A name the file system will not store (too long, or bytes it does not take).
    if (err == ENAMETOOLONG || err == EILSEQ) raiseError(errBadFileName);
    if (err == EACCES || err == EPERM || err == EROFS) raiseError(errPermissionDenied);
    if (err == ENOENT) raiseError(errPathNotFound);
    raiseError(fallback);
}
} // namespace

// driveFolders and volumeLetters are cleared together because they describe the same letters.
// driveRoot is fixed to the home folder as it is at this call.
void resetFiles() {
    driveRoot = homeFolder();
    driveFolders.clear();
    programFolder.clear();
    volumeLetters.clear();
    volumesMounted.clear();
    readingMountTable = false;
    volumeFolders = systemVolumeFolders();
    mountTable = "/proc/self/mountinfo";
}

// With driveRoot "/home/u", "c:\data\x.txt" becomes "/home/u/data/x.txt". A path without a drive
// letter only has its backslashes turned and stays relative if it was.
std::string mapWindowsPath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin() + static_cast<std::ptrdiff_t>(volumeHoldingBackslash(p)), p.end(), '\\', '/');
    if (p.size() >= 2 && isDriveLetter(p[0]) && p[1] == ':') {
        // "c:" alone gives the root, and "c:x" is taken as "c:\x": a drive has no current folder
        // of its own here.
        std::string rest = p.substr(2);
        std::string root = rootOf(p[0]);
        if (rest.empty()) return root;
        if (rest[0] != '/') rest = "/" + rest;
        // A root of "/" becomes empty, so the joined path starts with one slash rather than two.
        if (!root.empty() && root.back() == '/') root.pop_back();
        return root + rest;
    }
    return p;
}

// The copy lets C: appear in the list without entering it in driveFolders; a C: already in the
// table keeps its folder. Entries read like "d: [/mnt/disk]" in letter order, and volumes no
// longer mounted are left out.
std::vector<std::string> driveListEntries() {
    lookForVolumes();
    std::map<char, std::string> drives = driveFolders;
    drives.try_emplace('C', driveRoot.empty() ? homeFolder() : driveRoot);
    std::vector<std::string> entries;
    for (const auto& [letter, folder] : drives)
        if (!driveIsVolume(letter) || volumesMounted.count(folder) > 0)
            entries.push_back(std::string(1, lower(letter)) + ": [" + folder + "]");
    return entries;
}

// Only mount points directly inside a volume folder count: /mnt/a does, /mnt and /mnt/a/b do not.
// The set sorts them and drops a place listed twice.
std::vector<std::string> mountedVolumes() {
    std::vector<std::string> lines;
    try {
        lines = readTextLines(mountTable);
    } catch (const RuntimeError&) {
        return {};
    }
    std::set<std::string> volumes;
    for (const std::string& line : lines) {
        // The mount point is the fifth field.
        size_t start = 0;
        for (int field = 0; field < 4 && start != std::string::npos; ++field) {
            start = line.find(' ', start);
            if (start != std::string::npos) ++start;
        }
        if (start == std::string::npos) continue;
        // The field is cut out before its escapes are resolved; the other way round, a blank in a
        // volume's name would end the field early.
        const std::string point =
            programName(unescapedMountField(line.substr(start, line.find(' ', start) - start)));
        const size_t slash = point.rfind('/');
        if (slash == std::string::npos || slash + 1 == point.size()) continue;
        const std::string parent = withoutClosingSlash(point.substr(0, slash));
        for (const std::string& folder : volumeFolders)
            if (!folder.empty() && withoutClosingSlash(folder) == parent) volumes.insert(point);
    }
    return {volumes.begin(), volumes.end()};
}

// Tells that the letter was given to a volume in this run, not that the volume is still mounted.
bool driveIsVolume(char letter) {
    return volumeLetters.count(upper(letter)) > 0;
}

// An empty result means the name is neither absolute nor under "~"; "~name" is not expanded.
std::string typedPath(const std::string& name) {
    if (name.starts_with("/")) return name;
    if (name == "~" || name.starts_with("~/")) return withoutClosingSlash(homeFolder()) + name.substr(1);
    return "";
}

// A volume's letter depends on the order of mounting in one run, so a path to be kept has to name
// the folder instead. Paths on other letters stay as they are.
std::string lastingPath(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':' && driveIsVolume(path[0])) return mapWindowsPath(path);
    return path;
}

// The way back from lastingPath: with D: on /media/u/disk, "/media/u/disk/a/b.txt" becomes
// "d:\a\b.txt". An absolute path in no mounted volume that has a letter gives "", while one
// without a leading slash is returned unchanged.
std::string pathForThisRun(const std::string& path) {
    if (!path.starts_with("/")) return path;
    lookForVolumes();
    for (const char letter : volumeLetters) {
        const auto it = driveFolders.find(letter);
        if (it == driveFolders.end() || volumesMounted.count(it->second) == 0 || !inFolder(path, it->second))
            continue;
        std::string rest = path.substr(it->second.size());
        std::replace(rest.begin(), rest.end(), '/', '\\');
        return std::string(1, lower(letter)) + ":" + rest;
    }
    return "";
}

// The size check keeps "/" itself.
std::string withoutClosingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// A home folder of "/" is not shortened, or every absolute path would gain a "~". The check of the
// next character keeps "/home/u2" from turning into "~2" when home is "/home/u".
std::string shownPath(const std::string& path) {
    std::string p = withoutClosingSlash(mapWindowsPath(path));
    const std::string home = withoutClosingSlash(homeFolder());
    if (home.size() > 1 && p.compare(0, home.size(), home) == 0 && (p.size() == home.size() || p[home.size()] == '/'))
        p = "~" + p.substr(home.size());
    return p;
}

// Takes an entry as driveListEntries builds it; text without the brackets is returned unchanged.
// The last "]" is sought, so a folder name may hold one.
std::string shownDriveEntry(const std::string& entry) {
    const size_t open = entry.find(" ["), close = entry.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close < open) return entry;
    if (!entry.empty() && driveIsVolume(entry[0])) {
        const std::string volume = entry.substr(open + 2, close - open - 2);
        const std::string name = volumeName(volume);
        // Two mounted volumes of the same name would look alike in a list, so each of them is
        // shown by its path instead.
        const bool named =
            std::none_of(volumesMounted.begin(), volumesMounted.end(),
                         [&](const std::string& v) { return v != volume && volumeName(v) == name; });
        if (named) return name;
    }
    const std::string folder = shownPath(entry.substr(open + 2, close - open - 2));
    return folder == "~" ? "Home folder" : folder;
}

// C: has a folder even without a table entry; any other letter must be in the table, else the
// result is empty.
std::string driveFolder(char letter) {
    if (!isDriveLetter(letter)) return "";
    if (upper(letter) != 'C' && driveFolders.find(upper(letter)) == driveFolders.end()) return "";
    return rootOf(letter);
}

// Opening the folder is the test, so one that is gone or may not be read is not ready, while an
// empty one is.
bool driveReady(char letter) {
    const std::string folder = driveFolder(letter);
    if (folder.empty()) return false;
    std::error_code ec;
    fs::directory_iterator listing(diskName(folder), ec);
    return !ec;
}

std::string currentFolder() {
    std::error_code ec;
    auto p = fs::current_path(ec);
    return ec ? std::string(".") : programName(p.string());
}

// Changes the folder of the whole process, from which relative paths are then resolved. The name
// must match in case, since onDisk does no search.
void setCurrentFolder(const std::string& folder) {
    if (::chdir(onDisk(folder).c_str()) != 0) raiseError(errPathNotFound, folder);
}

// Unlike pathOnDisk, this maps no drive letter or backslash: the path must already be in the file
// system's form.
std::string resolveCase(const std::string& path) { return programName(resolveOnDisk(diskName(path))); }

std::string pathOnDisk(const std::string& path) { return resolveOnDisk(onDisk(path)); }

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(pathOnDisk(path), ec);
}

// A file that cannot be examined gives an empty stamp, not an error. The time is in nanoseconds (2
// s and 5 ns make 2000000005), so changes within one second can still differ.
FileStamp fileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(pathOnDisk(path).c_str(), &st) != 0) return {};
    return {S_ISREG(st.st_mode), static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool folderExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(onDisk(path), ec);
}

// "*.*" fails on "readme" at first for want of a dot; the second try uses "*" and succeeds. In the
// same way "a.*" takes "a".
bool matchesWildcard(const std::string& name, const std::string& pattern) {
    if (wildMatch(name.c_str(), pattern.c_str())) return true;
    // A pattern ending in ".*" takes a name without extension too: "*.*" lists every file.
    if (pattern.size() >= 2 && pattern.ends_with(".*") && name.find('.') == std::string::npos)
        return wildMatch(name.c_str(), pattern.substr(0, pattern.size() - 2).c_str());
    return false;
}

// An empty folder name means the current folder. One that cannot be opened gives an empty list,
// not an error. The order is by byte, so "B" comes before "a".
std::vector<std::string> listFolder(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    std::string dir = folder.empty() ? "." : onDisk(folder);
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file(ec)) continue;
        std::string n = programName(e.path().filename().string());
        if (matchesWildcard(n, pattern)) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Fills both lists in one pass over the folder. The pattern applies to files only; subfolders are
// all listed so that the user can still move through them.
void listFolderEntries(const std::string& folder, const std::string& pattern, std::vector<std::string>& files,
                       std::vector<std::string>& subfolders) {
    files.clear();
    subfolders.clear();
    std::error_code ec;
    std::string dir = folder.empty() ? "." : onDisk(folder);
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string n = programName(e.path().filename().string());
        if (e.is_regular_file(ec)) {
            if (matchesWildcard(n, pattern)) files.push_back(std::move(n));
        } else if (e.is_directory(ec)) {
            subfolders.push_back(std::move(n));
        }
    }
    std::sort(files.begin(), files.end());
    std::sort(subfolders.begin(), subfolders.end());
}

std::vector<std::string> listSubfolders(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    std::string dir = folder.empty() ? "." : onDisk(folder);
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_directory(ec)) names.push_back(programName(e.path().filename().string()));
    std::sort(names.begin(), names.end());
    return names;
}

// Any failure is told as a file not found, a folder in the file's place included.
int64_t fileLength(const std::string& path) {
    std::error_code ec;
    auto n = fs::file_size(pathOnDisk(path), ec);
    if (ec) raiseError(errFileNotFound, path);
    return static_cast<int64_t>(n);
}

DateTime fileModified(const std::string& path) {
    struct stat st {};
    if (::stat(pathOnDisk(path).c_str(), &st) != 0) raiseError(errFileNotFound, path);
    return localDateTime(st.st_mtime);
}

// The source is in memory before the target is touched, so a failed read leaves the target as it
// was and copying a file onto itself does no harm.
void copyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::is_regular_file(pathOnDisk(from), ec)) raiseError(errFileNotFound, from);
    writeFileAtomically(to, readWholeFile(from));
}

// Folders are refused as not found. A file that vanishes between the check and the removal is told
// as permission denied, because remove then returns false.
void deleteFile(const std::string& path) {
    std::string p = pathOnDisk(path);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) raiseError(errFileNotFound, path);
    if (!fs::remove(p, ec) || ec) raiseError(errPermissionDenied, path);
}

// A folder that is already there is no error, and missing parents are made too.
void makeFolder(const std::string& path) {
    std::error_code ec;
    std::string p = onDisk(path);
    if (fs::is_directory(p, ec)) return;
    fs::create_directories(p, ec);
    if (ec) raiseError(errPathFileAccess, path);
}

std::string readWholeFile(const std::string& path) {
    std::string p = pathOnDisk(path);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) raiseError(errFileNotFound, path);
    // One pass into one buffer of the file's size.
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) raiseError(errPermissionDenied, path);
    // The size is only a hint for the reservation: files under /proc report 0 and are still read
    // to their end by the loop.
    struct stat st {};
    std::string out;
    // Room for the file's size, filled as it is read (a file that grew since it was measured
    // goes on): the buffer is written once, not cleared first.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char piece[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept before close, which may set errno anew.
            const int err = errno;
            ::close(fd);
            raiseFromErrno(err, errDeviceIo);
        }
        if (n == 0) break;
        out.append(piece, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

// CR, LF and CR LF each end a line, so "a\r\n\r\nb" gives "a", "" and "b".
std::vector<std::string> readTextLines(const std::string& path) {
    std::string all = readWholeFile(path);
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < all.size(); ++i) {
        char c = all[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    // A last line without a line end still counts, while a text that ends in one adds no empty
    // line.
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

// The whole file is read here, so a missing file raises its error now and later changes to it are
// not seen.
TextLineReader::TextLineReader(const std::string& path) : lines_(readTextLines(path)), name_(path) {}

TextLineReader::TextLineReader(std::vector<std::string> lines, std::string name)
    : lines_(std::move(lines)), name_(std::move(name)) {}

// The reference points into the reader's own lines and must not outlive the reader.
const std::string& TextLineReader::next() {
    if (atEnd()) {
        if (name_.empty()) raiseError(errInputPastEnd);
        raiseError(errInputPastEnd, name_);
    }
    return lines_[next_++];
}

// Writes a temporary file and renames it over the target, so a reader finds the old content or the
// new, never a part. The temporary lies in the target's folder because rename cannot cross file
// systems. On each failure after its creation it is removed before the error is raised.
void writeFileAtomically(const std::string& path, const std::string& bytes) {
    std::string target = pathOnDisk(path);
    fs::path t(target);
    std::string tmpl = (t.has_parent_path() ? t.parent_path() / ".qmtmpXXXXXX" : fs::path(".qmtmpXXXXXX")).string();
    // mkstemp writes the chosen name into its argument, which needs a writable buffer with a
    // closing zero.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back(0);
    int fd = ::mkstemp(name.data());
    if (fd < 0) raiseFromErrno(errno, errPathFileAccess);
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(name.data());
            raiseFromErrno(err, errDeviceIo);
        }
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content. EINVAL means the file does not support syncing and is let pass.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        int err = errno;
        ::close(fd);
        ::unlink(name.data());
        raiseFromErrno(err, errDeviceIo);
    }
    // Some file systems report a failed write only at close, so this too must succeed before the
    // old file is replaced.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(name.data());
        raiseFromErrno(err, errDeviceIo);
    }
    ::chmod(name.data(), 0644);
    // mkstemp gives access to the owner alone, hence the change to 0644 before the file takes the
    // target's name.
    if (std::rename(name.data(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(name.data());
        raiseFromErrno(err, errPathFileAccess);
    }
}

// The last line gets its CR LF too, and no lines make an empty file. readTextLines returns the
// same lines as long as none holds a line end itself.
void writeTextLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) {
        all += l;
        all += "\r\n";
    }
    writeFileAtomically(path, all);
}

// A path that ends in a separator gives an empty name, and a drive prefix without one ("c:x")
// stays in the result.
std::string fileNamePart(const std::string& path) {
    auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

// An existing separator of either kind is kept; a "/" added after a Windows-style folder is fine
// for mapWindowsPath, which turns the others to match.
std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/' || folder.back() == '\\') return folder + name;
    return folder + "/" + name;
}

} // namespace platform
