// Visual state: particle systems, shared materials and their parameters, image effects, the
// registries a backend walks, placeholder assets, and warm frames that allocate nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/world.h"
#include "platform/media/animation.h"
#include "platform/media/camera.h"
#include "platform/media/image_effect.h"
#include "platform/media/material.h"
#include "platform/media/media_system.h"
#include "platform/media/particles.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/timeline.h"
#include "platform/media/typewriter.h"
#include "platform/media/visuals.h"
#include "tests/support/test_world.h"

// Counts heap allocations while `g_counting` is set, for the warm-frame test. Sanitizer builds
// keep their own allocator.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
// Off at the start, so that start-up, test set-up and the warm-up are not counted. Atomic because
// operator new may be called from several threads. The constant initial values are in place before
// the first dynamic initialisation, which may already allocate.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace
// Replaces the global operator new for the whole program. The standard array and nothrow forms end
// up here too, so containers and strings are counted without changes to the code under test.
void* operator new(std::size_t size) {
  if (g_counting) ++g_allocations;
  // malloc(0) may return null, which would be taken for lack of memory, so a request for 0 bytes
  // asks for 1.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Not inlined: an optimising g++ 12 that sees free() of a pointer from operator new in the caller
// reports a mismatched pair (-Wmismatched-new-delete), though this operator new is malloc.
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
// The compiler may call this form where it knows the size. free() does not need it, but the memory
// must go back the same way as in the form above.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
// The allocation test is compiled only when this is defined. Without the counting operator new it
// would see 0 and pass without checking anything.
#define REWIND_COUNTS_ALLOCATIONS 1
#endif

namespace {

using rw::ParticleSystem;

class MediaVisualsTest : public testing_support::TestWorld {
 protected:
  ParticleSystem* MakeEffect(bool looping) {
    // The fields are set between BeginBuild() and EndBuild(), so that playOnAwake = false is in
    // place before the effect wakes; otherwise it could start playing by itself.
    world().BeginBuild();
    auto* p = world().CreateObject("Sparkle")->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->looping = looping;
    p->duration = 1;
    p->startLifetime = 0.5f;
    // One particle every second frame at 72 a second. With a lifetime of 0.5 s, a steadily
    // emitting effect holds about 36 * 0.5 = 18 of them.
    p->emissionRate = 36;
    p->startSpeed = 1;
    world().EndBuild();
    return p;
  }
};

TEST_F(MediaVisualsTest, ANonLoopingEffectPlaysForItsDurationAndTheLifeOfItsLastParticle) {
  ParticleSystem* p = MakeEffect(false);
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  EXPECT_TRUE(p->isPlaying());
  Advance(0.5);
  EXPECT_EQ(p->particleCount(), 18);  // 36 a second
  // At 1.0 s the duration is over. Particles born just before it live up to 0.5 s more, so the
  // effect counts as playing until 1.5 s.
  Advance(0.5);
  EXPECT_FALSE(p->isEmitting());
  EXPECT_TRUE(p->isPlaying());  // the last particles still fly
  Advance(0.5);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(MediaVisualsTest, AnEffectThatLeftTheWorldLendsItsBufferToTheNextOneThatPlays) {
  // Pooled prefabs construct their effects afresh: the buffer, not a new allocation, serves again.
  ParticleSystem* first = MakeEffect(false);
  first->Play();
  // Three frames at 36 a second make 1.5 particles, enough for at least one.
  Frames(3);
  ASSERT_GT(first->particleCount(), 0);
  // Kept only to compare addresses; it is not read through after the effect is gone.
  const rw::Particle* buffer = first->particles().data();
  world().Destroy(&first->sceneObject());
  // Destroy() is given a frame to take effect, so that the first effect has left the world before
  // the second asks for a buffer.
  Frames(1);
  ParticleSystem* second = MakeEffect(false);
  second->Play();
  // Checked before a frame has run: Play() itself must take over the old buffer.
  EXPECT_EQ(second->particles().data(), buffer);
  Frames(3);
  EXPECT_GT(second->particleCount(), 0);
}

TEST_F(MediaVisualsTest, StopEndsTheEmissionAndClearRemovesTheParticles) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear);
    ParticleSystem* p = MakeEffect(true);
    p->Play();
    // Twice the duration of 1 s, so the particles found here also show that a looping effect goes
    // on emitting.
    Advance(2);
    ASSERT_GT(p->particleCount(), 0);
    p->Stop(clear);
    EXPECT_FALSE(p->isPlaying());
    // Without clear, the living particles must remain; with it, they must be gone at once.
    EXPECT_EQ(p->particleCount() == 0, clear);
    // One full lifetime. Particles left by a plain Stop() must still age and die although the
    // effect no longer plays.
    Advance(0.5);
    EXPECT_EQ(p->particleCount(), 0);
    p->Play();
    EXPECT_TRUE(p->isPlaying());
  }
}

TEST_F(MediaVisualsTest, ParticlesScaleAndMoveWithTheirObject) {
  ParticleSystem* p = MakeEffect(true);
  p->shapeRadius = 0;
  p->Play();
  Advance(0.25);
  ASSERT_GT(p->particleCount(), 0);
  const rw::Particle& first = p->particles().front();
  // Taken before the object is scaled and moved, while the particle's position is still compared
  // with the object's own origin.
  const float local = first.position.magnitude();
  p->transform().setLocalScale({2, 2, 2});
  p->transform().setPosition({0, 3, 0});
  // A uniform scale of 2 doubles the distance from the object, which is now at (0, 3, 0): a
  // particle 0.25 away locally is 0.5 away in the world.
  EXPECT_NEAR(rw::Vector3::Distance(p->WorldPosition(first), {0, 3, 0}), 2 * local, 1e-5f);
}

TEST_F(MediaVisualsTest, EffectsAreRepeatableAndLeaveTheWorldsRandomNumbersAlone) {
  ParticleSystem* a = MakeEffect(true);
  a->Play();
  // The first number of a fresh generator with the seed the test world is expected to use. Had the
  // effect drawn from the world's generator, that would already be past this number.
  const uint32_t next = rw::Random(1234).NextU32();
  Advance(0.5);
  EXPECT_EQ(world().random().NextU32(), next);  // the world's generator was never drawn from
}

TEST_F(MediaVisualsTest, RenderersShareTheirMaterial) {
  auto mat = std::make_shared<rw::Material>("", "CabinetPaint");
  auto* a = world().CreateObject("Cab")->AddComponent<rw::Renderer>(rw::MeshKind::Box, mat);
  auto* b = world().CreateObject("Screen")->AddComponent<rw::Renderer>(rw::MeshKind::Quad, mat);
  // Changed through one renderer and read through the other: both hold the same material object.
  a->material->color = rw::Color(1, 0, 0, 0.5f);
  EXPECT_EQ(b->material->color, rw::Color(1, 0, 0, 0.5f));
  b->setEnabled(false);
  EXPECT_FALSE(b->visible());
  const auto renderers = world().system<rw::MediaSystem>().renderers().items();
  // The disabled renderer stays in the registry, in order of creation, so whoever walks the list
  // has to ask visible() for each entry.
  EXPECT_EQ(renderers, (std::vector<rw::Renderer*>{a, b}));
}

TEST_F(MediaVisualsTest, PaintedPixelsChangeInPlaceAndMoveTheVersionOn) {
  // Two pixels of four bytes each make 8 bytes, so the second pixel starts at index 4.
  auto picture = rw::Texture::FromPixels("Painted", 2, 1, std::vector<uint8_t>(8, 0));
  const uint8_t* storage = picture->pixels().data();
  const uint32_t before = picture->version();
  std::span<uint8_t> px = picture->EditPixels();
  ASSERT_EQ(px.size(), 8u);
  px[4] = 255;  // the second pixel's red
  EXPECT_EQ(picture->pixels()[4], 255);
  EXPECT_EQ(picture->pixels().data(), storage) << "painted where it lies";
  EXPECT_GT(picture->version(), before) << "a backend uploads it again";
  auto camera = rw::Texture::ForCamera("Cam", 4, 4);
  const uint32_t cameraVersion = camera->version();
  // A camera's target hands out an empty span, and since nothing can be painted its version must
  // stay as it was.
  EXPECT_TRUE(camera->EditPixels().empty()) << "only pixel textures are painted";
  EXPECT_EQ(camera->version(), cameraVersion);
}

TEST_F(MediaVisualsTest, MaterialParametersByNameOrId) {
  rw::Material crt("CRT");
  // The name is turned into an id once and kept; both lead to the same parameter, as the mixed
  // writes and reads below show.
  static const int kGamma = rw::ShaderProperty::Id("_Gamma");
  crt.SetFloat("_Gamma", 1.5f);
  EXPECT_FLOAT_EQ(crt.GetFloat(kGamma), 1.5f);
  crt.SetFloat(kGamma, 2);
  crt.SetVector("_TextureSize", {512, 512, 0, 0});
  // _Gamma was set twice, by name and by id, and _TextureSize once: two parameters, not three.
  EXPECT_EQ(crt.parameters().size(), 2u);
  EXPECT_FLOAT_EQ(crt.GetFloat("_Gamma"), 2);
  EXPECT_FLOAT_EQ(crt.GetVector("_TextureSize").y, 512);
  // Asking for the id of a name does not give the material that property.
  EXPECT_FALSE(crt.HasProperty(rw::ShaderProperty::Id("_Distortion")));
  EXPECT_EQ(rw::ShaderProperty::Name(kGamma), "_Gamma");
}

class RecordingBackend : public rw::ImageEffectBackend {
 public:
  bool SupportsImageEffects() const override { return true; }
  void Blit(const rw::RenderImage& source, rw::RenderImage& destination,
            const rw::Material* material) override {
    // Copying the handle leaves a visible trace of the blit without drawing anything.
    destination.handle = source.handle;
    lastMaterial = material;
  }
  const rw::Material* lastMaterial = nullptr;
};

TEST_F(MediaVisualsTest, ImageEffectsAreUnsupportedHeadlessAndRunThroughAnInstalledBackend) {
  EXPECT_FALSE(rw::SupportsImageEffects(world()));
  // Width, height and handle. The handles differ, so a copied image can be told from an untouched
  // target.
  rw::RenderImage source{320, 240, 7}, target{320, 240, 0};
  auto* effect = world().CreateObject("CenterEyeAnchor")->AddComponent<rw::ImageEffect>();
  effect->OnRenderImage(source, target);  // nothing to draw with: nothing happens
  EXPECT_EQ(target.handle, 0u);

  RecordingBackend backend;
  world().system<rw::MediaSystem>().setImageEffectBackend(&backend);
  EXPECT_TRUE(rw::SupportsImageEffects(world()));
  effect->OnRenderImage(source, target);  // the default copies the image unchanged
  EXPECT_EQ(target.handle, 7u);
  EXPECT_EQ(backend.lastMaterial, nullptr);
  // The backend is a local variable while the media system holds a pointer to it, so it is taken
  // out before it goes out of scope.
  world().system<rw::MediaSystem>().setImageEffectBackend(nullptr);
}

TEST_F(MediaVisualsTest, CamerasHoldTheirStateHeadlessAndJoinTheRegistry) {
  auto picture = rw::Texture::ForCamera("TVPicture", 512, 0);
  EXPECT_EQ(picture->kind(), rw::Texture::Kind::CameraTarget);
  EXPECT_EQ(picture->width(), 512);
  EXPECT_EQ(picture->height(), 1);  // clamped to a drawable size
  // The width is clamped to the largest allowed target, as the height of 0 above is raised to 1.
  EXPECT_EQ(rw::Texture::ForCamera("Huge", 100000, 300)->width(),
            rw::Texture::kMaxCameraTargetSize);
  picture = rw::Texture::ForCamera("TVPicture", 512, 384);

  rw::SceneObject* tv = world().CreateObject("TVCamera");
  auto* camera = tv->AddComponent<rw::Camera>();
  // A reference to the live registry, so the check after Destroy() sees the current list and not a
  // copy.
  auto& cameras = world().system<rw::MediaSystem>().cameras();
  ASSERT_EQ(cameras.items().size(), 1u);
  EXPECT_EQ(cameras.items()[0], camera);
  EXPECT_FALSE(camera->drawsIntoTexture());  // no target yet
  // Without a target the aspect is 1; with the 512 by 384 texture it becomes about 1.333.
  EXPECT_FLOAT_EQ(camera->aspect(), 1);
  camera->targetTexture = picture;
  EXPECT_TRUE(camera->drawsIntoTexture());
  EXPECT_FLOAT_EQ(camera->aspect(), 512.0f / 384.0f);
  // A texture of another kind is not a camera's target.
  camera->targetTexture = rw::placeholder::SolidTexture("plain", 4, 4, rw::Color::white());
  EXPECT_FALSE(camera->drawsIntoTexture());
  camera->targetTexture = picture;

  // Layer 31 is the top bit of the 32-bit mask. Layers 32 and -1 lie outside it and must give "not
  // seen" and an empty mask, where a plain shift would be undefined.
  camera->cullingMask = rw::Camera::LayerBit(9) | rw::Camera::LayerBit(31);
  EXPECT_TRUE(camera->SeesLayer(9));
  EXPECT_TRUE(camera->SeesLayer(31));
  EXPECT_FALSE(camera->SeesLayer(0));
  EXPECT_FALSE(camera->SeesLayer(32));
  EXPECT_EQ(rw::Camera::LayerBit(-1), 0u);

  // Frames keep the state as set; an inactive object's camera does not draw.
  Frames(3);
  EXPECT_TRUE(camera->drawsIntoTexture());
  EXPECT_EQ(camera->cullingMask, rw::Camera::LayerBit(9) | rw::Camera::LayerBit(31));
  tv->SetActive(false);
  EXPECT_FALSE(camera->drawsIntoTexture());
  world().Destroy(tv);
  // The camera leaves the registry once a frame has run after Destroy().
  Frames(1);
  EXPECT_TRUE(cameras.items().empty());
}

TEST_F(MediaVisualsTest, PlaceholderAssetsAreGeneratedAndKeptByName) {
  auto tone = rw::placeholder::Tone("beep", 0.5, 440);
  EXPECT_FLOAT_EQ(tone->length(), 0.5f);
  // Half a second at 22050 samples a second is 11025; the one-second noise below has all 22050.
  EXPECT_EQ(tone->samples().size(), 11025u);
  // The same object and not an equal copy: the pointers are compared.
  EXPECT_EQ(rw::placeholder::FindClip("beep"), tone);
  EXPECT_FLOAT_EQ(rw::placeholder::Silence("gap", 2)->length(), 2.0f);
  EXPECT_EQ(rw::placeholder::Noise("hiss", 1)->samples().size(), 22050u);

  auto checker =
      rw::placeholder::CheckerTexture("floor", 4, 4, rw::Color::white(), rw::Color::black(), 2);
  // 4 * 4 pixels of four bytes. The byte index is (y * 4 + x) * 4, so (2,0) is at 8 and (2,2) at
  // 40; with cells of 2 pixels the colour changes at x = 2 and changes back at y = 2.
  ASSERT_EQ(checker->pixels().size(), 64u);
  EXPECT_EQ(checker->pixels()[0], 255);                // (0,0) white
  EXPECT_EQ(checker->pixels()[2 * 4], 0);              // (2,0) black
  EXPECT_EQ(checker->pixels()[(2 * 4 + 2) * 4], 255);  // (2,2) white
  EXPECT_EQ(rw::placeholder::FindTexture("floor"), checker);
  EXPECT_EQ(rw::placeholder::FindTexture("none"), nullptr);
}

#ifdef REWIND_COUNTS_ALLOCATIONS
TEST_F(MediaVisualsTest, WarmFramesOfEveryKindOfMediaAllocateNothing) {
  auto* o = world().CreateObject("Stage");
  auto* sound = o->AddComponent<rw::SoundSource>();
  // At 0.3 s the sound starts over several times within the two counted seconds, so its looping is
  // measured too.
  sound->setClip(rw::AudioClip::Create("loop", 0.3));
  sound->setLoop(true);
  sound->Play();
  auto controller = std::make_shared<rw::AnimatorController>();
  controller->AddState("A", 0.2);
  controller->AddState("B", 0.2);
  // Transitions in both directions, so that the animator keeps having a state to change to while
  // the count runs.
  controller->AddTransition("A", "B", {}, true);
  controller->AddTransition("B", "A", {}, true);
  o->AddComponent<rw::Animator>()->setController(controller);
  auto* fx = o->AddComponent<ParticleSystem>();
  fx->looping = true;
  auto* label = o->AddComponent<rw::TextLabel>();
  auto* writer = o->AddComponent<rw::TypewriterText>();
  writer->label = label;
  writer->SetTarget("A long line that the typewriter writes over several seconds of play");
  auto* cue = world().CreateObject("Cue");
  auto asset = std::make_shared<rw::TimelineAsset>();
  const int track = asset->AddActivationTrack(cue);
  // Clips of 0.05 s, one every 0.1 s, with the last from 3.9 to 3.95. The timeline therefore wraps
  // just before the 4 s of the test are over, inside the counted part.
  for (int i = 0; i < 40; ++i)
    asset->AddActivation(track, 0.1 * i, 0.1 * i + 0.05);
  auto* timeline = o->AddComponent<rw::TimelinePlayer>();
  timeline->setAsset(asset);
  timeline->wrapMode = rw::TimelineWrap::Loop;
  timeline->Play();

  Advance(2);  // warm: pools, particle storage and label buffers have grown
  // Reset before counting is switched on, so the result covers just the two seconds after the
  // warm-up.
  g_allocations = 0;
  g_counting = true;
  Advance(2);
  // Switched off before the check, whose own allocations would otherwise be counted.
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
}
#endif

}  // namespace
