// A language file for start-up tests: the given texts on their line numbers, every other line
// empty, CR LF line ends as shipped.
#pragma once

#include <map>
#include <string>

namespace qmtest {

inline std::string languageFile(const std::map<int, std::string>& texts) {
    std::string file;
    for (int n = 1; n <= 880; ++n) {
        auto t = texts.find(n);
        if (t != texts.end()) file += t->second;
        file += "\r\n";
    }
    return file;
}

} // namespace qmtest
