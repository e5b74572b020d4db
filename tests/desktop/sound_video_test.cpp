// Sound heard where its source is, relative to the head, through OpenAL's loopback device; and
// video decoded into the picture in step with the player's time.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/paths.h"
#include "platform/media/material.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/video.h"
#include "platform/media/visuals.h"
#include "platform/vr/camera_rig.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/render_scene.h"

namespace desktop_testing {
namespace {

using rw::Vector3;

struct Loudness {
  float left = 0, right = 0;
};

class SoundTest : public DesktopTest {
 protected:
  void SetUp() override {
    BuildBoxOnFloor(world());
    rw::DesktopOptions o = SmallWindow();
    o.sound = rw::DesktopOptions::Sound::Loopback;
    Open(o);
    Frames(1);
  }

  rw::Transform& eye() { return *world().FindFirstOfKind<rw::vr::CameraRig>()->centerEyeAnchor; }

  rw::SoundSource* Source(Vector3 offsetFromHead, std::shared_ptr<rw::AudioClip> clip) {
    rw::SceneObject* o = world().CreateObject("Speaker");
    o->transform().setPosition(eye().position() + offsetFromHead);
    auto* s = o->AddComponent<rw::SoundSource>();
    s->setPlayOnAwake(false);
    s->setSpatialBlend(1);
    s->setLoop(true);
    s->setClip(std::move(clip));
    return s;
  }

  // Mixes `seconds` of sound after letting OpenAL settle on the new state.
  Loudness Listen(double seconds = 0.1) {
    std::vector<float> mix(static_cast<size_t>(rw::DesktopBackend::kLoopbackSampleRate * 0.05) * 2);
    EXPECT_GT(backend().MixSound(mix), 0) << "no loopback sound device";
    mix.assign(static_cast<size_t>(rw::DesktopBackend::kLoopbackSampleRate * seconds) * 2, 0);
    backend().MixSound(mix);
    double l = 0, r = 0;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
      l += mix[i] * mix[i];
      r += mix[i + 1] * mix[i + 1];
    }
    const double n = static_cast<double>(mix.size() / 2);
    return {static_cast<float>(std::sqrt(l / n)), static_cast<float>(std::sqrt(r / n))};
  }

  std::shared_ptr<rw::AudioClip> tone_ = rw::placeholder::Tone("Hum", 1.0, 440);
};

TEST_F(SoundTest, SourcesAreHeardOnTheirSideOfTheHead) {
  struct Case {
    Vector3 offset;
    bool louderRight;
  };
  for (const Case& c : {Case{{2, 0, 0}, true}, Case{{-2, 0, 0}, false}}) {
    rw::SoundSource* s = Source(c.offset, tone_);
    s->Play();
    Frames(1);
    EXPECT_EQ(backend().playingSounds(), 1);
    const Loudness heard = Listen();
    const float near = c.louderRight ? heard.right : heard.left;
    const float far = c.louderRight ? heard.left : heard.right;
    EXPECT_GT(near, 0.01f);
    EXPECT_GT(near, far * 2) << "offset x " << c.offset.x;
    world().Destroy(&s->sceneObject());
    Frames(1);
    EXPECT_EQ(backend().playingSounds(), 0);
  }
}

TEST_F(SoundTest, PauseVolumeAndDistanceFollowTheSource) {
  rw::SoundSource* s = Source({0, 0, 2}, tone_);
  s->Play();
  Frames(1);
  const Loudness full = Listen();
  ASSERT_GT(full.left, 0.01f);

  s->setVolume(0.5f);
  Frames(1);
  EXPECT_NEAR(Listen().left / full.left, 0.5f, 0.05f);

  s->Pause();
  Frames(1);
  EXPECT_LT(Listen().left, 1e-4f);
  s->UnPause();
  Frames(1);
  EXPECT_GT(Listen().left, 0.01f);

  // Linear roll-off is silent beyond the maximum distance; logarithmic only fades.
  s->setVolume(1);
  s->setMaxDistance(10);
  s->transform().setPosition(eye().position() + Vector3(0, 0, 20));
  s->setRolloffMode(rw::RolloffMode::Linear);
  Frames(1);
  EXPECT_LT(Listen().left, 1e-4f);
  s->setRolloffMode(rw::RolloffMode::Logarithmic);
  Frames(1);
  EXPECT_GT(Listen().left, 1e-3f);

  s->Stop();
  Frames(1);
  EXPECT_EQ(backend().playingSounds(), 0);
}

TEST_F(SoundTest, CustomRolloffCurveSetsTheLoudnessByDistance) {
  rw::SoundSource* s = Source({0, 0, 2.5f}, tone_);
  s->setMaxDistance(10);
  s->setRolloffMode(rw::RolloffMode::Custom);
  s->setCustomRolloffCurve(rw::Curve::Linear(0, 1, 1, 0));
  s->Play();
  Frames(1);
  const Loudness near = Listen();  // a quarter of the way out: 0.75
  ASSERT_GT(near.left, 0.01f);
  s->transform().setPosition(eye().position() + Vector3(0, 0, 7.5f));
  Frames(1);
  EXPECT_NEAR(Listen().left / near.left, 0.25f / 0.75f, 0.04f);
  s->transform().setPosition(eye().position() + Vector3(0, 0, 12));
  Frames(1);
  EXPECT_LT(Listen().left, 1e-4f);  // beyond the curve's end: silent
}

TEST_F(SoundTest, ClipWithoutSamplesIsHeardAsATone) {
  rw::SoundSource* s = Source({0, 0, 1}, rw::AudioClip::Create("Unrecorded", 2.0));
  s->Play();
  Frames(1);
  EXPECT_GT(Listen(0.08).left, 0.01f);
}

TEST_F(SoundTest, AVideosSoundPlaysWhereItsSourceIsAndPausesWithThePicture) {
  rw::paths::SetStreamingAssetsFolder(REWIND_DESKTOP_TEST_ASSETS);
  // The television to the right of the head; its speaker is a 3D source on it.
  rw::SceneObject* tv = world().CreateObject("Television");
  tv->transform().setPosition(eye().position() + Vector3(2, 0, 0));
  auto* speaker = tv->AddComponent<rw::SoundSource>();
  speaker->setPlayOnAwake(false);
  speaker->setSpatialBlend(1);
  auto* player = tv->AddComponent<rw::VideoPlayer>();
  player->audioSource = speaker;
  ASSERT_TRUE(player->Open("Clips/Talking.mp4"));
  ASSERT_TRUE(player->hasAudio());
  Frames(1);
  const Loudness playing = Listen();
  EXPECT_GT(playing.right, 0.01f);
  EXPECT_GT(playing.right, playing.left * 1.5f);
  EXPECT_EQ(backend().playingSounds(), 1);

  player->Pause();
  Frames(1);
  EXPECT_LT(Listen().right, 1e-4f);
  player->Play();
  Frames(1);
  EXPECT_GT(Listen().right, 0.01f);

  // The game's pause of its sources silences the video too, and its resume brings it back.
  speaker->Pause();
  Frames(1);
  EXPECT_LT(Listen().right, 1e-4f);
  speaker->UnPause();
  Frames(1);
  EXPECT_GT(Listen().right, 0.01f);

  // The source's volume and mixer group are the video's.
  auto group = std::make_shared<rw::MixerGroup>("Television", 0.25f);
  speaker->setOutputMixerGroup(group);
  Frames(1);
  EXPECT_NEAR(Listen().right / playing.right, 0.25f, 0.06f);

  player->Stop();
  Frames(1);
  EXPECT_LT(Listen().right, 1e-4f);
  EXPECT_EQ(backend().playingSounds(), 0);
}

class VideoTest : public DesktopTest {
 protected:
  void SetUp() override {
    rw::paths::SetStreamingAssetsFolder(REWIND_DESKTOP_TEST_ASSETS);
    BuildBoxOnFloor(world());
    // A screen straight ahead of the eyes, filling the middle of the view.
    rw::SceneObject* screen = world().CreateObject("Screen");
    screen->transform().setPosition({0, 1.6f, 1.0f});
    screen->transform().setLocalScale({0.8f, 0.6f, 1});
    auto material = std::make_shared<rw::Material>("Unlit/Texture");
    renderer_ = screen->AddComponent<rw::Renderer>(rw::MeshKind::Quad, material);
    player_ = screen->AddComponent<rw::VideoPlayer>();
    player_->targetRenderer = renderer_;
    // A second surface shows the same player's frames through its texture.
    rw::SceneObject* side = world().CreateObject("Side");
    side->transform().setPosition({0.7f, 1.6f, 1.0f});
    side->transform().setLocalScale({0.3f, 0.3f, 1});
    auto sideMaterial = std::make_shared<rw::Material>("Unlit/Texture");
    sideMaterial->mainTexture = player_->surface();
    side->AddComponent<rw::Renderer>(rw::MeshKind::Quad, sideMaterial);
    Open();
  }

  rw::Color Middle() {
    const rw::Screenshot s = Capture();
    return s.PixelAt(s.width / 2, s.height / 2);
  }
  rw::Color Side() {
    const rw::Screenshot s = Capture();
    int x = 0, y = 0;
    EXPECT_TRUE(ProjectToPixel({0.7f, 1.6f, 1.0f},
                               *world().FindFirstOfKind<rw::vr::CameraRig>()->centerEyeAnchor, 90,
                               s.width, s.height, x, y));
    return s.PixelAt(x, y);
  }

  rw::Renderer* renderer_ = nullptr;
  rw::VideoPlayer* player_ = nullptr;
};

TEST_F(VideoTest, PictureFollowsThePlayersTimeToTheEnd) {
  Frames(1);
  const rw::Color before = Middle();
  EXPECT_FALSE(Reddish(before));
  ASSERT_TRUE(player_->Open("Clips/RedThenBlue.mp4"));
  Advance(0.5);
  EXPECT_TRUE(Reddish(Middle()));
  EXPECT_TRUE(Reddish(Side()));
  Advance(1.0);
  EXPECT_TRUE(Bluish(Middle()));
  EXPECT_TRUE(Bluish(Side()));

  // Paused, the picture holds; back to the start after Stop and Play.
  player_->Pause();
  Advance(1.0);
  EXPECT_FALSE(player_->isFinished());
  EXPECT_TRUE(Bluish(Middle()));
  player_->Stop();
  player_->Play();
  Advance(0.3);
  EXPECT_TRUE(Reddish(Middle()));

  // At the file's end the player finishes and the last picture stays.
  Advance(2.0);
  EXPECT_TRUE(player_->isFinished());
  EXPECT_TRUE(Bluish(Middle()));

  // Closed, the screen shows its own material again.
  player_->Close();
  Frames(1);
  EXPECT_FALSE(Bluish(Middle()));
}

}  // namespace
}  // namespace desktop_testing
