/*
 * Paints the snake game's grid into a square pixel texture. After a frame's updates the game's
 * picture number is compared with the last one painted; when it differs, the pieces are read into
 * a fresh set of 121 cells, and those that differ from shown_ are redrawn. shown_ then takes over
 * the fresh set and is what CellAt answers from, so it must change together with the pixels.
 * Enabling the component clears painted_, which forces a full repaint whatever the number says.
 */
#include "phone/game_dude_screen.h"

#include <algorithm>
#include <cmath>

#include "phone/snake_game_dude.h"
#include "platform/media/material.h"

namespace {
constexpr int kSide = 2 * SnakeGameDude::kGridHalf + 1;

struct Rgba {
  uint8_t r, g, b, a;
};
Rgba ToRgba(rw::Color c) {
  // Clamping comes before rounding, as a value outside 0 to 1 would not fit a byte; 0.55 gives
  // 140.
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), 255};
}
}  // namespace

void GameDudeScreen::Validate(rw::Validator& v) const {
  v.Required(snakeGameDude, "snakeGameDude");
  v.Required(picture, "picture");
  // A missing picture passes this check, so it is reported once, by Required.
  v.Check(!picture || (picture->kind() == rw::Texture::Kind::Pixels && picture->width() > 0 &&
                       picture->width() % kSide == 0 && picture->height() == picture->width()),
          "picture", "is not a square pixel texture of 11 x 11 cells");
}

GameDudeScreen::Cell GameDudeScreen::CellAt(int i, int j) const {
  // Uses the same tile index as Read; a negative one is off the grid and counts as empty.
  const int k = SnakeGameDude::TileAt(SnakeGameDude::TilePosition(i, j));
  return k < 0 ? Cell::Empty : shown_[static_cast<size_t>(k)];
}

void GameDudeScreen::OnEnable() {
  painted_ = false;  // a screen shown again is painted afresh
}

void GameDudeScreen::Read(std::array<Cell, 121>& cells) const {
  cells.fill(Cell::Empty);
  const SnakeGameDude* game = snakeGameDude.get();
  if (!game || !game->snakeFoodParent) return;
  for (const rw::Transform* child : game->snakeFoodParent->children()) {
    const rw::SceneObject& piece = child->sceneObject();
    // A piece marked for destruction may still be among the children, so without this test it
    // would stay on the picture.
    if (piece.destroyRequested() || !piece.activeSelf()) continue;
    Cell kind;
    if (piece.CompareTag("SnakeBody"))
      kind = Cell::Body;
    else if (piece.CompareTag("SnakeFood"))
      kind = Cell::Food;
    else if (piece.CompareTag("SnakeyThing"))
      kind = Cell::Orvex;
    else
      continue;
    const int k = SnakeGameDude::TileAt(child->localPosition());
    if (k >= 0) cells[static_cast<size_t>(k)] = kind;
  }
  // The head is written last, so it wins a tile it shares with another piece.
  if (game->headShown()) {
    const int k = SnakeGameDude::TileAt(game->transform().localPosition());
    if (k >= 0) cells[static_cast<size_t>(k)] = Cell::Head;
  }
}

void GameDudeScreen::OnLateUpdate() {
  const SnakeGameDude* game = snakeGameDude.get();
  // 0 % 11 is 0, so a zero width needs its own test.
  if (!game || !picture || picture->width() % kSide != 0 || picture->width() == 0) return;
  // Only when the game says its grid may have changed are the pieces read.
  if (painted_ && game->picture() == paintedPicture_) return;
  std::array<Cell, 121> cells;
  Read(cells);
  for (int k = 0; k < kSide * kSide; ++k) {
    const size_t at = static_cast<size_t>(k);
    if (painted_ && cells[at] == shown_[at]) continue;
    // Tile index k is column-major from (-5, -5): i = k / 11 - 5, j = k % 11 - 5. The player's
    // left is +x, the top is +y.
    const int i = k / kSide - SnakeGameDude::kGridHalf;
    const int j = k % kSide - SnakeGameDude::kGridHalf;
    // Both axes are flipped: k = 120 is tile (5, 5) and lands in column 0, row 0; k = 0 is (-5,
    // -5) and lands in column 10, row 10.
    PaintCell(SnakeGameDude::kGridHalf - i, SnakeGameDude::kGridHalf - j, cells[at]);
  }
  shown_ = cells;
  paintedPicture_ = game->picture();
  painted_ = true;
}

void GameDudeScreen::PaintCell(int column, int row, Cell kind) {
  std::span<uint8_t> px = picture->EditPixels();
  const int width = picture->width();
  const int s = width / kSide;
  const Rgba background = ToRgba(empty), line = ToRgba(lines);
  Rgba ink = background;
  switch (kind) {
    case Cell::Body: ink = ToRgba(body); break;
    case Cell::Head: ink = ToRgba(head); break;
    case Cell::Food: ink = ToRgba(food); break;
    case Cell::Orvex: ink = ToRgba(orvex); break;
    case Cell::Empty: break;
  }
  const Rgba eye{250, 245, 200, 255};
  const float c = (static_cast<float>(s) - 1) * 0.5f;
  for (int y = 0; y < s; ++y) {
    for (int x = 0; x < s; ++x) {
      Rgba colour = background;
      const bool edge = x == s - 1 || y == s - 1;
      const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
      // With s = 16 a body segment covers pixels 1 to 13 each way, which leaves a gap before the
      // line at 15.
      const bool inset = x >= 1 && y >= 1 && x < s - 2 && y < s - 2;
      switch (kind) {
        case Cell::Empty: break;
        case Cell::Body:
          if (inset) colour = ink;
          break;
        case Cell::Head:
          if (!edge) colour = ink;
          // Two eyes in the upper half.
          if (y == s / 3 && (x == s / 3 || x == s - 1 - s / 3)) colour = eye;
          break;
        case Cell::Food:
          // With s = 16, c is 7.5 and the limit 30.9, a disc of about 5.6 pixels radius.
          if (dx * dx + dy * dy <= c * c * 0.55f) colour = ink;
          break;
        case Cell::Orvex:
          if (!edge) colour = ink;
          // A face: two eyes and a grin.
          if ((y == s / 3 && (x == s / 3 || x == s - 1 - s / 3)) ||
              (y == s - 1 - s / 4 && x >= s / 4 && x <= s - 1 - s / 4))
            colour = eye;
          break;
      }
      // Drawn over the shape, on the right and bottom pixels only, so neighbouring cells share one
      // line.
      if (edge) colour = line;
      const size_t at = (static_cast<size_t>(row * s + y) * static_cast<size_t>(width) +
                         static_cast<size_t>(column * s + x)) * 4;
      px[at] = colour.r;
      px[at + 1] = colour.g;
      px[at + 2] = colour.b;
      px[at + 3] = colour.a;
    }
  }
}
