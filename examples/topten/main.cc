// Top Ten: a small door on Lintel. The caller guesses a number from 1 to
// 100 in at most seven tries; the fewer tries, the higher the score. Scores
// go into a top-ten list that every node shares, the list is written as a
// bulletin the host can show too, and the door shows it before the caller
// leaves. The files lie in the door's directory, where the host starts it.
#include <cstdint>
#include <random>
#include <string>

#include "lintel/console/console_state.h"
#include "lintel/console/door_input.h"
#include "lintel/console/door_print.h"
#include "lintel/console/prompts.h"
#include "lintel/console/screen_control.h"
#include "lintel/dropfiles/caller_record.h"
#include "lintel/extras/ansi_music.h"
#include "lintel/extras/divider_line.h"
#include "lintel/extras/score_bulletin.h"
#include "lintel/extras/top_ten.h"
#include "lintel/lifecycle/door_settings.h"
#include "lintel/lifecycle/door_shutdown.h"
#include "lintel/lifecycle/door_start_up.h"
#include "lintel/lifecycle/run_door.h"

namespace {

constexpr const char* kUsage =
    "Usage: topten CONFIG [--dropfile PATH] [--console WHERE]\n"
    "       topten --check CONFIG | --attach [NODE] | --nodes | --help | --version\n";
constexpr const char* kScores = "TOPTEN.DAT";
constexpr const char* kBulletin = "TOPTEN.BUL";
constexpr int kTries = 7;
// A rising run of notes, played twice: as the caller arrives and for a new
// best score.
constexpr const char* kFanfare = " T180 L8 O3 CEG>C4";

// What the caller typed, as a number; 0 for anything else.
int AskNumber() {
  int16_t maxLength = 3, noTimeLimit = 0, fg = 14, bg = 0;
  lintel::DoorInput(maxLength, noTimeLimit, fg, bg);
  const std::string& answer = lintel::consoleState.lastAnswer;
  if (answer.empty() || answer.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(answer);
}

// The score: 100 for each try left over, 0 when the caller never found it.
int PlayGuessingGame() {
  std::random_device seed;
  const int secret = std::uniform_int_distribution<int>(1, 100)(seed);
  lintel::Print("I am thinking of a number from 1 to 100.", 11, 0, {.lineEnd = 1});
  for (int tries = 1; tries <= kTries; ++tries) {
    lintel::Print("Try " + std::to_string(tries) + " of " + std::to_string(kTries) + ": ", 15, 0);
    const int guess = AskNumber();
    if (guess == secret) {
      lintel::Print("Got it in `" + std::to_string(tries) + "`!", 10, 0, {.lineEnd = 1});
      return 100 * (kTries + 1 - tries);
    }
    lintel::Print(guess < secret ? "Higher." : "Lower.", 12, 0, {.lineEnd = 1});
  }
  lintel::Print("It was " + std::to_string(secret) + ".", 12, 0, {.lineEnd = 1});
  return 0;
}

[[noreturn]] void RunTopTen() {
  lintel::doorSettings.doorName = "Top Ten";
  lintel::doorSettings.doorVersion = " V1.0";
  lintel::doorSettings.usage = "Usage: topten CONFIG [--dropfile PATH] [--console WHERE]";
  lintel::DoorStartUp();
  lintel::CloseConfigFile();
  lintel::DetectAnsi();

  lintel::ClearScreen();
  lintel::Print("{Top Ten{ - guess the number", 15, 0, {.row = 1, .centre = 1});
  lintel::DrawDivider({.row = 2, .column = 1, .length = 80, .fg = 9});
  lintel::NewLines(1);
  if (lintel::AskForMusic()) lintel::SendMusic(kFanfare);
  lintel::NewLines(1);

  const int score = PlayGuessingGame();
  if (score > 0) {
    const int place = lintel::AddTopTenScore(kScores, score, lintel::callerRecord.userName);
    if (place > 0) {
      lintel::Print("Your " + std::to_string(score) + " takes place @" + std::to_string(place) +
                        "@ in the top ten.", 15, 0, {.lineEnd = 1});
    }
    if (place == 1) lintel::SendMusic(kFanfare);
  }
  lintel::WriteScoreBulletin(kScores, kBulletin, "Top Ten Guessers");
  lintel::PressEnter();
  lintel::ShowScoreBulletin(kBulletin);
  lintel::ExitDoor("Y");
}

}  // namespace

int main(int argc, char** argv) {
  return lintel::RunDoor(argc, argv, {.name = "topten", .usage = kUsage, .version = "Top Ten 1.0\n"},
                         RunTopTen);
}
