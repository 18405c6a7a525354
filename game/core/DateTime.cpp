/*
 * Turns calendar fields into one count of milliseconds since 0001-01-01 00:00 and back, and reads
 * the current local time. FromCivil checks the fields and adds the day count to the time of day;
 * the date getters and ToString divide the count by the length of a day and run the reverse
 * conversion. Now asks the clock installed through SetClock and falls back to the system clock
 * when there is none.
 */
#include "game/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Errors.h"

namespace game {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days from 0001-01-01 to the given civil date (proleptic Gregorian; H. Hinnant's algorithm,
// shifted from the 1970 epoch to year 1).
std::int64_t daysFromCivil(int y, int m, int d) {
    // Years run from March here, so January and February belong to the year before and a leap day
    // comes last. For 1970-01-01 y is 1969, era 4, yoe 369, doy 306 and doe 135080, which gives
    // 719162.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days1970 = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    return days1970 + 719162;  // 0001-01-01 is 719,162 days before 1970-01-01
}

struct Civil {
    int year, month, day;
};

// The inverse of daysFromCivil: 719162 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, hence
// 1970-01-01.
Civil civilFromDays(std::int64_t days) {
    const std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days already passed, so that the division by 365 does not reach the next
    // year too early.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    return {y, m, d};
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; FromCivil tests it before calling.
int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

std::function<DateTime()>& installedClock() {
    static std::function<DateTime()> clock;
    return clock;
}

DateTime wallClock() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const int ms =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    // tm counts years from 1900 and months from 0. A leap second (60) is held at 59, because
    // FromCivil fails on it.
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec < 60 ? local.tm_sec : 59,
                               ms < 0 ? 0 : ms);
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        engine::Fail("DateTime::FromCivil(): no such date and time");
    // One second and a half into 0001-01-02 is 1 * 86,400,000 + 1,500 = 86,401,500.
    const std::int64_t ms = daysFromCivil(year, month, day) * kMsPerDay +
                            ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + millisecond;
    return DateTime(ms);
}

DateTime DateTime::FromMinutes(double minutes) {
    const double ms = std::round(minutes * 60000.0);
    if (!(ms > 0.0)) return DateTime(0);  // NaN too
    // Compared before the cast, since converting a double beyond the integer's range is undefined.
    if (ms >= static_cast<double>(kMaxMilliseconds)) return DateTime(kMaxMilliseconds);
    return DateTime(static_cast<std::int64_t>(ms));
}

DateTime DateTime::Now() {
    const auto& clock = installedClock();
    return clock ? clock() : wallClock();
}

void DateTime::SetClock(std::function<DateTime()> clock) {
    installedClock() = std::move(clock);
}

// The count is never negative, so the division rounds down to the whole day.
int DateTime::year() const {
    return civilFromDays(ms_ / kMsPerDay).year;
}
int DateTime::month() const {
    return civilFromDays(ms_ / kMsPerDay).month;
}
int DateTime::day() const {
    return civilFromDays(ms_ / kMsPerDay).day;
}

std::string DateTime::ToString() const {
    const Civil c = civilFromDays(ms_ / kMsPerDay);
    char text[64];  // room for any int in every field
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", c.year, c.month, c.day,
                  hour(), minute(), second(), millisecond());
    return text;
}

}  // namespace game
