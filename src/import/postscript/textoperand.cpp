/*
 * Decodes the bracketed string of one PostScript line and joins such strings into a gathered text.
 * appendTextOperand calls readTextOperand with a buffer of its own, so a line without a complete
 * operand leaves the gathered text alone.
 */
#include "import/postscript/textoperand.h"

namespace postscript {

namespace {

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

} // namespace

bool readTextOperand(std::string_view line, std::string& operand) {
    operand.clear();
    if (const size_t open = line.find('('); open != std::string_view::npos) {
        // Puts the bracket at index 0, so the loop can start at 1 with or without one.
        line.remove_prefix(open);
    } else if (!line.empty() && line[0] == ')') {
        return true; // a line that ends its string at once: an empty operand
    }
    std::string text;
    for (size_t i = 1; i < line.size(); ++i) {
        const char ch = line[i];
        if (ch == ')') {
            operand = std::move(text);
            return true;
        }
        if (ch != '\\') {
            text += ch;
            continue;
        }
        // A backslash that ends the line leaves no closing bracket to find, so the line has no
        // operand.
        if (++i >= line.size()) break;
        const char e = line[i];
        switch (e) {
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'b':
            text += '\b';
            break;
        case 'f':
            text += '\f';
            break;
        default:
            if (isOctal(e)) {
                unsigned value = 0;
                size_t digits = 0;
                while (digits < 3 && i < line.size() && isOctal(line[i])) {
                    value = value * 8 + static_cast<unsigned>(line[i] - '0');
                    ++i;
                    ++digits;
                }
                // The digit loop stops one past the last digit and the for loop steps on again.
                // "\101" gives 1 * 64 + 0 * 8 + 1 = 65, "A".
                --i;
                text += static_cast<char>(value & 0xFF);
            } else {
                // \( \) \\ and any other escaped character stand for themselves.
                text += e;
            }
        }
    }
    return false;
}

void appendTextOperand(std::string_view line, std::string& text) {
    std::string operand;
    if (!readTextOperand(line, operand)) return;
    for (size_t i = 0; i < operand.size(); ++i) {
        text += operand[i];
        // A CR that ends the operand counts as a line break too.
        if (operand[i] == '\r' && (i + 1 >= operand.size() || operand[i + 1] != '\n')) text += '\n';
    }
    if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
}

} // namespace postscript
