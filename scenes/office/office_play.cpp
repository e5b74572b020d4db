#include "scenes/office/office_play.h"

#include <cctype>
#include <string>
#include <string_view>

#include "core/hint_system.h"
#include "core/scene_names.h"
#include "hands/oculus_circular_drive.h"
#include "platform/core/log.h"
#include "platform/media/text.h"
#include "platform/physics/collider.h"
#include "scenes/office/office_layout.h"

namespace scenes::office {

namespace {

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Hand;

// Hands held in front of the chest while walking and reaching, relative to the head.
constexpr Vector3 kLeftCarry{-0.2f, -0.45f, 0.25f};
constexpr Vector3 kRightCarry{0.2f, -0.45f, 0.25f};
// Typing on the desk: the hand turned palm down with the finger pointing down at the keys.
const Quaternion kPointDown = Quaternion::Euler(60, 0, 0);

// What a player reads on a label (an object's path from its root).
std::string Read(autoplay::Run& run, std::string_view path) {
  rw::SceneObject* o = run.Need(path);
  const rw::TextLabel* label = o ? o->GetComponent<rw::TextLabel>() : nullptr;
  return label ? label->text() : std::string();
}

// The run of characters after `marker` in `text` that `keep` accepts.
template <class Keep>
std::string After(const std::string& text, std::string_view marker, Keep keep) {
  const size_t at = text.find(marker);
  if (at == std::string::npos) return {};
  size_t i = at + marker.size();
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  std::string out;
  while (i < text.size() && keep(text[i])) out.push_back(text[i++]);
  return out;
}

bool IsActive(autoplay::Run& run, std::string_view path) {
  return run.world().Find(path) != nullptr;
}

void ReportFlag(autoplay::Run& run, int flag) {
  const HintSystem* store = HintSystem::hintSystem.get();
  if (store && store->taskComplete[static_cast<size_t>(flag)])
    run.Step(rw::log::Format("task flag ", flag, " is set"));
}

// Walks the head (and the hands with it) to a standing point at `speed` m/s, the way a player
// crosses the room: the body follows the head.
void WalkTo(autoplay::Run& run, Vector3 floorPoint, float speed = 1.0f) {
  rw::vr::ScriptedPlayer& p = *run.player();
  rw::SceneObject* eye = run.world().Find("CenterEyeAnchor");
  if (!eye) return;
  Vector3 head = eye->transform().position();
  const Vector3 goal{floorPoint.x, head.y, floorPoint.z};
  const float step = speed * static_cast<float>(p.frameSeconds);
  for (int guard = 0; guard < 2000; ++guard) {
    // The view may fade to the next scene on the way; the rig goes with the scene.
    if (run.world().activeSceneName() != scene_names::kOfficeStart) return;
    const Vector3 to = goal - head;
    const float d = to.magnitude();
    head = d <= step ? goal : head + to * (step / d);
    p.SetHeadPose(head);
    p.MoveHand(Hand::Left, head + kLeftCarry, Quaternion::identity());
    p.MoveHand(Hand::Right, head + kRightCarry, Quaternion::identity());
    p.Frames(1);
    if (d <= step) break;
  }
  p.Frames(2);
}

}  // namespace

bool TypeOnKeyboard(autoplay::Run& run, const std::string& text) {
  rw::vr::ScriptedPlayer& p = *run.player();
  p.MoveHand(Hand::Right, p.HandPosition(Hand::Right), kPointDown);
  p.Frames(1);
  for (char c : text) {
    const std::string key =
        c == '_' || c == ' ' ? std::string("Key_Space") : std::string("Key_") + c;
    rw::SceneObject* k = run.Need("Keyboard/" + key);
    if (!k) return false;
    p.PokeWithRight(*k);
  }
  return true;
}

bool MoveArrowOnto(autoplay::Run& run, std::string_view buttonPath) {
  rw::vr::ScriptedPlayer& p = *run.player();
  rw::SceneObject* button = run.Need(buttonPath);
  rw::SceneObject* arrow = run.Need("Monitor/ScreenCanvas/ScreenArrow");
  rw::SceneObject* pad = run.Need("TrackPad");
  if (!button || !arrow || !pad) return false;
  const rw::Transform& canvas = *arrow->transform().parent();
  const Vector3 padCentre = pad->GetComponent<rw::Collider>()->bounds().center;
  constexpr float kSensitivity = 500;  // the pad's canvas units per metre
  constexpr float kReachX = 0.07f, kReachZ = 0.04f;  // half a stroke, inside the pad
  p.MoveHand(Hand::Right, p.HandPosition(Hand::Right), kPointDown);
  p.Frames(1);
  for (int stroke = 0; stroke < 12; ++stroke) {
    const Vector3 target = canvas.InverseTransformPoint(button->transform().position());
    const Vector3 at = arrow->transform().localPosition();
    const float dx = target.x - at.x, dy = target.y - at.y;
    if (std::abs(dx) < 1.0f && std::abs(dy) < 1.0f) break;
    // The arrow's local x grows as the hand moves to -X; its y as the hand moves to +Z.
    const float handX = rw::math::Clamp(-dx / kSensitivity, -2 * kReachX, 2 * kReachX);
    const float handZ = rw::math::Clamp(dy / kSensitivity, -2 * kReachZ, 2 * kReachZ);
    const Vector3 from = padCentre - Vector3(handX, 0, handZ) * 0.5f;
    const Vector3 to = padCentre + Vector3(handX, 0, handZ) * 0.5f;
    // A touch, a slide, a lift; the next touch comes after the double-tap time.
    p.PutFingertipAt(Hand::Right, from + Vector3(0, 0.06f, 0));
    p.Steps(2);
    p.PutFingertipAt(Hand::Right, from);
    p.Steps(2);
    constexpr int kSlideFrames = 12;
    for (int i = 1; i <= kSlideFrames; ++i) {
      p.PutFingertipAt(Hand::Right, Vector3::Lerp(from, to, static_cast<float>(i) / kSlideFrames));
      p.Frames(1);
    }
    p.PutFingertipAt(Hand::Right, to + Vector3(0, 0.06f, 0));
    p.Steps(2);
    p.Advance(0.6);
  }
  const Vector3 target = canvas.InverseTransformPoint(button->transform().position());
  const Vector3 at = arrow->transform().localPosition();
  if (std::abs(target.x - at.x) >= 1.0f || std::abs(target.y - at.y) >= 1.0f)
    return run.Fail(rw::log::Format("the arrow did not reach ", buttonPath));
  return true;
}

void DoubleTap(autoplay::Run& run) {
  rw::vr::ScriptedPlayer& p = *run.player();
  rw::SceneObject* pad = run.Need("TrackPad");
  if (!pad) return;
  p.PokeWithRight(*pad);
  p.PokeWithRight(*pad);
  p.Frames(2);
}

bool ClickOnScreen(autoplay::Run& run, std::string_view buttonPath) {
  if (!MoveArrowOnto(run, buttonPath)) return false;
  DoubleTap(run);
  return true;
}

namespace {

// The case's first call rings on the phone on the desk a few seconds in: pick the phone up,
// answer, listen to the end and put it back down. A phone that does not ring is left alone.
bool AnswerThePhone(autoplay::Run& run) {
  rw::vr::ScriptedPlayer& p = *run.player();
  rw::SceneObject* phone = run.Need("SmartPhone(Clone)");
  if (!phone) return false;
  rw::Transform* screen = phone->transform().Find("Screen");
  auto shown = [screen](const char* group) {
    rw::Transform* g = screen ? screen->Find(group) : nullptr;
    return g && g->sceneObject().activeSelf();
  };
  for (int i = 0; i < 72 * 8 && !shown("IncomingCallScreen"); ++i) p.Frames(1);
  if (!shown("IncomingCallScreen")) {
    run.Step("the phone stays quiet");
    return true;
  }
  run.Step("the phone rings");
  const Vector3 restingAt = phone->transform().position();
  if (!p.GrabWithLeft(*phone)) return run.Fail("the phone slipped out of the hand");
  rw::SceneObject* eye = run.Need("CenterEyeAnchor");
  if (!eye) return false;
  p.MoveHand(Hand::Left, eye->transform().position() + Vector3(-0.1f, -0.3f, 0.3f));
  p.Frames(3);
  rw::Transform* answer = screen->Find("IncomingCallScreen/Answer");
  if (!answer) return run.Fail("the ringing phone shows no answer key");
  p.PokeWithRight(answer->sceneObject());
  if (!shown("CallActiveScreenNoHangUp")) return run.Fail("the call was not answered");
  run.Step("answered the call");
  if (!run.WaitFor([&] { return shown("HomeScreen"); }, 60, "the call to end")) return false;
  run.Step("the call is over; the phone goes back on the desk");
  p.MoveHand(Hand::Left, p.HandPosition(Hand::Left) + (restingAt - phone->transform().position()));
  p.Frames(3);
  p.ReleaseLeft();
  p.MoveHand(Hand::Left, eye->transform().position() + kLeftCarry, Quaternion::identity());
  p.MoveHand(Hand::Right, eye->transform().position() + kRightCarry, Quaternion::identity());
  p.Frames(2);
  return true;
}

}  // namespace

bool PlayOfficeStart(autoplay::Run& run) {
  rw::vr::ScriptedPlayer* player = run.player();
  if (!player) return run.Fail("no player rig in the office");
  rw::vr::ScriptedPlayer& p = *player;
  run.Step("standing at the desk");
  p.SetHeadPose({0, 1.6f, 0});
  p.MoveHand(Hand::Left, Vector3(0, 1.6f, 0) + kLeftCarry, Quaternion::identity());
  p.MoveHand(Hand::Right, Vector3(0, 1.6f, 0) + kRightCarry, Quaternion::identity());
  run.Advance(1.5);  // the view fades in
  if (!AnswerThePhone(run)) return false;

  // 1. The password is on the note stuck to the monitor.
  const std::string password =
      After(Read(run, "Monitor/PasswordNote/Text"), "password:", [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_';
      });
  if (password.empty()) return run.Fail("the note on the monitor shows no password");
  run.Step("the note on the monitor says the password is " + password);
  if (!TypeOnKeyboard(run, password)) return false;
  rw::SceneObject* enter = run.Need("Keyboard/Key_Return");
  if (!enter) return false;
  p.PokeWithRight(*enter);
  if (!run.WaitFor([&] { return IsActive(run, "Monitor/ScreenCanvas/MainMenu"); }, 2,
                   "the desktop after the password"))
    return false;
  run.Step("logged in: the desktop is open");
  ReportFlag(run, 0);

  // 2. The case notes, opened with the trackpad, hold the door code.
  if (!ClickOnScreen(run, "Monitor/ScreenCanvas/MainMenu/MenuButtons/Note1")) return false;
  if (!run.WaitFor([&] { return IsActive(run, "Monitor/ScreenCanvas/Note1Window"); }, 2,
                   "the case notes to open"))
    return false;
  const std::string code =
      After(Read(run, "Monitor/ScreenCanvas/Note1Window/Body"), "code:",
            [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  if (code.empty()) return run.Fail("the case notes show no door code");
  run.Step("the case notes say the door code is " + code);

  // 3. The hat from the desk goes on the head.
  rw::SceneObject* hat = run.Need("DetectiveFedora");
  rw::SceneObject* eye = run.Need("CenterEyeAnchor");
  if (!hat || !eye) return false;
  p.MoveHand(Hand::Left, p.HandPosition(Hand::Left), Quaternion::identity());
  if (!p.GrabWithLeft(*hat)) return run.Fail("the hat slipped out of the hand");
  p.PlaceHandPoint(Hand::Left, hat->transform().position(),
                   eye->transform().position() + Vector3(0, 0.1f, 0));
  if (!run.WaitFor([&] { return hat->transform().parent() && !p.Held(Hand::Left); }, 1,
                   "the hat to sit on the head"))
    return false;
  p.ReleaseLeft();
  run.Step("the hat is on");

  // 4. To the office door and its keypad.
  WalkTo(run, {1.2f, 0, 0.1f});
  WalkTo(run, {1.2f, 0, 2.8f});
  WalkTo(run, {1.1f, 0, 2.95f});
  run.Step("at the office door");
  p.MoveHand(Hand::Right, p.HandPosition(Hand::Right), Quaternion::identity());
  p.Frames(1);
  for (char digit : code) {
    rw::SceneObject* key = run.Need(std::string("OfficeDoorKeypad/Keys/Key") + digit);
    if (!key) return false;
    p.PokeWithRight(*key);
    p.Advance(0.1);
  }
  rw::SceneObject* green = run.Need("OfficeDoorKeypad/Keys/KeyGreen");
  if (!green) return false;
  p.PokeWithRight(*green);
  const HintSystem* store = HintSystem::hintSystem.get();
  if (!run.WaitFor([&] { return store && store->taskComplete[1]; }, 1, "the keypad to open"))
    return false;
  run.Step("the keypad took the code");
  ReportFlag(run, 1);

  // 5. Swing the door open by its handle, into the room, while the view fades to the comic.
  rw::SceneObject* door = run.Need("OfficeDoor");
  rw::SceneObject* handle = run.Need("OfficeDoor/OfficeDoorHandle");
  if (!door || !handle) return false;
  if (!p.GrabWithRight(*handle)) return run.Fail("the door handle slipped out of the hand");
  const Vector3 hinge = door->transform().position();
  const Vector3 arm = p.HandPosition(Hand::Right) - hinge;
  for (float a = 0; a >= -60; a -= 0.9f) {
    p.MoveHand(Hand::Right, hinge + Quaternion::AngleAxis(a, Vector3::up()) * arm);
    p.Frames(1);
  }
  p.ReleaseRight();
  const OculusCircularDrive* drive = door->GetComponent<OculusCircularDrive>();
  if (!drive || drive->outAngle > -30)
    return run.Fail(rw::log::Format("the door did not swing open (", drive ? drive->outAngle : 0,
                                    " deg)"));
  run.Step(rw::log::Format("the door stands open at ", rw::math::Round(drive->outAngle), " deg"));
  WalkTo(run, {1.6f, 0, 3.1f}, 0.8f);
  run.Step("through the doorway, on the way to the comic");
  return true;
}

}  // namespace scenes::office
