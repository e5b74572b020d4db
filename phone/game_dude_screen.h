#pragma once
// The console's grid screen, painted from the game: on the grid screen's object, next to the
// renderer that shows `picture`. After the frame's updates, whenever the game says its grid may
// have changed, it reads the tiles of the head, the body segments, the food and the Orvex head
// (the pieces under the game's screen) and repaints the cells that differ, in place: nothing is
// allocated once it runs. The picture is 11 x 11 square cells, the grid's (-5, 5) tile (the
// player's top left: the game's "right" is -x) in the top-left corner.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/world.h"

namespace rw {
class Texture;
}
class SnakeGameDude;

class GameDudeScreen : public rw::Behaviour {
 public:
  enum class Cell : uint8_t { Empty, Body, Head, Food, Orvex };

  rw::Ref<SnakeGameDude> snakeGameDude;
  // A pixel texture of 11 x 11 square cells (its width and height a multiple of 11).
  std::shared_ptr<rw::Texture> picture;
  rw::Color empty{0.55f, 0.75f, 0.72f};
  rw::Color lines{0.47f, 0.66f, 0.64f};
  rw::Color body{0.1f, 0.3f, 0.32f};
  rw::Color head{0.03f, 0.14f, 0.16f};
  rw::Color food{0.75f, 0.12f, 0.1f};
  rw::Color orvex{0.8f, 0.2f, 0.75f};

  // What the picture shows at grid tile (i, j), i and j in -5..5.
  Cell CellAt(int i, int j) const;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnEnable() override;
  void OnLateUpdate() override;

 private:
  void Read(std::array<Cell, 121>& cells) const;
  void PaintCell(int column, int row, Cell kind);

  std::array<Cell, 121> shown_{};
  uint32_t paintedPicture_ = 0;
  bool painted_ = false;
};
