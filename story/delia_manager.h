#pragma once
// Delia, shown as video on `mp`. Story clips play on request; whenever a clip ends and `playDelia`
// is set, a random idle clip follows, so she loops idle clips between story clips. AdvanceStory
// walks the story clips one by one and holds at the last.

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace rw {
class VideoPlayer;
}

class DeliaManager : public rw::Behaviour {
 public:
  // Where the clip paths are found: the streaming assets folder is the one the player knows.
  enum class VideoLocation { RelativeToStreamingAssetsFolder };

  static constexpr int kStoryClipsAtLeast = 5;
  static constexpr int kIdleClips = 4;

  rw::Ref<rw::VideoPlayer> mp;
  std::vector<std::string> videoPathMainVids;  // the story clips
  std::vector<std::string> videoIdleVids;      // the idle clips
  VideoLocation m_videoLocation = VideoLocation::RelativeToStreamingAssetsFolder;
  int idlePicker = 0;
  bool playDelia = true;
  int storyCounter = 0;

  void PlayFirstClipForIntro() { PlayStory(0); }
  void PlaySecondClipForIntro() { PlayStory(1); }
  void PlayFirstClipForMachine() { PlayStory(2); }
  void PlaySecondClipForMachine() { PlayStory(3); }
  void PlayThirdClipForMachine() { PlayStory(4); }
  // Story clip `storyCounter`, then on to the next; the last clip repeats once reached.
  void AdvanceStory();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnUpdate() override;

 private:
  void PlayStory(int index);
  void PlayFile(const std::string& path);
};
