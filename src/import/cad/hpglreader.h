// The command reader of HPGL and Pacer plot files: characters, the command level, coordinate
// pairs and piecewise mode, as one unit that hands every pen move to a sink. The importer writes
// the moves into the drawing; the import dialog's preview draws them.
//
// The file comes in pieces of any size (read()), then its end (finish()). Carriage returns and
// line feeds are ignored, ";" ends a command, commands are upper case. Coordinates are plotter
// units (40 to the millimetre). "." separates numbers like "," does, unless the parameter text it
// stands in (up to the next letter or ";") holds a ",": then it is a decimal point, so
// "PA10.5,20.5" is (10.5, 20.5) while a set-up writing "PA10.20" still gives (10, 20). Label
// text ("LB" up to its terminator: ETX, or the one "DT" set) is skipped, never read as commands.
// "IN", "!", pen select and other commands without coordinates drop their own parameter text
// only, so the commands that follow them in the buffer are still read: a command ends where the
// next one's two letters begin, with or without ";" or a line end ("PS 11840 8100" then
// "PDPA5200 -3800" on the next line draws). Encoded polylines ("PE" up to ";") are skipped.
// The text gathered since the last processing stays in one buffer read by position; once it
// passes 1000 characters the reader goes piecewise and processes it while at least 60 remain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cad {

class HpglSink {
  public:
    virtual ~HpglSink() = default;
    // A coordinate pair, or the pen lifted where it stands ("PU" without coordinates, "SP1", the
    // end of the file): the pen state and the position before and after, in plotter units. A
    // position that relative moves took beyond a Single is out of reach: infinite, until an
    // absolute move. Answers false to stop the reading.
    virtual bool move(bool penDown, float fromX, float fromY, float toX, float toY) = 0;
    // A run-time error met while reading (6 for a number beyond a Single, whose pair is
    // skipped). Answers false to stop the reading.
    virtual bool error(int number) = 0;
    // A command read but not drawn or applied ("CI", "SC", ...), by the kind the user knows it
    // as ("CI commands (circles)"). Commands that only set up the plotter are not told.
    virtual void leftOut(const char* kind) { (void)kind; }
};

class HpglReader {
  public:
    // Pen up, absolute coordinates, the buffer "0,0" (so the first processing lifts the pen to
    // (0, 0)), the current position (x, y).
    explicit HpglReader(HpglSink& sink, float x = 0.0f, float y = 0.0f);

    // Reads the next n bytes of the file. False once the sink has stopped the reading.
    bool read(const char* bytes, size_t n);
    // The end of the file: piecewise mode ends and the pending text is processed as if a ";"
    // had ended it.
    bool finish();
    // "PU" without coordinates: the pen lifted at the current position.
    bool liftPen();

    float x() const { return x_; }
    float y() const { return y_; }
    bool penDown() const { return penDown_; }
    bool relative() const { return relative_; }
    bool piecewise() const { return piecewise_; }
    bool stopped() const { return stopped_; }

  private:
    enum class Next { commandLevel, stop };

    void take(char c);
    void process();
    Next pairs();
    Next pair();
    bool plainPair();
    Next cutToNextCommand();
    void dropCommand(size_t letters);
    void tellLeftOut(char first, char second);
    bool point(double px, double py);
    size_t left() const { return buffer_.size() - at_; }
    char at(size_t i) const { return buffer_[at_ + i]; }
    void makeRoom();
    void skipBlanks();
    void empty();

    HpglSink& sink_;
    std::string buffer_; // the pending text is buffer_[at_..]
    size_t at_ = 0;
    bool penDown_ = false;
    bool relative_ = false;
    bool piecewise_ = false;
    bool stopped_ = false;
    float x_ = 0.0f, y_ = 0.0f;
    // Whether "." is a decimal point in the parameter text being read, kept while piecewise
    // processing stops inside it.
    bool decimalPoint_ = false;
    bool insideParameters_ = false;
    // Command letters come in pairs: the position in the current run of capitals.
    int letterRun_ = 0;
    char firstLetter_ = 0;
    bool inLabel_ = false;
    bool terminatorNext_ = false; // "DT" read: the next character is the label terminator
    bool inEncoded_ = false;      // inside the parameters of "PE", up to its ";"
    char labelTerminator_ = '\x03';
};

} // namespace cad
