#include "import/cad/hpglreader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace cad {

namespace {

constexpr size_t piecewiseStart = 1000; // pending characters that switch piecewise mode on
constexpr size_t piecewiseKeep = 60;    // characters piecewise processing leaves unprocessed
constexpr size_t compactAt = 4096;      // processed characters dropped from the buffer's front

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Decimal numbers of at most this many digits are read exactly by exactDecimal.
constexpr int maxExactDigits = 15;

// The value of digits / 10^decimals, negated when asked. With at most 15 digits the whole number
// is exact in a double, as is the power of ten, so the one rounding of the division gives the
// nearest double, as from_chars does.
double exactDecimal(bool negative, uint64_t digits, int decimals) {
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double magnitude = decimals > 0 ? static_cast<double>(digits) / powersOfTen[decimals]
                                          : static_cast<double>(digits);
    return negative ? -magnitude : magnitude;
}

// The digits from p on added to `digits`; their end.
const char* addDigits(const char* p, uint64_t& digits) {
    for (;; ++p) {
        const auto d = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
        if (d > 9) return p;
        digits = digits * 10 + d;
    }
}

// A plain number at p in a text that ends with a "\0" (as a string's does): "-" or not, digits,
// and (when the point is a decimal point) a point with digits after it, at most 15 digits in all.
// Its end, or nullptr when the text there is not one.
const char* plainNumber(const char* p, bool decimalPoint, double& value) {
    const bool negative = *p == '-';
    if (negative) ++p;
    uint64_t digits = 0;
    const char* const from = p;
    p = addDigits(p, digits);
    int count = static_cast<int>(p - from), decimals = 0;
    if (count == 0) return nullptr;
    if (decimalPoint && *p == '.') {
        const char* const fraction = p + 1;
        p = addDigits(fraction, digits);
        decimals = static_cast<int>(p - fraction);
        if (decimals == 0) return nullptr;
        count += decimals;
    }
    if (count > maxExactDigits) return nullptr;
    value = exactDecimal(negative, digits, decimals);
    return p;
}

// The number at the start of [s, e): blanks passed over, then sign, digits, one decimal point
// and an exponent, read up to the first character that cannot continue it; 0 when none starts
// there. False when it lies beyond a Single.
bool readNumber(const char* s, const char* e, double& value) {
    while (s < e && isBlank(*s))
        ++s;
    const char* p = s;
    if (p < e && (*p == '-' || *p == '+')) ++p;
    const char* digitsFrom = p;
    while (p < e && isDigit(*p))
        ++p;
    if (p < e && *p == '.') {
        ++p;
        while (p < e && isDigit(*p))
            ++p;
    }
    if (p - digitsFrom == 0 || (p - digitsFrom == 1 && *digitsFrom == '.')) {
        value = 0.0;
        return true;
    }
    const bool exponent = p < e && (*p == 'e' || *p == 'E');
    if (!exponent && p - digitsFrom <= 16) {
        uint64_t digits = 0;
        int count = 0, decimals = -1;
        for (const char* q = digitsFrom; q < p; ++q) {
            if (*q == '.') {
                decimals = 0;
                continue;
            }
            digits = digits * 10 + static_cast<uint64_t>(*q - '0');
            ++count;
            if (decimals >= 0) ++decimals;
        }
        if (count <= maxExactDigits) {
            value = exactDecimal(*s == '-', digits, std::max(decimals, 0));
            return true;
        }
    }
    if (exponent) {
        const char* q = p + 1;
        if (q < e && (*q == '-' || *q == '+')) ++q;
        if (q < e && isDigit(*q)) {
            while (q < e && isDigit(*q))
                ++q;
            p = q;
        }
    }
    const char* from = *s == '+' ? s + 1 : s;
    const auto [end, ec] = std::from_chars(from, p, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on a range error: tiny values are 0, large ones too
        // large.
        const char* q = from;
        if (*q == '-') ++q;
        while (q < p && (*q == '0' || *q == '.'))
            ++q;
        bool tiny = false;
        for (const char* r = from; r < p; ++r)
            if ((*r == 'e' || *r == 'E') && r + 1 < p && r[1] == '-') tiny = true;
        if (!tiny) return false;
        value = 0.0;
        return true;
    }
    if (ec != std::errc()) value = 0.0;
    return std::fabs(value) <= 3.4028234663852886e38;
}

} // namespace

HpglReader::HpglReader(HpglSink& sink, float x, float y) : sink_(sink), buffer_("0,0"), x_(x), y_(y) {}

// How the text of parameters is searched for a ",": a character that ends the text (a letter or
// ";"), the comma, or any other.
enum class InParameters : uint8_t { plain, ends, comma };
constexpr std::array<InParameters, 256> inParameters = [] {
    std::array<InParameters, 256> kinds{};
    for (int c = 0; c < 256; ++c)
        if (isLetter(static_cast<char>(c)) || c == ';') kinds[static_cast<size_t>(c)] = InParameters::ends;
    kinds[','] = InParameters::comma;
    return kinds;
}();

// How read() takes a character into a run: a plain one (digits, separators, signs, lower case),
// a command letter, or one that ends the run (";" and line ends).
enum class InRun : uint8_t { plain, letter, ends };
constexpr std::array<InRun, 256> inRun = [] {
    std::array<InRun, 256> kinds{};
    kinds[';'] = kinds['\r'] = kinds['\n'] = InRun::ends;
    for (int c = 'A'; c <= 'Z'; ++c)
        kinds[static_cast<size_t>(c)] = InRun::letter;
    return kinds;
}();

bool HpglReader::read(const char* bytes, size_t n) {
    for (size_t i = 0; i < n && !stopped_;) {
        // Line ends outside label text do nothing.
        if ((bytes[i] == '\r' || bytes[i] == '\n') && !inLabel_) {
            ++i;
            continue;
        }
        // A run of characters goes into the buffer at once, as far as piecewise mode would let
        // the buffer grow before it processes. It stops before a ";", a line end, and the second
        // letter of "LB", "DT" or "PE", which take() handles.
        if (!inLabel_ && !terminatorNext_ && !inEncoded_ && left() < piecewiseStart) {
            size_t end = i;
            const size_t limit = std::min(n, i + (piecewiseStart - left()));
            while (end < limit) {
                const size_t plainFrom = end;
                while (end < limit && inRun[static_cast<unsigned char>(bytes[end])] == InRun::plain)
                    ++end;
                if (end > plainFrom) letterRun_ = 0;
                if (end == limit) break;
                const char c = bytes[end];
                if (inRun[static_cast<unsigned char>(c)] == InRun::ends) break;
                if (letterRun_ % 2 == 0)
                    firstLetter_ = c;
                else if ((firstLetter_ == 'L' && c == 'B') || (firstLetter_ == 'D' && c == 'T') ||
                         (firstLetter_ == 'P' && c == 'E'))
                    break;
                ++letterRun_;
                ++end;
            }
            if (end > i) {
                makeRoom();
                buffer_.append(bytes + i, end - i);
                i = end;
                continue;
            }
        }
        take(bytes[i++]);
    }
    return !stopped_;
}

bool HpglReader::finish() {
    if (stopped_) return false;
    piecewise_ = false;
    letterRun_ = 0;
    process();
    return !stopped_;
}

bool HpglReader::liftPen() {
    if (stopped_) return false;
    penDown_ = false;
    return point(relative_ ? 0.0 : x_, relative_ ? 0.0 : y_);
}

void HpglReader::take(char c) {
    if (inLabel_) {
        if (c == labelTerminator_) inLabel_ = false;
        return;
    }
    if (c == '\r' || c == '\n') return;
    if (inEncoded_) {
        // Encoded coordinates use letters too: none of them is a command.
        if (c != ';') return;
        inEncoded_ = false;
    }
    if (terminatorNext_) {
        terminatorNext_ = false;
        if (c != ';') {
            labelTerminator_ = c;
            return;
        }
        labelTerminator_ = '\x03';
    }
    if (c == ';') {
        letterRun_ = 0;
        process();
        return;
    }
    makeRoom();
    buffer_.push_back(c);
    if (c >= 'A' && c <= 'Z') {
        if (letterRun_ % 2 == 0)
            firstLetter_ = c;
        else if (firstLetter_ == 'L' && c == 'B')
            inLabel_ = true;
        else if (firstLetter_ == 'D' && c == 'T')
            terminatorNext_ = true;
        else if (firstLetter_ == 'P' && c == 'E')
            inEncoded_ = true;
        ++letterRun_;
    } else {
        letterRun_ = 0;
    }
    if (left() > piecewiseStart) {
        piecewise_ = true;
        process();
    }
}

// Drops the processed front of the buffer once it is all processed or has grown long.
void HpglReader::makeRoom() {
    if (at_ == buffer_.size()) {
        buffer_.clear();
        at_ = 0;
    } else if (at_ >= compactAt) {
        buffer_.erase(0, at_);
        at_ = 0;
    }
}

void HpglReader::skipBlanks() {
    while (at_ < buffer_.size() && isBlank(buffer_[at_]))
        ++at_;
}

void HpglReader::empty() {
    buffer_.clear();
    at_ = 0;
}

void HpglReader::process() {
    while (!stopped_) {
        skipBlanks();
        const size_t n = left();
        if (n < 2 || (piecewise_ && n < piecewiseKeep)) return;
        const char c = at(0);
        Next next = Next::commandLevel;
        if (!isDigit(c) && c != '-') insideParameters_ = false; // a command starts its own text
        if (c == 'P') {
            const char k = at(1);
            at_ += 2;
            if (k != 'U' && k != 'D' && k != 'A' && k != 'R') {
                // Another P command ("PS", "PW", "PE", ...): its parameters are no coordinates.
                tellLeftOut(c, k);
                dropCommand(0);
                continue;
            }
            if (k == 'U') {
                penDown_ = false;
                if (left() == 0) {
                    liftPen();
                    continue;
                }
            } else if (k == 'D') {
                penDown_ = true;
            } else {
                relative_ = k == 'R';
            }
            next = pairs();
        } else if (c == 'I') {
            const bool initialise = at(1) == 'N';
            tellLeftOut(c, at(1));
            dropCommand(2);
            if (!initialise) continue;
            relative_ = false;
            penDown_ = false;
            point(0.0, 0.0);
        } else if (c == '!') {
            dropCommand(1);
            penDown_ = false;
            point(0.0, 0.0);
        } else if (c == 'S') {
            tellLeftOut(c, at(1));
            dropCommand(2);
            liftPen();
        } else if (c == ',' || c == ';') {
            ++at_;
            continue;
        } else if (c >= 'A' && c <= 'Z') {
            // Any other command is dropped with its parameters, up to the next command.
            tellLeftOut(c, at(1));
            dropCommand(2);
            continue;
        } else {
            bool separated = false;
            if (isDigit(c) || c == '-')
                for (size_t i = at_; i < buffer_.size() && !separated; ++i)
                    separated = buffer_[i] == ',' || buffer_[i] == '.' || buffer_[i] == ' ';
            next = separated ? pairs() : cutToNextCommand();
        }
        if (next == Next::stop) return;
    }
}

// Step to one coordinate pair: passes over separators, and leaves for the command level at a
// command letter or when nothing is left.
HpglReader::Next HpglReader::pairs() {
    while (at_ < buffer_.size() && (isBlank(buffer_[at_]) || buffer_[at_] == ',' || buffer_[at_] == ';'))
        ++at_;
    if (left() == 0) {
        insideParameters_ = false;
        return Next::commandLevel;
    }
    // Piecewise: the text may run on past what has been read.
    if (piecewise_ && left() < piecewiseKeep) return Next::stop;
    const char c = at(0);
    if (!isDigit(c) && c != '-') {
        insideParameters_ = false;
        if (c != 'P' && c != 'I') ++at_;
        return Next::commandLevel;
    }
    if (!insideParameters_) {
        // The parameter text runs up to the next letter or ";".
        const char* p = buffer_.data() + at_;
        const char* const end = buffer_.data() + buffer_.size();
        while (p < end && inParameters[static_cast<unsigned char>(*p)] == InParameters::plain)
            ++p;
        decimalPoint_ = p < end && *p == ',';
        insideParameters_ = true;
    }
    return pair();
}

// The common pair: two plain numbers with a "," between them, followed by the end of the text,
// by a "," and the next number, or by a character that neither continues the second number nor
// separates, read in one pass and handed on. False, with nothing read, for any other text: the
// general way in pair() reads this one the same.
bool HpglReader::plainPair() {
    const char* text = buffer_.data();
    const char* const end = text + buffer_.size();
    double first = 0.0, second = 0.0;
    const char* p = plainNumber(text + at_, decimalPoint_, first);
    if (p == nullptr || p == end || *p != ',') return false;
    p = plainNumber(p + 1, decimalPoint_, second);
    if (p == nullptr) return false;
    if (p < end && *p == ',' && p + 1 < end && (isDigit(p[1]) || p[1] == '-'))
        ++p; // the "," before the next pair
    else if (p < end && (isDigit(*p) || *p == '-' || *p == '.' || *p == ',' || *p == ' '))
        return false;
    at_ = static_cast<size_t>(p - text);
    point(first, second);
    return true;
}

// One coordinate pair from the front of the buffer, handed on; then back to the command level.
HpglReader::Next HpglReader::pair() {
    const char* text = buffer_.data();
    const size_t end = buffer_.size();
    if (plainPair()) return stopped_ ? Next::stop : Next::commandLevel;
    auto separates = [this](char c) { return c == ',' || c == ' ' || (c == '.' && !decimalPoint_); };

    // The first number ends at the first "," (or separating "."); a blank ends it instead when
    // it stands at least two places before that, or when there is neither.
    size_t sep = at_;
    while (sep < end && text[sep] != ',' && !(text[sep] == '.' && !decimalPoint_))
        ++sep;
    size_t blank = at_;
    while (blank < sep && text[blank] != ' ')
        ++blank;
    size_t stop;
    if (sep < end)
        stop = blank + 2 <= sep ? blank : sep;
    else if (blank < end)
        stop = blank;
    else
        return cutToNextCommand();
    double first = 0.0, second = 0.0;
    bool inRange = readNumber(text + at_, text + stop, first);
    at_ = stop + 1;
    skipBlanks();

    // The second number: the run of digits and "-" (and decimal points) that follows.
    size_t run = at_;
    while (run < end && (isDigit(text[run]) || text[run] == '-' || (text[run] == '.' && decimalPoint_)))
        ++run;
    inRange = readNumber(text + at_, text + run, second) && inRange;
    at_ = run;
    if (run < end && separates(text[run])) {
        ++at_;
        skipBlanks();
        if (left() > 0 && (at(0) == ':' || at(0) == ';')) {
            ++at_;
            if (left() > 0 && at(0) != 'P' && at(0) != 'I') ++at_;
            return Next::commandLevel; // the pair is dropped
        }
        if (left() > 0 && separates(at(0))) {
            ++at_;
            skipBlanks();
        }
    }
    if (!inRange) {
        if (!sink_.error(6)) stopped_ = true;
    } else {
        point(first, second);
    }
    return stopped_ ? Next::stop : Next::commandLevel;
}

// A command that takes no coordinates dropped with its parameter text, up to the next command
// letter: what follows it in the same text (piecewise, or a file without ";") is still read.
void HpglReader::dropCommand(size_t letters) {
    at_ = std::min(at_ + letters, buffer_.size());
    while (at_ < buffer_.size() && !(buffer_[at_] >= 'A' && buffer_[at_] <= 'Z') && buffer_[at_] != '!')
        ++at_;
}

// Commands that draw what the import does not, or change where everything lands.
struct LeftOutCommand {
    char first, second;
    const char* kind;
};
constexpr LeftOutCommand leftOutCommands[] = {
    {'A', 'A', "AA commands (arcs)"},
    {'A', 'R', "AR commands (arcs)"},
    {'A', 'T', "AT commands (arcs)"},
    {'R', 'T', "RT commands (arcs)"},
    {'C', 'I', "CI commands (circles)"},
    {'E', 'A', "EA commands (rectangles)"},
    {'E', 'R', "ER commands (rectangles)"},
    {'R', 'A', "RA commands (filled rectangles)"},
    {'R', 'R', "RR commands (filled rectangles)"},
    {'E', 'W', "EW commands (wedges)"},
    {'W', 'G', "WG commands (filled wedges)"},
    {'E', 'P', "EP commands (polygons)"},
    {'F', 'P', "FP commands (filled polygons)"},
    {'P', 'E', "PE commands (encoded polylines)"},
    {'B', 'Z', "BZ commands (Bezier curves)"},
    {'B', 'R', "BR commands (Bezier curves)"},
    {'L', 'B', "LB commands (labels)"},
    {'U', 'C', "UC commands (drawn characters)"},
    {'S', 'M', "SM commands (symbols)"},
    {'S', 'C', "SC commands (scaling, not applied)"},
    {'R', 'O', "RO commands (rotation, not applied)"},
};

void HpglReader::tellLeftOut(char first, char second) {
    for (const LeftOutCommand& l : leftOutCommands)
        if (l.first == first && l.second == second) return sink_.leftOut(l.kind);
}

// The buffer cut so that it begins at its next "P"; emptied without one.
HpglReader::Next HpglReader::cutToNextCommand() {
    const size_t p = buffer_.find('P', at_ + 1);
    if (p == std::string::npos) {
        empty();
        return Next::stop;
    }
    at_ = p;
    return Next::commandLevel;
}

bool HpglReader::point(double px, double py) {
    // A position beyond a Single (relative moves adding up past it) is out of reach, an infinite
    // one, and stays so through further relative moves: every move from it is a figure too far
    // off to place, and an absolute move brings the pen back.
    const auto single = [](double v) {
        return std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v)
                                                                 : std::copysign(std::numeric_limits<float>::infinity(), v);
    };
    const float fx = single(relative_ ? x_ + px : px), fy = single(relative_ ? y_ + py : py);
    const float ox = x_, oy = y_;
    x_ = fx;
    y_ = fy;
    if (!sink_.move(penDown_, ox, oy, fx, fy)) stopped_ = true;
    return !stopped_;
}

} // namespace cad
