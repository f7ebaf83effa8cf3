/*
 * Writes the DORINFO drop file from callerRecord: twelve fixed lines, then a thirteenth when one
 * is held. The list is a named vector, not a braced argument, because its length varies.
 */
#include <string>
#include <vector>

#include "dropfiles/caller_record.h"
#include "lifecycle/drop_file_text.h"
#include "lifecycle/write_back.h"
#include "platform/text_helpers.h"

namespace lintel {

void WriteDorinfoDef() {
  const CallerRecord& r = callerRecord;
  // Order carries the meaning. The two numbers get a leading blank when not negative, so a
  // security level of 50 is written as " 50".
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
