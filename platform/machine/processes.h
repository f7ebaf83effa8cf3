// Child processes: the restore batch and the sysop's shell. Abstract so tests
// can record runs; PosixProcessRunner is the real one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lintel {

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Runs program with arguments, without any shell parsing them: executed
  // directly when executable, else as /bin/sh program args... Standard input
  // is /dev/null; standard output and error go to output as they come.
  // Waits for the program itself to end, not for jobs it left in the
  // background holding its output; what it wrote until then is passed on.
  // Returns the exit status (-1 when it could not start).
  virtual int RunBatch(const std::string& program, const std::vector<std::string>& arguments,
                       const std::function<void(std::string_view)>& output) = 0;
  // Runs $SHELL (default /bin/sh) on the sysop's terminal and waits for it.
  virtual void RunShell() = 0;
};

class PosixProcessRunner : public ProcessRunner {
 public:
  int RunBatch(const std::string& program, const std::vector<std::string>& arguments,
               const std::function<void(std::string_view)>& output) override;
  void RunShell() override;
  // The sysop's terminal when it is not the door's standard streams (-1):
  // the shell gets it as its standard streams, in a session of its own.
  void SetShellTerminal(int fd) { shellTerminal_ = fd; }
  // Runs the shell at a console elsewhere (one attached to the call) when
  // there is one, and says whether it did; else the shell runs here.
  void SetShellElsewhere(std::function<bool()> runThere) { shellElsewhere_ = std::move(runThere); }

 private:
  int shellTerminal_ = -1;
  std::function<bool()> shellElsewhere_;
};

// The operating system's version numbers (from uname's release).
void OperatingSystemVersion(int& major, int& minor);

}  // namespace lintel
