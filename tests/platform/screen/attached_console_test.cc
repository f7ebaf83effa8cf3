/*
 * Runs an AttachedConsole over a socket pair, with the test playing the sysop at the other end.
 * Frames, the shell's start and the end of the call come out as messages that the test decodes;
 * keys and the shell's end go in as messages it encodes. Closing or shutting down the sysop's end
 * stands for a console that has gone.
 */
#include "platform/screen/attached_console.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace lintel {
namespace {

// The console's end of the connection, as the attach command holds it.
class AttachedConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    // With nothing waiting, a read on this end returns at once instead of stalling the test.
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    console_ = std::make_unique<AttachedConsole>(ends[0], "/dev/pts/9");
    sysop_ = ends[1];
  }
  void TearDown() override {
    console_.reset();
    // A test that closes the sysop's end itself sets -1, so the descriptor is not closed twice.
    if (sysop_ >= 0) close(sysop_);
  }

  // The message types the console has been sent so far.
  std::vector<ConsoleMessageType> Received() {
    char bytes[65536];
    ssize_t count;
    // Takes what is there without waiting; reader_ outlives the call, so a message split between
    // two calls is still put together.
    while ((count = recv(sysop_, bytes, sizeof bytes, MSG_DONTWAIT)) > 0) {
      reader_.Feed(std::string_view(bytes, static_cast<size_t>(count)));
    }
    std::vector<ConsoleMessageType> types;
    ConsoleMessage message;
    while (reader_.Next(message)) types.push_back(message.type);
    return types;
  }
  void Send(const std::string& message) {
    ASSERT_EQ(send(sysop_, message.data(), message.size(), 0), static_cast<ssize_t>(message.size()));
  }

  std::unique_ptr<AttachedConsole> console_;
  int sysop_ = -1;
  ConsoleMessageReader reader_;
};

using Types = std::vector<ConsoleMessageType>;

TEST_F(AttachedConsoleTest, FrameGoesOnlyWhenTheScreenChangedOrRang) {
  ScreenModel screen;
  console_->Present(screen);
  console_->Present(screen);
  EXPECT_EQ(Received(), Types{ConsoleMessageType::Frame});
  screen.Write("x");
  console_->Present(screen);
  // A bell leaves the picture as it was but still has to be sent, and once only: the Present after
  // it sends nothing.
  screen.Write("\a");
  console_->Present(screen);
  EXPECT_EQ(Received(), (Types{ConsoleMessageType::Frame, ConsoleMessageType::Frame}));
  console_->Present(screen);
  EXPECT_TRUE(Received().empty());
  console_.reset();
  EXPECT_EQ(Received(), Types{ConsoleMessageType::CallEnded});
}

TEST_F(AttachedConsoleTest, KeysComeAsSentAndAClosedConsoleIsLost) {
  EXPECT_EQ(console_->ReadKey(), "");
  // The length is given because the key starts with a zero byte, which would end a plain literal.
  // Both messages go in one send, so the console has to part them.
  Send(EncodeMessage(ConsoleMessageType::Key, std::string("\0D", 2)) +
       EncodeMessage(ConsoleMessageType::Key, "y"));
  EXPECT_EQ(console_->ReadKey(), std::string("\0D", 2));
  EXPECT_EQ(console_->ReadKey(), "y");
  EXPECT_EQ(console_->ReadKey(), "");
  EXPECT_FALSE(console_->Lost());
  close(sysop_);
  sysop_ = -1;
  // A closed end gives the same empty key as an idle one; Lost() tells them apart.
  EXPECT_EQ(console_->ReadKey(), "");
  EXPECT_TRUE(console_->Lost());
  EXPECT_EQ(console_->InputFd(), -1);
  ScreenModel screen;
  console_->Present(screen);  // no write to a gone console, no signal
}

TEST_F(AttachedConsoleTest, ShellWaitsForItsEndOrTheConsolesGoing) {
  // The shell's end comes first, because the other case leaves the console lost for good.
  for (bool ends : {true, false}) {
    SCOPED_TRACE(ends ? "the shell ends" : "the console goes");
    std::thread sysop([&] {
      ConsoleMessageReader reader;
      ConsoleMessage message;
      char bytes[512];
      while (!reader.Next(message)) {
        ssize_t count = recv(sysop_, bytes, sizeof bytes, 0);
        if (count <= 0) return;
        reader.Feed(std::string_view(bytes, static_cast<size_t>(count)));
      }
      EXPECT_EQ(message.type, ConsoleMessageType::ShellStart);
      if (ends) {
        // The key arrives while the shell is running and must be kept for the ReadKey after it.
        Send(EncodeMessage(ConsoleMessageType::Key, "k") + EncodeMessage(ConsoleMessageType::ShellEnd));
      } else {
        // Ends only the sending half: the console reads an end of stream, and sysop_ stays open
        // for TearDown to close.
        shutdown(sysop_, SHUT_WR);
      }
    });
    console_->RunShell();
    sysop.join();
    EXPECT_EQ(console_->Lost(), !ends);
    if (ends) {
      EXPECT_EQ(console_->ReadKey(), "k");
    }
  }
}

}  // namespace
}  // namespace lintel
