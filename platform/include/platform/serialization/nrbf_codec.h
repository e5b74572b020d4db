#pragma once
// The binary object format MS-NRBF, limited to the record shapes our save files use, written byte
// for byte as .NET's BinaryFormatter writes them:
//   SerializedStreamHeader (root id 1, header id -1, version 1.0)
//   BinaryLibrary (the game's script assembly)
//   ClassWithMembersAndTypes (the record's class, members in schema order)
//   member values: primitives inline, a string as an inline BinaryObjectString, an array as a
//   MemberReference (or ObjectNull), then one ArraySinglePrimitive per referenced array in member
//   order
//   MessageEnd
// Ids come from one counter in encounter order, as BinaryFormatter assigns them: root 1, library 2,
// then strings and arrays in member order.
//
// The reader is strict, since a save file is outside input: it accepts exactly this sequence for
// one of the schemas it is given, checks every length, id, name and type, and returns an error
// with the byte offset and the reason otherwise. Strings must be valid UTF-8 (BinaryFormatter
// never writes anything else) of at most kMaxStringBytes; booleans must be 0 or 1.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/serialization/record_schema.h"
#include "platform/serialization/save_result.h"

namespace rw::serialization {

// The library record's assembly name. Saves name the class by this assembly, so changing it makes
// every earlier save unreadable.
inline constexpr std::string_view kScriptAssemblyName =
    "RewindGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Longest string member, in UTF-8 bytes, that is written or accepted. Scene names are short; the
// cap keeps a hostile length from costing memory.
inline constexpr std::size_t kMaxStringBytes = 4096;

// Largest file the reader looks at; a record with the longest string is under 5 KiB.
inline constexpr std::size_t kMaxRecordFileBytes = 64 * 1024;

// Encodes one record. Fails (InvalidArgument) when a value does not fit its member, a string is
// longer than kMaxStringBytes or is not valid UTF-8: the writer never produces a file that the
// reader would refuse.
SaveResult<std::vector<std::uint8_t>> EncodeRecord(const RecordSchema& schema,
                                                   std::span<const MemberValue> values);

struct DecodedRecord {
  const RecordSchema* schema = nullptr;  // the accepted schema the file's class name chose
  std::vector<MemberValue> values;       // in schema order
};

// Decodes a whole file of one record whose class is one of `accepted` (Malformed otherwise).
SaveResult<DecodedRecord> DecodeRecord(std::span<const std::uint8_t> bytes,
                                       std::span<const RecordSchema* const> accepted);

// Decodes a whole file of one record of `schema`.
SaveResult<std::vector<MemberValue>> DecodeRecord(std::span<const std::uint8_t> bytes,
                                                  const RecordSchema& schema);

}  // namespace rw::serialization
