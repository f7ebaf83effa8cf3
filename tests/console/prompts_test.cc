/*
 * Calls the two pause prompts with a key already typed and checks what the caller receives, which
 * answer is stored and where the cursor ends. In the ANSI form a prompt is drawn on row 23 and
 * then overwritten with blanks, and the cursor returns to where it was after the opening line end.
 * The plain form is an ordinary line of text and leaves the cursor below it.
 */
#include "lintel/console/prompts.h"

#include <gtest/gtest.h>

#include <string>

#include "lintel/console/console_state.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/machine/serial_driver.h"
#include "platform/machine/services.h"
#include "support/fake_platform.h"

namespace lintel {
namespace {

// Sets up a caller with the local display and ANSI graphics on and an open port. Whether a prompt
// takes its ANSI or plain form is set per case through ansiDetected.
class PromptsTest : public FakePlatformTest {
 protected:
  PromptsTest() {
    callerRecord.statusLineOn = true;
    callerRecord.ansiGraphics = true;
    SerialOpen(1, 0, 8, 0, 0, 2);
    consoleState.cursorRow = 5;
    consoleState.cursorColumn = 1;
  }
};

const std::string kRed = "\x1b[1;31;40m";

struct PromptCase {
  const char* name;
  void (*prompt)();
  bool ansi;
  std::string typed;
  std::string expected;  // what the caller receives
  std::string answer;
  // From row 5 the opening line end gives row 6, and the ANSI form comes back there. The plain
  // form sends another line end, giving row 7, and an echoed "E" moves the column to 2.
  int16_t rowAfter, columnAfter;
};

TEST_F(PromptsTest, AnsiFormBlinksOnRow23AndIsErasedPlainFormIsALine) {
  const PromptCase cases[] = {
      {"ANSI press enter", PressEnter, true, "\r",
       "\r\n\x1b[23;1f" + kRed + std::string(27, ' ') + "Press <\x1b[5;37;40mENTER\x1b[0m" + kRed +
           "> to Continue\x1b[0m" + "\x1b[23;1f" + kRed + std::string(55, ' '),
       "", 6, 1},
      {"ANSI press enter or exit, answered e", PressEnterOrExit, true, "e",
       "\r\n\x1b[23;1f" + kRed + std::string(20, ' ') + "Press <\x1b[5;37;40mENTER\x1b[0m" + kRed +
           "> to Continue or\x1b[0m" + "\x1b[23;51f" + kRed + "<\x1b[5;37;40mE\x1b[0m" + kRed +
           "> to Exit\x1b[0m" + "\x1b[23;64f\x1b[1;32;40me" + "\x1b[23;7f" + kRed +
           std::string(65, ' '),
       "e", 6, 1},
      {"plain press enter", PressEnter, false, "\r",
       "\r\n" + std::string(27, ' ') + "Press <ENTER> to Continue\r\n", "", 7, 1},
      {"plain press enter or exit, answered E", PressEnterOrExit, false, "E",
       "\r\n" + std::string(20, ' ') + "Press <ENTER> to Continue or <E> to Exit\r\nE", "E", 7, 2},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    consoleState.ansiDetected = c.ansi;
    consoleState.cursorRow = 5;
    consoleState.cursorColumn = 1;
    LocalScreen() = ScreenModel{};
    serial.TakeSent();
    // The key waits in the line before the prompt starts, so the prompt must not discard earlier
    // input.
    serial.Type(c.typed);

    c.prompt();

    EXPECT_EQ(Visible(serial.TakeSent()), Visible(c.expected));
    // The answer keeps the case it was typed in, and a bare ENTER leaves it empty.
    EXPECT_EQ(consoleState.lastAnswer, c.answer);
    EXPECT_EQ(consoleState.inputNoLineEnd, 0);
    EXPECT_EQ(consoleState.cursorRow, c.rowAfter);
    EXPECT_EQ(consoleState.cursorColumn, c.columnAfter);
    if (c.ansi) {
      // The erasing blanks have to cover the whole prompt: the longer one is wiped from column 7
      // for 65 characters, up to column 71, past the answer at column 64.
      EXPECT_EQ(LocalScreen().RowText(23), std::string(80, ' '));
    }
  }
}

}  // namespace
}  // namespace lintel
