#pragma once
// The enumerations of MS-NRBF that our records use, with their values from the format.

#include <cstdint>
#include <string_view>

#include "platform/serialization/record_schema.h"

namespace rw::serialization::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ArraySinglePrimitive = 15,
};

enum class BinaryType : std::uint8_t { Primitive = 0, String = 1, PrimitiveArray = 7 };

enum class PrimitiveType : std::uint8_t { Boolean = 1, Int32 = 8, Single = 11 };

inline constexpr std::int32_t kHeaderId = -1;
inline constexpr std::int32_t kMajorVersion = 1;
inline constexpr std::int32_t kMinorVersion = 0;

// How a member of `type` is declared in the class record.
BinaryType BinaryTypeOf(MemberType type);
// The primitive type written after the binary type (for primitives and primitive arrays).
bool HasPrimitiveType(MemberType type);
PrimitiveType PrimitiveTypeOf(MemberType type);

// Names for error messages; unknown values print as hex.
std::string_view RecordTypeName(std::uint8_t value);
std::string_view BinaryTypeName(std::uint8_t value);
std::string_view PrimitiveTypeName(std::uint8_t value);

}  // namespace rw::serialization::nrbf
