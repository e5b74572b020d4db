// Video players: a real file's duration decides when playback finishes; missing, unreadable and
// escaping paths are logged and count as finished at once.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/world.h"
#include "platform/media/material.h"
#include "platform/media/sound.h"
#include "platform/media/video.h"
#include "tests/support/test_world.h"

// Generates short real clips with ffmpeg once for the suite, in a temporary folder, and then
// drives a VideoPlayer through them frame by frame. The constructor makes that folder the
// streaming assets folder, so the relative paths given to Open() lead into it. Playback is checked
// against the duration the player reads from the file, and a sound track against the SoundSource
// that plays it. Unusable paths go through the same Open() and are judged by the player's state
// and by the log. The environment declared here is handed on to ffmpeg.
extern char** environ;

namespace {

using rw::VideoPlayer;
using rw::VideoState;

// An absolute path, because posix_spawn does not search PATH. The suite setup checks the same path
// before using it.
constexpr const char* kFfmpeg = "/usr/bin/ffmpeg";

// Runs ffmpeg without a shell; true when it made the file (with a tone as its sound track
// when asked).
bool MakeClip(const std::string& out, const char* seconds, bool withSound = false) {
  // A generated test picture, so no media file has to be kept with the tests. The 160x120 size is
  // what the width and height checks expect.
  const std::string source = std::string("testsrc2=size=160x120:rate=30:duration=") + seconds;
  const std::string tone = std::string("sine=frequency=440:duration=") + seconds;
  // The vector holds bare pointers into source, tone and out, so those strings must stay alive and
  // unchanged until the process has been spawned. -nostdin keeps ffmpeg from reading the test's
  // own input.
  std::vector<const char*> argv = {kFfmpeg, "-nostdin", "-y", "-loglevel", "error",
                                   "-f",    "lavfi",    "-i", source.c_str()};
  // The second input has to come before the output's name, since ffmpeg applies options to the
  // file named after them.
  if (withSound) argv.insert(argv.end(), {"-f", "lavfi", "-i", tone.c_str(), "-c:a", "aac"});
  // The output name follows its options, and the null pointer ends the argument list, as
  // posix_spawn requires.
  argv.insert(argv.end(), {"-c:v", "libx264", "-pix_fmt", "yuv420p", out.c_str(), nullptr});
  pid_t pid = 0;
  if (posix_spawn(&pid, kFfmpeg, nullptr, nullptr, const_cast<char**>(argv.data()), environ) !=
      0)
    return false;
  int status = 0;
  // Waits for ffmpeg to end: until then the file may exist but be incomplete.
  if (waitpid(pid, &status, 0) != pid) return false;
  // The exit code means something only after a normal exit, so WIFEXITED is asked first; a process
  // ended by a signal counts as a failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(out);
}

class MediaVideoTest : public testing_support::TestWorld {
 protected:
  // Runs once before the first test, because encoding is slow. What it makes is kept in static
  // members, as no fixture object exists yet.
  static void SetUpTestSuite() {
    // An array and not a pointer to a literal: mkdtemp writes the final name over the X
    // characters.
    char pattern[] = "/tmp/rewind-streaming-XXXXXX";
    if (const char* made = mkdtemp(pattern)) folder_ = made;
    std::filesystem::create_directories(folder_ + "/OrvexVids");
    if (access(kFfmpeg, X_OK) == 0)
      haveClip_ = MakeClip(folder_ + "/OrvexVids/One.mp4", "1") &&
                  MakeClip(folder_ + "/OrvexVids/Talk.mp4", "1", /*withSound=*/true);
    // Has a video's name but plain text inside, for the case of a file that exists and cannot be
    // read as a video. It does not depend on ffmpeg.
    std::ofstream(folder_ + "/notes.mp4") << "not a video";
  }
  static void TearDownTestSuite() {
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  MediaVideoTest() {
    rw::paths::SetStreamingAssetsFolder(folder_);
    player = world().CreateObject("Screen")->AddComponent<VideoPlayer>();
  }
  void NeedClip() {
    if (!haveClip_) GTEST_SKIP() << "ffmpeg is not available to make the test clip";
  }

  VideoPlayer* player = nullptr;
  static inline std::string folder_;
  static inline bool haveClip_ = false;
};

TEST_F(MediaVideoTest, NothingOpenIsNotFinished) {
  EXPECT_FALSE(player->isFinished());
  EXPECT_FALSE(player->isOpen());
  Frames(100);
  EXPECT_FALSE(player->isFinished());
}

TEST_F(MediaVideoTest, PlaybackFinishesAfterTheFilesRealDuration) {
  NeedClip();
  ASSERT_TRUE(player->Open("OrvexVids/One.mp4"));
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FALSE(player->isFinished());
  // The encoded length need not be exactly the requested second, hence the tolerance. The steps
  // below use the duration the player reports.
  EXPECT_NEAR(player->duration(), 1.0, 0.05);
  EXPECT_EQ(player->fullPath(), folder_ + "/OrvexVids/One.mp4");
  EXPECT_EQ(player->width(), 160);
  EXPECT_EQ(player->height(), 120);
  EXPECT_EQ(player->surface()->width(), 160);

  const double duration = player->duration();
  // Stops two frames short of the end; the three frames after it go one past. For a duration of
  // 1.0 that is frame 70, then frame 73.
  Advance(duration - 2.0 / 72);
  EXPECT_FALSE(player->isFinished());
  Frames(3);
  EXPECT_TRUE(player->isFinished());
  // The time stops at the duration and does not run on to 73/72.
  EXPECT_DOUBLE_EQ(player->time(), duration);

  // Opening again is a new playback: not finished right after the open.
  ASSERT_TRUE(player->Open("OrvexVids/One.mp4"));
  EXPECT_FALSE(player->isFinished());
  EXPECT_EQ(player->time(), 0.0);
  player->Close();
  EXPECT_FALSE(player->isFinished());
}

TEST_F(MediaVideoTest, PlaybackRunsInUnscaledTime) {
  NeedClip();
  // Scaled time stands still from here on, so the video can only reach its end by unscaled time.
  world().setTimeScale(0);
  player->Open("OrvexVids/One.mp4");
  Advance(player->duration() + 1.0 / 72);
  EXPECT_TRUE(player->isFinished());
}

TEST_F(MediaVideoTest, OpeningWithoutAutoPlayWaitsAndStopRewinds) {
  NeedClip();
  ASSERT_TRUE(player->Open("OrvexVids/One.mp4", /*autoPlay=*/false));
  Frames(36);
  EXPECT_EQ(player->state(), VideoState::Stopped);
  EXPECT_EQ(player->time(), 0.0);
  player->Play();
  Frames(36);
  EXPECT_NEAR(player->time(), 0.5, 1e-9);
  player->Stop();
  EXPECT_EQ(player->time(), 0.0);
  EXPECT_FALSE(player->isFinished());
  // Twice the clip's length, so a player that still ran would have finished.
  Advance(2);
  EXPECT_FALSE(player->isFinished());  // stopped, so it never reaches the end
}

TEST_F(MediaVideoTest, PlayOnAClosedPlayerOpensItsSceneFileAndAFinishedOneStartsAgain) {
  NeedClip();
  // Nothing has been opened, so Play() has to take the path from this field.
  player->file = "OrvexVids/One.mp4";
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  Advance(1.2);
  ASSERT_TRUE(player->isFinished());
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->time(), 0.0);
}

TEST_F(MediaVideoTest, TheSoundTrackPlaysPausesAndStopsWithThePicture) {
  NeedClip();
  // A file without sound needs no source.
  ASSERT_TRUE(player->Open("OrvexVids/One.mp4"));
  EXPECT_FALSE(player->hasAudio());
  EXPECT_FALSE(player->audioSource);

  // The scene's own source: a 3D one in a mixer group.
  rw::SoundSource* speaker = world().CreateObject("Speaker")->AddComponent<rw::SoundSource>();
  speaker->setSpatialBlend(1);
  // Set before Open(), so that the player uses this source and does not make its own.
  player->audioSource = speaker;
  ASSERT_TRUE(player->Open("OrvexVids/Talk.mp4"));
  EXPECT_TRUE(player->hasAudio());
  ASSERT_TRUE(speaker->clip());
  EXPECT_TRUE(speaker->clip()->isVideoTrack());
  EXPECT_NEAR(speaker->clip()->length(), player->duration(), 1e-3);
  EXPECT_TRUE(speaker->isPlaying());
  Frames(36);
  // Half a second in, the sound must stand where the picture does.
  EXPECT_NEAR(speaker->time(), player->time(), 1e-6);

  player->Pause();
  EXPECT_TRUE(speaker->isPaused());
  // Both stand still for these ten frames; a sound that ran on would be 10/72 s ahead after
  // Play().
  Frames(10);
  player->Play();
  EXPECT_TRUE(speaker->isPlaying());
  EXPECT_NEAR(speaker->time(), player->time(), 1e-6);

  // The game's pause of every source silences the video's sound; the picture goes on, and the
  // game's resume brings the sound back at the picture's time.
  speaker->Pause();
  Frames(6);
  // The video is paused and played again while the game's own pause still holds. The player's
  // Play() may lift its own pause of the source but not the game's.
  player->Pause();
  player->Play();
  EXPECT_TRUE(speaker->isPaused()) << "only the game's resume un-pauses what the game paused";
  speaker->UnPause();
  EXPECT_TRUE(speaker->isPlaying());

  // Stopped and not merely paused, so the next Play() starts the sound from 0.
  player->Stop();
  EXPECT_EQ(speaker->state(), rw::SoundState::Stopped);
  player->Play();
  EXPECT_TRUE(speaker->isPlaying());
  EXPECT_EQ(speaker->time(), 0.0f);
  Advance(1.2);
  EXPECT_TRUE(player->isFinished());
  EXPECT_FALSE(speaker->isPlaying());
  player->Close();
  EXPECT_FALSE(speaker->clip());

  // Without a source of the scene's, the player makes a 2D one on its own object.
  VideoPlayer* other = world().CreateObject("Board")->AddComponent<VideoPlayer>();
  ASSERT_TRUE(other->Open("OrvexVids/Talk.mp4"));
  ASSERT_TRUE(other->audioSource);
  // Compares addresses: the new source sits on the very object that carries the player.
  EXPECT_EQ(&other->audioSource->sceneObject(), &other->sceneObject());
  EXPECT_EQ(other->audioSource->spatialBlend(), 0.0f);
  EXPECT_TRUE(other->audioSource->isPlaying());
}

TEST_F(MediaVideoTest, AFileThatCannotBeUsedIsLoggedWithItsPathAndFinishesAtOnce) {
  // The expected text for notes.mp4 is just the start of a reason, so it fits whichever step of
  // reading the file fails. The last two paths leave the folder, one by going up and one by being
  // absolute.
  struct Case {
    const char* path;
    const char* why;
  } cases[] = {
      {"OrvexVids/Missing.mp4", "cannot be opened"},
      {"notes.mp4", "cannot be"},
      {"../outside.mp4", "is not a path inside the streaming assets folder"},
      {"/etc/passwd", "is not a path inside the streaming assets folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared for each case, so the message found below can only come from this Open().
    rw::log::Clear();
    EXPECT_FALSE(player->Open(c.path));
    // Finished right after the failed open, without a frame; failed() tells this from a real
    // ending.
    EXPECT_TRUE(player->isFinished());
    EXPECT_TRUE(player->failed());
    // The message joins folder and path as they stand, so the absolute path appears with a double
    // slash after the folder.
    const std::string full = folder_ + "/" + c.path;
    EXPECT_TRUE(rw::log::Contains("Video " + full + " (on Screen) " + c.why)) << full;
    player->Play();  // a failed file stays finished: nothing to play
    EXPECT_TRUE(player->isFinished());
  }
}

TEST_F(MediaVideoTest, AMissingFileRetriedEveryFrameIsLoggedOnce) {
  for (int i = 0; i < 5; ++i) {
    // A file name that no other test here opens, so its report cannot have been made before.
    player->Open("OrvexVids/Idle3.mp4");
    Frames(1);
  }
  int lines = 0;
  for (const std::string& line : rw::log::Lines())
    if (line.find("Idle3.mp4") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

}  // namespace
