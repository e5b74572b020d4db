#pragma once
// The cyber world's two waves, on the object named "GamesManager" that every creature and bullet
// looks up by that name.
//
// Furbo game (MakeFurbos, from the big Furbo's timeline): `numObjects` mini furbos at once on the
// far half circle 5 m around `player`, then one more every `furboSpawnRate` s while 75 or fewer
// live, and a random one laughs every 0.5 to 2 s. Speeds come from the kills so far (below 40:
// 0.25..0.3 m/s, below 100: 0.4..0.7, then 0.7..2). Kill 40 and kill 100 make the big Furbo
// scream and quicken the spawns (0.25 s, then 0.075 s); kill 200 wins: spawner and laughs stop,
// the music stops, one last scream, every furbo bursts, "furboWin", and `afterFurbo` plays.
//
// Fish game (MakeFish, from Sammy's timeline): every `fishSpawnRate` s while 75 or fewer live, a
// fish 18 to 20 m away on a 72 degree arc 1 m below `player`, tipped 45 degrees about world x and
// flung along BallisticVel at `myTarget`. Kills 15, 40 and 60 quicken it (0.6, 0.35, 0.05 s);
// kill 120 wins: the spawner and the music stop, every fish bursts and `afterSammy` plays.
// A launch that cannot reach the target at `shootAngle` (a velocity that is not finite) is not
// made: the fish goes back to its pool at once and the content error is logged once.
//
// Creatures that reach the player make Orvex laugh (never over a laugh still playing) and never
// count. Creatures come from the prefabs `miniFurboTemplate` and `fishTemplate` (pooled), and the
// lists keep their capacity, so a warm wave allocates nothing.

#include <memory>
#include <vector>

#include "platform/core/world.h"

namespace rw {
class Animator;
class AudioClip;
class SoundSource;
class TimelinePlayer;
}  // namespace rw
class RoboManager;

class CyberGamesManager : public rw::Behaviour {
 public:
  static constexpr const char* kObjectName = "GamesManager";
  static constexpr int kFurboWinKills = 200;
  static constexpr int kFishWinKills = 120;
  // A spawner adds a creature only while its list holds this many or fewer.
  static constexpr int kMostAlive = 75;
  static constexpr float kFurboRingRadius = 5;
  static constexpr float kEndRemovalSeconds = 2;

  int numObjects = 10;
  const rw::Prefab* miniFurboTemplate = nullptr;
  // The centre of all spawning (its position; the cyber world gives the rig's floor point).
  rw::Ref<rw::SceneObject> player;
  rw::Ref<rw::SceneObject> spawn;  // the last furbo created
  std::vector<rw::Ref<rw::SceneObject>> allMiniFurbos;
  int deadFurboCount = 0;
  float furboSpawnRate = 0.5f;
  // The big Furbo, with an animator whose state "FurboScream" is its scream.
  rw::Ref<rw::SceneObject> bigFurbo;
  rw::Ref<rw::SoundSource> bigFurboScreamSource;
  rw::RoutineHandle spawnTheFurbos;
  rw::RoutineHandle laughingFurbos;
  bool furboGameActive = false;
  float furboSpeed = 0;
  rw::Ref<rw::SoundSource> furboMusic;
  rw::Ref<rw::SoundSource> orvexVoiceSpot;
  std::vector<std::shared_ptr<rw::AudioClip>> orvexLaughter;
  int orvexLaughChoice = 0;
  rw::Ref<rw::TimelinePlayer> afterFurbo;

  const rw::Prefab* fishTemplate = nullptr;
  rw::Ref<rw::SceneObject> fishSpawn;  // the last fish created
  rw::Ref<rw::SceneObject> myTarget;   // furbos walk to it, fish are aimed at it
  float shootAngle = 45;               // degrees
  std::vector<rw::Ref<rw::SceneObject>> allMiniFish;
  int deadFishCount = 0;
  float fishSpawnRate = 1;
  bool fishGameActive = false;
  rw::RoutineHandle spawnTheFish;
  rw::Ref<rw::SoundSource> fishMusic;
  rw::Ref<rw::TimelinePlayer> afterSammy;
  float fishRad = 0;
  rw::Ref<RoboManager> roboManager;
  int furboToLaugh = 0;

  void MakeFurbos();
  void MakeFish();
  // Orvex laughs (unless he already does) and the robot's talk lights burn for the laugh.
  void MakeOrvexLaugh();
  void FurboKillCheck();
  void FishKillCheck();
  void ChooseAFurboToLaugh();
  // A point on the far half circle (angles 90..270 degrees from +z) around `center`.
  rw::Vector3 RandomCircle(rw::Vector3 center, float radius);
  // A point on the 72 degree arc about -z, 1 m below `center`.
  rw::Vector3 RandomSemiCircle(rw::Vector3 center, float radius);
  // The launch velocity from `fishSpawn` to `target` at `angle` degrees of elevation; not finite
  // when the target cannot be reached at that angle.
  rw::Vector3 BallisticVel(const rw::Transform& target, float angle) const;

  // Creatures leave the lists through these (a no-op for one not listed).
  void RemoveFurbo(const rw::SceneObject* body);
  void RemoveFish(const rw::SceneObject* body);

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  rw::Routine SpawnFurbos();
  rw::Routine LaughingFurbos();
  rw::Routine SpawnFish();
  void MakeOneFurbo();
  void MakeOneFish();
  void Scream();
  float SpeedForKills() const;

  rw::Ref<rw::Animator> bigFurboAnimator_;
  bool badLaunchLogged_ = false;
};
