/*
 * Runs two timed creature waves around the player and steers them by kill counts. Each wave is a
 * coroutine that loops while its game's flag holds: it places a creature from a prefab on an arc,
 * gives it a speed or a launch, and adds it to a list whose length decides whether the next one
 * may come. The kill checks raise the counters, shorten the spawn interval that the running loop
 * reads, and end the wave at the winning count. Counters and lists change through separate calls,
 * so a creature can leave its list without counting as a kill.
 */
#include "arcade/story/cyber_games_manager.h"

#include <algorithm>
#include <cmath>

#include "arcade/story/mini_furbo_controller.h"
#include "arcade/story/mini_sammy_manager.h"
#include "arcade/story/robo_manager.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/achievements.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/media/timeline.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180;
// The most either list holds: 76 from spawning, plus the first batch of furbos.
constexpr size_t kListCapacity = 128;

// Matches by address and keeps the order of the rest. Erasing shifts the later entries, so no loop
// over the same list may lead here while it runs.
void Remove(std::vector<rw::Ref<rw::SceneObject>>& list, const rw::SceneObject* body) {
  auto it = std::find_if(list.begin(), list.end(),
                         [body](const rw::Ref<rw::SceneObject>& r) { return r.get() == body; });
  if (it != list.end()) list.erase(it);
}

bool Finite(rw::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Turned so that its forward axis points from `from` to the player (level with it when they
// coincide).
rw::Quaternion Facing(rw::Vector3 from, rw::Vector3 playerPos) {
  // The height difference is kept, so a fish placed 1 m below the player's point is pitched
  // slightly upwards. The threshold is on the squared length: 1e-8 means closer than 0.0001 m,
  // where there is no usable direction.
  const rw::Vector3 d = playerPos - from;
  if (d.sqrMagnitude() < 1e-8f) return rw::Quaternion::identity();
  return rw::Quaternion::LookRotation(d);
}

}  // namespace

void CyberGamesManager::OnCreate() {
  // Reserving sets no limit. The spawner stops adding at 76, but the first batch of `numObjects`
  // is not checked against that, so a much larger batch would make the list grow.
  allMiniFurbos.reserve(kListCapacity);
  allMiniFish.reserve(kListCapacity);
  if (rw::SceneObject* big = bigFurbo.get()) bigFurboAnimator_ = big->GetComponent<rw::Animator>();
}

// Replaces whatever these three fields held before the start, so the pace and the launch angle
// begin from these numbers.
void CyberGamesManager::OnStart() {
  furboSpawnRate = 0.5f;
  fishSpawnRate = 1;
  shootAngle = 45;
}

rw::Vector3 CyberGamesManager::RandomCircle(rw::Vector3 center, float radius) {
  // The draw is a fraction of a full turn, and sine goes to x and cosine to z, so angles count
  // from +z. A draw of 0.5 is 180 degrees, straight towards -z; 0.25 is 90 degrees, straight
  // towards +x.
  const float ang = world().random().Range(0.25f, 0.75f) * 360 * kDegToRad;
  return {center.x + std::sin(ang) * radius, center.y, center.z + std::cos(ang) * radius};
}

rw::Vector3 CyberGamesManager::RandomSemiCircle(rw::Vector3 center, float radius) {
  // The limits 0.4 and 0.6 are 144 and 216 degrees. At radius 20 a draw of 0.4 gives an offset of
  // about +11.8 in x and -16.2 in z.
  const float ang = world().random().Range(0.4f, 0.6f) * 360 * kDegToRad;
  return {center.x + std::sin(ang) * radius, center.y - 1, center.z + std::cos(ang) * radius};
}

// Splits the launch into a direction, raised `angle` degrees above the horizontal line to the
// target, and a speed from the range formula. For a level target 20 m away at 45 degrees under
// gravity 9.81, the speed is sqrt(20 * 9.81 / 1), about 14 m/s, or 9.9 forward and 9.9 up.
rw::Vector3 CyberGamesManager::BallisticVel(const rw::Transform& target, float angle) const {
  const rw::SceneObject* from = fishSpawn.get();
  const rw::Vector3 origin = from ? from->transform().position() : transform().position();
  // The start point is `fishSpawn`, so the caller has to set that before asking for a velocity.
  rw::Vector3 dir = target.position() - origin;
  const float h = dir.y;
  dir.y = 0;
  const float dist = dir.magnitude();
  const float a = angle * kDegToRad;
  // The height difference is already saved in `h`; y now only carries the tangent of the angle,
  // which gives the direction its elevation.
  dir.y = dist * std::tan(a);
  const float g = world().system<rw::PhysicsWorld>().gravity().magnitude();
  // Negative under the root (or a zero angle) gives NaN or infinity: the caller skips the launch.
  const float vel = std::sqrt((dist + h / std::tan(a)) * g / std::sin(2 * a));
  return dir.normalized() * vel;
}

float CyberGamesManager::SpeedForKills() const {
  // Drawing a number changes the generator, which a const method cannot reach without the cast.
  rw::Random& r = const_cast<CyberGamesManager*>(this)->world().random();
  // The limits belong to the faster band: with 39 kills the range is still 0.25 to 0.3, with 40 it
  // is 0.4 to 0.7.
  if (deadFurboCount < 40) return r.Range(0.25f, 0.3f);
  if (deadFurboCount < 100) return r.Range(0.4f, 0.7f);
  return r.Range(0.7f, 2.0f);
}

// ---- the Furbo game ---------------------------------------------------------------------------

void CyberGamesManager::MakeOneFurbo() {
  rw::SceneObject* centre = player.get();
  if (!centre || !miniFurboTemplate) return;
  const rw::Vector3 playerPos = centre->transform().position();
  const rw::Vector3 at = RandomCircle(playerPos, kFurboRingRadius);
  rw::SceneObject* furbo = world().Instantiate(miniFurboTemplate, at, Facing(at, playerPos));
  if (!furbo) return;
  spawn = furbo;
  furboSpeed = SpeedForKills();
  // The speed is fixed at creation, so furbos already walking keep theirs when the kill count
  // enters a faster band.
  if (auto* c = furbo->GetComponent<MiniFurboController>()) c->speed = furboSpeed;
  allMiniFurbos.push_back(furbo);
}

void CyberGamesManager::MakeFurbos() {
  // Must be set before the routines start, because both loops test it before their first pass.
  furboGameActive = true;
  for (int i = 0; i < numObjects; ++i) MakeOneFurbo();
  // Stopping the earlier routines keeps a second call from leaving two spawners or two laugh loops
  // running.
  StopRoutine(spawnTheFurbos);
  StopRoutine(laughingFurbos);
  spawnTheFurbos = StartRoutine(SpawnFurbos());
  laughingFurbos = StartRoutine(LaughingFurbos());
}

rw::Routine CyberGamesManager::SpawnFurbos() {
  while (furboGameActive) {
    if (static_cast<int>(allMiniFurbos.size()) <= kMostAlive) MakeOneFurbo();
    // The interval is read again on each pass, so a new rate from FurboKillCheck applies once the
    // wait in progress is over.
    co_await rw::Wait(furboSpawnRate);
  }
}

rw::Routine CyberGamesManager::LaughingFurbos() {
  while (furboGameActive) {
    ChooseAFurboToLaugh();
    co_await rw::Wait(world().random().Range(0.5f, 2.0f));
  }
}

void CyberGamesManager::ChooseAFurboToLaugh() {
  if (allMiniFurbos.empty()) return;
  // The result is used as an index, so this relies on the integer Range leaving out its upper end:
  // with 3 furbos it must give 0, 1 or 2.
  furboToLaugh = world().random().Range(0, static_cast<int>(allMiniFurbos.size()));
  if (rw::SceneObject* furbo = allMiniFurbos[static_cast<size_t>(furboToLaugh)].get())
    if (auto* c = furbo->GetComponent<MiniFurboController>()) c->MakeMiniFurboLaugh();
}

void CyberGamesManager::Scream() {
  if (rw::Animator* a = bigFurboAnimator_.get()) a->Play("FurboScream");
  if (rw::SoundSource* s = bigFurboScreamSource.get()) s->Play();
}

void CyberGamesManager::FurboKillCheck() {
  ++deadFurboCount;
  // The tests are for equality and the counter rises by one per call, so each step happens once.
  // Calls after the winning kill match no branch and cannot win again.
  if (deadFurboCount == 40) {
    furboSpawnRate = 0.25f;
    Scream();
  } else if (deadFurboCount == 100) {
    furboSpawnRate = 0.075f;
    Scream();
  } else if (deadFurboCount == kFurboWinKills) {
    // Clearing the flag ends the loops at their next test, and stopping the routines ends the
    // waits they are in.
    furboGameActive = false;
    StopRoutine(spawnTheFurbos);
    StopRoutine(laughingFurbos);
    if (rw::SoundSource* m = furboMusic.get()) m->Stop();
    Scream();
    // Each furbo leaves the list 2 s from now, so this walk does not change it.
    for (const auto& body : allMiniFurbos)
      if (rw::SceneObject* furbo = body.get())
        if (auto* c = furbo->GetComponent<MiniFurboController>()) c->KillTheFurbo();
    world().system<rw::Achievements>().Unlock("furboWin");
    if (rw::TimelinePlayer* t = afterFurbo.get()) t->Play();
    rw::Log("The Furbo game is won");
  }
}

void CyberGamesManager::RemoveFurbo(const rw::SceneObject* body) { Remove(allMiniFurbos, body); }

// ---- the fish game ----------------------------------------------------------------------------

void CyberGamesManager::MakeFish() {
  // There is no first batch here; the fish come one by one from the routine.
  fishGameActive = true;
  StopRoutine(spawnTheFish);
  spawnTheFish = StartRoutine(SpawnFish());
}

void CyberGamesManager::MakeOneFish() {
  rw::SceneObject* centre = player.get();
  rw::SceneObject* target = myTarget.get();
  if (!centre || !target || !fishTemplate) return;
  fishRad = world().random().Range(18.0f, 20.0f);
  const rw::Vector3 playerPos = centre->transform().position();
  const rw::Vector3 at = RandomSemiCircle(playerPos, fishRad);
  rw::SceneObject* fish = world().Instantiate(fishTemplate, at, Facing(at, playerPos));
  if (!fish) return;
  // Has to come before BallisticVel, which measures from `fishSpawn`; otherwise the launch would
  // be worked out from the previous fish.
  fishSpawn = fish;
  allMiniFish.push_back(fish);
  fish->transform().Rotate({45, 0, 0}, true);
  const rw::Vector3 v = BallisticVel(target->transform(), shootAngle);
  if (!Finite(v)) {
    // The target is out of reach at this angle: no launch, and the fish goes back at once.
    if (!badLaunchLogged_)
      rw::LogError(sceneObject().path(), ": a fish cannot reach myTarget at shootAngle ",
                   shootAngle, "; the launch is skipped");
    badLaunchLogged_ = true;
    // Taken off the list before it is destroyed, so the failed fish does not count towards
    // `kMostAlive`.
    RemoveFish(fish);
    world().Destroy(fish);
    return;
  }
  if (auto* body = fish->GetComponent<rw::Rigidbody>()) body->setVelocity(v);
}

rw::Routine CyberGamesManager::SpawnFish() {
  while (fishGameActive) {
    if (static_cast<int>(allMiniFish.size()) <= kMostAlive) MakeOneFish();
    co_await rw::Wait(fishSpawnRate);
  }
}

void CyberGamesManager::FishKillCheck() {
  // Works by equality like FurboKillCheck, so each rate is set once. From kill 60 the 0.05 s
  // interval allows up to about 20 fish a second while the list has room.
  ++deadFishCount;
  if (deadFishCount == 15) {
    fishSpawnRate = 0.6f;
  } else if (deadFishCount == 40) {
    fishSpawnRate = 0.35f;
  } else if (deadFishCount == 60) {
    fishSpawnRate = 0.05f;
  } else if (deadFishCount == kFishWinKills) {
    fishGameActive = false;
    StopRoutine(spawnTheFish);
    if (rw::SoundSource* m = fishMusic.get()) m->Stop();
    // KillTheFish must not call RemoveFish during this walk, since an erase would invalidate the
    // loop's iterator.
    for (const auto& body : allMiniFish)
      if (rw::SceneObject* fish = body.get())
        if (auto* c = fish->GetComponent<MiniSammyManager>()) c->KillTheFish();
    if (rw::TimelinePlayer* t = afterSammy.get()) t->Play();
    rw::Log("The fish game is won");
  }
}

void CyberGamesManager::RemoveFish(const rw::SceneObject* body) { Remove(allMiniFish, body); }

// ---- Orvex ------------------------------------------------------------------------------------

void CyberGamesManager::MakeOrvexLaugh() {
  rw::SoundSource* voice = orvexVoiceSpot.get();
  if (!voice || orvexLaughter.empty()) return;
  if (voice->isPlaying()) return;  // never over a laugh still playing
  // Drawn only after the playing test, so `orvexLaughChoice` keeps naming the laugh being heard.
  orvexLaughChoice = world().random().Range(0, static_cast<int>(orvexLaughter.size()));
  const auto& clip = orvexLaughter[static_cast<size_t>(orvexLaughChoice)];
  voice->setClip(clip);
  // An empty clip entry gives the lights a length of 0.
  if (RoboManager* robot = roboManager.get()) robot->RoboTrashTalkLights(clip ? clip->length() : 0);
  voice->Play();
}

void CyberGamesManager::Validate(rw::Validator& v) const {
  v.Required(miniFurboTemplate, "miniFurboTemplate");
  v.Required(fishTemplate, "fishTemplate");
  v.Required(player, "player");
  v.Required(myTarget, "myTarget");
  v.Required(bigFurbo, "bigFurbo");
  // Tested only when the reference is set, so a missing big Furbo is reported once and not
  // dereferenced.
  if (bigFurbo) v.Check(bigFurbo->GetComponent<rw::Animator>() != nullptr, "bigFurbo",
                        "has no animator for its scream");
  v.Required(bigFurboScreamSource, "bigFurboScreamSource");
  v.Required(furboMusic, "furboMusic");
  v.Required(fishMusic, "fishMusic");
  v.Required(orvexVoiceSpot, "orvexVoiceSpot");
  v.AtLeast(orvexLaughter.size(), 1, "orvexLaughter");
  v.AllSet(orvexLaughter, "orvexLaughter");
  v.Required(afterFurbo, "afterFurbo");
  v.Required(afterSammy, "afterSammy");
  v.Required(roboManager, "roboManager");
  // Zero is allowed: the wave then begins empty and the spawner fills it.
  v.Check(numObjects >= 0, "numObjects", "must not be negative");
  v.Check(sceneObject().name() == kObjectName, "name", "must be \"GamesManager\": creatures find it so");
}
