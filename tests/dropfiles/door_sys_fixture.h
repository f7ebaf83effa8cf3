// A DOOR.SYS of 52 lines in the form the write-back gives them, so that a
// read and an unchanged write-back reproduce it byte for byte.
#pragma once

#include <string>
#include <vector>

namespace lintel {

// Index 0 is line 1.
inline std::vector<std::string> DoorSysFixture() {
  return {"COM2:", "19200", "8", "3", "38400", "Y", "N", "Y", "N", "JOHN DOE",
          "SPRINGFIELD, IL", "217-555-0199", "217-555-0100", "SECRET", "110", "321", "05-14-91",
          "2700", "45", "GR", "24", "Y", "1,2,3", "0", "12-31-95", "2", "Z", "5", "17", "120",
          "2048", "01-02-60", "C:\\BBS\\", "C:\\BBS\\GEN\\", "SYSOP SAM", "JD", "02:30", "Y",
          "line 39", "N", "7", "0", "03-01-94", "10:35", "09:12", "10", "2", "1500", "3000.5",
          "Likes tapes", "4", "6"};
}

inline std::string DoorSysText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace lintel
