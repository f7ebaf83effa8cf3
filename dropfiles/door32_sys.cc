#include "dropfiles/door32_sys.h"

#include <string>
#include <utility>
#include <vector>

#include "dropfiles/drop_file_text.h"
#include "dropfiles/text_reader_steps.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/files.h"
#include "platform/basics/text_helpers.h"

namespace lintel {

namespace {

// The lines, counted from 1, that the reader takes apart and the writer
// changes; the rest travel untouched in door32Lines.
enum Door32Line : size_t {
  kCommType = 1,
  kLineHandle = 2,
  kConnectRate = 3,
  kUserRecordNumber = 5,
  kRealName = 6,
  kAlias = 7,
  kSecurityLevel = 8,
  kMinutesLeft = 9,
  kEmulation = 10,
  kNodeNumber = 11,
};

constexpr size_t kDoor32Lines = 11;

constexpr int16_t kLocalCommType = 0;

}  // namespace

void ReadDoor32Sys() {
  CallerRecord& r = callerRecord;
  r.dropFileKind = DropFileKind::Door32Sys;
  std::vector<std::string> lines;
  {
    TextFileReader file(DropFileOpenPath());
    // NextLine makes a file of fewer lines the run-time error of reading past the end.
    for (size_t n = 1; n <= kDoor32Lines; ++n) lines.push_back(file.NextLine());
    for (std::string line; file.ReadLine(line);) lines.push_back(line);
  }
  auto line = [&lines](Door32Line n) -> const std::string& { return lines[n - 1]; };

  r.commType = TextToInt16(line(kCommType));
  r.lineHandle = TextToInt32(line(kLineHandle));
  if (r.commType == kLocalCommType) {
    r.connectRate = "LOCAL";
    r.comPort = 0;
  } else {
    // Serial or telnet: the caller is on the inherited handle, which the
    // line layer knows as port 1.
    r.connectRate = Trim(line(kConnectRate));
    r.comPort = 1;
  }
  r.userRecordNumber = TextToInt16(line(kUserRecordNumber));
  r.callerIsSysop = r.userRecordNumber == 1 ? 1 : 0;
  r.userName = Trim(line(kRealName));
  r.aliasName = Trim(line(kAlias));
  r.securityLevel = TextToInt32(line(kSecurityLevel));
  r.timeLeftAtEntry = TextToInt16(line(kMinutesLeft));
  // 1 ANSI, 2 AVATAR, 3 RIP and 4 (the most the terminal supports) all take ANSI colour.
  r.ansiGraphics = TextToInt16(line(kEmulation)) >= 1;
  r.nodeNumber = TextToInt16(line(kNodeNumber));

  // What the file does not carry, as DORINFOx.DEF's hosts leave it.
  r.statusLineOn = true;
  r.lockedRate = r.connectRate;
  SetLogonFromClock();
  r.timesOn = 1;
  r.lastCallDate = "01-01-80";
  r.door32Lines = std::move(lines);
}

void WriteDoor32Sys() {
  const CallerRecord& r = callerRecord;
  std::vector<std::string> lines = r.door32Lines;
  lines[kSecurityLevel - 1] = NumberText(r.securityLevel);
  lines[kMinutesLeft - 1] = NumberText(r.timeLeftMinutes);
  WriteDropFileLines(DropFileOpenPath(), lines);
}

}  // namespace lintel
