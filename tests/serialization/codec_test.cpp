// The save codec against files written by Mono's BinaryFormatter, and round trips through it.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/serialization/comfort_record.h"
#include "platform/serialization/nrbf_codec.h"
#include "platform/serialization/progress_record.h"
#include "save_test_support.h"

namespace {

using namespace rw::serialization;
using save_test::Bytes;
using save_test::Golden;

// Checks the save codec in both directions, against golden files and against its own output. The
// builder functions make records with the values the golden files hold, and kGoldenCases pairs
// each file with its builder, so one table drives both the encoding and the decoding test. A
// record passes through ToMemberValues into a vector in schema order and then EncodeRecord;
// reading runs DecodeRecord and then the record's own FromValues function. RoundTrip carries the
// same path to edge values, and the last test damages the value vector to see the encoder refuse
// it.
std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += piece;
  return text;
}

// The records of tests/serialization/interop/cases.sh, from which the golden files were written.
ProgressRecord VariedProgress() {
  ProgressRecord record;
  record.sceneAtQuit = "ArcadeMainGame";
  record.gameComplete = true;
  record.taskComplete = {true,  true, true, true, true,  false, true, false, true, true,  false,
                         false, true, true, true, false, true,  true, false, true, false, true};
  record.gameHighScores = std::array<std::int32_t, 2>{123456, -7};
  record.hintTracker = 21;
  record.littleBHighScore = 2147483647;
  // The array has 43 elements, so these are its first, one inside and its last; an off-by-one at
  // either end would show up in the bytes.
  record.pieceTracker[0] = record.pieceTracker[30] = record.pieceTracker[42] = true;
  record.tapeTracker = {true, false, true, false, true, true};
  record.hatTracker = {false, true, true};
  record.messageFromOrvex = true;
  record.versionNumber = 1.2f;
  record.arcadeVolume = 0.05f;
  return record;
}

ProgressRecord NullHighScores() {
  ProgressRecord record;
  // An empty optional becomes a NullValue member, which is different from an array of two zeros.
  record.gameHighScores.reset();
  record.sceneAtQuit = "OfficeStart";
  return record;
}

ProgressRecord VersionZero() {
  ProgressRecord record;
  record.versionNumber = 0;
  record.arcadeVolume = 0.75f;
  record.taskComplete[4] = true;
  return record;
}

ProgressRecord WithScene(std::string scene) {
  ProgressRecord record;
  record.sceneAtQuit = std::move(scene);
  return record;
}

ComfortRecord VariedComfort() {
  ComfortRecord record;
  record.arcadeVolume = 0.025f;
  record.versionNumber = 1;
  record.smoothLocomotion = true;
  record.smoothLeft = false;
  record.maxTurnSpeed = 165;
  record.maxLocoSpeed = 4.5f;
  record.snapDegrees = 5;
  record.smoothTurning = true;
  return record;
}

struct GoldenCase {
  const char* file;
  // An empty std::function tests as false, so the tests choose the record type by asking whether
  // progress is set.
  std::function<ProgressRecord()> progress;  // one of the two is set
  std::function<ComfortRecord()> comfort;
};

// The values here must stay equal to those the golden files were written from, or both golden
// tests fail. The long scene name is 15 bytes repeated 11 times, 165 bytes in all, which is past
// the 127 that fit in a one-byte length prefix.
const GoldenCase kGoldenCases[] = {
    {"progress-default", [] { return ProgressRecord{}; }, {}},
    {"progress-varied", VariedProgress, {}},
    {"progress-null-high-scores", NullHighScores, {}},
    {"progress-version-0", VersionZero, {}},
    {"progress-non-ascii-scene",
     [] { return WithScene("B\u00fcro \u2013 Spielhalle \u591c \u2602 \U0001F3AE"); },
     {}},
    {"progress-long-scene", [] { return WithScene(Repeat("ArcadeMainGame-", 11)); }, {}},
    {"comfort-default", {}, [] { return ComfortRecord{}; }},
    {"comfort-varied", {}, VariedComfort},
};

TEST(SaveCodec, WritesEveryGoldenRecordByteForByteAsBinaryFormatterDoes) {
  for (const auto& c : kGoldenCases) {
    SCOPED_TRACE(c.file);
    const Bytes golden = Golden(c.file);
    // Calling the empty function of the pair would throw std::bad_function_call, so only the one
    // that is set is called.
    const auto encoded = c.progress
                             ? EncodeRecord(ProgressRecordSchema(), ToMemberValues(c.progress()))
                             : EncodeRecord(ComfortRecordSchema(), ToMemberValues(c.comfort()));
    ASSERT_TRUE(encoded.ok()) << encoded.error().reason;
    EXPECT_EQ(encoded.value(), golden);
  }
}

// Reads in two stages that can fail separately: DecodeRecord checks the bytes against the schema,
// and the FromValues function then turns the generic values into the typed record.
TEST(SaveCodec, ReadsEveryGoldenRecordWithItsValues) {
  for (const auto& c : kGoldenCases) {
    SCOPED_TRACE(c.file);
    const Bytes golden = Golden(c.file);
    if (c.progress) {
      const auto values = DecodeRecord(golden, ProgressRecordSchema());
      ASSERT_TRUE(values.ok()) << values.error().reason;
      const auto record = ProgressRecordFromValues(values.value());
      ASSERT_TRUE(record.ok()) << record.error().reason;
      EXPECT_EQ(record.value(), c.progress());
    } else {
      const auto values = DecodeRecord(golden, ComfortRecordSchema());
      ASSERT_TRUE(values.ok()) << values.error().reason;
      const auto record = ComfortRecordFromValues(values.value());
      ASSERT_TRUE(record.ok()) << record.error().reason;
      EXPECT_EQ(record.value(), c.comfort());
    }
  }
}

TEST(SaveCodec, ReportsANullHighScoreArrayAsMissing) {
  const auto values = DecodeRecord(Golden("progress-null-high-scores"), ProgressRecordSchema());
  ASSERT_TRUE(values.ok()) << values.error().reason;
  // Index 3 is gameHighScores in schema order, after sceneAtQuit, gameComplete and taskComplete.
  EXPECT_TRUE(std::holds_alternative<NullValue>(values.value()[3]));
  EXPECT_FALSE(ProgressRecordFromValues(values.value()).value().gameHighScores.has_value());
}

TEST(SaveCodec, PicksTheSchemaByTheFilesClassName) {
  // With several candidate schemas the decoder also reports which one matched, so the result holds
  // a schema pointer beside the values.
  const RecordSchema* const both[] = {&ProgressRecordSchema(), &ComfortRecordSchema()};
  for (const char* file : {"progress-varied", "comfort-varied"}) {
    SCOPED_TRACE(file);
    const auto decoded = DecodeRecord(Golden(file), both);
    ASSERT_TRUE(decoded.ok()) << decoded.error().reason;
    EXPECT_EQ(decoded.value().schema->className, std::string_view(file).starts_with("progress")
                                                     ? "HintSystem+PlayerData"
                                                     : "LocomotionManager+PlayerData");
  }
}

// Encodes, decodes and encodes again: the second encoding must equal the first (bits included,
// so NaN and negative zero are covered too).
Bytes RoundTrip(const ProgressRecord& record) {
  const auto first = EncodeRecord(ProgressRecordSchema(), ToMemberValues(record));
  // EXPECT is used with an early return because the ASSERT macros work only in functions that
  // return void. The caller then gets empty bytes and the failure is already recorded.
  EXPECT_TRUE(first.ok()) << first.error().reason;
  if (!first.ok()) return {};
  const auto decoded = DecodeRecord(first.value(), ProgressRecordSchema());
  EXPECT_TRUE(decoded.ok()) << decoded.error().reason;
  if (!decoded.ok()) return {};
  // Encodes the decoded values directly, without a ProgressRecord in between, so the comparison
  // concerns the codec alone.
  const auto second = EncodeRecord(ProgressRecordSchema(), decoded.value());
  EXPECT_EQ(second.value(), first.value());
  return first.value();
}

TEST(SaveCodec, RoundTripsEdgeValues) {
  struct Case {
    const char* name;
    ProgressRecord record;
  };
  ProgressRecord extremes;
  extremes.hintTracker = std::numeric_limits<std::int32_t>::min();
  extremes.littleBHighScore = -1;
  // NaN is unequal to itself, so comparing records would fail here even after a perfect round
  // trip; RoundTrip compares encoded bytes instead.
  extremes.versionNumber = std::numeric_limits<float>::quiet_NaN();
  extremes.arcadeVolume = -0.0f;
  extremes.gameHighScores = std::array<std::int32_t, 2>{std::numeric_limits<std::int32_t>::max(),
                                                        std::numeric_limits<std::int32_t>::min()};
  ProgressRecord allSet = VariedProgress();
  allSet.pieceTracker.fill(true);
  allSet.taskComplete.fill(true);
  ProgressRecord infinite;
  infinite.arcadeVolume = std::numeric_limits<float>::infinity();
  infinite.versionNumber = std::numeric_limits<float>::denorm_min();
  // 127 bytes is the longest name with a one-byte length prefix and 128 the shortest that needs
  // two. The name of kMaxStringBytes shows that the cap itself is still allowed.
  const Case cases[] = {
      {"empty scene name", WithScene("")},
      {"127-byte scene name", WithScene(std::string(127, 'a'))},
      {"128-byte scene name", WithScene(std::string(128, 'b'))},
      {"longest scene name", WithScene(std::string(kMaxStringBytes, 'c'))},
      {"extreme numbers", extremes},
      {"infinity and denormal", infinite},
      {"every flag set", allSet},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RoundTrip(c.record);
  }
}

TEST(SaveCodec, WritesStringLengthsInSevenBitGroups) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  // Each prefix byte carries seven bits, lowest group first, and its top bit says that another
  // byte follows. For 165 the low group is 37 (0x25), stored as 0xA5, and the rest is 1. For 4096
  // the low group is 0, stored as 0x80, and the rest is 32 (0x20).
  const Case cases[] = {
      {0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {165, {0xA5, 0x01}}, {4096, {0x80, 0x20}}};
  const Bytes fresh = RoundTrip(ProgressRecord{});
  // The scene name's length prefix, after the BinaryObjectString record type and its id.
  constexpr std::size_t at = 0x139;
  // The record type byte and a four-byte id come before the length, hence the step back of five.
  // These two checks pin the offset, so a change of layout fails here and not in the loop with a
  // puzzling prefix.
  ASSERT_EQ(fresh[at - 5], 0x06);
  ASSERT_EQ(fresh[at], 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const Bytes bytes = RoundTrip(WithScene(std::string(c.length, 'x')));
    // Keeps the iterator range below inside the buffer.
    ASSERT_GT(bytes.size(), at + c.prefix.size());
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + c.prefix.size())),
              c.prefix);
    // The default name takes 4 bytes and a 1-byte prefix, and both are swapped for the new ones.
    // With length 165 the file grows by 165 - 4 + 2 - 1 = 162 bytes.
    EXPECT_EQ(bytes.size(), fresh.size() - 4 + c.length + c.prefix.size() - 1);
  }
}

TEST(SaveCodec, RefusesToWriteWhatItWouldNotRead) {
  struct Case {
    const char* name;
    // Edits the values by schema index, because a typed ProgressRecord could not hold a wrong
    // type, a short array or a missing member.
    std::function<void(std::vector<MemberValue>&)> change;
    const char* reason;
  };
  // The cap case is one byte over the limit, and the UTF-8 case ends in a lead byte with no
  // continuation byte. Null is refused at index 6, although index 3, the high scores, may be null.
  const Case cases[] = {
      {"string over the cap",
       [](auto& values) { values[0] = std::string(kMaxStringBytes + 1, 'x'); }, "limit is 4096"},
      {"invalid UTF-8", [](auto& values) { values[0] = std::string("Caf\xC3", 4); },
       "not valid UTF-8"},
      {"wrong type", [](auto& values) { values[1] = std::int32_t{1}; }, "type bool"},
      {"short array", [](auto& values) { values[2] = std::vector<bool>(21); }, "bool[22]"},
      {"null that is not allowed", [](auto& values) { values[6] = NullValue{}; }, "bool[43]"},
      {"missing member", [](auto& values) { values.pop_back(); }, "12 members, got 11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto values = ToMemberValues(ProgressRecord{});
    c.change(values);
    const auto encoded = EncodeRecord(ProgressRecordSchema(), values);
    ASSERT_FALSE(encoded.ok());
    // Bad values from the caller are InvalidArgument; Malformed is the kind used for bad file
    // contents.
    EXPECT_EQ(encoded.error().kind, SaveErrorKind::InvalidArgument);
    EXPECT_NE(encoded.error().reason.find(c.reason), std::string::npos) << encoded.error().reason;
  }
}

}  // namespace
