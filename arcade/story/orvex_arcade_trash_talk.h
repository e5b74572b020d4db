#pragma once
// Orvex's voice in the arcade: lines for the player's air hockey wins and for scoring from the
// cheating spot. A line asked for while the voice still speaks is dropped and the clip on the
// source stays the one playing (the table waits for the length of that clip). While a line plays
// the arcade music is ducked to half, and restored once the voice is quiet.

#include <memory>
#include <vector>

#include "platform/core/world.h"

namespace rw {
class AudioClip;
class SoundSource;
}  // namespace rw
class ArcadeMusicManager;

class OrvexArcadeTrashTalk : public rw::Behaviour {
 public:
  // The first story win.
  std::shared_ptr<rw::AudioClip> winAirHockey;
  // Later wins (and every win in the arcade-only mode): one at random.
  std::vector<std::shared_ptr<rw::AudioClip>> winAirHockeyOtherTimes;
  // The behaviour's own sound source, taken when the object is created.
  rw::Ref<rw::SoundSource> orvexVoice;
  // Entry 0 for the first cheat; entries 1 and up, at random, for later ones.
  std::vector<std::shared_ptr<rw::AudioClip>> cheatingLines;
  bool firstCheat = true;
  rw::Ref<ArcadeMusicManager> arcadeMusicManager;
  // The music is ducked and comes back up when the line ends.
  bool changeAudioBack = false;

  void WinAirFirstTimeHockey();
  void WinAirOtherTimes();
  // The first cheat line once; afterwards one of the later ones. A list too short for the draw
  // says nothing.
  void CheatingTrashTalk();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Say(const std::shared_ptr<rw::AudioClip>& line);
};
