/*
 * Forks, puts the line on the child's descriptors 0 and 1, and lets the parent collect the result.
 */
#include "support/stdio_child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace lintel {

pid_t ForkOnStdio(int line, int callerEnd, const std::function<int()>& body) {
  pid_t child = fork();
  if (child != 0) return child;
  close(callerEnd);
  dup2(line, 0);
  dup2(line, 1);
  close(line);
  setenv("LINTEL_COM1", "stdio", 1);
  // _exit skips the exit handlers and static destructors inherited from the parent.
  _exit(body());
}

int ExitStatus(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace lintel
