#pragma once
// The aim arc as something a backend can draw: a flat ribbon along the controller's arc points,
// written into its object's custom mesh after every frame's aim. The renderer is enabled only
// while the controller is in its Aim state. The mesh is sized once for the
// arc's capacity (unused points fold onto the last one), so drawing it allocates nothing.

#include <memory>

#include "platform/core/object.h"

namespace rw {

class Renderer;
class TeleportController;

class TeleportArcVisual : public Behaviour {
 public:
  // The controller whose arc is drawn; null: the one on this object or the nearest ancestor.
  Ref<TeleportController> teleport;
  // The renderer written to; null: the one on this object. Its material's colour shows whether
  // the destination is valid.
  Ref<Renderer> renderer;
  float widthMetres = 0.02f;
  Color validColor{0.2f, 0.8f, 1.0f, 0.9f};
  Color invalidColor{1.0f, 0.25f, 0.2f, 0.9f};

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnLateUpdate() override;

 private:
  void Resolve();
};

}  // namespace rw
