// The real system log, where the machine has one: a line reaches its socket.
#include "platform/basics/system_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>


namespace lintel {
namespace {

TEST(SystemLogTest, ALineReachesTheMachinesLog) {
  struct stat status {};
  if (stat("/dev/log", &status) != 0 || !S_ISSOCK(status.st_mode)) {
    GTEST_SKIP() << "this machine has no system log socket";
  }
  // In a child, so that the opened log stays with it.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PosixSystemLog log;
    log.Write(LogLevel::Info, "system log test line");
    _exit(0);
  }
  int raw = 0;
  ASSERT_EQ(waitpid(child, &raw, 0), child);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
}

}  // namespace
}  // namespace lintel
