/*
 * Chooses which clip the video player opens. The idle pick made each frame and the story requests
 * both end in PlayFile, the one place that opens a clip. With no player set nothing is opened, yet
 * AdvanceStory still moves its counter on.
 */
#include "story/delia_manager.h"

#include "platform/core/validation.h"
#include "platform/media/video.h"

void DeliaManager::OnUpdate() {
  rw::VideoPlayer* player = mp.get();
  if (!player || !playDelia || !player->isFinished() || videoIdleVids.empty()) return;
  // The last pick is not excluded, so the same idle clip can come up twice running.
  idlePicker = world().random().Range(0, static_cast<int>(videoIdleVids.size()));
  PlayFile(videoIdleVids[static_cast<size_t>(idlePicker)]);
}

void DeliaManager::PlayStory(int index) {
  // An index outside the list is ignored, so with a shorter list the fixed requests for the later
  // clips do nothing.
  if (index < 0 || index >= static_cast<int>(videoPathMainVids.size())) return;
  PlayFile(videoPathMainVids[static_cast<size_t>(index)]);
}

void DeliaManager::AdvanceStory() {
  if (videoPathMainVids.empty()) return;
  const int last = static_cast<int>(videoPathMainVids.size()) - 1;
  // Past the last clip the story holds there instead of reading beyond the list.
  PlayStory(storyCounter < last ? storyCounter : last);
  // The counter stops one past the last index. With five clips it climbs from 0 to 5, and at 5 the
  // call above plays clip 4 again.
  if (storyCounter < last + 1) ++storyCounter;
}

void DeliaManager::PlayFile(const std::string& path) {
  // The only location the player knows is the streaming assets folder (m_videoLocation).
  if (rw::VideoPlayer* player = mp.get()) player->Open(path, true);
}

void DeliaManager::Validate(rw::Validator& v) const {
  v.Required(mp, "mp");
  v.AtLeast(videoPathMainVids.size(), kStoryClipsAtLeast, "videoPathMainVids");
  v.Exactly(videoIdleVids.size(), kIdleClips, "videoIdleVids");
  for (const auto& p : videoPathMainVids) v.NotEmpty(p, "videoPathMainVids");
  for (const auto& p : videoIdleVids) v.NotEmpty(p, "videoIdleVids");
}
