// Music for terminals that play it: ESC [ M, a tune in BASIC PLAY notation,
// then byte 14. A terminal without music takes ESC [ M as "delete line", so
// a tune goes out only after the caller said yes to the question, and only
// to the caller's line: the local screen and its model see nothing of it.
#pragma once

#include <string_view>

namespace lintel {

inline constexpr std::string_view kMusicQuestion = "Do you want music (Y/N)? ";

// Asks the caller (and the sysop's keyboard, as every input) and keeps the
// answer for the rest of the call: Y or y is yes, anything else no.
// Returns the answer.
bool AskForMusic(std::string_view question = kMusicQuestion);

// The answer kept; no before the question is asked.
bool MusicWanted();

// Whether a tune holds only PLAY notation: the notes A to G, the commands
// O, L, T, P, N and their numbers, # + - for sharps and flats, "." for
// dotted lengths, < and > for octaves, MF MB MN ML MS, and blanks, in either
// case; an empty tune is none. So no tune can end the sequence early or
// carry another code (ESC, a control character, byte 14).
bool ValidTune(std::string_view tune);

// Sends ESC [ M, the tune and byte 14 to the caller when the caller wanted
// music and the tune is valid; returns whether it was sent. Some terminals
// read a first F, B, N, L or S together with that M as a mode command; a
// tune that starts with one of those letters should begin with a blank.
bool SendMusic(std::string_view tune);

}  // namespace lintel
