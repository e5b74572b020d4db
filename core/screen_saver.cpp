/*
 * Moves the object a little each frame along two axes, and at a named boundary flips the sign of
 * one direction and picks a new colour.
 */
#include "core/screen_saver.h"

#include "platform/media/visuals.h"
#include "platform/physics/collider.h"

void ScreenSaver::OnStart() {
  lrDirection = 1;
  fbDirection = 1;
  lastPicked = 0;
}

void ScreenSaver::OnUpdate() {
  // At a speed of 0.1 and a frame of 0.02 s the step is 0.002 on each axis.
  const float step = speed * time().deltaTime;
  transform().Translate({step * lrDirection, step * fbDirection, 0});
}

void ScreenSaver::OnTriggerEnter(rw::Collider& other) {
  const std::string& name = other.name();
  if (name == "RightBoundary" || name == "LeftBoundary") {
    lrDirection = -lrDirection;
    Recolour();
  } else if (name == "TopBoundary" || name == "BottomBoundary") {
    fbDirection = -fbDirection;
    Recolour();
  }
}

void ScreenSaver::Recolour() {
  if (colorBank.empty()) return;
  const int count = static_cast<int>(colorBank.size());
  numPicked = world().random().Range(0, count);
  // The limit ends the loop when the bank holds a single colour and each draw repeats it.
  for (int again = 0; again < 3 && numPicked == lastPicked; ++again)
    numPicked = world().random().Range(0, count);
  if (logo) logo->color = colorBank[static_cast<size_t>(numPicked)];
  lastPicked = numPicked;
}
