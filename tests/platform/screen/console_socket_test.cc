#include "platform/screen/console_socket.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace lintel {
namespace {

namespace fs = std::filesystem;

class ConsoleSocketTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/console-socket-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::string directory_;
};

// The connection accepted next, waiting for it a moment.
int AcceptSoon(ConsoleSocket& socket) {
  for (int tries = 0; tries < 200; ++tries) {
    int connection = socket.Accept();
    if (connection >= 0) return connection;
    usleep(10000);
  }
  return -1;
}

TEST_F(ConsoleSocketTest, NamedForTheNodeOrTheProcessPrivateAndRemovedAtTheEnd) {
  std::string path;
  {
    ConsoleSocket node(directory_, 3, 1234);
    ConsoleSocket none(directory_, 0, 1234);
    ASSERT_GE(node.fd(), 0) << node.whyNot();
    ASSERT_GE(none.fd(), 0) << none.whyNot();
    EXPECT_EQ(node.path(), directory_ + "/node-3");
    EXPECT_EQ(none.path(), directory_ + "/pid-1234");
    struct stat facts {};
    ASSERT_EQ(stat(node.path().c_str(), &facts), 0);
    EXPECT_TRUE(S_ISSOCK(facts.st_mode));
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
    path = node.path();

    int client = ConnectToSocket(path);
    ASSERT_GE(client, 0);
    int served = AcceptSoon(node);
    EXPECT_GE(served, 0);
    close(client);
    close(served);
    EXPECT_EQ(node.Accept(), -1) << "no other connection waits";
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_LT(ConnectToSocket(path), 0);
}

TEST_F(ConsoleSocketTest, StaleSocketReplacedLiveOneLeftToItsCall) {
  // A call that ended without removing its socket: nothing listens there.
  const std::string stale = directory_ + "/node-3";
  {
    ConsoleSocket gone(directory_, 3, 1111);
    ASSERT_GE(gone.fd(), 0);
    ASSERT_EQ(link(stale.c_str(), (directory_ + "/kept").c_str()), 0);
  }
  ASSERT_EQ(rename((directory_ + "/kept").c_str(), stale.c_str()), 0);
  ConsoleSocket next(directory_, 3, 2222);
  ASSERT_GE(next.fd(), 0) << next.whyNot();
  EXPECT_EQ(next.path(), directory_ + "/node-3");
  // The live one stays; this call takes a name of its own.
  ConsoleSocket another(directory_, 3, 3333);
  ASSERT_GE(another.fd(), 0) << another.whyNot();
  EXPECT_EQ(another.path(), directory_ + "/node-3-3333");
  int client = ConnectToSocket(directory_ + "/node-3");
  ASSERT_GE(client, 0);
  int served = AcceptSoon(next);
  EXPECT_GE(served, 0) << "the live call keeps its connections";
  close(client);
  close(served);
}

TEST_F(ConsoleSocketTest, OnlyTheDoorsUserAndRootMayAttach) {
  if (geteuid() != 0) GTEST_SKIP() << "switching to another uid needs root";
  ConsoleSocket socket(directory_, 3, 1234);
  ASSERT_GE(socket.fd(), 0) << socket.whyNot();
  // Let the other uid reach the socket: the kernel's word on the peer is
  // what must refuse it.
  ASSERT_EQ(chmod(directory_.c_str(), 0711), 0);
  ASSERT_EQ(chmod(socket.path().c_str(), 0666), 0);
  constexpr uid_t kUnusedUid = 54321;
  struct Case {
    const char* name;
    uid_t connectAs;
    uid_t doorUid;
    bool mayAttach;
  };
  const Case cases[] = {
      {"another user's", kUnusedUid, 0, false},
      {"the door's own user", kUnusedUid, kUnusedUid, true},
      {"root, to another user's door", 0, kUnusedUid, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pid_t child = fork();
    if (child == 0) {
      if (setresuid(c.connectAs, c.connectAs, c.connectAs) != 0) _exit(2);
      int fd = ConnectToSocket(socket.path());
      if (fd < 0) _exit(3);
      char byte;
      if (read(fd, &byte, 1) < 0) _exit(4);  // held until the door has looked
      _exit(0);
    }
    ASSERT_GT(child, 0);
    int served = AcceptSoon(socket);
    ASSERT_GE(served, 0);
    EXPECT_EQ(PeerMayAttach(served, c.doorUid), c.mayAttach);
    close(served);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

}  // namespace
}  // namespace lintel
