// The text the text benchmarks lay out and draw: 2,000 characters in 40 lines of 50.
#pragma once

#include <string>

inline std::string fortyLines() {
    const std::string letters = "Sign makers cut vinyl letters: AVATAR, Tokyo, WAVE, 0123456789 & more!";
    std::string text;
    size_t next = 0;
    for (int line = 0; line < 40; ++line) {
        if (line > 0) text += "\r\n";
        for (int k = 0; k < 50; ++k) text += letters[next++ % letters.size()];
    }
    return text;
}
