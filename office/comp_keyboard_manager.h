#pragma once
// The office computer: a password screen, then a desktop of icons whose windows open and close
// under the on-screen arrow. Keys type into the password text through `buttonPressed` (one
// character per press: the keys' re-arm volume must see the fingertip leave before the next),
// Return or a double tap on "PasswordOK" checks it.
//
// Windows (`activeWindow` while open; opening hides what it was opened from, closing shows it):
//   passwordScreen "password" -> mainMenuScreen "mainmenu", once, on the right password
//   from menuButtons: picture1/2 "picture1"/"picture2", note1/2 "note1"/"note2",
//                     folder1/2 "folder1"/"folder2", trash "trash"         (close: "mainmenu")
//   from folder1:     note3/4/5 "note3".."note5", picture3 "picture3"     (close: "folder1")
//   from folder2:     note6/7 "note6"/"note7", picture4 "picture4"        (close: "folder2")
//   from trash:       topSecret "topsecret"                               (close: "trash")
// The right password sets task flag 0, saves, and unlocks "caseClosed"; opening picture4 unlocks
// "tmiSarge". The desktop always starts on the password screen.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/world.h"

namespace rw {
class AudioClip;
class SoundSource;
class TextLabel;
}  // namespace rw

class CompKeyboardManager : public rw::Behaviour {
 public:
  // The most characters the password text holds (and so the longest password that can be typed).
  static constexpr size_t kMaxPasswordChars = 8;

  bool canPressButton = true;
  rw::Ref<rw::SceneObject> handTouchingButton;  // the hand that touched the last key
  rw::Ref<rw::TextLabel> passordText;           // the password screen's text
  rw::Ref<rw::SoundSource> computerSpeaker;
  std::shared_ptr<rw::AudioClip> keyType;  // the key click
  std::string computerPassword;            // capitals, digits and "_" for a space
  rw::Ref<rw::SceneObject> passwordScreen;
  rw::Ref<rw::SceneObject> mainMenuScreen;
  rw::Ref<rw::SceneObject> picture1, picture2, picture3, picture4;
  rw::Ref<rw::SceneObject> note1, note2, note3, note4, note5, note6, note7;
  rw::Ref<rw::SceneObject> folder1, folder2, trash, topSecret;
  rw::Ref<rw::SceneObject> menuButtons;  // the desktop icons
  std::string activeWindow = "password";

  void APressed() { buttonPressed("A"); }
  void BPressed() { buttonPressed("B"); }
  void CPressed() { buttonPressed("C"); }
  void DPressed() { buttonPressed("D"); }
  void EPressed() { buttonPressed("E"); }
  void FPressed() { buttonPressed("F"); }
  void GPressed() { buttonPressed("G"); }
  void HPressed() { buttonPressed("H"); }
  void IPressed() { buttonPressed("I"); }
  void JPressed() { buttonPressed("J"); }
  void KPressed() { buttonPressed("K"); }
  void LPressed() { buttonPressed("L"); }
  void MPressed() { buttonPressed("M"); }
  void NPressed() { buttonPressed("N"); }
  void OPressed() { buttonPressed("O"); }
  void PPressed() { buttonPressed("P"); }
  void QPressed() { buttonPressed("Q"); }
  void RPressed() { buttonPressed("R"); }
  void SPressed() { buttonPressed("S"); }
  void TPressed() { buttonPressed("T"); }
  void UPressed() { buttonPressed("U"); }
  void VPressed() { buttonPressed("V"); }
  void WPressed() { buttonPressed("W"); }
  void XPressed() { buttonPressed("X"); }
  void YPressed() { buttonPressed("Y"); }
  void ZPressed() { buttonPressed("Z"); }
  void ZeroPressed() { buttonPressed("0"); }
  void OnePressed() { buttonPressed("1"); }
  void TwoPressed() { buttonPressed("2"); }
  void ThreePressed() { buttonPressed("3"); }
  void FourPressed() { buttonPressed("4"); }
  void FivePressed() { buttonPressed("5"); }
  void SixPressed() { buttonPressed("6"); }
  void SevenPressed() { buttonPressed("7"); }
  void EightPressed() { buttonPressed("8"); }
  void NinePressed() { buttonPressed("9"); }
  void SpacePressed() { buttonPressed("_"); }  // an underscore stands for a space

  // The typing step behind every key: only while canPressButton (which it clears); the text
  // keeps at most kMaxPasswordChars; pulse and click.
  void buttonPressed(std::string_view letterNum);
  void BackspacePressed();
  void ReturnPressed();
  // A wrong password clears the text, silently; the right one opens the desktop.
  void CheckPassord();

  void OpenPic1();
  void OpenPic2();
  void OpenPic3();
  void OpenPic4();
  void ClosePic1();
  void ClosePic2();
  void ClosePic3();
  void ClosePic4();
  void OpenNote1();
  void OpenNote2();
  void OpenNote3();
  void OpenNote4();
  void OpenNote5();
  void OpenNote6();
  void OpenNote7();
  void CloseNote1();
  void CloseNote2();
  void CloseNote3();
  void CloseNote4();
  void CloseNote5();
  void CloseNote6();
  void CloseNote7();
  void OpenFolder1();
  void OpenFolder2();
  void CloseFolder1();
  void CloseFolder2();
  void OpenTrash();
  void CloseTrash();
  void OpenTopSecret();
  void CloseTopSecret();

  // The typed text, as the password screen shows it.
  const std::string& typedText() const;

  void Validate(rw::Validator& v) const override;

 private:
  // The key click every typing key makes (the pulse comes with the debounce).
  void Click();
  void Open(const rw::Ref<rw::SceneObject>& window, const rw::Ref<rw::SceneObject>& from,
            const char* name);
  void Close(const rw::Ref<rw::SceneObject>& window, const rw::Ref<rw::SceneObject>& to,
             const char* name);
};
