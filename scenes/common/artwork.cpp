#include "scenes/common/artwork.h"

#include "scenes/common/picture.h"

namespace scenes {

std::shared_ptr<rw::Texture> RewindLogo() {
  return DrawOnce("RewindLogo", kLogoWidth, kLogoHeight, rw::Color(1, 1, 1, 0), [](Picture& p) {
    const rw::Color ink(1, 1, 1, 1);
    const rw::Color soft(1, 1, 1, 0.55f);
    // The cassette: an outline with a window, two reels and the rewind mark between them.
    p.Frame(96, 16, 320, 190, 10, ink);
    p.Frame(136, 56, 240, 86, 6, soft);
    p.Ring(186, 99, 18, 30, ink);
    p.Ring(326, 99, 18, 30, ink);
    p.Triangle({276, 82}, {276, 116}, {250, 99}, ink);
    p.Triangle({252, 82}, {252, 116}, {226, 99}, ink);
    p.Rect(136, 166, 240, 8, soft);
    // The word below.
    p.TextCentred(kLogoWidth / 2, 228, "REWIND", 10, ink);
  });
}

}  // namespace scenes
