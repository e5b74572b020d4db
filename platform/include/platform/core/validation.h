#pragma once
// The scene validator: behaviours say which of their scene-data fields a builder must fill, and
// the world checks every scene it builds against that, so a missing reference or a list of the
// wrong size is found when the scene is made, with the object's path and the field's name, not
// when a player reaches the code that reads it.
//
//   void Validate(rw::Validator& v) const override {
//     v.Required(doorDrive, "doorDrive");
//     v.Exactly(spawnPoints.size(), 9, "spawnPoints");
//     v.NotEmpty(code, "code");
//   }
//
// Contract:
//  1. `Behaviour::Validate` runs on every behaviour of the objects a scene build created
//     (inactive objects and disabled behaviours included), after the build's creation hooks.
//  2. Each failed check is one finding: the object's path, the field, and what is wrong. The world
//     logs each as a content error and keeps the list of the last scene build (`World::
//     lastValidation()`); tests assert that every registered scene builds without findings.
//  3. Validation reads only; it never changes the scene. It runs in builds without NDEBUG (dev,
//     sanitizers, tests), and on demand through `World::ValidateLoadedScene()` in any build.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"

namespace rw {

class Behaviour;

struct ValidationFinding {
  std::string objectPath;  // "Arcade/SkeeBall/Lane2"
  std::string component;   // the behaviour's type, as the compiler names it
  std::string field;       // "spawnPoints"
  std::string problem;     // "needs exactly 9, has 7"
};

class Validator {
 public:
  // A reference the builder must fill.
  template <class T>
  void Required(const Ref<T>& ref, std::string_view field) {
    Check(static_cast<bool>(ref), field, "is not set");
  }
  template <class T>
  void Required(const std::shared_ptr<T>& ptr, std::string_view field) {
    Check(ptr != nullptr, field, "is not set");
  }
  template <class T>
  void Required(const T* ptr, std::string_view field) {
    Check(ptr != nullptr, field, "is not set");
  }
  // Every element of a list of references is set.
  template <class List>
  void AllSet(const List& list, std::string_view field) {
    size_t i = 0;
    for (const auto& item : list) {
      if (!item) Check(false, field, "has an empty entry at " + std::to_string(i));
      ++i;
    }
  }
  void AtLeast(size_t size, size_t minimum, std::string_view field);
  void Exactly(size_t size, size_t wanted, std::string_view field);
  void SameLength(size_t a, size_t b, std::string_view fieldA, std::string_view fieldB);
  void NotEmpty(std::string_view text, std::string_view field);
  void AtMostChars(std::string_view text, size_t maximum, std::string_view field);
  // Any other rule: `ok` false records `problem` against `field`.
  void Check(bool ok, std::string_view field, std::string_view problem);

  const std::vector<ValidationFinding>& findings() const { return findings_; }

  // For the world: the behaviour whose fields the next checks are about.
  void Begin(const Behaviour& behaviour);

 private:
  std::vector<ValidationFinding> findings_;
  std::string path_;
  std::string component_;
};

}  // namespace rw
