/*
 * Sorts the bytes from the line, one per call, into keys and parts of escape sequences. The state
 * passed in carries over between calls, so a sequence may arrive split over several reads.
 */
#include "lintel/console/caller_escapes.h"

namespace lintel {

namespace {

constexpr int kEsc = 27;

bool ParameterOrIntermediate(int code) { return code >= 0x20 && code <= 0x3F; }
bool FinalByte(int code) { return code >= 0x40 && code <= 0x7E; }

// A byte outside any sequence: an ESC starts one, anything else is a key.
bool Outside(CallerEscape& state, int code) {
  if (code == kEsc) {
    state = CallerEscape::Esc;
    return false;
  }
  state = CallerEscape::None;
  return true;
}

}  // namespace

bool CallerKeyOutsideEscape(CallerEscape& state, int code) {
  switch (state) {
    case CallerEscape::None:
      return Outside(state, code);
    case CallerEscape::Esc:
      if (code == '[') {
        state = CallerEscape::Bracket;
        return false;
      }
      if (code == 'O') {
        state = CallerEscape::Body;
        return false;
      }
      return Outside(state, code);
    case CallerEscape::Bracket:
      // '[' is also a final byte, so it is tested first: in ESC [ [ A the A would otherwise count
      // as a key.
      if (code == '[') {
        state = CallerEscape::Letter;
        return false;
      }
      [[fallthrough]];
    case CallerEscape::Body:
      if (ParameterOrIntermediate(code)) {
        state = CallerEscape::Body;
        return false;
      }
      if (FinalByte(code)) {
        state = CallerEscape::None;
        return false;
      }
      // A control byte breaks the sequence off: ENTER (13) after ESC [ 5 counts as a key, and ESC
      // starts anew.
      return Outside(state, code);
    case CallerEscape::Letter:
      if (FinalByte(code)) {
        state = CallerEscape::None;
        return false;
      }
      return Outside(state, code);
  }
  return Outside(state, code);
}

}  // namespace lintel
