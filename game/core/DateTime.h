#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace game {

/// A local date and time to the millisecond, in the proleptic Gregorian calendar, from
/// 0001-01-01 00:00:00.000 to 9999-12-31 23:59:59.999.
class DateTime {
public:
    /// 0001-01-01 00:00:00.
    constexpr DateTime() = default;
    /// Out-of-range fields are a programming error.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int millisecond = 0);
    /// 0001-01-01 00:00:00 plus `minutes`, rounded to the millisecond and held inside the range
    /// (a value before the first or after the last instant gives that instant).
    static DateTime FromMinutes(double minutes);

    /// The device's wall clock in its own time zone, unless a clock was installed.
    static DateTime Now();
    /// Replaces the wall clock (tests pin the date); an empty function restores it.
    static void SetClock(std::function<DateTime()> clock);

    /// Minutes, with fraction, since 0001-01-01 00:00:00.
    double ToMinutes() const { return static_cast<double>(ms_) / 60000.0; }
    std::int64_t millisecondsSinceEpoch() const { return ms_; }

    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>(ms_ / 3'600'000 % 24); }
    int minute() const { return static_cast<int>(ms_ / 60'000 % 60); }
    int second() const { return static_cast<int>(ms_ / 1000 % 60); }
    int millisecond() const { return static_cast<int>(ms_ % 1000); }

    /// "YYYY-MM-DD HH:MM:SS.mmm"
    std::string ToString() const;

    bool operator==(const DateTime& o) const { return ms_ == o.ms_; }
    bool operator!=(const DateTime& o) const { return ms_ != o.ms_; }

    static constexpr std::int64_t kMaxMilliseconds =
        315'537'897'599'999;  // 9999-12-31 23:59:59.999

private:
    explicit constexpr DateTime(std::int64_t ms) : ms_(ms) {}
    std::int64_t ms_ = 0;
};

}  // namespace game
