/*
 * Finds the user's data, launcher and desktop folders from environment variables read anew at each
 * lookup, and lists, copies and marks files. Text from the environment and from folder listings
 * passes through programName on its way in; paths turn into their disk form just before the
 * stream, std::filesystem and system calls made here. The folder lookups fall back to a default
 * rather than fail, while copyFolderTree and makeExecutable raise runtime errors. A non-empty
 * userProgramFolder overrides the default that perUserProgramFolder builds from the data home.
 */
#include "platform/userfolders.h"

#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/textcodec.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace platform {

std::string userProgramFolder;
std::string shippedDataFolder;

void resetUserFolders() {
    userProgramFolder.clear();
    shippedDataFolder.clear();
}

namespace {

// Folders from the environment, in the program's text like every path it keeps.
std::string environment(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable and an empty one look the same to the callers.
    return v ? programName(v) : "";
}

std::string homeFolder() {
    const std::string h = environment("HOME");
    return h.empty() ? "/" : h;
}

// An XDG folder variable: used only when it holds an absolute path, as the base directory rules
// ask (a relative one is ignored).
std::string xdgFolder(const char* name, const std::string& fallback) {
    const std::string v = environment(name);
    return !v.empty() && v[0] == '/' ? v : fallback;
}

// Keeps the absolute parts in their order: "/a::b:/c" gives "/a" and "/c". An empty list gives no
// parts, which lets the caller put in its defaults.
std::vector<std::string> splitColons(const std::string& list) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t colon = list.find(':', start);
        const std::string part = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!part.empty() && part[0] == '/') parts.push_back(part);
        if (colon == std::string::npos) return parts;
        start = colon + 1;
    }
}

// The value of XDG_DESKTOP_DIR in a user-dirs.dirs file: a quoted "$HOME/..." or absolute path;
// "" when the line is missing or holds anything else.
std::string desktopEntry(const std::string& file) {
    std::ifstream in(diskName(file));
    std::string line;
    const std::string key = "XDG_DESKTOP_DIR=";
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        // The key must be the first text after the blanks, so a line commented out with "#" is
        // passed over. The first line that matches decides the result, even when its value is
        // unusable.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return "";
        value = programName(value.substr(1, value.size() - 2));
        // "$HOME/Desk" loses its first five characters and becomes the home folder plus "/Desk".
        if (value.rfind("$HOME", 0) == 0) return homeFolder() + value.substr(5);
        return !value.empty() && value[0] == '/' ? value : "";
    }
    return "";
}

void copyTreeInto(const fs::path& from, const fs::path& to) {
    makeFolder(to.string());
    for (const std::string& name : listFolder(from.string(), "*"))
        copyFile((from / name).string(), (to / name).string());
    for (const std::string& name : listSubfolders(from.string())) copyTreeInto(from / name, to / name);
}

} // namespace

std::string dataHomeFolder() {
    return xdgFolder("XDG_DATA_HOME", homeFolder() + "/.local/share");
}

std::string perUserProgramFolder() {
    return userProgramFolder.empty() ? dataHomeFolder() + "/quillomark" : userProgramFolder;
}

std::vector<std::string> applicationFolders() {
    std::vector<std::string> folders = {dataHomeFolder() + "/applications"};
    std::vector<std::string> dirs = splitColons(environment("XDG_DATA_DIRS"));
    // Also reached when the variable is set but holds no absolute path.
    if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
    for (const std::string& d : dirs) folders.push_back(joinPath(d, "applications"));
    return folders;
}

std::string desktopFolder() {
    const std::string configured =
        desktopEntry(xdgFolder("XDG_CONFIG_HOME", homeFolder() + "/.config") + "/user-dirs.dirs");
    return configured.empty() ? homeFolder() + "/Desktop" : configured;
}

std::string programFile() {
    if (!QCoreApplication::instance()) return "quillomark";
    return nameFromQString(QCoreApplication::applicationFilePath());
}

std::vector<FolderEntry> listFolderEntries(const std::string& folder) {
    std::vector<FolderEntry> entries;
    std::error_code ec;
    // A folder that cannot be opened gives the end iterator at once; an error while stepping on
    // ends the loop with the entries read so far.
    for (fs::directory_iterator it(diskName(folder), ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so an entry whose type cannot be read does not end the listing.
        std::error_code typeError;
        const bool isFolder = it->is_directory(typeError) && !it->is_symlink(typeError);
        entries.push_back({programName(it->path().filename().string()), isFolder});
    }
    // The directory iterator promises no order. Names compare by bytes, so "B" comes before "a".
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

void copyFolderTree(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (fs::exists(diskName(to), ec)) raiseError(errFileExists, to);
    if (!fs::is_directory(diskName(from), ec)) raiseError(errPathNotFound, from);
    const fs::path target(to);
    // A sibling of the target, "/x/data.partial" for "/x/data", so the final rename stays within
    // one parent folder.
    const fs::path partial = target.parent_path() / (target.filename().string() + ".partial");
    const fs::path partialOnDisk(diskName(partial.string()));
    // Leftovers of an interrupted copy must go first, or their files would end up in the new
    // folder.
    fs::remove_all(partialOnDisk, ec);
    try {
        copyTreeInto(from, partial);
    } catch (...) {
        // With ec passed, a failed removal does not throw a file system error in place of the one
        // being rethrown.
        fs::remove_all(partialOnDisk, ec);
        throw;
    }
    fs::rename(partialOnDisk, diskName(to), ec);
    if (ec) {
        fs::remove_all(partialOnDisk, ec);
        raiseError(errPathFileAccess, to);
    }
}

void makeExecutable(const std::string& path) {
    struct stat st {};
    const std::string file = pathOnDisk(path);
    if (::stat(file.c_str(), &st) != 0) raiseError(errFileNotFound, path);
    // Adds the run bits to the mode the file already has: 0644 becomes 0755, and 0600 becomes
    // 0711.
    if (::chmod(file.c_str(), st.st_mode | S_IXUSR | S_IXGRP | S_IXOTH) != 0) raiseError(errPermissionDenied, path);
}

} // namespace platform
