/*
 * Shows the tape index, asks for a volume and shows its listing, over and over until Q. The answer
 * becomes a file name only through VolumeListingPath; a rejected one gives an empty path, and the
 * index follows again after Enter.
 */
#include "app/volume_viewer.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/caller_answer.h"
#include "lintel/console/door_print.h"
#include "lintel/console/prompts.h"
#include "lintel/console/text_file_display.h"
#include "lintel/dropfiles/caller_record.h"
#include "platform/basics/files.h"
#include "platform/basics/text_helpers.h"

namespace reelix {

namespace {

// Device names a caller must never open as a listing.
constexpr std::array<const char*, 4> kDeviceNames = {"CON", "PRN", "AUX", "NUL"};

void Show(std::string path) {
  int16_t pauseAtEnd = 0;
  lintel::ShowTextFile(path, pauseAtEnd);
}

}  // namespace

std::string VolumeListingPath(const std::string& answer) {
  std::string name = lintel::Trim(answer);
  // all_of is true for an empty range, hence the separate empty test. The cast keeps bytes above
  // 127 from reaching isalnum as negative values, which it does not accept.
  bool alphanumeric = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
  if (!alphanumeric) return {};
  // A subdirectory of the door's directory is no listing either.
  if (lintel::IsDirectory(name)) return {};
  // Compared in upper case, so "con" is rejected as CON, while an accepted name keeps the case it
  // was typed in.
  std::string upper = lintel::UpperCase(name);
  for (const char* device : kDeviceNames) {
    if (upper == device) return {};
  }
  return name;
}

void RunVolumeViewer() {
  while (true) {
    Show("VOLUME");
    lintel::NewLines(1);
    lintel::Print("Enter ^Volume^ Number To View? or < Q > to Quit? >", 11, 0, {.centre = 1});
    std::string answer = AskCaller(3);
    if (lintel::UpperCase(answer) == "Q") return;
    Show(VolumeListingPath(answer));
    lintel::PressEnter();
  }
}

}  // namespace reelix
