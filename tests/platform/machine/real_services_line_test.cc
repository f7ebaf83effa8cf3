// The caller's line as the real services hand it out: a handed-over handle
// is the descriptor that the sysop's console placement sees, through every
// layer, so the console is never put on it.
#include "platform/machine/real_services.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/line/line_source.h"

namespace lintel {
namespace {

// In a child whose standard output is the caller's pty as well, as under a
// host that put the caller everywhere: the handle is the line, and the
// console named by the pty's own path is refused. Exit 0 when the line was
// the handle; what the sysop is told goes to `report`.
[[noreturn]] void PlaceBesideAHandedOverPty(const std::string& path, int report) {
  int handle = open(path.c_str(), O_RDWR | O_NOCTTY);
  int standardOutput = open(path.c_str(), O_RDWR | O_NOCTTY);
  if (handle < 0 || standardOutput < 0) _exit(2);
  dup2(standardOutput, STDOUT_FILENO);
  dup2(report, STDERR_FILENO);
  setenv("LINTEL_CONSOLE", path.c_str(), 1);
  setenv("TERM", "vt100", 1);
  RealServices real;
  Services services = real.services();
  // Before the drop file is read, a terminal the host left open may be the
  // caller's: the console waits.
  services.sysop->PlaceBeforeTheCall();
  HandOverLine(handle, false);
  services.serial->Open(1, 0, 8, 0, 0, 2);
  bool onHandle = services.serial->InputFd() == handle && !services.serial->Reopenable();
  services.sysop->PlaceFor(false, services.serial->InputFd(), services.serial->Reopenable());
  services.serial->Close();
  _exit(onHandle && fcntl(handle, F_GETFD) != -1 ? 0 : 3);
}

TEST(RealServicesLineTest, AHandedOverTerminalIsTheCallersLineAndNeverTheConsole) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_TRUE(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
  const std::string path = ptsname(master);
  int report[2];
  ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) PlaceBesideAHandedOverPty(path, report[1]);
  close(report[1]);
  std::string told;
  char chunk[256];
  for (ssize_t n; (n = read(report[0], chunk, sizeof chunk)) > 0;) told.append(chunk, n);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(told, "Lintel: LINTEL_CONSOLE=" + path +
                      " is the caller's line; the local console stays headless\n");
  fcntl(master, F_SETFL, O_NONBLOCK);
  EXPECT_EQ(read(master, chunk, sizeof chunk), -1) << "nothing drawn on the caller's line";
  close(report[0]);
  close(master);
}

}  // namespace
}  // namespace lintel
