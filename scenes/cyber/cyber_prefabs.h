#pragma once
// The cyber world's pooled prefabs and the guns in the player's hands.
//
//   "MiniFurbo"   root on kCreatureLayer: MiniFurboController, kinematic Rigidbody, a solid ball
//                 over the feet (bullets hit it; the player's body volume sees it), the laugh
//                 source; "Body" (the visible ball) and four parts ("EarLeft", "EarRight", "Eye",
//                 "Belly"), each with a switched-off Rigidbody and SphereCollider for the burst.
//                 Its origin is at its feet.
//   "MiniFish"    root on kCreatureLayer: MiniSammyManager, dynamic Rigidbody with gravity, box
//                 collider and mesh on the root (the fish body), fling and splat sources,
//                 "FishBlast" particles.
//   "CyberBullet" root tagged "Bullet" on kBulletLayer: BulletBehavior, light dynamic Rigidbody
//                 without gravity and with continuous collision, a small sphere; "BulletMesh"
//                 (renderer and impact sound) and "BulletBlast" particles.
// Creatures do not meet each other and bullets do not meet each other (SetUpCyberLayers).

#include "platform/core/world.h"

class TriggerPlay;

namespace scenes {

inline constexpr const char* kMiniFurboPrefab = "MiniFurbo";
inline constexpr const char* kMiniFishPrefab = "MiniFish";
inline constexpr const char* kCyberBulletPrefab = "CyberBullet";
inline constexpr int kCreatureLayer = 8;
inline constexpr int kBulletLayer = 9;

// Registers the three prefabs (kept if registered already).
void RegisterCyberPrefabs(rw::World& world);
// Creatures pass through creatures, bullets through bullets.
void SetUpCyberLayers(rw::World& world);

// A gun model under `parent` (a hand), pointing along the parent's forward axis: tag "Gun", a
// trigger box, TriggerPlay firing `kCyberBulletPrefab`, its shot sound. Inactive when `shown` is
// false.
TriggerPlay* BuildGun(rw::SceneObject& parent, const char* name, bool rightHand, bool shown);

}  // namespace scenes
