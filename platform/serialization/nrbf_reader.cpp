/*
 * Decodes one record from a byte span into typed values, refusing input that departs from the
 * expected layout. DecodeRecord hands a Decoder to ReadRecord, which reads header, library, class
 * declaration, member values, referenced arrays and end marker in that order. The steps share the
 * Decoder's position and error text, and an IdSet that spots reused ids. Each step returns false
 * on failure and the callers pass that up at once, so the message that reaches the caller belongs
 * to the step that failed.
 */
#include <bit>
#include <cstdio>
#include <optional>
#include <string>

#include "nrbf_format.h"
#include "platform/serialization/nrbf_codec.h"
#include "utf8.h"

namespace rw::serialization {
namespace {

using nrbf::RecordType;

// Quotes text taken from the file for a message: bytes outside printable ASCII as \xNN, cut at
// 64 bytes, so a hostile name cannot garble the log.
std::string Quote(std::string_view text) {
  constexpr std::size_t kShown = 64;
  std::string quoted = "'";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The quote and the backslash are escaped too, as \x27 and \x5C, so a name cannot seem to end
    // early or imitate an escape.
    if (byte >= 0x20 && byte < 0x7F && byte != '\'' && byte != '\\') {
      quoted += static_cast<char>(byte);
    } else {
      // Four characters such as \x0A plus the terminating zero fill the five bytes exactly.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      quoted += escaped;
    }
  }
  // The limit counts bytes of the input, so 64 escaped bytes can still give 256 characters before
  // the dots.
  if (text.size() > kShown) quoted += "...";
  return quoted + "'";
}

std::string Hex(std::uint8_t value) {
  char text[5];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// A cursor over the file that checks every read against the end. The first failure is kept; the
// decoding functions stop as soon as a read returns false.
class Decoder {
 public:
  explicit Decoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // `context` names the record being read in messages; a literal.
  void Enter(const char* context) {
    context_ = context;
    // Fail reports this offset, so Enter has to be called before the first byte of the record is
    // read.
    recordStart_ = position_;
  }

  // Returns false so that a caller can report and leave in one statement, return in.Fail(...).
  bool Fail(std::string message) {
    error_ = "at byte " + std::to_string(recordStart_) + " in " + std::string(context_) + ": " +
             std::move(message);
    return false;
  }
  // Like Fail, but at the byte being read rather than the start of the record.
  bool FailHere(std::size_t at, std::string message) {
    recordStart_ = at;
    return Fail(std::move(message));
  }

  // Subtracting instead of adding count to position_ avoids overflow for a huge count. The
  // difference cannot wrap, because position_ moves only after a successful Need and so stays
  // within the size.
  bool Need(std::size_t count) {
    if (bytes_.size() - position_ >= count) return true;
    error_ = "truncated at byte " + std::to_string(bytes_.size()) + " in " + std::string(context_);
    return false;
  }

  bool U8(std::uint8_t& value) {
    if (!Need(1)) return false;
    value = bytes_[position_++];
    return true;
  }
  // Assembles the number low byte first, whatever the byte order of the machine: 2C 01 00 00 gives
  // 0x2C + 0x100 = 300, and FF FF FF FF gives -1.
  bool I32(std::int32_t& value) {
    if (!Need(4)) return false;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
      bits |= std::uint32_t{bytes_[position_++]} << (8 * i);
    value = static_cast<std::int32_t>(bits);
    return true;
  }
  bool F32(float& value) {
    std::int32_t bits = 0;
    if (!I32(bits)) return false;
    // Reinterprets the bits without converting the number: 0x3F800000 becomes 1.0. NaN and
    // infinity patterns pass through, as no range is checked here.
    value = std::bit_cast<float>(bits);
    return true;
  }
  // Hands back the raw byte, 0 or 1 on success; callers turn it into a bool with byte == 1. The
  // offset is saved first because U8 moves the position on.
  bool Bool(std::uint8_t& byte, std::string_view what) {
    const std::size_t at = position_;
    if (!U8(byte)) return false;
    if (byte > 1) return FailHere(at, std::string(what) + " holds boolean byte " + Hex(byte));
    return true;
  }

  // A LengthPrefixedString, viewed in place. Refuses non-minimal or over-long length prefixes,
  // lengths above kMaxStringBytes and invalid UTF-8.
  bool String(std::string_view& text, std::string_view what) {
    const std::size_t at = position_;
    std::uint32_t length = 0;
    int groups = 0;
    for (;;) {
      std::uint8_t byte = 0;
      if (!U8(byte)) return false;
      // Each byte carries seven bits, lowest group first, and its top bit says that another
      // follows. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
      length |= std::uint32_t{byte & 0x7Fu} << (7 * groups);
      ++groups;
      if ((byte & 0x80) == 0) {
        // A zero top group after the first one means the writer used more bytes than needed,
        // which .NET never does.
        if (groups > 1 && byte == 0) {
          return FailHere(at, std::string(what) + " has a non-minimal length prefix");
        }
        break;
      }
      if (groups == 3) {
        // Three groups already allow 2 MiB, far beyond the cap.
        return FailHere(at, std::string(what) + " has a length prefix beyond " +
                                std::to_string(kMaxStringBytes) + " bytes");
      }
    }
    if (length > kMaxStringBytes) {
      return FailHere(at, std::string(what) + " is " + std::to_string(length) +
                              " bytes long; the limit is " + std::to_string(kMaxStringBytes));
    }
    if (!Need(length)) return false;
    // The view points into the caller's bytes, so whoever keeps the text beyond the decoding has
    // to copy it.
    text = std::string_view(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    position_ += length;
    if (!IsValidUtf8(text)) return FailHere(at, std::string(what) + " is not valid UTF-8");
    return true;
  }

  // Reads a record type byte and requires `expected`.
  bool Record(RecordType expected) {
    const std::size_t at = position_;
    std::uint8_t type = 0;
    if (!U8(type)) return false;
    if (type != static_cast<std::uint8_t>(expected)) {
      return FailHere(
          at, "expected " + std::string(nrbf::RecordTypeName(static_cast<std::uint8_t>(expected))) +
                  ", found record type " + Hex(type) + " (" +
                  std::string(nrbf::RecordTypeName(type)) + ")");
    }
    return true;
  }

  std::size_t position() const { return position_; }
  std::size_t size() const { return bytes_.size(); }
  const std::string& error() const { return error_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  std::size_t recordStart_ = 0;
  std::string_view context_ = "SerializedStreamHeader";
  std::string error_;
};

// Object and library ids seen so far: each must be positive and used once.
class IdSet {
 public:
  // Returns false both for an id that is zero or negative and for a repeated one, and stores
  // neither. The linear search stays short: the schema's member count bounds the ids, with two
  // more for root and library.
  bool Add(std::int32_t id) {
    if (id <= 0) return false;
    for (std::int32_t seen : ids_) {
      if (seen == id) return false;
    }
    ids_.push_back(id);
    return true;
  }

 private:
  std::vector<std::int32_t> ids_;
};

bool ReadHeader(Decoder& in, std::int32_t& rootId, IdSet& ids) {
  in.Enter("SerializedStreamHeader");
  std::int32_t headerId = 0;
  std::int32_t major = 0;
  std::int32_t minor = 0;
  if (!in.Record(RecordType::SerializedStreamHeader) || !in.I32(rootId) || !in.I32(headerId) ||
      !in.I32(major) || !in.I32(minor)) {
    return false;
  }
  // The set is still empty at this point, so Add can refuse the root id only for not being
  // positive.
  if (!ids.Add(rootId)) return in.Fail("root id " + std::to_string(rootId) + " is not positive");
  if (headerId != nrbf::kHeaderId) {
    return in.Fail("header id is " + std::to_string(headerId) + ", expected -1");
  }
  if (major != nrbf::kMajorVersion || minor != nrbf::kMinorVersion) {
    return in.Fail("format version is " + std::to_string(major) + "." + std::to_string(minor) +
                   ", expected 1.0");
  }
  return true;
}

bool ReadLibrary(Decoder& in, std::int32_t& libraryId, IdSet& ids) {
  in.Enter("BinaryLibrary");
  std::string_view name;
  if (!in.Record(RecordType::BinaryLibrary) || !in.I32(libraryId) ||
      !in.String(name, "the library name")) {
    return false;
  }
  if (!ids.Add(libraryId)) {
    return in.Fail("library id " + std::to_string(libraryId) + " is not positive or not unique");
  }
  if (name != kScriptAssemblyName) {
    return in.Fail("library " + Quote(name) + " is not the game's script assembly");
  }
  return true;
}

std::string AcceptedNames(std::span<const RecordSchema* const> accepted) {
  std::string names;
  for (std::size_t i = 0; i < accepted.size(); ++i) {
    // Puts "or" before the last name and commas before the others: three schemas give "A, B or C",
    // two give "A or B".
    if (i > 0) names += i + 1 == accepted.size() ? " or " : ", ";
    names += accepted[i]->className;
  }
  return names;
}

// Checks the class declaration against the accepted schemas and sets schema to the one whose name
// matches. What the file declares is only compared; the later steps take types and lengths from
// the schema.
bool ReadClass(Decoder& in, std::int32_t rootId, std::int32_t libraryId,
               std::span<const RecordSchema* const> accepted, const RecordSchema*& schema) {
  in.Enter("ClassWithMembersAndTypes");
  std::int32_t objectId = 0;
  std::string_view className;
  std::int32_t memberCount = 0;
  if (!in.Record(RecordType::ClassWithMembersAndTypes) || !in.I32(objectId) ||
      !in.String(className, "the class name") || !in.I32(memberCount)) {
    return false;
  }
  if (objectId != rootId) {
    return in.Fail("object id " + std::to_string(objectId) + " is not the root id " +
                   std::to_string(rootId));
  }
  schema = nullptr;
  for (const RecordSchema* candidate : accepted) {
    // The search goes on after a match, so of two accepted schemas with the same class name the
    // last one wins.
    if (candidate->className == className) schema = candidate;
  }
  if (schema == nullptr) {
    return in.Fail("class " + Quote(className) + " is not " + AcceptedNames(accepted));
  }
  const auto& members = schema->members;
  // The loops below run over the schema's members, so the file's count has to agree first or they
  // would stop at the wrong byte.
  if (memberCount < 0 || static_cast<std::size_t>(memberCount) != members.size()) {
    return in.Fail(std::string(className) + " has " + std::to_string(memberCount) +
                   " members, expected " + std::to_string(members.size()));
  }
  for (std::size_t i = 0; i < members.size(); ++i) {
    const std::size_t at = in.position();
    std::string_view name;
    if (!in.String(name, "a member name")) return false;
    if (name != members[i].name) {
      return in.FailHere(at, "member " + std::to_string(i + 1) + " is named " + Quote(name) +
                                 ", expected '" + std::string(members[i].name) + "'");
    }
  }
  // The declaration is stored in columns: all names, then all binary types, then the primitive
  // types. That is why there are three loops instead of one pass per member.
  for (const auto& member : members) {
    const std::size_t at = in.position();
    std::uint8_t binaryType = 0;
    if (!in.U8(binaryType)) return false;
    const auto expected = static_cast<std::uint8_t>(nrbf::BinaryTypeOf(member.type));
    if (binaryType != expected) {
      return in.FailHere(at, "member '" + std::string(member.name) + "' has binary type " +
                                 std::string(nrbf::BinaryTypeName(binaryType)) + ", expected " +
                                 std::string(nrbf::BinaryTypeName(expected)));
    }
  }
  for (const auto& member : members) {
    // A String member has no byte in this column. Reading one for it would shift every later
    // member and the library id by a byte.
    if (!nrbf::HasPrimitiveType(member.type)) continue;
    const std::size_t at = in.position();
    std::uint8_t primitiveType = 0;
    if (!in.U8(primitiveType)) return false;
    const auto expected = static_cast<std::uint8_t>(nrbf::PrimitiveTypeOf(member.type));
    if (primitiveType != expected) {
      return in.FailHere(at, "member '" + std::string(member.name) + "' has primitive type " +
                                 std::string(nrbf::PrimitiveTypeName(primitiveType)) +
                                 ", expected " + std::string(nrbf::PrimitiveTypeName(expected)));
    }
  }
  const std::size_t at = in.position();
  std::int32_t classLibrary = 0;
  if (!in.I32(classLibrary)) return false;
  if (classLibrary != libraryId) {
    return in.FailHere(at, "class refers to library " + std::to_string(classLibrary) +
                               ", but the file's library is " + std::to_string(libraryId));
  }
  return true;
}

// Links a member's index to the id of its array, which comes later in the file, after all member
// values.
struct ArrayReference {
  std::size_t member;
  std::int32_t id;
};

// Appends exactly one value per schema member, in schema order, so a member's index is also its
// index in values. Bools and numbers are stored bare, while strings and arrays start with a record
// type byte.
bool ReadMemberValues(Decoder& in, const RecordSchema& schema, IdSet& ids,
                      std::vector<MemberValue>& values, std::vector<ArrayReference>& arrays) {
  for (std::size_t i = 0; i < schema.members.size(); ++i) {
    const MemberSchema& member = schema.members[i];
    const std::string what = "member '" + std::string(member.name) + "'";
    // Set again for each member, because the string and array cases below switch to a context of
    // their own.
    in.Enter("member values");
    switch (member.type) {
      case MemberType::String: {
        in.Enter("BinaryObjectString");
        std::int32_t id = 0;
        std::string_view text;
        if (!in.Record(RecordType::BinaryObjectString) || !in.I32(id) || !in.String(text, what)) {
          return false;
        }
        if (!ids.Add(id)) {
          return in.Fail(what + " has object id " + std::to_string(id) +
                         ", which is not positive or not unique");
        }
        // Copies the text, so the decoded value does not depend on the input buffer.
        values.emplace_back(std::string(text));
        break;
      }
      case MemberType::Bool: {
        std::uint8_t byte = 0;
        if (!in.Bool(byte, what)) return false;
        values.emplace_back(byte == 1);
        break;
      }
      case MemberType::Int32: {
        std::int32_t number = 0;
        if (!in.I32(number)) return false;
        values.emplace_back(number);
        break;
      }
      case MemberType::Float32: {
        float real = 0;
        if (!in.F32(real)) return false;
        values.emplace_back(real);
        break;
      }
      case MemberType::BoolArray:
      case MemberType::Int32Array: {
        const std::size_t at = in.position();
        std::uint8_t type = 0;
        if (!in.U8(type)) return false;
        // A null array is complete here: no reference is queued, so ReadRecord looks for no array
        // record for it.
        if (member.nullable && type == static_cast<std::uint8_t>(RecordType::ObjectNull)) {
          values.emplace_back(NullValue{});
          break;
        }
        if (type != static_cast<std::uint8_t>(RecordType::MemberReference)) {
          return in.FailHere(at, what + ": expected MemberReference" +
                                     (member.nullable ? " or ObjectNull" : "") +
                                     ", found record type " + Hex(type) + " (" +
                                     std::string(nrbf::RecordTypeName(type)) + ")");
        }
        in.Enter("MemberReference");
        std::int32_t id = 0;
        if (!in.I32(id)) return false;
        // Registering the id at the reference also refuses two members that share one array.
        // ReadArray therefore only compares the id, since a second Add would fail.
        if (!ids.Add(id)) {
          return in.FailHere(at, what + " refers to id " + std::to_string(id) +
                                     ", which is not positive or not unique");
        }
        arrays.push_back({i, id});
        values.emplace_back(NullValue{});  // replaced once the array is read
        break;
      }
    }
  }
  return true;
}

bool ReadArray(Decoder& in, const MemberSchema& member, std::int32_t expectedId,
               MemberValue& value) {
  in.Enter("ArraySinglePrimitive");
  const std::string what = "array '" + std::string(member.name) + "'";
  std::int32_t id = 0;
  std::int32_t length = 0;
  std::uint8_t primitiveType = 0;
  if (!in.Record(RecordType::ArraySinglePrimitive) || !in.I32(id) || !in.I32(length) ||
      !in.U8(primitiveType)) {
    return false;
  }
  if (id != expectedId) {
    return in.Fail("object id " + std::to_string(id) + " does not match " + what +
                   ", which refers to id " + std::to_string(expectedId));
  }
  // Checked before the vectors below are sized, so a huge or negative length in the file cannot
  // decide how much memory is requested.
  if (length != member.arrayLength) {
    return in.Fail(what + " has " + std::to_string(length) + " elements, expected " +
                   std::to_string(member.arrayLength));
  }
  const auto expected = static_cast<std::uint8_t>(nrbf::PrimitiveTypeOf(member.type));
  if (primitiveType != expected) {
    return in.Fail(what + " has element type " +
                   std::string(nrbf::PrimitiveTypeName(primitiveType)) + ", expected " +
                   std::string(nrbf::PrimitiveTypeName(expected)));
  }
  const auto count = static_cast<std::size_t>(length);
  if (member.type == MemberType::BoolArray) {
    // The elements go into a local vector first, so value keeps its null placeholder if a read
    // fails halfway.
    std::vector<bool> flags(count);
    for (std::size_t k = 0; k < count; ++k) {
      std::uint8_t byte = 0;
      if (!in.Bool(byte, what + " element " + std::to_string(k))) return false;
      flags[k] = byte == 1;
    }
    value = std::move(flags);
  } else {
    std::vector<std::int32_t> numbers(count);
    for (std::size_t k = 0; k < count; ++k) {
      if (!in.I32(numbers[k])) return false;
    }
    value = std::move(numbers);
  }
  return true;
}

bool ReadRecord(Decoder& in, std::span<const RecordSchema* const> accepted, DecodedRecord& out) {
  IdSet ids;
  std::int32_t rootId = 0;
  std::int32_t libraryId = 0;
  // The order matters: ReadClass compares against the ids the first two steps read, and it sets
  // out.schema, which is dereferenced right after this check.
  if (!ReadHeader(in, rootId, ids) || !ReadLibrary(in, libraryId, ids) ||
      !ReadClass(in, rootId, libraryId, accepted, out.schema)) {
    return false;
  }
  std::vector<ArrayReference> arrays;
  out.values.reserve(out.schema->members.size());
  if (!ReadMemberValues(in, *out.schema, ids, out.values, arrays)) return false;
  // BinaryFormatter writes referenced objects in the order it met them: member order.
  for (const auto& array : arrays) {
    if (!ReadArray(in, out.schema->members[array.member], array.id, out.values[array.member])) {
      return false;
    }
  }
  in.Enter("MessageEnd");
  if (!in.Record(RecordType::MessageEnd)) return false;
  // The end marker must also be the last byte, so a valid record with anything appended is
  // refused.
  if (in.position() != in.size()) {
    const std::size_t extra = in.size() - in.position();
    return in.FailHere(in.position(), std::to_string(extra) +
                                          (extra == 1 ? " byte follows" : " bytes follow") +
                                          " the end of the record");
  }
  return true;
}

}  // namespace

SaveResult<DecodedRecord> DecodeRecord(std::span<const std::uint8_t> bytes,
                                       std::span<const RecordSchema* const> accepted) {
  Decoder in(bytes);
  DecodedRecord record;
  // A failure can leave record partly filled; it is dropped here and only the error goes back.
  if (!ReadRecord(in, accepted, record)) return SaveError{SaveErrorKind::Malformed, in.error()};
  // The schema pointer in the result is one of the accepted ones, so those schemas must outlive
  // its use.
  return record;
}

SaveResult<std::vector<MemberValue>> DecodeRecord(std::span<const std::uint8_t> bytes,
                                                  const RecordSchema& schema) {
  // Wraps the one schema in a local array that lasts for the call below. Only the values are
  // returned, so no pointer to the schema leaves this function.
  const RecordSchema* const accepted[] = {&schema};
  auto decoded = DecodeRecord(bytes, accepted);
  if (!decoded) return decoded.error();
  return std::move(decoded.value().values);
}

}  // namespace rw::serialization
