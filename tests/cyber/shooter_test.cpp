// The cyber world's shooter: the two waves, their steps and kill counts, creatures that reach the
// player, the fish's ballistic launch, the guns' fire and the bullets' first contact, and the gun
// hand-out.

#include <cmath>

#include "arcade/story/bullet_behavior.h"
#include "arcade/story/gun_pick_up.h"
#include "arcade/story/rotate_cyber_object.h"
#include "platform/media/achievements.h"
#include "platform/media/visuals.h"
#include "tests/cyber/shooter_fixture.h"

namespace cyber_testing {
namespace {

// Neither the reference nor the component is checked, so the body must still be alive and be a
// furbo.
MiniFurboController& Furbo(const rw::Ref<rw::SceneObject>& body) {
  return *body->GetComponent<MiniFurboController>();
}

TEST_F(Arena, TheFirstFurbosStandOnTheFarHalfCircleFacingThePlayerAndTheWaveStopsGrowingAt76) {
  Build();
  // Far away, so no furbo reaches the player while the list fills.
  target->transform().setPosition({0, 0, -400});
  m->MakeFurbos();
  // The batch, and the spawner's first furbo at once.
  ASSERT_EQ(m->allMiniFurbos.size(), 11u);
  // The ring is centred on the rig, not on the target, which is why moving the target far away
  // leaves these distances unchanged.
  const Vector3 centre = m->player->transform().position();
  for (const auto& body : m->allMiniFurbos) {
    const Vector3 at = body->transform().position();
    EXPECT_NEAR(Vector3::Distance(at, centre), CyberGamesManager::kFurboRingRadius, 1e-3f);
    EXPECT_LE(at.z, centre.z + 1e-3f);  // the half circle away from +z
    const Vector3 toPlayer = (centre - at).normalized();
    // A dot product above 0.999 allows a facing error of about 2.5 degrees.
    EXPECT_GT(Vector3::Dot(body->transform().forward(), toPlayer), 0.999f);
    EXPECT_GE(Furbo(body).speed, 0.25f);
    EXPECT_LE(Furbo(body).speed, 0.3f);
  }
  // Just over one interval of 0.5 s, so exactly one more furbo joins the eleven.
  player->Advance(0.51);
  EXPECT_EQ(m->allMiniFurbos.size(), 12u);
  // 40 s at 0.5 s each would be room for 80 more furbos, 92 in all, so a count of 76 shows that
  // the cap held and not that time ran out.
  player->Advance(40);
  EXPECT_EQ(m->allMiniFurbos.size(), 76u);
  EXPECT_FLOAT_EQ(m->furboSpawnRate, 0.5f);
}

TEST_F(Arena, FurboKillsStepTheSpawnRateAndTheSpeedAndTheBigFurboScreams) {
  Build();
  target->transform().setPosition({0, 0, -400});
  m->MakeFurbos();
  struct Step {
    int kills;
    float rate, slowest, fastest;
    bool screams;
  };
  // The rows of 39 and 99 stand one kill below a step, to show that nothing changes early. The
  // counts add up from row to row: the second row needs one more kill, the third 59 more.
  const Step steps[] = {{39, 0.5f, 0.25f, 0.3f, false},
                        {40, 0.25f, 0.4f, 0.7f, true},
                        {99, 0.25f, 0.4f, 0.7f, false},
                        {100, 0.075f, 0.7f, 2.0f, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.kills);
    // The scream is cleared before each row, so one that is seen comes from this row's kills and
    // not from an earlier step.
    m->bigFurboScreamSource->Stop();
    m->bigFurbo->GetComponent<rw::Animator>()->Play("Idle");
    while (m->deadFurboCount < s.kills) m->FurboKillCheck();
    EXPECT_FLOAT_EQ(m->furboSpawnRate, s.rate);
    EXPECT_EQ(m->bigFurboScreamSource->isPlaying(), s.screams);
    EXPECT_EQ(m->bigFurbo->GetComponent<rw::Animator>()->IsInState("FurboScream"), s.screams);
    // Room for the next furbo, then its speed comes from the kills so far.
    for (const auto& body : m->allMiniFurbos) Furbo(body).KillTheFurbo();
    // Longer than the slowest spawn interval, so a wait begun at the old rate is over. The
    // interval after it brings a furbo whose speed was chosen after the step. The rows also rely
    // on KillTheFurbo adding no kills: if the first row's eleven furbos counted, 39 would become
    // 50 and the step at 40 would be passed unseen.
    player->Advance(2.1);
    player->Advance(s.rate + 0.02);
    ASSERT_TRUE(m->spawn);
    EXPECT_GE(Furbo(m->spawn).speed, s.slowest);
    EXPECT_LE(Furbo(m->spawn).speed, s.fastest);
  }
}

TEST_F(Arena, AShotFurboBurstsCountsOnceAndLeavesTheList) {
  Build();
  target->transform().setPosition({0, 0, -400});
  m->MakeFurbos();
  player->Frames(1);
  // A Ref and not a raw pointer, because the test goes on asking about the furbo after it may have
  // left the scene.
  const rw::Ref<rw::SceneObject> victim = m->allMiniFurbos.front();
  const Vector3 aimAt = victim->transform().position() + Vector3{0, 0.2f, 0};
  const Vector3 hand = player->kRightHandRest + Vector3{0, 0.3f, 0.2f};
  Aim(Hand::Right, hand, aimAt);
  // The hand's new pose gets two frames to take effect before the trigger is pulled.
  player->Frames(2);
  player->SetIndexTrigger(Hand::Right, 1);
  player->Frames(1);
  EXPECT_EQ(BulletsFlying(), 1);  // the press fires at once
  player->Advance(0.3);           // before the automatic shot: one bullet, one hit
  player->SetIndexTrigger(Hand::Right, 0);
  player->Advance(0.5);
  EXPECT_EQ(m->deadFurboCount, 1);
  // The burst body stays in the scene for a while after the hit, so its state can still be read
  // here.
  ASSERT_TRUE(victim);
  MiniFurboController& f = Furbo(victim);
  EXPECT_FALSE(f.canHit);
  EXPECT_FALSE(f.moveFurbo);
  // The whole body's collider goes off while the parts' rigidbodies come on, so the pieces move on
  // their own.
  EXPECT_FALSE(victim->GetComponent<rw::SphereCollider>()->enabled());
  for (const auto& part : f.furboParts) EXPECT_TRUE(part->GetComponent<rw::Rigidbody>()->enabled());
  // About 0.86 s have passed since MakeFurbos, so the spawner has made its first furbo at once and
  // one more at 0.5 s; the next is due at 1 s.
  EXPECT_EQ(m->allMiniFurbos.size(), 10u + 2u - 1u);  // batch, two spawned, one gone
  for (const auto& body : m->allMiniFurbos) EXPECT_NE(body.get(), victim.get());
  // A second hit on the pieces, and the game's end, do not count or burst it again.
  f.KillTheFurbo();
  EXPECT_EQ(m->deadFurboCount, 1);
  player->Advance(3);
  EXPECT_FALSE(victim);  // back in its pool
}

TEST_F(Arena, FurbosThatReachThePlayerMakeOrvexLaughOnceAndNeverCount) {
  Build();
  m->numObjects = 2;
  m->MakeFurbos();
  // Only the furbos present now are sped up. Those spawned during the wait keep their slow walk
  // and are still on their way at the end.
  for (const auto& body : m->allMiniFurbos) Furbo(body).speed = 2;
  player->Advance(3.2);
  // Reaching the player removes a furbo without a kill, so letting them through cannot win the
  // game.
  EXPECT_EQ(m->deadFurboCount, 0);
  EXPECT_TRUE(m->orvexVoiceSpot->isPlaying());
  // Both arrived within the first laugh: one laugh only, the clip the first one chose.
  EXPECT_EQ(m->orvexVoiceSpot->clip(), m->orvexLaughter[static_cast<size_t>(m->orvexLaughChoice)]);
  EXPECT_LT(m->orvexVoiceSpot->time(), 1.5f);
  for (const auto& body : m->allMiniFurbos)
    EXPECT_GT(Vector3::Distance(body->transform().position(), rw::Vector3::zero()), 0.5f);
}

TEST_F(Arena, The200thShotWinsTheFurboGame) {
  Build();
  target->transform().setPosition({0, 0, -400});
  m->MakeFurbos();
  player->Frames(1);
  while (m->deadFurboCount < CyberGamesManager::kFurboWinKills - 1) m->FurboKillCheck();
  // The count now stands one short of the win, so the last kill comes from a real bullet and the
  // whole path from trigger to victory is run.
  const rw::Ref<rw::SceneObject> victim = m->allMiniFurbos.front();
  const Vector3 hand = player->kRightHandRest + Vector3{0, 0.3f, 0.2f};
  Aim(Hand::Right, hand, victim->transform().position() + Vector3{0, 0.2f, 0});
  player->Frames(2);
  // Started by hand, since the check that the win stops the music would mean nothing if it had
  // never played.
  m->furboMusic->Play();
  player->SetIndexTrigger(Hand::Right, 1);
  // Shorter than the 0.35 s between automatic shots, so the press fires one bullet.
  player->Advance(0.3);
  player->SetIndexTrigger(Hand::Right, 0);
  player->Advance(0.3);
  EXPECT_EQ(m->deadFurboCount, CyberGamesManager::kFurboWinKills);
  EXPECT_FALSE(m->furboGameActive);
  // Both routines must end with the game, or furbos would keep spawning and laughing after the
  // win.
  EXPECT_FALSE(m->spawnTheFurbos.running());
  EXPECT_FALSE(m->laughingFurbos.running());
  EXPECT_FALSE(m->furboMusic->isPlaying());
  EXPECT_EQ(m->afterFurbo->state(), rw::TimelineState::Playing);
  EXPECT_TRUE(world().system<rw::Achievements>().IsUnlocked("furboWin"));
  // An empty list would let the loop below pass without checking a single furbo.
  ASSERT_FALSE(m->allMiniFurbos.empty());
  for (const auto& body : m->allMiniFurbos) EXPECT_FALSE(Furbo(body).canHit);
  // The win leaves the remaining furbos listed while they burst; the list empties after about 2 s,
  // and the bodies leave the scene later.
  player->Advance(2.1);
  EXPECT_TRUE(m->allMiniFurbos.empty());
  player->Advance(3);
  EXPECT_TRUE(world().FindAllOfKind<MiniFurboController>().empty());
}

TEST_F(Arena, AFishIsFlungAlongABallisticArcThroughTheTarget) {
  Build();
  m->MakeFish();
  ASSERT_EQ(m->allMiniFish.size(), 1u);
  rw::SceneObject* fish = m->fishSpawn.get();
  const Vector3 start = fish->transform().position();
  const Vector3 centre = m->player->transform().position();
  EXPECT_NEAR(start.y, centre.y - 1, 1e-4f);
  // The start is lifted to the rig's height first, so r is the distance along the ground and
  // leaves out the drop of 1.
  const float r = Vector3::Distance({start.x, centre.y, start.z}, centre);
  EXPECT_GE(r, 18.0f);
  EXPECT_LE(r, 20.0f);
  EXPECT_NEAR(m->fishRad, r, 1e-3f);
  EXPECT_LT(start.z, centre.z);
  const Vector3 v = fish->GetComponent<rw::Rigidbody>()->velocity();
  // The angle between the velocity and its own flat part is the climb of the launch, which should
  // match the manager's shootAngle.
  EXPECT_NEAR(Vector3::Angle({v.x, 0, v.z}, v), 45, 0.1f);
  // The closest the fish comes to the target on its way.
  rw::Ref<rw::SceneObject> ref = fish;
  float closest = 1e9f;
  // The fish may burst or leave the scene in mid-flight, so the Ref and canHit are tested before
  // each step; the 4 s limit ends the loop if it never hits anything.
  while (ref && ref->GetComponent<MiniSammyManager>()->canHit && world().time().time < 4) {
    closest = std::min(closest, Vector3::Distance(ref->transform().position(),
                                                  target->transform().position()));
    player->Steps(1);
  }
  // The flight ends at first contact with the player's body, so the fish's centre need not reach
  // the target exactly.
  EXPECT_LT(closest, 0.6f);
  // It flew into the player's body: a splat and a laugh, no kill.
  EXPECT_EQ(m->deadFishCount, 0);
  EXPECT_TRUE(m->orvexVoiceSpot->isPlaying());
}

TEST_F(Arena, ALaunchThatCannotReachTheTargetIsSkipped) {
  Build();
  struct Case {
    const char* what;
    Vector3 targetAt;
    float angle;
  };
  // In the second case the target is higher than the spawn point, and a launch at 0 degrees can
  // never climb to it.
  const Case cases[] = {{"far below the spawn", {0, -60, 0}, 45}, {"a flat launch", {0, 1, 0}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    target->transform().setPosition(c.targetAt);
    m->shootAngle = c.angle;
    m->MakeFish();
    // Slightly more than the opening interval of 1 s, so the spawner's repeated attempt is covered
    // as well as the first one.
    player->Advance(1.05);
    // The game is switched off and a full interval passes before the next case calls MakeFish
    // again.
    m->fishGameActive = false;
    player->Advance(1.05);
    EXPECT_TRUE(m->allMiniFish.empty());
    // A refused launch must leave no fish behind in the scene either, not just none in the list.
    EXPECT_TRUE(world().FindAllOfKind<MiniSammyManager>().empty());
    // A launch speed that has no solution would show up as a velocity that is not a finite number,
    // so each body in the scene is checked and named if it fails.
    for (auto* body : world().FindAllOfKind<rw::Rigidbody>())
      EXPECT_TRUE(Finite(body->velocity())) << body->sceneObject().path();
    m->shootAngle = 45;
  }
}

TEST_F(Arena, FishKillsStepTheRateAndThe120thWinsTheFishGame) {
  Build();
  m->MakeFish();
  // 14 is one kill below the first step and keeps the opening rate; the others sit exactly on
  // their steps.
  const std::pair<int, float> steps[] = {{14, 1}, {15, 0.6f}, {40, 0.35f}, {60, 0.05f}};
  for (auto [kills, rate] : steps) {
    while (m->deadFishCount < kills) m->FishKillCheck();
    EXPECT_FLOAT_EQ(m->fishSpawnRate, rate) << kills;
  }
  // The kill loops take no game time, so the spawner gets 0.2 s here. There must be fish alive for
  // the checks after the win to mean anything.
  player->Advance(0.2);
  ASSERT_FALSE(m->allMiniFish.empty());
  m->fishMusic->Play();
  while (m->deadFishCount < CyberGamesManager::kFishWinKills) m->FishKillCheck();
  EXPECT_FALSE(m->fishGameActive);
  EXPECT_FALSE(m->spawnTheFish.running());
  EXPECT_FALSE(m->fishMusic->isPlaying());
  EXPECT_EQ(m->afterSammy->state(), rw::TimelineState::Playing);
  // Fish alive at the win vanish at once and can no longer be touched, yet they stay listed until
  // their removal about 2 s later.
  for (const auto& body : m->allMiniFish) {
    const MiniSammyManager& fish = *body->GetComponent<MiniSammyManager>();
    EXPECT_FALSE(fish.canHit);
    EXPECT_FALSE(body->GetComponent<rw::BoxCollider>()->enabled());
    EXPECT_FALSE(body->GetComponent<rw::Renderer>()->enabled());
  }
  player->Advance(2.1);
  EXPECT_TRUE(m->allMiniFish.empty());
}

TEST_F(Arena, EveryPressFiresAtOnceAndHoldingFiresEvery035Seconds) {
  Build(40);
  // Shoot at the open sky, so bullets live their 2 s.
  Aim(Hand::Right, player->kRightHandRest + Vector3{0, 0.3f, 0.2f}, {0, 20, 30});
  player->Frames(2);
  player->SetIndexTrigger(Hand::Right, 1);
  player->Frames(1);
  EXPECT_EQ(BulletsFlying(), 1);
  EXPECT_TRUE(rightGun->autoShootCheck);
  // With the frame before it this reaches about 0.37 s after the press, just past the first
  // automatic shot. The next wait ends near 0.72 s, past the shot at 0.70 and well before the one
  // due at 1.05.
  player->Advance(0.36);
  EXPECT_EQ(BulletsFlying(), 2);
  player->Advance(0.35);
  EXPECT_EQ(BulletsFlying(), 3);
  player->SetIndexTrigger(Hand::Right, 0);
  player->Frames(1);
  EXPECT_FALSE(rightGun->autoShootCheck);
  player->Advance(0.1);
  player->SetIndexTrigger(Hand::Right, 1);
  player->Frames(1);
  EXPECT_EQ(BulletsFlying(), 4);  // within 0.35 s of the last shot, still at once
  player->SetIndexTrigger(Hand::Right, 0);
  // Longer than one interval, so an automatic shot that outlived the release would show. Only
  // about 1.4 s have passed since the first press, less than a bullet's 2 s, so the count is still
  // the number of shots fired.
  player->Advance(0.5);
  EXPECT_EQ(BulletsFlying(), 4);
  // The left trigger works the left gun only.
  player->SetIndexTrigger(Hand::Left, 1);
  player->Frames(1);
  EXPECT_EQ(BulletsFlying(), 5);
  EXPECT_TRUE(leftGun->autoShootCheck);
  EXPECT_FALSE(rightGun->autoShootCheck);
}

TEST_F(Arena, APlayersBulletPassesGunsAndBurstsOnItsFirstOtherContact) {
  Build(40);
  rw::World& w = world();
  // Makes a box that stands still, differing only in name, tag and place, so the bullet's
  // different reactions come from the tag.
  auto solid = [&](const char* name, const char* tag, Vector3 at) {
    rw::SceneObject* o = w.CreateObject(name);
    o->setTag(tag);
    o->transform().setPosition(at);
    o->AddComponent<rw::BoxCollider>()->setSize({2, 2, 0.2f});
    return o;
  };
  solid("SpareGun", "Gun", {0, 5, 3});
  rw::SceneObject* wall = solid("Wall", "Untagged", {3, 5, 2.8f});
  // The quarter turn makes the wall thin along x: it fills x from 2.9 to 3.1 and z from 1.8 to
  // 3.8, across the bullet's second path.
  wall->transform().setEulerAngles({0, 90, 0});
  rw::SceneObject* bullet = w.Instantiate(scenes::kCyberBulletPrefab, {0, 5, 1}, Quaternion::identity());
  rw::Ref<rw::SceneObject> ref = bullet;
  bullet->GetComponent<rw::Rigidbody>()->setVelocity({0, 0, 10});
  BulletBehavior& b = *bullet->GetComponent<BulletBehavior>();
  // The gun's near face is at z 2.9, so from z 1 at speed 10 the bullet needs about 0.19 s.
  player->Advance(0.3);  // onto the gun, which stops it
  EXPECT_FALSE(b.collideOnce);
  EXPECT_TRUE(b.bulletMesh->GetComponent<rw::Renderer>()->enabled());
  // The gun has stopped the bullet, so it is sent off again sideways. The wall's face is 2.9 away,
  // about 0.29 s at this speed, which leaves the burst only just begun when it is checked.
  bullet->GetComponent<rw::Rigidbody>()->setVelocity({10, 0, 0});
  player->Advance(0.35);  // into the wall
  ASSERT_TRUE(ref);
  EXPECT_TRUE(b.collideOnce);
  EXPECT_FALSE(b.bulletMesh->GetComponent<rw::Renderer>()->enabled());
  EXPECT_TRUE(b.particleBlast->GetComponent<rw::ParticleSystem>()->isPlaying());
  // The bullet outlives its contact briefly so that the blast can be seen, then leaves the scene.
  player->Advance(0.25);
  EXPECT_FALSE(ref);
}

TEST_F(Arena, ThePedestalGunGoesToTheHandWhoseHolderItHangsUnder) {
  Build();
  rw::World& w = world();
  struct Case {
    const char* holder;
    bool taken, right;
  };
  // The holder's name alone decides the outcome; under any other name, here Shelf, the gun must
  // stay where it is and nothing may change.
  for (const Case& c : {Case{"RightHand", true, true}, Case{"LeftHand", true, false},
                        Case{"Shelf", false, false}}) {
    SCOPED_TRACE(c.holder);
    w.BeginBuild();
    rw::SceneObject* holder = w.CreateObject(c.holder);
    rw::SceneObject* rightModel = w.CreateObject(GunPickUp::kRightControllerModel);
    rw::SceneObject* leftModel = w.CreateObject(GunPickUp::kLeftControllerModel);
    rw::SceneObject* highlighter = w.CreateObject(GunPickUp::kHighlighter);
    rw::SceneObject* gun = w.CreateObject("PedestalGun", &holder->transform());
    rw::SceneObject* model = w.CreateObject("GunModel", &gun->transform());
    auto* pick = gun->AddComponent<GunPickUp>();
    pick->rightHandGun = w.CreateObject("RightGunHand");
    pick->leftHandGun = w.CreateObject("LeftGunHand");
    // Both hand guns start switched off, so one found active was turned on by the pick-up.
    pick->rightHandGun->SetActive(false);
    pick->leftHandGun->SetActive(false);
    pick->gunModel = model;
    w.EndBuild();
    rw::Ref<rw::SceneObject> gunRef = gun, highRef = highlighter;
    pick->GunPickUpTime();
    EXPECT_EQ(pick->rightHandGun->activeSelf(), c.taken && c.right);
    EXPECT_EQ(pick->leftHandGun->activeSelf(), c.taken && !c.right);
    // Only the hand that takes the gun loses its controller model. For RightHand the right model
    // goes off and the left one stays on; for Shelf both stay on.
    EXPECT_EQ(rightModel->activeSelf(), !(c.taken && c.right));
    EXPECT_EQ(leftModel->activeSelf(), !(c.taken && !c.right));
    // The pedestal gun and the highlighter are looked at only after a frame has passed, which
    // gives their removal time to happen.
    player->Frames(1);
    EXPECT_EQ(static_cast<bool>(gunRef), !c.taken);
    EXPECT_EQ(static_cast<bool>(highRef), !c.taken);
    // Each case creates objects with the same names again, so the old ones must be gone before the
    // next case or a search by name could find them.
    for (rw::SceneObject* o : {holder, rightModel, leftModel}) w.Destroy(o);
    if (highRef) w.Destroy(highRef.get());
    player->Frames(1);
  }
}

TEST_F(Arena, BothHandsTakeGunsAtTheStartCueAndDecorationsSpin) {
  Build();
  rw::World& w = world();
  auto* pick = w.CreateObject("Guns")->AddComponent<GunPickUp>();
  pick->rightHand = rig.right.model;
  pick->leftHand = rig.left.model;
  pick->rightHandGun = &rightGun->sceneObject();
  pick->leftHandGun = &leftGun->sceneObject();
  // Build leaves the guns switched on, so they are turned off first to let the cue's effect show.
  rightGun->sceneObject().SetActive(false);
  leftGun->sceneObject().SetActive(false);
  pick->MakeGunHandsYea();
  EXPECT_FALSE(rig.right.model->activeSelf());
  EXPECT_FALSE(rig.left.model->activeSelf());
  EXPECT_TRUE(rightGun->sceneObject().activeSelf());
  EXPECT_TRUE(leftGun->sceneObject().activeSelf());

  auto* spin = w.CreateObject("Cube")->AddComponent<RotateCyberObject>();
  spin->rotateY = true;
  spin->rotateSpeed = 90;
  player->Advance(0.5);
  // 90 degrees a second for 0.5 s is 45. One frame turns it 1.25 degrees, so the tolerance of 1.5
  // allows for a frame more or less.
  EXPECT_NEAR(Quaternion::Angle(spin->transform().rotation(), Quaternion::identity()), 45, 1.5f);
  // Only rotateY was set, so the x axis must stay untouched.
  EXPECT_NEAR(spin->transform().eulerAngles().x, 0, 1e-3f);
}

}  // namespace
}  // namespace cyber_testing
