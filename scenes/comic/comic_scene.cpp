/*
 * Builds the two comic pages from tables of panels and follows them in the scripted run.
 * BuildComic lays out either page: it makes a picture and a voice clip for each table entry, hands
 * them to a ComicManager in reading order together with the music and the object that loads the
 * next scene, and leaves the showing to that manager. PlayComic reads the manager's panel list
 * back and waits for its entries to become visible in turn.
 */
#include "scenes/comic/comic_scene.h"

#include <array>
#include <string>

#include "core/comic_manager.h"
#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "core/sprite_fade.h"
#include "locomotion/locomotion_manager.h"
#include "platform/core/log.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "scenes/common/blocks.h"
#include "scenes/common/melody.h"
#include "scenes/common/picture.h"
#include "scenes/prefabs/viewer.h"

using rw::Color;

namespace scenes {

namespace {

struct Panel {
  const char* title;
  const char* line;  // what its voice says
  Color top, bottom;
};

constexpr int kPanelsPerRow = 3;
constexpr float kPanelWidth = 0.62f, kPanelHeight = 0.40f, kGap = 0.05f;
// Close to the panel's own shape: 480 / 310 = 1.548 against 0.62 / 0.40 = 1.55. The sprite is
// scaled by width alone, so changing one pair without the other would give panels a height the
// layout does not expect.
constexpr int kPictureWidth = 480, kPictureHeight = 310;

const std::array<Panel, 6> kOpening{{
    {"THE OFFICE, LATE", "Panel one. The office, late at night. Everyone else has gone home.",
     Color(0.15f, 0.18f, 0.35f), Color(0.05f, 0.05f, 0.12f)},
    {"THE PHONE RINGS", "Panel two. The phone rings. Nobody should be calling now.",
     Color(0.3f, 0.15f, 0.4f), Color(0.1f, 0.05f, 0.15f)},
    {"A VOICE FROM THE ARCADE", "Panel three. A voice from the old arcade asks for a player.",
     Color(0.5f, 0.15f, 0.3f), Color(0.15f, 0.05f, 0.1f)},
    {"THE SCREEN FLICKERS", "Panel four. The computer screen flickers and pulls you in.",
     Color(0.1f, 0.45f, 0.5f), Color(0.03f, 0.1f, 0.15f)},
    {"NEON AND NOISE", "Panel five. Neon and noise. The arcade doors open.",
     Color(0.6f, 0.3f, 0.1f), Color(0.2f, 0.08f, 0.05f)},
    {"ORVEX IS WAITING", "Panel six. Orvex is waiting. Game on.", Color(0.55f, 0.1f, 0.1f),
     Color(0.12f, 0.02f, 0.02f)},
}};

const std::array<Panel, 6> kClosing{{
    {"THE LAST CODE", "Closing panel one. The last code goes in.", Color(0.1f, 0.4f, 0.3f),
     Color(0.03f, 0.1f, 0.08f)},
    {"ORVEX FADES", "Closing panel two. Orvex fades from the screens.", Color(0.45f, 0.1f, 0.1f),
     Color(0.1f, 0.02f, 0.02f)},
    {"THE LIGHTS COME BACK", "Closing panel three. The office lights come back on.",
     Color(0.5f, 0.45f, 0.2f), Color(0.15f, 0.12f, 0.05f)},
    {"MORNING", "Closing panel four. Morning. The phone is quiet.", Color(0.4f, 0.6f, 0.8f),
     Color(0.1f, 0.2f, 0.3f)},
    {"THE TAPE REWINDS", "Closing panel five. The tape rewinds.", Color(0.3f, 0.2f, 0.5f),
     Color(0.08f, 0.05f, 0.15f)},
    {"THE END", "Closing panel six. The end. Thank you for playing.", Color(0.2f, 0.2f, 0.25f),
     Color(0.05f, 0.05f, 0.07f)},
}};

std::shared_ptr<rw::Texture> PanelPicture(const std::string& name, int number, const Panel& panel) {
  return DrawOnce(name, kPictureWidth, kPictureHeight, Color::white(), [&](Picture& p) {
    p.Gradient(panel.top, panel.bottom);
    // A skyline of blocks and a moon, different in every panel, so the page reads as pictures.
    for (int i = 0; i < 10; ++i) {
      // Heights run from 45 to 134 pixels. In panel 1 the first block is 45 + 23 = 68 high and the
      // third 45 + (74 + 23) % 90 = 52; nothing is random, so a panel looks the same in each run.
      const int h = 45 + ((i * 37 + number * 23) % 90);
      p.Rect(i * 50, kPictureHeight - h, 42, h, Color(0, 0, 0, 0.45f));
    }
    // The centre stays between x 90 and 389: panel 1 gives 90 + 57 = 147, panel 6 gives 90 + 342 %
    // 300 = 132. The disc's lowest edge, 95 + 28 = 123, clears the tallest block, whose top is at
    // 176.
    p.Disc(90.0f + static_cast<float>(number * 57 % 300), 95, 28, Color(1, 1, 0.85f, 0.8f));
    p.Frame(0, 0, kPictureWidth, kPictureHeight, 7, Color(0.02f, 0.02f, 0.02f));
    p.Rect(7, 7, kPictureWidth - 14, 36, Color(1, 0.95f, 0.7f, 0.95f));
    p.Text(16, 14, "PANEL " + std::to_string(number), 3, Color(0.1f, 0.1f, 0.1f));
    p.TextCentred(kPictureWidth / 2, 165, panel.title, 3, Color(1, 1, 1));
  });
}

template <size_t N>
void BuildComic(rw::World& w, const char* scene, const std::array<Panel, N>& panels,
                bool endComic, const char* next) {
  w.CreateObject("HintSystem")->AddComponent<HintSystem>();
  w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
  CreateViewer(w);

  // The page: a sheet 1.7 m ahead at eye height, the panels in rows of three in reading order.
  constexpr float pageZ = 1.7f, pageY = 1.6f;
  // Rounds up, so a part-filled last row still gets its space: 6 panels make 2 rows, 7 would make
  // 3.
  const int rows = static_cast<int>((N + kPanelsPerRow - 1) / kPanelsPerRow);
  // There is a gap at both outer edges as well as between panels, hence one more gap than panels.
  // Six panels give a page of 3 * 0.62 + 4 * 0.05 = 2.06 m by 2 * 0.40 + 3 * 0.05 = 0.95 m.
  const float pageW = kPanelsPerRow * kPanelWidth + (kPanelsPerRow + 1) * kGap;
  const float pageH = static_cast<float>(rows) * kPanelHeight + static_cast<float>(rows + 1) * kGap;
  rw::SceneObject* page = w.CreateObject("ComicPage");
  // The sheet sits 1 cm behind the panels, so that the two do not share a plane and flicker.
  page->transform().setPosition({0, pageY, pageZ + 0.01f});
  page->transform().setLocalScale({pageW, pageH, 1});
  page->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Paint(Color(0.93f, 0.9f, 0.82f), "Paper"));

  auto* comic = w.CreateObject("ComicManager")->AddComponent<ComicManager>();
  comic->endComic = endComic;
  for (size_t i = 0; i < N; ++i) {
    const int number = static_cast<int>(i) + 1;
    const int row = static_cast<int>(i) / kPanelsPerRow, column = static_cast<int>(i) % kPanelsPerRow;
    // Centres are measured from the middle of the page: with six panels the columns fall at x
    // -0.67, 0 and 0.67, and the rows at y 0.225 and -0.225, the first row on top.
    const float x = -pageW / 2 + kGap + kPanelWidth / 2 + static_cast<float>(column) * (kPanelWidth + kGap);
    const float y = pageH / 2 - kGap - kPanelHeight / 2 - static_cast<float>(row) * (kPanelHeight + kGap);
    // The scene name keeps panel 1 of one comic distinct from panel 1 of the other, as this name
    // also labels the picture, the paint and the voice clip.
    const std::string name = std::string(scene) + "Panel" + std::to_string(number);
    rw::SceneObject* o = w.CreateObject(name);
    o->transform().setPosition({x, pageY + y, pageZ});
    auto* sprite = o->AddComponent<rw::SpriteRenderer>();
    sprite->sprite.texture = PanelPicture(name, number, panels[i]);
    sprite->sprite.pixelsPerUnit = static_cast<float>(kPictureWidth) / kPanelWidth;
    sprite->material = Paint(Color(1, 1, 1, 0), name);
    auto* voice = o->AddComponent<rw::SoundSource>();
    voice->setClip(rw::placeholder::Speech(name, panels[i].line));
    voice->setPlayOnAwake(false);
    // The three lists grow together, so one index means the same panel in each of them.
    comic->kivoSprite.push_back(o);
    comic->kivoSound.push_back(voice);
    comic->soundDelayTime.push_back(0.5f);
  }

  rw::SceneObject* music = w.CreateObject("ComicMusic");
  auto* source = music->AddComponent<rw::SoundSource>();
  // The two tunes need different names: Melody keeps its clips by name and would return the first
  // tune for both.
  source->setClip(Melody(endComic ? "ComicEndMusic" : "ComicTempMusic",
                         endComic ? std::vector<Note>{{1.2, {261.6f, 329.6f, 392.0f}},
                                                      {1.2, {220.0f, 261.6f, 329.6f}},
                                                      {1.2, {174.6f, 220.0f, 261.6f}},
                                                      {1.2, {196.0f, 246.9f, 293.7f}}}
                                  : std::vector<Note>{{1.0, {220.0f, 261.6f, 329.6f}},
                                                      {1.0, {196.0f, 246.9f, 293.7f}},
                                                      {1.0, {174.6f, 220.0f, 261.6f}},
                                                      {1.0, {164.8f, 207.7f, 246.9f}}},
                         0.25f));
  source->setLoop(true);
  source->setVolume(0.5f);
  comic->backgroundMusic = source;

  rw::SceneObject* change = w.CreateObject("SceneChange");
  change->AddComponent<MySceneLoader>()->sceneAfter = next;
  comic->sceneChange = change;
}

}  // namespace

void RegisterComicScenes(rw::World& world) {
  world.RegisterScene(kOpeningComicScene, [](rw::World& w) {
    BuildComic(w, kOpeningComicScene, kOpening, false, scene_names::kArcadeMainGame);
  });
  world.RegisterScene(kClosingComicScene, [](rw::World& w) {
    BuildComic(w, kClosingComicScene, kClosing, true, scene_names::kStartScreenFull);
  });
}

// Only watches: it sends no input and starts no scene change itself, and PlayThrough waits for
// that change after the return. WaitFor has already recorded the failure when a panel does not
// appear, so returning false is enough there.
bool PlayComic(autoplay::Run& run) {
  ComicManager* comic = run.world().FindFirstOfKind<ComicManager>();
  if (!comic) return run.Fail("no ComicManager");
  const int panels = static_cast<int>(comic->kivoSprite.size());
  for (int i = 0; i < panels; ++i) {
    const auto& panel = comic->kivoSprite[static_cast<size_t>(i)];
    rw::SpriteRenderer* sprite = panel ? panel->GetComponent<rw::SpriteRenderer>() : nullptr;
    if (!sprite) return run.Fail("a panel without its picture");
    if (!run.WaitFor([sprite] { return SpriteAlpha(*sprite) > 0.9f; }, 10,
                     rw::log::Format("panel ", i + 1, " to appear")))
      return false;
    run.Step(rw::log::Format("panel ", i + 1, " of ", panels, " shows: ", panel->name()));
  }
  run.Step("the page is full; the music fades");
  return true;
}

}  // namespace scenes
