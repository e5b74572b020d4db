/*
 * Runs the computer's typing and its windows. Character keys, Backspace and Return first pass one
 * shared debounce, then edit or check the label's text, which is the only store of what was typed.
 * Windows are switched by Open and Close, which flip two objects and record a name in
 * activeWindow; these calls pass no debounce and do not test which window is showing. Return is
 * the one reader of activeWindow here.
 */
#include "office/comp_keyboard_manager.h"

#include "core/hint_system.h"
#include "hands/fingertip_press.h"
#include "platform/media/achievements.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"

namespace {

// typedText returns a reference, so the case without a label needs a string that outlives the
// call.
const std::string kEmpty;

void Show(const rw::Ref<rw::SceneObject>& o, bool on) {
  if (rw::SceneObject* obj = o.get()) obj->SetActive(on);
}

}  // namespace

const std::string& CompKeyboardManager::typedText() const {
  return passordText ? passordText->text() : kEmpty;
}

void CompKeyboardManager::Click() {
  if (rw::SoundSource* speaker = computerSpeaker.get()) {
    // Stopping first lets a quick second key restart the click from its beginning.
    speaker->Stop();
    speaker->setClip(keyType);
    speaker->Play();
  }
}

void CompKeyboardManager::buttonPressed(std::string_view letterNum) {
  // The gate comes first in all three key handlers: a refused press changes no text and makes no
  // click.
  if (!fingertip::TakeManagerPress(canPressButton, handTouchingButton.get())) return;
  // The length is tested before appending, so the limit holds only for one-character input: 7
  // characters grow to 8, and a ninth is dropped. A dropped character still clicks.
  if (rw::TextLabel* text = passordText.get(); text && text->text().size() < kMaxPasswordChars) {
    // Eight characters fit the label's short-string storage: typing allocates nothing.
    std::string typed = text->text();
    typed.append(letterNum);
    text->setText(typed);
  }
  Click();
}

void CompKeyboardManager::BackspacePressed() {
  if (!fingertip::TakeManagerPress(canPressButton, handTouchingButton.get())) return;
  // pop_back on an empty string is undefined behaviour, hence the test. Backspace on an empty text
  // just clicks.
  if (rw::TextLabel* text = passordText.get(); text && !text->text().empty()) {
    std::string typed = text->text();
    typed.pop_back();
    text->setText(typed);
  }
  Click();
}

void CompKeyboardManager::ReturnPressed() {
  if (!fingertip::TakeManagerPress(canPressButton, handTouchingButton.get())) return;
  // Typing is not blocked on the desktop and success does not clear the text, so without this test
  // Return there could run the check again and set activeWindow back to "mainmenu" under an open
  // window.
  if (activeWindow == "password") CheckPassord();
  Click();
}

// Has no debounce and no window test of its own; Return supplies both before calling it. The
// comparison is exact, including case and length.
void CompKeyboardManager::CheckPassord() {
  if (typedText() != computerPassword) {
    if (rw::TextLabel* text = passordText.get()) text->setText("");
    return;
  }
  Show(passwordScreen, false);
  Show(mainMenuScreen, true);
  // From here on Return no longer reaches the check.
  activeWindow = "mainmenu";
  // The flag must be set before Save for it to be part of what is saved. Without a hint system the
  // desktop still opens and the achievement is still unlocked, but no task progress is recorded.
  if (HintSystem* store = HintSystem::hintSystem.get()) {
    store->taskComplete[0] = true;
    store->Save();
  }
  world().system<rw::Achievements>().Unlock("caseClosed");
}

// `name` is the window being opened. `from` must be the view showing now, as nothing else hides
// it.
void CompKeyboardManager::Open(const rw::Ref<rw::SceneObject>& window,
                               const rw::Ref<rw::SceneObject>& from, const char* name) {
  Show(window, true);
  Show(from, false);
  activeWindow = name;
}

// Here `name` is the view returned to, not the window being closed: CloseNote6 hides note6, shows
// folder2 and records "folder2". `to` and `name` have to match what the window's Open call hid.
void CompKeyboardManager::Close(const rw::Ref<rw::SceneObject>& window,
                                const rw::Ref<rw::SceneObject>& to, const char* name) {
  Show(window, false);
  Show(to, true);
  activeWindow = name;
}

void CompKeyboardManager::OpenPic1() { Open(picture1, menuButtons, "picture1"); }
void CompKeyboardManager::OpenPic2() { Open(picture2, menuButtons, "picture2"); }
// Opening from a folder hides just the folder; the desktop icons were already hidden when the
// folder opened. Closing goes back the same way, one level at a time.
void CompKeyboardManager::OpenPic3() { Open(picture3, folder1, "picture3"); }
void CompKeyboardManager::OpenPic4() {
  Open(picture4, folder2, "picture4");
  // Requested on each opening, not just the first.
  world().system<rw::Achievements>().Unlock("tmiSarge");
}
void CompKeyboardManager::ClosePic1() { Close(picture1, menuButtons, "mainmenu"); }
void CompKeyboardManager::ClosePic2() { Close(picture2, menuButtons, "mainmenu"); }
void CompKeyboardManager::ClosePic3() { Close(picture3, folder1, "folder1"); }
void CompKeyboardManager::ClosePic4() { Close(picture4, folder2, "folder2"); }
void CompKeyboardManager::OpenNote1() { Open(note1, menuButtons, "note1"); }
void CompKeyboardManager::OpenNote2() { Open(note2, menuButtons, "note2"); }
void CompKeyboardManager::OpenNote3() { Open(note3, folder1, "note3"); }
void CompKeyboardManager::OpenNote4() { Open(note4, folder1, "note4"); }
void CompKeyboardManager::OpenNote5() { Open(note5, folder1, "note5"); }
void CompKeyboardManager::OpenNote6() { Open(note6, folder2, "note6"); }
void CompKeyboardManager::OpenNote7() { Open(note7, folder2, "note7"); }
void CompKeyboardManager::CloseNote1() { Close(note1, menuButtons, "mainmenu"); }
void CompKeyboardManager::CloseNote2() { Close(note2, menuButtons, "mainmenu"); }
void CompKeyboardManager::CloseNote3() { Close(note3, folder1, "folder1"); }
void CompKeyboardManager::CloseNote4() { Close(note4, folder1, "folder1"); }
void CompKeyboardManager::CloseNote5() { Close(note5, folder1, "folder1"); }
void CompKeyboardManager::CloseNote6() { Close(note6, folder2, "folder2"); }
void CompKeyboardManager::CloseNote7() { Close(note7, folder2, "folder2"); }
void CompKeyboardManager::OpenFolder1() { Open(folder1, menuButtons, "folder1"); }
void CompKeyboardManager::OpenFolder2() { Open(folder2, menuButtons, "folder2"); }
void CompKeyboardManager::CloseFolder1() { Close(folder1, menuButtons, "mainmenu"); }
void CompKeyboardManager::CloseFolder2() { Close(folder2, menuButtons, "mainmenu"); }
void CompKeyboardManager::OpenTrash() { Open(trash, menuButtons, "trash"); }
void CompKeyboardManager::CloseTrash() { Close(trash, menuButtons, "mainmenu"); }
// The deepest chain on the computer: closing this returns to the trash, and closing the trash
// returns to the icons.
void CompKeyboardManager::OpenTopSecret() { Open(topSecret, trash, "topsecret"); }
void CompKeyboardManager::CloseTopSecret() { Close(topSecret, trash, "trash"); }

void CompKeyboardManager::Validate(rw::Validator& v) const {
  v.Required(passordText, "passordText");
  v.Required(computerSpeaker, "computerSpeaker");
  v.Required(keyType, "keyType");
  v.NotEmpty(computerPassword, "computerPassword");
  // Longer than the text holds, the password could never be typed.
  v.AtMostChars(computerPassword, kMaxPasswordChars, "computerPassword");
  // One bad character is enough to fail: "Case7" is rejected at its "a", and a space has to be
  // written as "_". An empty password passes this loop and is caught by NotEmpty above.
  bool typeable = true;
  for (char c : computerPassword)
    typeable = typeable && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
  v.Check(typeable, "computerPassword", "holds a character no key types (A-Z, 0-9, _)");
  v.Required(passwordScreen, "passwordScreen");
  v.Required(mainMenuScreen, "mainMenuScreen");
  v.Required(picture1, "picture1");
  v.Required(picture2, "picture2");
  v.Required(picture3, "picture3");
  v.Required(picture4, "picture4");
  v.Required(note1, "note1");
  v.Required(note2, "note2");
  v.Required(note3, "note3");
  v.Required(note4, "note4");
  v.Required(note5, "note5");
  v.Required(note6, "note6");
  v.Required(note7, "note7");
  v.Required(folder1, "folder1");
  v.Required(folder2, "folder2");
  v.Required(trash, "trash");
  v.Required(topSecret, "topSecret");
  v.Required(menuButtons, "menuButtons");
}
