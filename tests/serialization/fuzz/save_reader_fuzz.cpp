// libFuzzer target for the save reader. Any input must either be refused with a reason or be a
// record that the writer encodes again, and whose encoding reads back to the same encoding.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/serialization/comfort_record.h"
#include "platform/serialization/nrbf_codec.h"
#include "platform/serialization/progress_record.h"

namespace {

using namespace rw::serialization;

const RecordSchema* const kSchemas[] = {&ProgressRecordSchema(), &ComfortRecordSchema()};

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = DecodeRecord(std::span(data, size), kSchemas);
  if (!decoded.ok()) {
    Check(!decoded.error().reason.empty());
    return 0;
  }
  const DecodedRecord& record = decoded.value();
  const bool isProgress = record.schema == &ProgressRecordSchema();
  Check(isProgress ? ProgressRecordFromValues(record.values).ok()
                   : ComfortRecordFromValues(record.values).ok());

  const auto encoded = EncodeRecord(*record.schema, record.values);
  Check(encoded.ok());
  const auto again = DecodeRecord(encoded.value(), kSchemas);
  Check(again.ok() && again.value().schema == record.schema);
  const auto reencoded = EncodeRecord(*record.schema, again.value().values);
  Check(reencoded.ok() && reencoded.value() == encoded.value());
  return 0;
}
