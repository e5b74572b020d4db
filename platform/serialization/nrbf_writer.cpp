/*
 * Checks a list of member values against a schema and, if they all fit, encodes them as one
 * BinaryFormatter stream. EncodeRecord does its checking before the first byte is written, so the
 * writing steps need no error path. ByteWriter appends to a vector that EncodeRecord owns, in a
 * fixed order: header, library, class description, member values, the arrays those values refer
 * to, end mark. Ids come from a single counter, so the order of the steps decides the ids as well
 * as the layout.
 */
#include <bit>
#include <cstring>
#include <string>

#include "nrbf_format.h"
#include "platform/serialization/nrbf_codec.h"
#include "utf8.h"

namespace rw::serialization {
namespace {

using nrbf::RecordType;

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void U8(std::uint8_t value) { out_.push_back(value); }
  void Record(RecordType type) { U8(static_cast<std::uint8_t>(type)); }
  // Writes the low byte first whatever the host's byte order: 300 (0x12C) becomes 2C 01 00 00, and
  // -1 becomes four FF bytes.
  void I32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
      U8(static_cast<std::uint8_t>(bits >> shift));
  }
  // Goes through the bit pattern, so no value is rounded: 1.0f is 0x3F800000 and is written as 00
  // 00 80 3F.
  void F32(float value) { I32(std::bit_cast<std::int32_t>(value)); }

  // LengthPrefixedString: the UTF-8 byte count in 7-bit groups, low group first.
  void String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // A set high bit means another group follows. For 300 bytes of text the first pass writes AC,
    // 300 >> 7 leaves 2, and 02 ends the prefix; empty text writes a single 00.
    while (length >= 0x80) {
      U8(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    U8(static_cast<std::uint8_t>(length));
    out_.insert(out_.end(), text.begin(), text.end());
  }

 private:
  std::vector<std::uint8_t>& out_;
};

SaveError Invalid(std::string reason) {
  return SaveError{SaveErrorKind::InvalidArgument, std::move(reason)};
}

// Why `value` cannot be written as `member`, or empty when it can.
std::string CheckValue(const MemberSchema& member, const MemberValue& value) {
  const std::string name(member.name);
  // Comes before the string checks, which a permitted null then passes because get_if finds no
  // string.
  if (!ValueFitsMember(member, value)) {
    return "member '" + name + "' needs a value of type " + DescribeMemberType(member) +
           (member.nullable ? " or null" : "");
  }
  if (const auto* text = std::get_if<std::string>(&value)) {
    // The limit counts UTF-8 bytes, not characters.
    if (text->size() > kMaxStringBytes) {
      return "member '" + name + "' is " + std::to_string(text->size()) +
             " bytes long; the limit is " + std::to_string(kMaxStringBytes);
    }
    if (!IsValidUtf8(*text)) return "member '" + name + "' is not valid UTF-8";
  }
  return {};
}

}  // namespace

SaveResult<std::vector<std::uint8_t>> EncodeRecord(const RecordSchema& schema,
                                                   std::span<const MemberValue> values) {
  // Must precede the loop, which uses an index into values to index schema.members as well.
  if (values.size() != schema.members.size()) {
    return Invalid(std::string(schema.className) + " has " + std::to_string(schema.members.size()) +
                   " members, got " + std::to_string(values.size()) + " values");
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (auto problem = CheckValue(schema.members[i], values[i]); !problem.empty()) {
      return Invalid(std::move(problem));
    }
  }

  std::vector<std::uint8_t> bytes;
  bytes.reserve(512);
  ByteWriter out(bytes);

  // One id counter for objects and libraries, in the order BinaryFormatter meets them.
  std::int32_t nextId = 1;
  // The root always gets 1 and the library 2, so the first string or array among the values gets
  // 3.
  const std::int32_t rootId = nextId++;
  const std::int32_t libraryId = nextId++;

  out.Record(RecordType::SerializedStreamHeader);
  out.I32(rootId);
  out.I32(nrbf::kHeaderId);
  out.I32(nrbf::kMajorVersion);
  out.I32(nrbf::kMinorVersion);

  out.Record(RecordType::BinaryLibrary);
  out.I32(libraryId);
  out.String(kScriptAssemblyName);

  out.Record(RecordType::ClassWithMembersAndTypes);
  out.I32(rootId);
  out.String(schema.className);
  out.I32(static_cast<std::int32_t>(schema.members.size()));
  // Names, type bytes and extra type bytes form three separate runs over the same members, not one
  // group per member.
  for (const auto& member : schema.members)
    out.String(member.name);
  for (const auto& member : schema.members) {
    out.U8(static_cast<std::uint8_t>(nrbf::BinaryTypeOf(member.type)));
  }
  for (const auto& member : schema.members) {
    // Members without a primitive type add nothing here, so this run can be shorter than the two
    // before it.
    if (nrbf::HasPrimitiveType(member.type)) {
      out.U8(static_cast<std::uint8_t>(nrbf::PrimitiveTypeOf(member.type)));
    }
  }
  out.I32(libraryId);

  struct PendingArray {
    std::size_t member;
    std::int32_t id;
  };
  // Arrays still to be written, each with its index in values and the id already promised to the
  // reader.
  std::vector<PendingArray> pending;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const MemberValue& value = values[i];
    // A null array member also ends here: it takes no id and leaves nothing pending.
    if (std::holds_alternative<NullValue>(value)) {
      out.Record(RecordType::ObjectNull);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      out.Record(RecordType::BinaryObjectString);
      out.I32(nextId++);
      out.String(*text);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
      out.U8(*flag ? 1 : 0);
    } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
      out.I32(*number);
    } else if (const auto* real = std::get_if<float>(&value)) {
      out.F32(*real);
    } else {
      // An array: referenced here, written after the root object in member order.
      const std::int32_t id = nextId++;
      out.Record(RecordType::MemberReference);
      out.I32(id);
      pending.push_back({i, id});
    }
  }

  for (const auto& array : pending) {
    const MemberSchema& member = schema.members[array.member];
    out.Record(RecordType::ArraySinglePrimitive);
    out.I32(array.id);
    // The length comes from the schema, not the vector; CheckValue has already made sure that the
    // two agree.
    out.I32(member.arrayLength);
    out.U8(static_cast<std::uint8_t>(nrbf::PrimitiveTypeOf(member.type)));
    if (const auto* flags = std::get_if<std::vector<bool>>(&values[array.member])) {
      for (bool flag : *flags)
        out.U8(flag ? 1 : 0);
    } else {
      for (std::int32_t number : std::get<std::vector<std::int32_t>>(values[array.member])) {
        out.I32(number);
      }
    }
  }

  out.Record(RecordType::MessageEnd);
  return bytes;
}

}  // namespace rw::serialization
