// Set-up and database fixtures for the plotter tests: a fixture copied into the test's folder,
// optionally with some of its lines replaced, and a file's bytes read back.
#pragma once

#include "platform/files.h"

#include <map>
#include <string>
#include <vector>

namespace qmtest {

inline std::string plotterFixture(const std::string& name) { return std::string(QM_FIXTURE_DIR) + "/plotter/" + name; }

// Line n (from 1) of the fixture replaced by the given lines (none: the line goes).
using LineEdits = std::map<int, std::vector<std::string>>;

inline void copyPlotterFixture(const std::string& fixture, const std::string& to, const LineEdits& edits = {}) {
    const std::vector<std::string> lines = platform::readTextLines(plotterFixture(fixture));
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto edit = edits.find(static_cast<int>(i) + 1);
        if (edit == edits.end())
            out.push_back(lines[i]);
        else
            out.insert(out.end(), edit->second.begin(), edit->second.end());
    }
    platform::writeTextLines(to, out);
}

inline std::string fileBytes(const std::string& path) { return platform::readWholeFile(path); }

} // namespace qmtest
