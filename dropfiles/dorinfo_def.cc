#include "dropfiles/dorinfo_def.h"

#include <string>
#include <vector>

#include "dropfiles/caller_record.h"
#include "dropfiles/drop_file_text.h"
#include "dropfiles/text_reader_steps.h"
#include "platform/files.h"
#include "platform/text_helpers.h"

namespace lintel {

namespace {

// The x of DORINFOx.DEF: the 8th of the path's last 12 characters; node 1
// when it is 0 or no digit (DORINFO.DEF).
int16_t NodeOfFileName(const std::string& path) {
  std::string last12 = path.size() > 12 ? path.substr(path.size() - 12) : path;
  if (last12.size() < 8 || last12[7] < '1' || last12[7] > '9') return 1;
  return static_cast<int16_t>(last12[7] - '0');
}

}  // namespace

void ReadDorinfoDef() {
  CallerRecord& r = callerRecord;
  r.dropFileKind = DropFileKind::DorinfoDef;
  TextFileReader file(DropFileOpenPath());
  EndIfShorterThan12Bytes(file);

  r.bbsName = file.NextLine();
  r.sysopFirstName = file.NextLine();
  r.sysopLastName = file.NextLine();
  r.comPortText = file.NextLine();
  r.dorinfoBaudText = file.NextLine();
  // "2400 BAUD,N,8,1": the rate is the text before the first blank.
  size_t blank = r.dorinfoBaudText.find(' ');
  if (blank != std::string::npos) r.connectRate = r.dorinfoBaudText.substr(0, blank);

  // COM0 is how these hosts mark a call at the local keyboard, which only
  // the sysop makes.
  r.comPort = 1;
  if (r.comPortText == "COM0") {
    r.connectRate = "LOCAL";
    r.callerIsSysop = 1;
  }
  for (int16_t port = 1; port <= 4; ++port) {
    if (r.comPortText == "COM" + std::to_string(port)) r.comPort = port;
  }

  r.networkText = file.NextLine();
  r.firstName = file.NextLine();
  r.lastName = file.NextLine();
  r.city = file.NextLine();
  r.graphicsText = file.NextLine();
  size_t first = r.graphicsText.find_first_not_of(' ');
  r.ansiGraphics = (first == std::string::npos ? "" : r.graphicsText.substr(first)) != "0";
  r.securityLevel = TextToInt32(file.NextLine());
  r.timeLeftAtEntry = TextToInt16(file.NextLine());
  r.userName = r.firstName + " " + r.lastName;
  if (!file.AtEnd()) r.dorinfoLine13 = file.NextLine();
  file.Close();

  r.nodeNumber = NodeOfFileName(r.dropFilePath);
  r.statusLineOn = true;
  r.lockedRate = r.connectRate;
  SetLogonFromClock();
  r.timesOn = 1;
  r.lastCallDate = "01-01-80";
}

void WriteDorinfoDef() {
  const CallerRecord& r = callerRecord;
  std::vector<std::string> lines = {
      Trim(r.bbsName),
      r.sysopFirstName,
      r.sysopLastName,
      r.localMode ? "COM0" : r.comPortText,
      r.dorinfoBaudText,
      r.networkText,
      r.firstName,
      r.lastName,
      r.city,
      r.graphicsText,
      NumberWithBlank(r.securityLevel),
      NumberWithBlank(r.timeLeftMinutes),
  };
  // A file read without line 13 goes back without it.
  if (!r.dorinfoLine13.empty()) lines.push_back(r.dorinfoLine13);
  WriteDropFileLines(DropFileOpenPath(), lines);
}

}  // namespace lintel
