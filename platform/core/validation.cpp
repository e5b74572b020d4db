/*
 * Collects the problems that behaviours report about their fields. Begin records the object and
 * component under examination, the helpers phrase a result, and Check files failures under that
 * path and component. A failure does not stop the pass, so one run can list several.
 */
#include "platform/core/validation.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/object.h"

namespace rw {

namespace {

std::string TypeName(const Behaviour& b) {
  const char* mangled = typeid(b).name();
  int status = 0;
  // The readable name comes in a malloc'ed buffer, so it is copied before the free; on failure it
  // is null, which free accepts.
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  std::free(readable);
  return name;
}

}  // namespace

// Must come before a behaviour's checks, or their findings carry the previous one's path and type.
void Validator::Begin(const Behaviour& behaviour) {
  path_ = behaviour.sceneObject().path();
  component_ = TypeName(behaviour);
}

void Validator::Check(bool ok, std::string_view field, std::string_view problem) {
  if (ok) return;
  findings_.push_back({path_, component_, std::string(field), std::string(problem)});
}

void Validator::AtLeast(size_t size, size_t minimum, std::string_view field) {
  Check(size >= minimum, field,
        "needs at least " + std::to_string(minimum) + ", has " + std::to_string(size));
}

void Validator::Exactly(size_t size, size_t wanted, std::string_view field) {
  Check(size == wanted, field,
        "needs exactly " + std::to_string(wanted) + ", has " + std::to_string(size));
}

// A mismatch is filed under fieldA only; fieldB appears in the text.
void Validator::SameLength(size_t a, size_t b, std::string_view fieldA, std::string_view fieldB) {
  Check(a == b, fieldA,
        "has " + std::to_string(a) + " entries but " + std::string(fieldB) + " has " +
            std::to_string(b));
}

void Validator::NotEmpty(std::string_view text, std::string_view field) {
  Check(!text.empty(), field, "is empty");
}

void Validator::AtMostChars(std::string_view text, size_t maximum, std::string_view field) {
  Check(text.size() <= maximum, field,
        "has " + std::to_string(text.size()) + " characters, at most " + std::to_string(maximum) +
            " allowed");
}

}  // namespace rw
