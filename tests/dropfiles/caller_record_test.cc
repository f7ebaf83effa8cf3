/*
 * Checks the caller's time accounting, the defaults of a new record and the conversion of text to
 * numbers. The accounting tests set minutes of the day in the shared callerRecord, move the fake
 * clock and call UpdateTimeLeft. The conversion tests need no fixture and cover both lenient
 * reading and values that do not fit.
 */
#include "lintel/dropfiles/caller_record.h"

#include <gtest/gtest.h>

#include "platform/basics/run_time_error.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

class CallerRecordTest : public FakePlatformTest {};

TEST_F(CallerRecordTest, TimeAccountingAcrossMidnight) {
  // The door was entered at minute 1430 and the clock stands at minute 5 of the next day, which
  // counts as 1445. That gives 15 minutes in the door, 25 since logon at 1420, and 60 - 15 = 45
  // left.
  callerRecord.doorStartMinute = 23 * 60 + 50;
  callerRecord.logonMinute = 23 * 60 + 40;
  callerRecord.timeLeftAtEntry = 60;
  clock.Set(0, 5);
  UpdateTimeLeft();
  EXPECT_EQ(callerRecord.minutesInDoor, 15);
  EXPECT_EQ(callerRecord.minutesOn, 25);
  EXPECT_EQ(callerRecord.timeLeftMinutes, 45);
}

TEST_F(CallerRecordTest, TimeLeftCountsAdjustmentsAndNeverGoesBelowZero) {
  callerRecord.doorStartMinute = 600;
  callerRecord.logonMinute = 600;
  callerRecord.timeLeftAtEntry = 10;
  // The adjustment is subtracted, so -5 adds five minutes: after 12 minutes 10 - 12 + 5 = 3
  // remain. After 15 the sum is exactly 0, and from 16 on it would be negative and is held at 0.
  callerRecord.timeAdjustMinutes = -5;
  struct {
    int minutesLater;
    int16_t left;
  } cases[] = {{12, 3}, {15, 0}, {16, 0}, {300, 0}};
  for (auto c : cases) {
    SCOPED_TRACE(c.minutesLater);
    clock.Set(10, c.minutesLater);
    UpdateTimeLeft();
    EXPECT_EQ(callerRecord.timeLeftMinutes, c.left);
  }
}

TEST_F(CallerRecordTest, DefaultsBeforeAnyReader) {
  CallerRecord fresh;
  EXPECT_EQ(fresh.lastName, "");
  EXPECT_EQ(fresh.logonSecond, 0);
  EXPECT_EQ(fresh.dropFileKind, DropFileKind::None);
  EXPECT_FALSE(fresh.localMode);
}

TEST(TextToNumberTest, ReadsTheNumberAtTheStart) {
  struct {
    const char* text;
    // Leading blanks are skipped and reading stops at the first character that cannot belong to
    // the number. Text without a number gives 0, not an error.
    double value;
  } cases[] = {{"  42", 42}, {"17 apples", 17}, {"none", 0}, {"", 0}, {"-3", -3},
               {"2.5", 2.5}, {"1E3", 1000}, {" +7", 7}, {".5", 0.5}};
  for (auto c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.value);
  }
  EXPECT_EQ(TextToInt16("2.5"), 2);  // nearest, a half to the even neighbour
  EXPECT_EQ(TextToInt16("3.5"), 4);
  EXPECT_EQ(TextToInt16("-32768"), -32768);
}

TEST(TextToNumberTest, AValueThatDoesNotFitIsOverflow) {
  // The first two are one step outside the 16-bit range at either end.
  for (const char* text : {"32768", "-32769", "99999999999999999999"}) {
    SCOPED_TRACE(text);
    try {
      TextToInt16(text);
      // Reached only if nothing was thrown, since otherwise a missing error would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code, 6);
    }
  }
  EXPECT_THROW(TextToInt32("3000000000"), RunTimeError);
  EXPECT_THROW(TextToDouble("1e999"), RunTimeError) << "a kilobyte total past any double";
  EXPECT_EQ(TextToInt32("2147483647"), 2147483647);
}

}  // namespace
}  // namespace lintel
