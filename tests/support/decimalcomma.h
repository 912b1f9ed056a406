// The C library's number form of a German desktop (decimal comma, LC_NUMERIC de_DE.UTF-8) for
// the span of one test, as Qt's application object would set it from LANG on such a desktop. A
// test skips, saying why, where the locale is not installed (scripts/install-deps generates it).
//     qmtest::DecimalComma comma;
//     if (!comma.active()) GTEST_SKIP() << qmtest::DecimalComma::missing;
#pragma once

#include <clocale>
#include <cstdio>
#include <string>

namespace qmtest {

class DecimalComma {
  public:
    static constexpr const char* name = "de_DE.UTF-8";
    static constexpr const char* missing =
        "the locale de_DE.UTF-8 is not installed here (scripts/install-deps generates it)";

    DecimalComma() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
        // Only a locale that really writes a comma shows anything.
        char text[8];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        if (active_ && std::string(text) != "1,5") active_ = false;
    }
    ~DecimalComma() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    DecimalComma(const DecimalComma&) = delete;
    DecimalComma& operator=(const DecimalComma&) = delete;

    bool active() const { return active_; }

  private:
    std::string saved_;
    bool active_ = false;
};

} // namespace qmtest
