#pragma once
// The decorations of a room once the story is finished: when the scene starts with the progress
// store's gameComplete set, the achievement "vantorl" is unlocked (again, harmlessly, on every
// visit) and the room's pictures change: the logo painting, the phone and controller
// instructions, the old photo and the first poster go; the rating painting, the eighties poster,
// the beat poster and the end poster come.

#include "platform/core/validation.h"
#include "platform/core/world.h"

class PaintingManager : public rw::Behaviour {
 public:
  rw::Ref<rw::SceneObject> logoPainting, ratingPainting, phoneInstructions, controllerInstructions,
      eightiesPoster, kivoBeatPoster, old80sPhoto, qmvPoster, qmvEndPoster;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;
};
