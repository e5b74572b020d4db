/*
 * Joins file access, the codec and the record conversions into load and save calls. Loading reads
 * the bytes, decodes them against a schema and builds the record; saving runs the same path
 * backwards. Each step returns at its first error, so a later step works only on the result of a
 * successful one.
 */
#include "platform/serialization/save_files.h"

#include "platform/serialization/file_io.h"

namespace rw::serialization {
namespace {

// Prefixes a decoding error with the file it came from.
SaveError InFile(const std::filesystem::path& file, const SaveError& error) {
  // The kind is kept because StoreFile::Load chooses by it whether to hold a file back or set it
  // aside.
  return SaveError{error.kind, file.string() + ": " + error.reason};
}

template <class Record, class FromValues>
SaveResult<Record> LoadRecord(const std::filesystem::path& file, const RecordSchema& schema,
                              FromValues fromValues) {
  auto bytes = ReadWholeFile(file, kMaxRecordFileBytes);
  if (!bytes) return bytes.error();
  auto values = DecodeRecord(bytes.value(), schema);
  // DecodeRecord sees only bytes, so the file name has to be added here.
  if (!values) return InFile(file, values.error());
  return fromValues(values.value());
}

}  // namespace

SaveResult<ProgressRecord> LoadProgressFile(const std::filesystem::path& file) {
  return LoadRecord<ProgressRecord>(file, ProgressRecordSchema(), ProgressRecordFromValues);
}

SaveResult<ComfortRecord> LoadComfortFile(const std::filesystem::path& file) {
  return LoadRecord<ComfortRecord>(file, ComfortRecordSchema(), ComfortRecordFromValues);
}

SaveStatus SaveRecordFile(const std::filesystem::path& file, const RecordSchema& schema,
                          std::span<const MemberValue> values) {
  // The whole record is encoded in memory first, so a value that does not fit is reported before
  // the file is touched.
  auto bytes = EncodeRecord(schema, values);
  if (!bytes) return bytes.error();
  return WriteFileAtomically(file, bytes.value());
}

SaveStatus SaveProgressFile(const std::filesystem::path& file, const ProgressRecord& record) {
  // The temporary vector lives until the call returns, which is as long as the span over it is
  // needed.
  return SaveRecordFile(file, ProgressRecordSchema(), ToMemberValues(record));
}

SaveStatus SaveComfortFile(const std::filesystem::path& file, const ComfortRecord& record) {
  return SaveRecordFile(file, ComfortRecordSchema(), ToMemberValues(record));
}

std::span<const RecordSchema* const> SaveFileSchemas() {
  // Static because the returned span points into this array.
  static const RecordSchema* const kSchemas[] = {&ProgressRecordSchema(), &ComfortRecordSchema()};
  return kSchemas;
}

SaveResult<DecodedRecord> LoadAnySaveFile(const std::filesystem::path& file) {
  auto bytes = ReadWholeFile(file, kMaxRecordFileBytes);
  if (!bytes) return bytes.error();
  // Unlike LoadRecord, this offers the whole list of schemas, since the caller does not say which
  // record the file holds.
  auto record = DecodeRecord(bytes.value(), SaveFileSchemas());
  if (!record) return InFile(file, record.error());
  return record;
}

}  // namespace rw::serialization
