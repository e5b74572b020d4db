/*
 * Supplies the arcade's sounds as shared clips in three ways. Music is computed sample by sample
 * in Tune, voice lines go through rw::placeholder::Speech, many of them by way of Lines, and the
 * table's effects are single calls to other rw::placeholder generators. MusicTracks keeps its
 * clips in a function static; the other functions here hold no state and ask the generator at each
 * call. No call depends on another having run first.
 */
#include "scenes/arcade/arcade_assets.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/media/placeholders.h"
#include "platform/media/sound.h"

namespace scenes::arcade_assets {

namespace {

// A tune: one note per beat, each faded in and out so the notes do not click. 0 is a rest.
Clip Tune(const char* name, std::initializer_list<float> notesHz, double beatSeconds, int repeats) {
  const int rate = rw::placeholder::kSampleRate;
  // Rounded down to whole samples once, so every beat has the same length and the tempo cannot
  // drift over the repeats.
  const int beat = static_cast<int>(beatSeconds * rate);
  const int fade = rate / 100;
  std::vector<float> samples;
  // Exactly the number of samples pushed below, so the vector never regrows. Widening to size_t
  // before multiplying keeps long tunes from overflowing int.
  samples.reserve(static_cast<size_t>(beat) * notesHz.size() * static_cast<size_t>(repeats));
  for (int r = 0; r < repeats; ++r)
    for (float hz : notesHz)
      for (int i = 0; i < beat; ++i) {
        // Rises from 0 over the first hundredth of a second, holds at 1, then falls over the last
        // hundredth. With a fade of 480 samples, i = 120 gives 0.25; for a 0.25 s beat about 0.23
        // s stays at full level.
        const float envelope =
            std::min(1.0f, std::min(static_cast<float>(i), static_cast<float>(beat - i)) /
                               static_cast<float>(fade));
        // Counted from the note's own start, so each sine begins at phase zero.
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // A rest still pushes a full beat of zeros; skipping it would pull the later notes
        // forward.
        samples.push_back(hz > 0 ? 0.25f * envelope * std::sin(2 * rw::kPi * hz * t) : 0);
      }
  Clip clip = rw::AudioClip::FromSamples(name, std::move(samples), rate);
  return clip;
}

// Each pair is the clip's name, then the words to speak. Clips come back in list order, which
// CheatingLines relies on to keep the first cheat's line at index 0.
std::vector<Clip> Lines(std::initializer_list<std::pair<const char*, const char*>> lines) {
  std::vector<Clip> out;
  for (const auto& [name, text] : lines) out.push_back(rw::placeholder::Speech(name, text));
  return out;
}

}  // namespace

std::array<Clip, 4> MusicTracks() {
  // Each tune is 16 beats played over and over: 16 x 0.25 s x 6 = 24 s.
  static const std::array<Clip, 4> tracks{
      Tune("ArcadeTrack1", {262, 330, 392, 523, 392, 330, 262, 0, 294, 349, 440, 587, 440, 349, 294, 0},
           0.25, 6),
      Tune("ArcadeTrack2", {220, 0, 262, 330, 220, 0, 196, 247, 220, 0, 262, 330, 392, 330, 262, 0},
           0.25, 6),
      Tune("ArcadeTrack3", {392, 392, 440, 494, 523, 0, 494, 440, 392, 330, 294, 330, 392, 0, 0, 0},
           0.25, 6),
      Tune("ArcadeTrack4", {147, 220, 294, 220, 175, 262, 349, 262, 196, 294, 392, 294, 220, 330, 440, 0},
           0.25, 6)};
  // Copies four pointers, not the audio: every caller holds the same clips, so a change made to
  // one is heard everywhere.
  return tracks;
}

std::vector<Clip> WelcomeLines() {
  return Lines({
      {"Orvex_Welcome1", "Welcome line one. Orvex greets the player who has just come into the arcade."},
      {"Orvex_Welcome2", "Welcome line two. Orvex tells the player that every cabinet here is his."},
      {"Orvex_Welcome3", "Welcome line three. Orvex dares the player to beat him at air hockey."},
      {"Orvex_Welcome4", "Welcome line four. Orvex wonders aloud why the player is still here."},
      {"Orvex_Welcome5", "Welcome line five. Orvex's last welcome, bored of waiting."},
  });
}

Clip CompletedGameLine() {
  return rw::placeholder::Speech(
      "Orvex_StoryComplete", "Completed game line. Orvex admits the player has beaten the arcade.");
}

std::vector<Clip> AnnoyedGlitchLines() {
  return Lines({{"Orvex_Annoyed1", "Annoyed glitch line. Orvex stutters after a circuit is destroyed."}});
}

Clip FirstWinLine() {
  return rw::placeholder::Speech(
      "Orvex_FirstWin",
      "First air hockey win. Orvex is outraged and the prize compartment opens.");
}

std::vector<Clip> LaterWinLines() {
  return Lines({
      {"Orvex_LaterWin1", "Later air hockey win, line one. Orvex calls it luck."},
      {"Orvex_LaterWin2", "Later air hockey win, line two. Orvex demands a rematch."},
      {"Orvex_LaterWin3", "Later air hockey win, line three. Orvex blames the table."},
  });
}

std::vector<Clip> CheatingLines() {
  return Lines({
      {"Orvex_Cheat1", "First cheat. Orvex catches the player scoring from his end of the table."},
      {"Orvex_Cheat2", "Later cheat, line one. Orvex says he saw that again."},
      {"Orvex_Cheat3", "Later cheat, line two. Orvex says cheaters never win."},
  });
}

Clip BlowerHum() {
  return rw::placeholder::Noise("AirHockeyBlower", 2.0, 0.08f, 7);
}

Clip GoalHorn() {
  return rw::placeholder::Chord("AirHockeyGoal", 0.6, {523, 659, 784});
}

Clip PuckClack() {
  return rw::placeholder::Tone("AirHockeyClack", 0.05, 1800, 0.6f);
}

// The basketball cabinet's start button plays this too, despite the clip's name, so a new sound
// here changes both.
Clip ButtonClick() {
  return rw::placeholder::Tone("PuckReturnClick", 0.08, 1200);
}

}  // namespace scenes::arcade_assets
