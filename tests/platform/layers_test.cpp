// The folders of src/ are layers: a folder includes only its own files and the folders listed
// before it in the table below (the layer table at the top of docs/architecture.md mirrors it).
// Every `#include "..."` of src/ is read; an include into a later folder, a folder the table does
// not know, or a cycle between folders fails, naming the file and the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <tuple>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Bottom to top. Within one layer the siblings are in their one-way order too: a folder may use
// those before it, never those after it.
struct LayerFolder {
    const char* folder;
    const char* layer;
};
constexpr std::array<LayerFolder, 14> layerTable = {{
    {"platform", "platform"},
    {"shared", "shared state and services"},
    {"store", "drawing store"},
    {"render", "geometry and rendering"},
    {"text", "subsystems"},
    {"pointedit", "subsystems"},
    {"edit", "subsystems"},
    {"files", "subsystems"},
    {"plot", "subsystems"},
    {"import", "subsystems"},
    {"trace", "subsystems"},
    {"commands", "window and start-up"},
    {"startup", "window and start-up"},
    {"app", "program"},
}};

int rankOf(const std::string& folder) {
    for (size_t i = 0; i < layerTable.size(); ++i)
        if (folder == layerTable[i].folder) return static_cast<int>(i);
    return -1;
}

// The top folder of a path relative to src/, "" for a file directly in src/.
std::string topFolder(const fs::path& relative) {
    auto it = relative.begin();
    if (it == relative.end() || std::next(it) == relative.end()) return "";
    return it->string();
}

struct Include {
    std::string file; // relative to src/
    int line;
    std::string from, to; // folders
};

// Every quoted include of src/ that names a file of src/ (by its path from src/, or relative to
// the including file).
std::vector<Include> includesOfSrc(const fs::path& src) {
    const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const fs::path rel = fs::relative(e.path(), src);
        std::ifstream in(e.path());
        std::string text;
        std::smatch m;
        for (int n = 1; std::getline(in, text); ++n) {
            if (!std::regex_search(text, m, quoted)) continue;
            fs::path target = m[1].str();
            if (!fs::exists(src / target)) {
                target = (rel.parent_path() / target).lexically_normal();
                if (!fs::exists(src / target)) continue;
            }
            found.push_back({rel.generic_string(), n, topFolder(rel), topFolder(target)});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Include& a, const Include& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
    return found;
}

std::string where(const Include& i) {
    return "src/" + i.file + ":" + std::to_string(i.line) + ": ";
}

TEST(Layers, EveryFolderIncludesOnlyItsOwnLayerAndThoseBelow) {
    const std::vector<Include> includes = includesOfSrc(fs::path(QM_SOURCE_ROOT) / "src");
    ASSERT_FALSE(includes.empty());
    for (const Include& i : includes) {
        if (i.from == i.to) continue;
        const int from = rankOf(i.from), to = rankOf(i.to);
        if (from < 0) {
            ADD_FAILURE() << where(i) << "folder \"" << i.from << "\" is not in the layer table";
        } else if (to < 0) {
            ADD_FAILURE() << where(i) << "includes folder \"" << i.to << "\", which is not in the layer table";
        } else if (to > from) {
            ADD_FAILURE() << where(i) << i.from << "/ (" << layerTable[static_cast<size_t>(from)].layer
                          << ") includes " << i.to << "/ (" << layerTable[static_cast<size_t>(to)].layer
                          << "), which lies above it";
        }
    }
}

TEST(Layers, NoIncludeCycleBetweenFolders) {
    const std::vector<Include> includes = includesOfSrc(fs::path(QM_SOURCE_ROOT) / "src");
    // One include per folder arrow, the first found, to name where the arrow comes from.
    std::map<std::string, std::map<std::string, const Include*>> arrows;
    for (const Include& i : includes)
        if (i.from != i.to) arrows[i.from].try_emplace(i.to, &i);

    // Depth-first search; a folder met again while still on the path closes a cycle.
    std::map<std::string, int> state; // 0 new, 1 on the path, 2 done
    std::vector<const Include*> path;
    std::set<std::string> reported;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        for (const auto& [next, include] : arrows[folder]) {
            path.push_back(include);
            if (state[next] == 1) {
                std::string cycle;
                auto start = std::find_if(path.begin(), path.end(),
                                          [&](const Include* i) { return i->from == next; });
                for (auto it = start; it != path.end(); ++it)
                    cycle += "\n  " + where(**it) + (*it)->from + "/ -> " + (*it)->to + "/";
                if (reported.insert(cycle).second) ADD_FAILURE() << "include cycle between folders:" << cycle;
            } else if (state[next] == 0) {
                visit(next);
            }
            path.pop_back();
        }
        state[folder] = 2;
    };
    for (const auto& [folder, _] : arrows)
        if (state[folder] == 0) visit(folder);
}

} // namespace
