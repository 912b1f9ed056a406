// The clock: seconds since midnight, date and time texts, and a monotonic clock for time-outs
// and intervals. Tests can fix the wall clock.
#pragma once

#include <ctime>
#include <string>

namespace platform {

struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    double fraction = 0; // part of a second
};

// The local wall-clock time (or the fixed test time).
DateTime now();
// A point in time (seconds since 1970) as local date and time, whole seconds.
DateTime localDateTime(std::time_t t);
// Seconds since midnight, with fractions, as the backup trigger and pauses read them.
double secondsSinceMidnight();
// "MM-DD-YYYY" and "HH:MM:SS", of now or of a given time, as files keep them.
std::string dateText();
std::string timeText();
std::string dateText(const DateTime& d);
std::string timeText(const DateTime& d);
// A date and time for the user to read, as the user's desktop writes them (the short forms of its
// locale: "09.03.24 14:05" on a German one, "3/9/24 2:05 PM" on an American one).
std::string shownDateTimeText(const DateTime& d);
// Seconds on a clock that never goes back; for time-outs and intervals.
double monotonicSeconds();

// Tests: fix the wall clock at a time (it then stands still) or let it run again; move the
// monotonic clock on by seconds without waiting (it still never goes back); hold the monotonic
// clock still, so that work timed by it does the same however busy the machine, and let it run
// on from there.
void fixClock(const DateTime& at);
void advanceMonotonicClock(double seconds);
void holdMonotonicClock(bool hold);
void resetClock();

} // namespace platform
