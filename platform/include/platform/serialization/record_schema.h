#pragma once
// A save record described as data: the class name written into the file and its members in file
// order, each with one of the few member types our save files use. The binary codec and the
// savefile tool work on this generic form; the stores use the plain structs built on top of it
// (progress_record.h, comfort_record.h).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rw::serialization {

enum class MemberType : std::uint8_t { String, Bool, Int32, Float32, BoolArray, Int32Array };

struct MemberSchema {
  std::string_view name;
  MemberType type = MemberType::Bool;
  // Element count of an array member; 0 for the other types.
  std::int32_t arrayLength = 0;
  // Whether the file may hold null instead of the array (only arrays can be nullable).
  bool nullable = false;
};

struct RecordSchema {
  // The class name as written into the file, nested classes joined with '+'.
  std::string_view className;
  std::span<const MemberSchema> members;

  // Index of the member called `name`, if there is one.
  std::optional<std::size_t> FindMember(std::string_view name) const;
};

// A null array member.
struct NullValue {
  bool operator==(const NullValue&) const = default;
};

// One member's value; the alternative in use matches the member's type (or NullValue for a null
// nullable array).
using MemberValue = std::variant<NullValue, std::string, bool, std::int32_t, float,
                                 std::vector<bool>, std::vector<std::int32_t>>;

// The human name of a member type as the savefile tool and error messages print it
// ("bool[22]" for arrays, given the member).
std::string DescribeMemberType(const MemberSchema& member);

// True when `value` holds the alternative `member` calls for, with the right array length (or is
// null where the member is nullable). Says nothing about string contents.
bool ValueFitsMember(const MemberSchema& member, const MemberValue& value);

}  // namespace rw::serialization
