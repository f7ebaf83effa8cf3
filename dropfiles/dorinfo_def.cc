#include "dropfiles/dorinfo_def.h"

#include <string>
#include <vector>

#include "dropfiles/drop_file_lines.h"
#include "dropfiles/drop_file_text.h"
#include "dropfiles/text_reader_steps.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/files.h"
#include "platform/basics/text_helpers.h"

namespace lintel {

namespace {

// The lines, counted from 1, as the reader takes them and the writer puts
// them back: 12 fixed lines and an optional 13th.
enum DorinfoLine : size_t {
  kBbsName = 1,
  kSysopFirstName = 2,
  kSysopLastName = 3,
  kComPort = 4,
  kBaud = 5,
  kNetwork = 6,
  kFirstName = 7,
  kLastName = 8,
  kCity = 9,
  kGraphics = 10,
  kSecurityLevel = 11,
  kMinutesLeft = 12,
  kLine13 = 13,  // optional
};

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
  DropFileLines lines(file);

  r.bbsName = lines.Line(kBbsName);
  r.sysopFirstName = lines.Line(kSysopFirstName);
  r.sysopLastName = lines.Line(kSysopLastName);
  r.comPortText = lines.Line(kComPort);
  r.dorinfoBaudText = lines.Line(kBaud);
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

  r.networkText = lines.Line(kNetwork);
  r.firstName = lines.Line(kFirstName);
  r.lastName = lines.Line(kLastName);
  r.city = lines.Line(kCity);
  r.graphicsText = lines.Line(kGraphics);
  size_t first = r.graphicsText.find_first_not_of(' ');
  r.ansiGraphics = (first == std::string::npos ? "" : r.graphicsText.substr(first)) != "0";
  r.securityLevel = TextToInt32(lines.Line(kSecurityLevel));
  r.timeLeftAtEntry = TextToInt16(lines.Line(kMinutesLeft));
  r.userName = r.firstName + " " + r.lastName;
  r.layoutLinesRead = lines.Has(kLine13) ? kLine13 : kMinutesLeft;
  if (r.layoutLinesRead == kLine13) r.dorinfoLine13 = lines.Line(kLine13);
  r.linesAfterLayout = lines.Rest();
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
  std::vector<std::string> line(kLine13 + 1);  // line[1] to line[13]
  line[kBbsName] = Trim(r.bbsName);
  line[kSysopFirstName] = r.sysopFirstName;
  line[kSysopLastName] = r.sysopLastName;
  line[kComPort] = r.localMode ? "COM0" : r.comPortText;
  line[kBaud] = r.dorinfoBaudText;
  line[kNetwork] = r.networkText;
  line[kFirstName] = r.firstName;
  line[kLastName] = r.lastName;
  line[kCity] = r.city;
  line[kGraphics] = r.graphicsText;
  line[kSecurityLevel] = NumberWithBlank(r.securityLevel);
  line[kMinutesLeft] = NumberWithBlank(r.timeLeftMinutes);
  line[kLine13] = r.dorinfoLine13;
  // A file read without line 13 goes back without it.
  WriteDropFileLines(DropFileOpenPath(), LinesBack(line, r.layoutLinesRead, r.linesAfterLayout));
}

}  // namespace lintel
