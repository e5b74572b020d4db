/*
 * Looks up schema members and decides whether a value has the type and length its member asks for.
 * ValueFitsMember makes the decision, and DescribeMemberType words the same requirement for error
 * messages.
 */
#include "platform/serialization/record_schema.h"

namespace rw::serialization {

// The match is exact and case-sensitive. The first hit wins, and its index also fits a value list
// in schema order.
std::optional<std::size_t> RecordSchema::FindMember(std::string_view name) const {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].name == name) return i;
  }
  return std::nullopt;
}

std::string DescribeMemberType(const MemberSchema& member) {
  switch (member.type) {
    case MemberType::String:
      return "string";
    case MemberType::Bool:
      return "bool";
    case MemberType::Int32:
      return "int32";
    case MemberType::Float32:
      return "float32";
    case MemberType::BoolArray:
      // Gives for example "bool[4]" for an arrayLength of 4.
      return "bool[" + std::to_string(member.arrayLength) + "]";
    case MemberType::Int32Array:
      return "int32[" + std::to_string(member.arrayLength) + "]";
  }
  return "unknown";
}

bool ValueFitsMember(const MemberSchema& member, const MemberValue& value) {
  // Null is settled before the type is looked at, so a nullable member of whatever type accepts
  // it.
  if (std::holds_alternative<NullValue>(value)) return member.nullable;
  const auto length = static_cast<std::size_t>(member.arrayLength);
  switch (member.type) {
    case MemberType::String:
      return std::holds_alternative<std::string>(value);
    case MemberType::Bool:
      return std::holds_alternative<bool>(value);
    case MemberType::Int32:
      return std::holds_alternative<std::int32_t>(value);
    case MemberType::Float32:
      return std::holds_alternative<float>(value);
    case MemberType::BoolArray: {
      const auto* array = std::get_if<std::vector<bool>>(&value);
      // The length must match exactly; shorter arrays are not padded.
      return array != nullptr && array->size() == length;
    }
    case MemberType::Int32Array: {
      const auto* array = std::get_if<std::vector<std::int32_t>>(&value);
      return array != nullptr && array->size() == length;
    }
  }
  return false;
}

}  // namespace rw::serialization
