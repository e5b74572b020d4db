/*
 * Translates schema member types into the type bytes that a class record declares, and type bytes
 * back into names for messages. The reader takes the expected byte from the first group, compares
 * it with the file's and names both when they differ. The name functions take a raw byte, not an
 * enumeration, because a file can hold values the enumerations lack. The views they return point
 * at string literals and stay valid.
 */
#include "nrbf_format.h"

namespace rw::serialization::nrbf {

BinaryType BinaryTypeOf(MemberType type) {
  // There is no default case, so a compiler that checks enumeration switches can report a
  // MemberType left out here.
  switch (type) {
    case MemberType::String:
      return BinaryType::String;
    case MemberType::BoolArray:
    case MemberType::Int32Array:
      return BinaryType::PrimitiveArray;
    case MemberType::Bool:
    case MemberType::Int32:
    case MemberType::Float32:
      break;
  }
  return BinaryType::Primitive;
}

// String is fully described by its binary type and has no further byte in the class record. Ask
// this before PrimitiveTypeOf, which returns Boolean for String as a mere fallback.
bool HasPrimitiveType(MemberType type) {
  return type != MemberType::String;
}

// An array yields its element type, so Int32 and Int32Array both give 8. That lets the reader use
// one function for the member's declaration and for the array record itself.
PrimitiveType PrimitiveTypeOf(MemberType type) {
  switch (type) {
    case MemberType::Int32:
    case MemberType::Int32Array:
      return PrimitiveType::Int32;
    case MemberType::Float32:
      return PrimitiveType::Single;
    case MemberType::String:
    case MemberType::Bool:
    case MemberType::BoolArray:
      break;
  }
  return PrimitiveType::Boolean;
}

std::string_view RecordTypeName(std::uint8_t value) {
  // All record types of the format, so a message can say what a foreign file holds instead.
  switch (value) {
    case 0:
      return "SerializedStreamHeader";
    case 1:
      return "ClassWithId";
    case 2:
      return "SystemClassWithMembers";
    case 3:
      return "ClassWithMembers";
    case 4:
      return "SystemClassWithMembersAndTypes";
    case 5:
      return "ClassWithMembersAndTypes";
    case 6:
      return "BinaryObjectString";
    case 7:
      return "BinaryArray";
    case 8:
      return "MemberPrimitiveTyped";
    case 9:
      return "MemberReference";
    case 10:
      return "ObjectNull";
    case 11:
      return "MessageEnd";
    case 12:
      return "BinaryLibrary";
    case 13:
      return "ObjectNullMultiple256";
    case 14:
      return "ObjectNullMultiple";
    case 15:
      return "ArraySinglePrimitive";
    case 16:
      return "ArraySingleObject";
    case 17:
      return "ArraySingleString";
    // The numbering jumps from 17 to 21; 18 to 20 end in the default.
    case 21:
      return "MethodCall";
    case 22:
      return "MethodReturn";
    default:
      return "unknown record type";
  }
}

std::string_view BinaryTypeName(std::uint8_t value) {
  switch (value) {
    case 0:
      return "Primitive";
    case 1:
      return "String";
    case 2:
      return "Object";
    case 3:
      return "SystemClass";
    case 4:
      return "Class";
    case 5:
      return "ObjectArray";
    case 6:
      return "StringArray";
    case 7:
      return "PrimitiveArray";
    default:
      return "unknown binary type";
  }
}

std::string_view PrimitiveTypeName(std::uint8_t value) {
  switch (value) {
    case 1:
      return "Boolean";
    case 2:
      return "Byte";
    case 3:
      return "Char";
    case 5:
      return "Decimal";
    case 6:
      return "Double";
    case 7:
      return "Int16";
    case 8:
      return "Int32";
    case 9:
      return "Int64";
    case 10:
      return "SByte";
    case 11:
      return "Single";
    case 12:
      return "TimeSpan";
    case 13:
      return "DateTime";
    case 14:
      return "UInt16";
    case 15:
      return "UInt32";
    case 16:
      return "UInt64";
    case 17:
      return "Null";
    case 18:
      return "String";
    default:
      return "unknown primitive type";
  }
}

}  // namespace rw::serialization::nrbf
