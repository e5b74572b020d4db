#pragma once
// The player rig's contract names: what game code relies on finding in every scene's rig, letter
// for letter. The rig builder (scenes/prefabs/player_rig.h) makes objects of these names; buttons,
// drives and checks compare against them. A name is compared once where a contact arrives or
// kept as a reference from start-up, never looked up per frame.

namespace rig_names {

// The tracked hand roots. Each carries its hand's grabber and one OculusHaptic; other code tells
// the hands apart by these two names.
inline constexpr const char* kHandLeft = "CustomHandLeft";
inline constexpr const char* kHandRight = "CustomHandRight";

// The trigger spheres on the hands that the joysticks watch for the hand leaving their volume.
inline constexpr const char* kJoyColliderLeft = "HandJoyColliderLeft";
inline constexpr const char* kJoyColliderRight = "HandJoyColliderRight";

// The fingertip pointer: the template prefab, and the name every instance of it carries. Buttons
// recognise the pointer by the instance name; five cabinet buttons go by its tag instead.
inline constexpr const char* kPointerTemplate = "PointerCollider";
inline constexpr const char* kPointer = "PointerCollider(Clone)";
inline constexpr const char* kFingerTag = "Finger";

// The glove models a pointer is made for, two levels below their hand object (created at run
// time, hence "(Clone)").
inline constexpr const char* kLeftGlove = "vr_glove_left_model_slim(Clone)";
inline constexpr const char* kLeftGloveSpare = "vr_glove_left_model_slim 1(Clone)";
inline constexpr const char* kRightGlove = "vr_glove_right_model_slim(Clone)";
inline constexpr const char* kRightGloveSpare = "vr_glove_right_model_slim 1(Clone)";

// The index fingertip bone under each glove model. Both skeletons name their bones "_r" below the
// root; only the root differs.
inline constexpr const char* kLeftFingertipPath =
    "slim_l/Root/wrist_r/finger_index_meta_r/finger_index_0_r/finger_index_1_r/"
    "finger_index_2_r/finger_index_r_end";
inline constexpr const char* kRightFingertipPath =
    "slim_r/Root/wrist_r/finger_index_meta_r/finger_index_0_r/finger_index_1_r/"
    "finger_index_2_r/finger_index_r_end";

}  // namespace rig_names
