#pragma once
// The arcade's placeholder sounds: four tone-music tracks, Orvex's voice lines spoken by
// espeak-ng saying what each line is for, and the table's sounds. Generated once per process and
// shared by every build of the hall.

#include <array>
#include <memory>
#include <vector>

namespace rw {
class AudioClip;
}

namespace scenes::arcade_assets {

using Clip = std::shared_ptr<rw::AudioClip>;

// Four short tunes of tones, one key each, about 24 s long.
std::array<Clip, 4> MusicTracks();

std::vector<Clip> WelcomeLines();  // five
Clip CompletedGameLine();
std::vector<Clip> AnnoyedGlitchLines();
Clip FirstWinLine();
std::vector<Clip> LaterWinLines();
std::vector<Clip> CheatingLines();  // the first cheat's line, then the later ones

Clip BlowerHum();
Clip GoalHorn();
Clip PuckClack();
Clip ButtonClick();

}  // namespace scenes::arcade_assets
