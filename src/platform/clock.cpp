/*
 * Reads the wall clock, writes its texts and gives two monotonic readings, all of which tests can
 * steer. The wall-clock functions that take no time go through now(), so a time set by fixClock
 * reaches them all. Both monotonic readings are a base plus monotonicAdvance; a hold swaps the
 * running base for a fixed one.
 */
#include "platform/clock.h"
#include "platform/coarseclock.h"
#include "platform/textcodec.h"

#include <QDateTime>
#include <QLocale>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

#include <time.h>

namespace platform {

namespace {
std::optional<DateTime> fixedTime;
// Added to every monotonic reading; the end of a hold can make it negative.
double monotonicAdvance = 0;
std::optional<double> monotonicHeldAt;

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}

DateTime localDateTime(std::time_t t) {
    std::tm tmv{};
    localtime_r(&t, &tmv);
    DateTime d;
    // tm counts years from 1900 and months from 0: 124 and 2 mean March 2024.
    d.year = tmv.tm_year + 1900;
    d.month = tmv.tm_mon + 1;
    d.day = tmv.tm_mday;
    d.hour = tmv.tm_hour;
    d.minute = tmv.tm_min;
    d.second = tmv.tm_sec;
    return d;
}

DateTime now() {
    if (fixedTime) return *fixedTime;
    auto tp = std::chrono::system_clock::now();
    DateTime d = localDateTime(std::chrono::system_clock::to_time_t(tp));
    auto sinceEpoch = tp.time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    d.fraction = ms / 1000.0;
    return d;
}

double secondsSinceMidnight() {
    DateTime d = now();
    // 14:05:30.25 gives 50400 + 300 + 30 + 0.25 = 50730.25.
    return d.hour * 3600.0 + d.minute * 60.0 + d.second + d.fraction;
}

std::string dateText() { return dateText(now()); }
std::string timeText() { return timeText(now()); }

std::string dateText(const DateTime& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month, d.day, d.year);
    return buf;
}

std::string shownDateTimeText(const DateTime& d) {
    const QDateTime at(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second));
    // Every character kept, as a name's are: a desktop may write its dates in any script.
    return nameFromQString(QLocale::system().toString(at, QLocale::ShortFormat));
}

std::string timeText(const DateTime& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second);
    return buf;
}

double monotonicSeconds() {
    return (monotonicHeldAt ? *monotonicHeldAt : steadySeconds()) + monotonicAdvance;
}

double coarseMonotonicSeconds() {
    // While held, this equals monotonicSeconds exactly, whatever the tick.
    if (monotonicHeldAt) return *monotonicHeldAt + monotonicAdvance;
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9 + monotonicAdvance;
}

void fixClock(const DateTime& at) { fixedTime = at; }
void advanceMonotonicClock(double seconds) {
    if (seconds > 0) monotonicAdvance += seconds;
}
void holdMonotonicClock(bool hold) {
    // A second hold keeps the first one's time, and a release without a hold must not read the
    // empty value.
    if (hold == monotonicHeldAt.has_value()) return;
    if (hold) {
        monotonicHeldAt = steadySeconds();
        return;
    }
    // Runs on from where it stood.
    monotonicAdvance += *monotonicHeldAt - steadySeconds();
    // Held at 100 and released at 130, the advance falls by 30, so readings go on from 100.
    monotonicHeldAt.reset();
}
void resetClock() {
    fixedTime.reset();
    monotonicHeldAt.reset();
    monotonicAdvance = 0;
}

} // namespace platform
