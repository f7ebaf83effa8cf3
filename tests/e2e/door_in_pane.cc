/*
 * Runs the door under a shell in a tmux pane and learns how it fared from files beside the door
 * directory. Start puts the output copy in place before it lets the shell go on; Exit then waits
 * for the status file, and Close releases the shell's last read and returns that file's text. The
 * pane accessors need a Start that got past opening the FIFO.
 */
#include "e2e/door_in_pane.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/caller_bytes.h"

namespace e2e {

namespace {

// Inside single quotes the shell expands nothing; text must not contain a single quote itself.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

bool MenuShown(const std::string& screen) { return Has(screen, "Enter The Number Of Your Choice?"); }

DoorInPane::~DoorInPane() {
  if (!std::filesystem::exists(status_)) {
    // A missing pid file gives 0, which must not reach kill: pid 0 means the test's own process
    // group.
    if (pid_t pid = std::atoi(Slurp(pid_).c_str()); pid > 0) kill(pid, SIGKILL);
  }
  if (paneOutput_ >= 0) close(paneOutput_);
}

bool DoorInPane::Start(int columns, int rows, const std::string& settings) {
  const std::string fifo = door_.Beside("pane.fifo").string();
  if (mkfifo(fifo.c_str(), 0600) != 0) return false;
  // A non-blocking open for reading succeeds with no writer yet; a blocking one would hang here,
  // as cat starts later.
  paneOutput_ = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (paneOutput_ < 0) return false;
  // The inner sh records its own pid and then execs the door, which keeps that pid, so the
  // destructor can kill the door directly.
  const std::string command =
      "read gate; export LINTEL_CONSOLE=stdio LINTEL_RUN_DIR=" + Quoted(door_.Beside("run").string()) +
      "; " + settings + "; sh -c 'echo $$ > \"$1\"; exec \"$0\" reelix.cfg' " +
      Quoted(REELIX_BINARY) + " " + Quoted(pid_) + " 2> " + Quoted(errors_) + "; echo $? > " +
      Quoted(status_) + "; read end";
  pane_.emplace(tmux_, "door", paneOutput_);
  return tmux_.Run({"new-session", "-d", "-x", std::to_string(columns), "-y",
                    std::to_string(rows), "-s", "door", "-c", door_.path().string(),
                    command}) &&
         tmux_.Run({"pipe-pane", "-t", "door", "-O", "cat >> " + Quoted(fifo)}) &&
         tmux_.Run({"send-keys", "-t", "door", "Enter"});
}

bool DoorInPane::AwaitMenu() {
  return pane_->Await([](const std::string& screen) {
    std::vector<std::string> rows = Rows(screen);
    return rows.size() >= 25 && MenuShown(screen) && Has(rows[23], "SAM SYSOP");
  });
}

std::string DoorInPane::Errors() const { return Slurp(errors_); }

bool DoorInPane::Keys(const std::string& keys) {
  return tmux_.Run({"send-keys", "-t", "door", keys}).has_value();
}

bool DoorInPane::Exit() {
  return Keys("4") && pane_->AwaitCondition([&] { return std::filesystem::exists(status_); });
}

std::string DoorInPane::Close() {
  Keys("Enter");
  EXPECT_TRUE(pane_->AwaitEnd());
  return Slurp(status_);
}

}  // namespace e2e
