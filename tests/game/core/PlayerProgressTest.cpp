/*
 * Pins the calendar arithmetic behind saved times and the rules of the player record. A date
 * becomes a count of minutes held in a double, and the record keeps its quit time in that form;
 * FillData turns the number back into a date. The clock behind DateTime::Now is static, so a test
 * that installs one has to take it out again.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Errors.h"
#include "game/core/DateTime.h"
#include "game/core/PlayerProgress.h"

using game::DateTime;
using game::PlayerProgress;

TEST(DateTime, CountsMinutesFromTheFirstDayOfYearOne) {
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ToMinutes(), 0.0);
    // 739,967 days x 1,440 + 580.
    EXPECT_EQ(DateTime::FromCivil(2026, 12, 18, 9, 40).ToMinutes(), 1065553060.0);
    // Half a minute is .5, which a double holds exactly, so these comparisons need no tolerance.
    EXPECT_EQ(DateTime::FromCivil(2026, 12, 18, 9, 40, 30).ToMinutes(), 1065553060.5);
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ToMinutes(), 719162.0 * 1440.0);
    // Proleptic Gregorian leap years: 1900 is not one, 2000 and 2024 are.
    EXPECT_EQ(
        DateTime::FromCivil(1900, 3, 1).ToMinutes() - DateTime::FromCivil(1900, 2, 28).ToMinutes(),
        1440.0);
    // From 28 February to 1 March is two days in a leap year: 2 x 1,440 = 2,880.
    EXPECT_EQ(
        DateTime::FromCivil(2000, 3, 1).ToMinutes() - DateTime::FromCivil(2000, 2, 28).ToMinutes(),
        2880.0);
    EXPECT_NO_THROW(DateTime::FromCivil(2024, 2, 29));
    EXPECT_THROW(DateTime::FromCivil(2023, 2, 29), engine::ProgrammingError);
}

TEST(DateTime, FromMinutesRoundsToTheMillisecondAndStaysInRange) {
    const DateTime t = DateTime::FromMinutes(1065553060.5);
    EXPECT_EQ(t.ToString(), "2026-12-18 09:40:30.000");
    EXPECT_EQ(t, DateTime::FromCivil(2026, 12, 18, 9, 40, 30));
    EXPECT_EQ(DateTime::FromMinutes(1065553090.5).ToString(), "2026-12-18 10:10:30.000");
    // 1.4 ms and 1.6 ms after the start.
    EXPECT_EQ(DateTime::FromMinutes(1.4 / 60000.0).millisecond(), 1);
    // Cutting off the fraction would give 1 here as well; 1.6 has to round up to 2.
    EXPECT_EQ(DateTime::FromMinutes(1.6 / 60000.0).millisecond(), 2);
    // Every millisecond instant survives minutes and back.
    const DateTime late = DateTime::FromCivil(9999, 12, 31, 23, 59, 59, 999);
    // Near the year 10000 the count is about 5.26e9 minutes, where neighbouring doubles lie some
    // 0.06 ms apart: close enough for rounding to find the same millisecond.
    EXPECT_EQ(DateTime::FromMinutes(late.ToMinutes()), late);
    const DateTime odd = DateTime::FromCivil(2031, 7, 9, 17, 3, 41, 277);
    EXPECT_EQ(DateTime::FromMinutes(odd.ToMinutes()), odd);
    // A number no clock produced still gives a date.
    EXPECT_EQ(DateTime::FromMinutes(-5.0), DateTime());
    EXPECT_EQ(DateTime::FromMinutes(1e300), late);
    EXPECT_EQ(DateTime::FromMinutes(std::numeric_limits<double>::quiet_NaN()), DateTime());
}

TEST(DateTime, AnInstalledClockReplacesTheWallClock) {
    const DateTime pinned = DateTime::FromCivil(2026, 12, 18, 9, 40);
    DateTime::SetClock([pinned] { return pinned; });
    EXPECT_EQ(DateTime::Now(), pinned);
    // An empty function brings the wall clock back.
    DateTime::SetClock({});
    EXPECT_GE(DateTime::Now().year(), 2024);
}

TEST(PlayerProgress, DefaultsLevelNumbersAndCoins) {
    PlayerProgress p;
    EXPECT_EQ(
        p.ToJson().dump(),
        R"({"Level":0,"globalLevelDoneCount":0,"tutorialDone":false,"coins":0,"musicOn":true,)"
        R"("sfxOn":true,"hapticOn":true,"appQuitTime":0.0,"finishedTutorials":0,)"
        R"("antiResurection":false})");
    p.Level = 4;
    EXPECT_EQ(p.GUILevel(), 5);
    EXPECT_EQ(p.NextGUILevel(), 6);
    p.AddCoins(10);
    p.SpendCoins(3);
    EXPECT_EQ(p.coins, 7);
    // Spending 8 of 7 coins stops at 0 instead of going to -1.
    p.SpendCoins(8);
    EXPECT_EQ(p.coins, 0);
}

TEST(PlayerProgress, FillDataRebuildsTheQuitDate) {
    PlayerProgress p;
    p.appQuitTime = DateTime::FromCivil(2026, 12, 18, 9, 40, 30).ToMinutes();
    p.FillData();
    EXPECT_EQ(p.appQuitDateTime.ToString(), "2026-12-18 09:40:30.000");
}
