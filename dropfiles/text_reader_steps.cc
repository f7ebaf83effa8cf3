/*
 * Two steps for text drop-file readers: one checks the file's length, the other fills both logon
 * fields of callerRecord from one clock text.
 */
#include "dropfiles/text_reader_steps.h"

#include <string>

#include "dropfiles/drop_file_readers.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/machine/time_of_day.h"

namespace lintel {

void EndIfShorterThan12Bytes(TextFileReader& file) {
  if (FileLength(DropFileOpenPath()) >= 12) return;
  file.Close();
  EndOnShortDropFile("Error reading " + callerRecord.dropFilePath, 3, true);
}

void SetLogonFromClock() {
  std::string hhmm = TimeText().substr(0, 5);
  callerRecord.logonTimeText = hhmm;
  // "13:45" gives 13 * 60 + 45 = 825.
  callerRecord.logonMinute = static_cast<int16_t>(TextToInt16(hhmm.substr(0, 2)) * 60 + TextToInt16(hhmm.substr(3, 2)));
}

}  // namespace lintel
