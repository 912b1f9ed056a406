#include "import/postscript/operatorline.h"

#include <algorithm>
#include <bit>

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

constexpr size_t npos = std::string_view::npos;

// Where a string ends that is open `depth` deep at `from`: after the ")" that closes it, its
// parentheses nested and a backslash taking the character after it; npos when it runs on past
// the line's end.
size_t stringClose(std::string_view line, size_t from, int depth) {
    for (size_t i = from; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            ++i;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return npos;
}

// The end after `close` from `from` on; the line's end when it is missing.
size_t endAfter(std::string_view line, size_t from, std::string_view close) {
    const size_t at = line.find(close, from);
    return at == std::string_view::npos ? line.size() : at + close.size();
}

struct Span {
    size_t at, end;
};

// The deepest group of a line whose kind (procedure or not) is kept; deeper ones are no
// procedures to the carry.
constexpr int32_t deepestKept = 64;

// One pass over the line's tokens. The operators outside procedures, arrays and dictionaries end
// the spans of their pieces; at the end the carry holds what the line leaves open.
class LineScan {
  public:
    LineScan(std::string_view line, std::vector<Span>* spans, LineCarry& carry)
        : line_(line), spans_(spans), carry_(carry), carried_(carry.procedures), stringBefore_(carry.inString) {}
    void run();

    // A path operator outside strings, procedures, arrays, dictionaries and the comment.
    bool pathOperator = false;
    // Path operators that cannot be read.
    bool unread = false;
    // A comment follows what the line holds before it.
    bool commentAfterCode = false;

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

    std::string_view line_;
    std::vector<Span>* spans_;
    LineCarry& carry_;
    // Procedures of earlier lines still open: what lies in them (at depth_ 0) is not read.
    int32_t carried_;
    // The string the line before left open has not ended on this line.
    bool stringBefore_;
    bool endsInString_ = false;
    // The line's own groups: their depth, the start of the outermost, whether path operators
    // lie in it, and which depths are procedures (bit d - 1 for depth d).
    int32_t depth_ = 0;
    size_t groupStart_ = 0;
    bool pathInGroup_ = false;
    uint64_t procedures_ = 0;
    // Path operators inside a procedure of an earlier line.
    bool pathInCarried_ = false;
    int32_t tokens_ = 0;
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
        if (c == '%') {
            // In the string the line before left open a "%" is text: the string ends at its ")".
            if (stringBefore_) {
                if (const size_t end = stringClose(l, at, 1); end != npos) {
                    take(end - 1, end, Kind::strayStringEnd);
                    at = end;
                    continue;
                }
                endsInString_ = true;
            }
            commentAfterCode = tokens_ > 0;
            break;
        }
        size_t end = at + 1;
        Kind kind = Kind::operand;
        if (c == '(') {
            end = stringClose(l, at + 1, 1);
            if (end == npos) {
                end = l.size();
                endsInString_ = true;
            }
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
        ++tokens_;
        at = end;
    }
    // A procedure, array or dictionary that runs on to the next line.
    if ((depth_ > 0 && pathInGroup_) || pathInCarried_) unread = true;
    const int32_t kept = std::min(depth_, deepestKept);
    const uint64_t open = kept == deepestKept ? ~uint64_t{0} : (uint64_t{1} << kept) - 1;
    carry_.procedures = carried_ + std::popcount(procedures_ & open);
    carry_.inString = endsInString_;
}

void LineScan::take(size_t at, size_t end, Kind kind) {
    switch (kind) {
    case Kind::strayStringEnd:
        // The line began inside a string: what came before is its text.
        forgetBefore();
        depth_ = 0;
        pathInGroup_ = pathInCarried_ = false;
        stringBefore_ = false;
        return;
    case Kind::opener:
        if (depth_ < deepestKept) {
            const uint64_t bit = uint64_t{1} << depth_;
            procedures_ = line_[at] == '{' ? procedures_ | bit : procedures_ & ~bit;
        }
        if (depth_++ == 0) {
            groupStart_ = at;
            pathInGroup_ = false;
        }
        return;
    case Kind::closer:
        if (depth_ == 0) {
            if (carried_ > 0) {
                // The end of a procedure of an earlier line; a bracket in it belongs to it.
                if (line_[at] == '}' && --carried_ == 0) forgetBefore();
                return;
            }
            // The end of a procedure, array or dictionary begun on an earlier line: its path
            // operators would draw only where it runs.
            if (pathOperator) unread = true;
            forgetBefore();
            return;
        }
        if (--depth_ > 0) return;
        if (carried_ > 0) {
            pathInCarried_ = pathInCarried_ || pathInGroup_;
            return;
        }
        at = groupStart_; // the whole group is one operand
        kind = Kind::operand;
        break;
    default:
        if (depth_ > 0 || carried_ > 0) {
            if (kind == Kind::word && isPathOperator(line_.substr(at, end - at)))
                (depth_ > 0 ? pathInGroup_ : pathInCarried_) = true;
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

// Most lines hold one operator, at their end, after numbers: a line with no letter before its
// last blank and no delimiter of strings, names, procedures, arrays, dictionaries or comments
// anywhere holds no other word. Digits, points, signs and blanks lie below 0x40 and letters above
// it, so one pass that ors the bytes tells (and the compiler takes many bytes at a time, the
// delimiter tests too).
bool numbersThenOneWord(std::string_view line) {
    size_t lastBlank = line.size();
    while (lastBlank > 0 && line[lastBlank - 1] != ' ' && line[lastBlank - 1] != '\t')
        --lastBlank;
    unsigned char bits = 0;
    for (size_t i = 0; i < lastBlank; ++i)
        bits |= static_cast<unsigned char>(line[i]);
    if ((bits & 0x40) != 0) return false;
    bool delimiter = false;
    for (const char c : line)
        delimiter |= (c == '%') | (c == '(') | (c == ')') | (c == '/') | (c == '<') | (c == '>') | (c == '[') |
                     (c == ']') | (c == '{') | (c == '}');
    return !delimiter;
}

} // namespace

OperatorLine splitOperatorLine(std::string_view line, std::vector<std::string>& pieces, LineCarry& carry) {
    // Only the tokens of a line that is not numbers and one word are looked at.
    if (carry.procedures == 0 && numbersThenOneWord(line)) {
        carry.inString = false;
        return OperatorLine::whole;
    }
    const bool inProcedure = carry.procedures > 0;
    static thread_local std::vector<Span> spans;
    spans.clear();
    LineScan scan(line, &spans, carry);
    scan.run();
    // A comment after what the line holds would be read with it.
    if (!scan.unread && !inProcedure && !scan.commentAfterCode) {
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

bool holdsPathOperator(std::string_view line, LineCarry& carry) {
    LineScan scan(line, nullptr, carry);
    scan.run();
    return scan.pathOperator;
}

} // namespace postscript
