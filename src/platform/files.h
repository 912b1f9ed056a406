// Files and folders as the program sees them: Windows-style paths from settings mapped onto
// this machine, the current folder, case-insensitive wildcard listing, opening an existing file
// whatever the case of its name, text lines with any line end, and writes that never leave a
// half-written file behind. Paths and names are the program's text (Windows-1252, see
// programName in textcodec.h) here and UTF-8 on disk: every function converts at the file system.
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The folder the root of drive C: maps to ("C:\" -> driveRoot). Default: the user's home.
extern std::string driveRoot;
// The other drive letters the program knows (upper case) and the folders their roots map to;
// none by default. A letter set here for C: takes the place of driveRoot.
extern std::map<char, std::string> driveFolders;
// The program folder: where the shipped data files and the settings live.
extern std::string programFolder;

// Puts the path state back to its start values (drive root = home, no other drives, no volumes
// found yet, the system's volume folders and mount table, program folder unset).
void resetFiles();

// A path as written in settings or by the user ("C:\Quillomark\Drawings\a.qlo",
// "Drawings\a.qlo") as a path on this machine: backslashes become slashes and a drive
// letter's root becomes its folder. A letter the table does not know lands on driveRoot, as
// before there was a table, so settings written on a machine with more drives still open.
// Paths without a drive stay relative. A path on this machine keeps the folder of a mounted
// volume whose name holds a backslash as it is.
std::string mapWindowsPath(const std::string& path);

// The drive list: C: and the letters of driveFolders in letter order, each entry the lower-case
// drive and its folder in brackets ("c: [/home/anna]"), so its first two characters name the
// drive. The mounted volumes are looked up first: a new one gets its letter, one no longer
// mounted is left out of the list (its letter still maps to its folder, never to another).
std::vector<std::string> driveListEntries();
// The folder a drive letter's root maps to; "" for a letter the table does not know.
std::string driveFolder(char letter);
// A drive is ready when its folder can be listed.
bool driveReady(char letter);

// A path as the user reads it, whatever form the program keeps it in: the folder on this
// machine (mapWindowsPath), with the user's home folder written "~" ("~/Quillomark/Drawings").
std::string shownPath(const std::string& path);
// A drive list entry as the user reads it: a mounted volume by its name (by its folder where
// two have the one name), another drive's folder as shownPath writes it, the home folder itself
// as "Home folder".
std::string shownDriveEntry(const std::string& entry);

// Mounted volumes are drives too: each mount point of the mount table that lies right below one
// of volumeFolders (the removable media of /media/<user> and /run/media/<user>, and /mnt) gets a
// drive letter of its own, from D: on, when the drive list is made, and keeps it for the run.
extern std::vector<std::string> volumeFolders;
// The mount table read for them ("/proc/self/mountinfo").
extern std::string mountTable;

// The mount points below volumeFolders as the mount table lists them now, sorted, each once.
std::vector<std::string> mountedVolumes();
// True when the letter is a mounted volume's.
bool driveIsVolume(char letter);

// A name typed into a name box that names a file wherever it lies: an absolute path, or one that
// starts with "~/" (the user's home folder), as the path it names; "" for any other name.
std::string typedPath(const std::string& name);
// A path as it can be kept beyond this run: one on a mounted volume, whose drive letter holds for
// this run only, as the folder on this machine; any other as it is.
std::string lastingPath(const std::string& path);
// A path kept by lastingPath as this run names it: one on a mounted volume by the letter the
// volume has now ("/media/anna/STICK/Jobs" -> "e:\Jobs", the volume's own folder -> "e:"); ""
// for a path on this machine that no mounted volume holds (the stick was taken out); any other as
// it is.
std::string pathForThisRun(const std::string& path);
// The folder without its closing slashes ("/home/anna/" -> "/home/anna"); the root stays "/".
std::string withoutClosingSlash(std::string folder);

std::string currentFolder();
// Raises error 76 when the folder does not exist.
void setCurrentFolder(const std::string& folder);

// True when a file or folder exists under this name or, for a file, under the same name in
// another case.
bool fileExists(const std::string& path);
bool folderExists(const std::string& path);
// The existing file's real path when its name matches in another case (letters as Windows-1252
// has them); else the path itself. Both mapped paths in the program's text.
std::string resolveCase(const std::string& path);
// A path of the program's (as mapWindowsPath takes it) as the file system takes it: mapped,
// converted to the disk's bytes and matched to an existing file's case. For the units of this
// layer that open files themselves.
std::string pathOnDisk(const std::string& path);
// What one look at a file (its name in any case, a link followed) tells: whether it is a regular
// file (not a folder, device or pipe), its length and when it was last written, to the
// nanosecond; all 0 when there is no such file.
struct FileStamp {
    bool regular = false;
    int64_t length = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp fileStamp(const std::string& path);

// Names (not paths) of the files in folder whose names match pattern, compared without regard
// to case; "*" any run of characters, "?" one character, and a pattern ending in ".*" takes names
// without extension too ("*.*" every file). Sorted by name.
std::vector<std::string> listFolder(const std::string& folder, const std::string& pattern);
std::vector<std::string> listSubfolders(const std::string& folder);
// Both in one pass over the folder: the files matching the pattern and the subfolders.
void listFolderEntries(const std::string& folder, const std::string& pattern, std::vector<std::string>& files,
                       std::vector<std::string>& subfolders);
bool matchesWildcard(const std::string& name, const std::string& pattern);

// Length in bytes; raises error 53 when the file does not exist.
int64_t fileLength(const std::string& path);
// When the file was last written, local time; raises error 53 when it does not exist.
DateTime fileModified(const std::string& path);
// Raise error 53 when the source is missing, 70/75 when the target cannot be written.
void copyFile(const std::string& from, const std::string& to);
// Raises error 53 when the file does not exist.
void deleteFile(const std::string& path);
// Raises error 75 when the folder cannot be made; an existing folder is left alone.
void makeFolder(const std::string& path);

// The lines of a text file whether they end in CR LF, LF or CR; a last line without an end
// counts, an empty file has no lines. Raises error 53 when the file does not exist.
std::vector<std::string> readTextLines(const std::string& path);
std::string readWholeFile(const std::string& path);

// A text file read line by line, as a sequential read does: reading past its last line raises
// error 62, with the file's name when one is given, so a file that ends early fails instead of
// being read on past its end.
class TextLineReader {
  public:
    // Reads the file whole (error 53 when it does not exist).
    explicit TextLineReader(const std::string& path);
    TextLineReader(std::vector<std::string> lines, std::string name);
    bool atEnd() const { return next_ >= lines_.size(); }
    const std::string& next();

  private:
    std::vector<std::string> lines_;
    std::string name_;
    size_t next_ = 0;
};

// Writes through a temporary file in the same folder and a rename, so the old file stays
// whole when the write fails. Raises error 61 when the disk is full, 52 for a name the file
// system refuses, 76 for a missing folder, 70/75 otherwise.
void writeFileAtomically(const std::string& path, const std::string& bytes);
// Text lines with CR LF after each.
void writeTextLines(const std::string& path, const std::vector<std::string>& lines);

// The file name part of a path (after the last "/" or "\").
std::string fileNamePart(const std::string& path);
std::string joinPath(const std::string& folder, const std::string& name);

} // namespace platform
