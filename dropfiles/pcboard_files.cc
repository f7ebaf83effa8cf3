/*
 * Builds the paths of neighbouring files by swapping the tail of a known path, and brings padded
 * or unexpected field bytes to one form. The PCBoard writer compares through the same field
 * functions, so a field counts as changed only when its normalized text differs.
 */
#include "dropfiles/pcboard_files.h"

#include <algorithm>
#include <cctype>

#include "dropfiles/binary_fields.h"
#include "dropfiles/pcboard_layout.h"
#include "platform/basics/text_helpers.h"

namespace lintel {

std::string ReplaceNameEnd(const std::string& path, size_t count, const std::string& end) {
  size_t keep = path.size() - std::min(count, path.size());
  std::string replaced = path.substr(keep);
  // Only the replaced tail decides the case: C:/BBS/users.sys gives C:/BBS/pcboard.sys.
  bool lower = std::none_of(replaced.begin(), replaced.end(),
                            [](unsigned char c) { return std::isupper(c); });
  std::string name = end;
  if (lower) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  return path.substr(0, keep) + name;
}

std::string PcboardSysBesideUsersSys(const std::string& usersSysPath) {
  return ReplaceNameEnd(usersSysPath, 9, "PCBOARD.SYS");
}

std::string NulToBlankTrimmed(const std::string& record, TextField field) {
  std::string text = GetText(record, field);
  // Must precede Trim, which takes off blanks but not NULs.
  std::replace(text.begin(), text.end(), '\0', ' ');
  return Trim(text);
}

std::string GraphicsTextOf(const std::string& pcboardSysRecord) {
  return GetText(pcboardSysRecord, pcboard_sys::kGraphics) == "Y" ? "Y" : "N";
}

}  // namespace lintel
