// The strict reader refuses every file that is not exactly one of our records, with a reason.

#include <gtest/gtest.h>

#include <functional>

#include "platform/serialization/comfort_record.h"
#include "platform/serialization/nrbf_codec.h"
#include "platform/serialization/progress_record.h"
#include "save_test_support.h"

namespace {

using namespace rw::serialization;
using save_test::Bytes;
using save_test::Golden;

// Feeds the decoder damaged copies of golden files and checks both that it refuses them and which
// reason it gives. One test cuts every golden file at every length. Another applies the entries of
// kMutations, one at a time, to the fresh-start progress file, using the byte offsets named below.
// Those offsets hold for that one file only, so its size is checked before any mutation runs. The
// last test offers an intact file to the schema of the other record.
const char* const kGoldenFiles[] = {
    "progress-default",   "progress-varied",          "progress-null-high-scores",
    "progress-version-0", "progress-non-ascii-scene", "progress-long-scene",
    "comfort-default",    "comfort-varied",
};

const RecordSchema* const kBothSchemas[] = {&ProgressRecordSchema(), &ComfortRecordSchema()};

TEST(SaveReader, RefusesEveryTruncatedFile) {
  for (const char* file : kGoldenFiles) {
    SCOPED_TRACE(file);
    const Bytes whole = Golden(file);
    for (std::size_t length = 0; length < whole.size(); ++length) {
      // The span covers only the first bytes of the file, from none up to all but the last.
      const auto decoded = DecodeRecord(std::span(whole.data(), length), kBothSchemas);
      ASSERT_FALSE(decoded.ok()) << "accepted the first " << length << " bytes";
      // The position must be where the data ends, not where the unfinished field began: a file cut
      // to 7 bytes, inside the header id at 0x05, reports byte 7. The closing " in " stops 12 from
      // matching 123.
      EXPECT_TRUE(decoded.error().reason.starts_with("truncated at byte " + std::to_string(length) +
                                                     " in "))
          << decoded.error().reason;
    }
  }
}

// Overwrites four bytes, lowest first, and leaves the size alone; 11 becomes 0B 00 00 00.
void PutI32(Bytes& bytes, std::size_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
// Moves everything behind the position, so the offset constants past it no longer fit the changed
// buffer.
void Insert(Bytes& bytes, std::size_t at, Bytes inserted) {
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
}
void Erase(Bytes& bytes, std::size_t at, std::size_t count) {
  const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(at);
  bytes.erase(first, first + static_cast<std::ptrdiff_t>(count));
}

// Offsets in the fresh-start progress file (golden/progress-default.dat).
constexpr std::size_t kRootId = 0x01;
constexpr std::size_t kHeaderId = 0x05;
constexpr std::size_t kMinorVersion = 0x0D;
constexpr std::size_t kLibraryId = 0x12;
constexpr std::size_t kLibraryName = 0x17;
constexpr std::size_t kClassObjectId = 0x59;
// The name is 21 bytes long, so it ends at 0x5E + 21 = 0x73, where the member count starts. Index
// 20 is its last letter.
constexpr std::size_t kClassName = 0x5E;
constexpr std::size_t kMemberCount = 0x73;
constexpr std::size_t kFirstMemberName = 0x78;
constexpr std::size_t kBinaryTypes = 0x119;     // one per member
// With no entry for sceneAtQuit the indexes lag by one: hintTracker is member 4 counted from zero,
// but entry 3 here.
constexpr std::size_t kPrimitiveTypes = 0x125;  // one per member but sceneAtQuit
constexpr std::size_t kClassLibraryId = 0x130;
constexpr std::size_t kStringId = 0x135;
constexpr std::size_t kStringLength = 0x139;
constexpr std::size_t kGameComplete = 0x13E;
// A reference is a record type byte followed by a four-byte id, so the id is at +1.
constexpr std::size_t kTaskReference = 0x13F;
// An array record has its id at +1, the element count at +5, the element type at +9 and the first
// element at +10. With 22 one-byte elements it ends at 0x169 + 32 = 0x189, where the high scores
// begin.
constexpr std::size_t kTaskArray = 0x169;
constexpr std::size_t kHighScoreArray = 0x189;
// The last byte of the file: 0x1ED is 493, and the size is 494.
constexpr std::size_t kMessageEnd = 0x1ED;

struct Mutation {
  const char* name;
  std::function<void(Bytes&)> apply;
  const char* reason;  // a part of the expected message
};

// Each entry breaks one thing and expects the message for just that. Where an edit changes the
// length of a field, the bytes are inserted or erased to match, so that the reader does not
// stumble over misplaced data instead.
const Mutation kMutations[] = {
    {"zeroed", [](Bytes& b) { std::fill(b.begin(), b.end(), 0); }, "root id 0 is not positive"},
    {"trailing byte", [](Bytes& b) { b.push_back(0); },
     "at byte 494 in MessageEnd: 1 byte follows"},
    {"no MessageEnd", [](Bytes& b) { b[kMessageEnd] = 0x0A; }, "expected MessageEnd"},
    {"header id", [](Bytes& b) { PutI32(b, kHeaderId, 0); }, "header id is 0"},
    {"format version", [](Bytes& b) { b[kMinorVersion] = 1; }, "format version is 1.1"},
    {"other library", [](Bytes& b) { b[kLibraryName] = 'X'; }, "is not the game's script assembly"},
    {"library id reused", [](Bytes& b) { PutI32(b, kLibraryId, 1); }, "library id 1 is not"},
    {"class object id", [](Bytes& b) { PutI32(b, kClassObjectId, 7); }, "is not the root id 1"},
    {"root id", [](Bytes& b) { PutI32(b, kRootId, 3); }, "object id 1 is not the root id 3"},
    {"class name", [](Bytes& b) { b[kClassName + 20] = 'X'; },
     "class 'HintSystem+PlayerDatX' is not HintSystem+PlayerData or LocomotionManager"},
    {"member count", [](Bytes& b) { PutI32(b, kMemberCount, 11); }, "has 11 members, expected 12"},
    {"member name", [](Bytes& b) { b[kFirstMemberName] = 'S'; },
     "member 1 is named 'SceneAtQuit', expected 'sceneAtQuit'"},
    {"member binary type", [](Bytes& b) { b[kBinaryTypes + 1] = 1; },
     "member 'gameComplete' has binary type String, expected Primitive"},
    {"array declared as primitive", [](Bytes& b) { b[kBinaryTypes + 2] = 0; },
     "member 'taskComplete' has binary type Primitive, expected PrimitiveArray"},
    {"member primitive type", [](Bytes& b) { b[kPrimitiveTypes + 3] = 11; },
     "member 'hintTracker' has primitive type Single, expected Int32"},
    {"class library id", [](Bytes& b) { PutI32(b, kClassLibraryId, 5); },
     "class refers to library 5, but the file's library is 2"},
    {"string id reused", [](Bytes& b) { PutI32(b, kStringId, 2); }, "has object id 2"},
    {"string over the cap",
     [](Bytes& b) {
       // 0x81 0x20 means 1 + 32 * 128 = 4097, one over the cap. The file has far fewer bytes left,
       // so getting this reason and not a truncation shows that the cap is checked first.
       b[kStringLength] = 0x81;
       Insert(b, kStringLength + 1, {0x20});
     },
     "is 4097 bytes long; the limit is 4096"},
    {"length prefix not minimal",
     [](Bytes& b) {
       // 0x84 0x00 still decodes to 4, the true length, but spends a byte more than needed.
       // Accepting it would let one record have several encodings.
       b[kStringLength] = 0x84;
       Insert(b, kStringLength + 1, {0x00});
     },
     "non-minimal length prefix"},
    {"invalid UTF-8", [](Bytes& b) { b[kStringLength + 1] = 0xC3; }, "is not valid UTF-8"},
    {"boolean byte", [](Bytes& b) { b[kGameComplete] = 2; },
     "member 'gameComplete' holds boolean byte 0x02"},
    {"null where an array belongs",
     [](Bytes& b) {
       // ObjectNull is a single byte, so the four id bytes of the old reference have to go too.
       b[kTaskReference] = 0x0A;
       Erase(b, kTaskReference + 1, 4);
     },
     "member 'taskComplete': expected MemberReference, found record type 0x0A (ObjectNull)"},
    {"reference reused", [](Bytes& b) { PutI32(b, kTaskReference + 1, 3); }, "refers to id 3"},
    {"array id", [](Bytes& b) { PutI32(b, kTaskArray + 1, 9); },
     "object id 9 does not match array 'taskComplete', which refers to id 4"},
    {"short array",
     [](Bytes& b) {
       // The count and the data are shortened together, which leaves a well-formed array that is
       // merely one element too small for the schema.
       PutI32(b, kTaskArray + 5, 21);
       Erase(b, kTaskArray + 10, 1);
     },
     "array 'taskComplete' has 21 elements, expected 22"},
    {"long array",
     [](Bytes& b) {
       // The four zero bytes are the third Int32 that the raised count promises.
       PutI32(b, kHighScoreArray + 5, 3);
       Insert(b, kHighScoreArray + 10, {0, 0, 0, 0});
     },
     "array 'gameHighScores' has 3 elements, expected 2"},
    {"array element type", [](Bytes& b) { b[kTaskArray + 9] = 8; },
     "array 'taskComplete' has element type Int32, expected Boolean"},
    {"array boolean element", [](Bytes& b) { b[kTaskArray + 10 + 21] = 0xFF; },
     "array 'taskComplete' element 21 holds boolean byte 0xFF"},
    {"other record instead of an array", [](Bytes& b) { b[kTaskArray] = 0x07; },
     "expected ArraySinglePrimitive, found record type 0x07 (BinaryArray)"},
};

TEST(SaveReader, RefusesEachBrokenFieldWithItsReason) {
  const Bytes fresh = Golden("progress-default");
  // If the golden file changed size, the offsets would point at other fields, so the test stops
  // here.
  ASSERT_EQ(fresh.size(), 494u);
  for (const auto& mutation : kMutations) {
    SCOPED_TRACE(mutation.name);
    // Every mutation starts from an intact copy, since some of them shift later bytes.
    Bytes bytes = fresh;
    mutation.apply(bytes);
    const auto decoded = DecodeRecord(bytes, kBothSchemas);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().kind, SaveErrorKind::Malformed);
    EXPECT_NE(decoded.error().reason.find(mutation.reason), std::string::npos)
        << decoded.error().reason;
  }
}

TEST(SaveReader, RefusesTheOtherRecordsClass) {
  const auto asComfort = DecodeRecord(Golden("progress-default"), ComfortRecordSchema());
  ASSERT_FALSE(asComfort.ok());
  EXPECT_NE(asComfort.error().reason.find(
                "class 'HintSystem+PlayerData' is not LocomotionManager+PlayerData"),
            std::string::npos)
      << asComfort.error().reason;
  // The opposite direction, where only the refusal matters and not its wording.
  EXPECT_FALSE(DecodeRecord(Golden("comfort-default"), ProgressRecordSchema()).ok());
}

}  // namespace
