#include "import/postscript/operatorline.h"

namespace postscript {

namespace {

bool isPathOperator(std::string_view word) {
    static constexpr std::string_view operators[] = {"m",      "l",      "L",       "c",       "C",       "v",
                                                     "V",      "y",      "Y",       "h",       "H",       "moveto",
                                                     "lineto", "curveto", "rmoveto", "rlineto", "rcurveto", "closepath"};
    for (const std::string_view op : operators)
        if (word == op) return true;
    return false;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

bool isDelimiter(char c) {
    switch (c) {
    case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
        return true;
    default:
        return false;
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number begins with a digit, or with a sign or a point before one (".5", "-.5"); ".notdef"
// is a name.
bool isNumber(std::string_view token) {
    size_t at = 0;
    if (token[at] == '+' || token[at] == '-') ++at;
    if (at < token.size() && token[at] == '.') ++at;
    return at < token.size() && isDigit(token[at]);
}

// The end of the string that opens at `at` with "(": after its matching ")", its parentheses
// nested and a backslash taking the character after it; the line's end when it runs on.
size_t stringEnd(std::string_view line, size_t at) {
    int depth = 0;
    for (size_t i = at; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            ++i;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return line.size();
}

// The end after `close` from `from` on; the line's end when it is missing.
size_t endAfter(std::string_view line, size_t from, std::string_view close) {
    const size_t at = line.find(close, from);
    return at == std::string_view::npos ? line.size() : at + close.size();
}

struct Span {
    size_t at, end;
};

// One pass over the line's tokens. The operators outside procedures, arrays and dictionaries end
// the spans of their pieces.
class LineScan {
  public:
    LineScan(std::string_view line, std::vector<Span>* spans) : line_(line), spans_(spans) {}
    void run();

    // A path operator outside strings, procedures, arrays, dictionaries and the comment.
    bool pathOperator = false;
    // Path operators that cannot be read.
    bool unread = false;

  private:
    enum class Kind : uint8_t { number, word, operand, opener, closer, strayStringEnd };
    void take(size_t at, size_t end, Kind kind);
    void emit(size_t at, size_t end) {
        if (spans_) spans_->push_back({at, end});
    }
    // What came before belongs to something begun on an earlier line.
    void forgetBefore() {
        if (spans_) spans_->clear();
        pathOperator = false;
        pieceStart_ = numbersStart_ = npos;
    }

    static constexpr size_t npos = std::string_view::npos;
    std::string_view line_;
    std::vector<Span>* spans_;
    int depth_ = 0;
    size_t groupStart_ = 0;
    bool pathInGroup_ = false;
    // The first operand since the last operator, and the first of the numbers just before.
    size_t pieceStart_ = npos, numbersStart_ = npos;
};

void LineScan::run() {
    const std::string_view l = line_;
    for (size_t at = 0; at < l.size();) {
        const char c = l[at];
        const char next = at + 1 < l.size() ? l[at + 1] : '\0';
        if (isBlank(c)) {
            ++at;
            continue;
        }
        if (c == '%') break;
        size_t end = at + 1;
        Kind kind = Kind::operand;
        if (c == '(') {
            end = stringEnd(l, at);
        } else if (c == '<' && next == '~') {
            end = endAfter(l, at + 2, "~>");
        } else if (c == '<' && next == '<') {
            end = at + 2;
            kind = Kind::opener;
        } else if (c == '<') {
            end = endAfter(l, at + 1, ">");
        } else if (c == '>' && next == '>') {
            end = at + 2;
            kind = Kind::closer;
        } else if (c == '[' || c == '{') {
            kind = Kind::opener;
        } else if (c == ']' || c == '}') {
            kind = Kind::closer;
        } else if (c == ')' || c == '>') {
            kind = Kind::strayStringEnd;
        } else {
            // A name ("/x", "//x"), a number or a word.
            if (c == '/') end = next == '/' ? at + 2 : at + 1;
            else end = at;
            while (end < l.size() && !isBlank(l[end]) && !isDelimiter(l[end]))
                ++end;
            if (c != '/') kind = isNumber(l.substr(at, end - at)) ? Kind::number : Kind::word;
        }
        take(at, end, kind);
        at = end;
    }
    // A procedure, array or dictionary that runs on to the next line.
    if (depth_ > 0 && pathInGroup_) unread = true;
}

void LineScan::take(size_t at, size_t end, Kind kind) {
    switch (kind) {
    case Kind::strayStringEnd:
        // The line began inside a string: what came before is its text.
        forgetBefore();
        return;
    case Kind::opener:
        if (depth_++ == 0) {
            groupStart_ = at;
            pathInGroup_ = false;
        }
        return;
    case Kind::closer:
        if (depth_ == 0) {
            // The end of a procedure, array or dictionary begun on an earlier line: its path
            // operators would draw only where it runs.
            if (pathOperator) unread = true;
            forgetBefore();
            return;
        }
        if (--depth_ > 0) return;
        at = groupStart_; // the whole group is one operand
        kind = Kind::operand;
        break;
    default:
        if (depth_ > 0) {
            if (kind == Kind::word && isPathOperator(line_.substr(at, end - at))) pathInGroup_ = true;
            return;
        }
        break;
    }
    if (pieceStart_ == npos) pieceStart_ = at;
    if (kind == Kind::number) {
        if (numbersStart_ == npos) numbersStart_ = at;
        return;
    }
    if (kind == Kind::operand) {
        numbersStart_ = npos;
        return;
    }
    if (isPathOperator(line_.substr(at, end - at))) {
        pathOperator = true;
        emit(numbersStart_ == npos ? at : numbersStart_, end);
    } else {
        emit(pieceStart_, end);
    }
    pieceStart_ = numbersStart_ = npos;
}

} // namespace

OperatorLine splitOperatorLine(std::string_view line, std::vector<std::string>& pieces) {
    // Most lines hold one operator, at their end, after numbers: a line with no letter before
    // its last blank holds no other word. Digits, points, signs and blanks lie below 0x40 and
    // letters above it, so one pass that ors the bytes tells (and the compiler takes many bytes
    // at a time). Only the tokens of any other line are looked at.
    size_t lastBlank = line.size();
    while (lastBlank > 0 && line[lastBlank - 1] != ' ' && line[lastBlank - 1] != '\t')
        --lastBlank;
    unsigned char bits = 0;
    for (size_t i = 0; i < lastBlank; ++i)
        bits |= static_cast<unsigned char>(line[i]);
    if ((bits & 0x40) == 0) return OperatorLine::whole;
    static thread_local std::vector<Span> spans;
    spans.clear();
    LineScan scan(line, &spans);
    scan.run();
    if (!scan.unread) {
        if (!scan.pathOperator) return OperatorLine::whole;
        // One operator with all the line before it.
        size_t first = 0, last = line.size();
        while (first < last && isBlank(line[first]))
            ++first;
        while (last > first && isBlank(line[last - 1]))
            --last;
        if (spans.size() == 1 && spans[0].at == first && spans[0].end == last) return OperatorLine::whole;
    }
    pieces.clear();
    for (const Span& s : spans)
        pieces.emplace_back(line.substr(s.at, s.end - s.at));
    return scan.unread ? OperatorLine::partlyUnread : OperatorLine::split;
}

bool holdsPathOperator(std::string_view line) {
    LineScan scan(line, nullptr);
    scan.run();
    return scan.pathOperator;
}

} // namespace postscript
