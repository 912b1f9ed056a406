// Only the platform layer and the window classes may include Qt, FreeType, HarfBuzz, fontconfig,
// termios, CUPS, libwmf or libemf2svg headers: the rest of the program draws, reads and talks
// through the platform layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace {

bool mayIncludePlatformHeaders(const fs::path& p) {
    const std::string s = p.generic_string();
    if (s.find("/src/platform/") != std::string::npos || s.find("/src/app/") != std::string::npos) return true;
    // Window classes: units named after their form ("...form", or "...formwindow" beside the
    // form's plain state).
    const std::string stem = p.stem().string();
    const auto endsWith = [&stem](const std::string& end) {
        return stem.size() > end.size() && stem.compare(stem.size() - end.size(), end.size(), end) == 0;
    };
    return endsWith("form") || endsWith("formwindow");
}

TEST(Seams, PlatformHeadersStayInThePlatformLayer) {
    const std::regex forbidden(R"(^\s*#\s*include\s*[<"](Q[A-Za-z]+|ft2build\.h|freetype/.*|hb\.h|hb-.*|harfbuzz/.*|fontconfig/.*|termios\.h|cups/.*|libwmf/.*|emf2svg\.h)[>"])");
    std::vector<std::string> hits;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(QM_SOURCE_ROOT) / "src")) {
        if (!e.is_regular_file() || mayIncludePlatformHeaders(e.path())) continue;
        std::ifstream in(e.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (std::regex_search(line, forbidden)) hits.push_back(e.path().string() + ":" + std::to_string(n) + ": " + line);
    }
    for (const auto& h : hits) ADD_FAILURE() << h;
}

} // namespace
