#include "e2e/door_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "e2e/door_start.h"

namespace e2e {

namespace {

// The test's own environment, with the door's port 1 on the pty and no other
// port configured; with the caller on standard input and output, no LINTEL_*
// setting at all. The options' settings come last.
std::vector<std::string> DoorEnvironment(const std::string& slavePath,
                                         const DoorRunOptions& options) {
  std::vector<std::string> env =
      EnvironmentWithout(options.callerOnStdio ? "LINTEL_" : "LINTEL_COM");
  if (!options.callerOnStdio) env.push_back("LINTEL_COM1=" + slavePath);
  env.insert(env.end(), options.environment.begin(), options.environment.end());
  return env;
}

// In the child before exec: both survive it.
void LeaveHangUpSignals(HostSignals leftAt) {
  sigset_t hangUps;
  sigemptyset(&hangUps);
  sigaddset(&hangUps, SIGHUP);
  sigaddset(&hangUps, SIGTERM);
  if (leftAt == HostSignals::Blocked) sigprocmask(SIG_BLOCK, &hangUps, nullptr);
  if (leftAt == HostSignals::Ignored) {
    signal(SIGHUP, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
  }
}

}  // namespace

DoorRun::DoorRun(const DoorDirectory& door, const std::vector<std::string>& args,
                 const DoorRunOptions& options)
    : CallerEnd(door.LogPath().string()) {
  const RawPty pty = OpenRawPty();
  slave_ = pty.slave;

  const int slave = slave_;
  const bool onStdio = options.callerOnStdio;
  const int handed = options.handed;
  const int handedAt = options.handedAt;
  const HostSignals hostSignals = options.hostSignals;
  pid_t pid = StartDoor(door, options.program, args, DoorEnvironment(pty.path, options),
                        [slave, onStdio, handed, handedAt, hostSignals](int devNull, int log) {
                          if (onStdio) {
                            // The caller's pty is everything the door was given, as under a host.
                            ioctl(slave, TIOCSCTTY, 0);
                            for (int stream : {0, 1, 2}) dup2(slave, stream);
                          } else {
                            dup2(devNull, 0);
                            dup2(log, 1);
                            dup2(log, 2);
                          }
                          // dup2 leaves the copy open across exec; a descriptor
                          // already in place needs it said.
                          if (handed >= 0 && handed == handedAt) fcntl(handed, F_SETFD, 0);
                          else if (handed >= 0) dup2(handed, handedAt);
                          LeaveHangUpSignals(hostSignals);
                        });
  Watch(pid, pty.master);
}

DoorRun::~DoorRun() {
  if (slave_ >= 0) close(slave_);
}

}  // namespace e2e
