#pragma once
// The one table of run orders. Two kinds of order decide who goes first within a phase of the
// frame (platform/core/world.h):
//  - world systems (`WorldSystem::order()`): lower runs first in Input, FixedStep, AfterUpdate and
//    Render;
//  - behaviours (`Component::executionOrder()`): lower runs first in creation, start and every
//    update hook; equal orders keep creation order.
// Every order other than 0 in the tree comes from this table, with the reason it is there. A new
// row needs a reason that names what must have happened before, or after.

namespace rw::run_order {

// ---- world systems ----------------------------------------------------------------------------

// The headless input writes the scripted (or test) controls into its frame first...
inline constexpr int kHeadlessInput = -300;
// ...so that a real backend submitting from its own Input hook afterwards wins over it...
inline constexpr int kVrBackend = -250;
// ...a replayed recording wins over every live backend (the window's simulator included)...
inline constexpr int kInputReplay = -240;
// ...a recorder keeps what the device is about to apply, whoever submitted it...
inline constexpr int kInputRecord = -220;
// ...and the device then applies the submitted frame to the rig's anchors before anyone reads
// them (it raises the headset and focus notifications here too).
inline constexpr int kVrDevice = -200;
// Haptics steps its channels' clocks after the device has applied this frame's controllers.
inline constexpr int kHaptics = -190;
// Everything else that has no reason to go first (input state, achievements).
inline constexpr int kDefaultSystem = 0;
// Sound, video and timelines follow the state the frame's updates left.
inline constexpr int kMedia = 100;
// Physics steps last among the fixed-step systems, after anything that moves objects in them.
inline constexpr int kPhysics = 1000;

// ---- behaviours -------------------------------------------------------------------------------

// The game's stores (progress, comfort settings): others read them in their own creation hooks.
inline constexpr int kStores = -1000;
// The glove's finger pose is set before the behaviours that read the finger (the fingertip gate).
inline constexpr int kHandPose = -50;
// Grabs and releases are decided before the held objects' own updates see them.
inline constexpr int kGrabber = -40;
// Most behaviours.
inline constexpr int kDefault = 0;
// Followers of a drive's value (haptic teeth): after the drive's own late update, so a tooth is
// felt in the frame the value crosses it.
inline constexpr int kAfterDrives = 10;

}  // namespace rw::run_order
