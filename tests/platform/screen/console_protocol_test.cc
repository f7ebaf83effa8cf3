#include "platform/screen/console_protocol.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lintel {
namespace {

std::vector<ConsoleMessage> ReadAll(ConsoleMessageReader& reader) {
  std::vector<ConsoleMessage> messages;
  ConsoleMessage message;
  while (reader.Next(message)) messages.push_back(message);
  return messages;
}

TEST(ConsoleProtocolTest, MessagesComeWholeHoweverTheStreamIsCut) {
  const std::string stream = EncodeMessage(ConsoleMessageType::Key, std::string("\0H", 2)) +
                             EncodeMessage(ConsoleMessageType::ShellEnd) +
                             EncodeMessage(ConsoleMessageType::Key, "a");
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    SCOPED_TRACE(cut);
    ConsoleMessageReader reader;
    reader.Feed(stream.substr(0, cut));
    std::vector<ConsoleMessage> messages = ReadAll(reader);
    reader.Feed(stream.substr(cut));
    for (ConsoleMessage& message : ReadAll(reader)) messages.push_back(message);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].type, ConsoleMessageType::Key);
    EXPECT_EQ(messages[0].payload, std::string("\0H", 2));
    EXPECT_EQ(messages[1].type, ConsoleMessageType::ShellEnd);
    EXPECT_EQ(messages[2].payload, "a");
    EXPECT_FALSE(reader.Broken());
  }
}

TEST(ConsoleProtocolTest, StreamOfNoMessageIsBroken) {
  const std::string cases[] = {
      std::string("Z\0\0\0\0", 5),            // an unknown type
      std::string("F\xff\xff\xff\x7f", 5),    // a length past any message's
  };
  for (const std::string& bytes : cases) {
    ConsoleMessageReader reader;
    reader.Feed(bytes);
    ConsoleMessage message;
    EXPECT_FALSE(reader.Next(message));
    EXPECT_TRUE(reader.Broken());
  }
}

TEST(ConsoleProtocolTest, HelloCarriesVersionPurposeAndTerminal) {
  for (bool attach : {true, false}) {
    ConsoleMessageReader reader;
    reader.Feed(HelloMessage({.version = 7, .attach = attach, .terminal = "/dev/pts/4\x1b[2J"}));
    ConsoleMessage message;
    ASSERT_TRUE(reader.Next(message));
    ASSERT_EQ(message.type, ConsoleMessageType::Hello);
    ConsoleHello hello;
    ASSERT_TRUE(ReadHello(message.payload, hello));
    EXPECT_EQ(hello.version, 7);
    EXPECT_EQ(hello.attach, attach);
    EXPECT_EQ(hello.terminal, "/dev/pts/4?[2J") << "no control character reaches a terminal";
  }
  ConsoleHello hello;
  EXPECT_FALSE(ReadHello("", hello));
  EXPECT_FALSE(ReadHello("\x01z", hello));
}

TEST(ConsoleProtocolTest, FrameCarriesCellsCursorAndBells) {
  ScreenModel sent;
  sent.Put(1, 1, 0xDB, 0x1F);
  sent.Put(25, 80, 'Z', 0x8C);
  sent.Locate(24, 7);
  sent.SetCursorVisible(false);
  ConsoleMessageReader reader;
  reader.Feed(FrameMessage(sent, 2));
  ConsoleMessage message;
  ASSERT_TRUE(reader.Next(message));
  ASSERT_EQ(message.type, ConsoleMessageType::Frame);
  ScreenModel shown;
  int bells = 0;
  ASSERT_TRUE(ReadFrame(message.payload, shown, bells));
  EXPECT_EQ(shown.Dump(), sent.Dump());
  EXPECT_EQ(shown.At(1, 1).attr, 0x1F);
  EXPECT_EQ(shown.At(25, 80).attr, 0x8C);
  EXPECT_EQ(shown.row(), 24);
  EXPECT_EQ(shown.column(), 7);
  EXPECT_FALSE(shown.cursorVisible());
  EXPECT_EQ(bells, 2);

  std::string cut = message.payload.substr(1);
  EXPECT_FALSE(ReadFrame(cut, shown, bells));
  std::string badCursor = message.payload;
  badCursor[25 * 80 * 2] = 26;
  EXPECT_FALSE(ReadFrame(badCursor, shown, bells));
}

TEST(ConsoleProtocolTest, ListingRoundTripsWithItsFieldsKeptApart) {
  const CallListing sent{.node = 3,
                         .caller = "SAM\tSYSOP",
                         .format = "DOOR.SYS",
                         .line = "stdio, plain",
                         .minutesLeft = 45,
                         .minutesInDoor = 2,
                         .watchedFrom = "/dev/pts/4"};
  ConsoleMessageReader reader;
  reader.Feed(ListingMessage(sent));
  ConsoleMessage message;
  ASSERT_TRUE(reader.Next(message));
  CallListing got;
  ASSERT_TRUE(ReadListing(message.payload, got));
  EXPECT_EQ(got.node, 3);
  EXPECT_EQ(got.caller, "SAM?SYSOP");
  EXPECT_EQ(got.format, "DOOR.SYS");
  EXPECT_EQ(got.line, "stdio, plain");
  EXPECT_EQ(got.minutesLeft, 45);
  EXPECT_EQ(got.minutesInDoor, 2);
  EXPECT_EQ(got.watchedFrom, "/dev/pts/4");
  EXPECT_FALSE(ReadListing("3\tx", got));
}

}  // namespace
}  // namespace lintel
