// Every benchmark program that makes a Qt application object puts the C library's number format
// back right after it, as the program and the tests do: the object takes LC_NUMERIC from the
// desktop, and under a decimal comma the C library would read and write "1,5".
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

// The text from `at` on, past blanks, line ends, a macro's line continuations and comments.
size_t nextStatement(const std::string& text, size_t at) {
    while (at < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[at])) || text[at] == '\\') {
            ++at;
        } else if (text.compare(at, 2, "//") == 0) {
            at = text.find('\n', at);
            if (at == std::string::npos) return text.size();
        } else {
            break;
        }
    }
    return at;
}

TEST(BenchPrograms, KeepTheCNumberFormatRightAfterMakingTheApplication) {
    const std::regex application(R"(\bQ(Gui|Core)?Application\s+\w+\s*\()");
    int made = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(QM_SOURCE_ROOT) + "/bench")) {
        std::ifstream in(e.path());
        std::stringstream whole;
        whole << in.rdbuf();
        const std::string text = whole.str();
        for (std::sregex_iterator m(text.begin(), text.end(), application), end; m != end; ++m) {
            ++made;
            const size_t after = nextStatement(text, text.find(';', static_cast<size_t>(m->position())) + 1);
            EXPECT_EQ(text.compare(after, 30, "platform::keepCNumberFormat();"), 0)
                << e.path().filename().string() << ": " << text.substr(after, text.find('\n', after) - after);
        }
    }
    EXPECT_GT(made, 10);
}

} // namespace
