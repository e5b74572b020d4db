// savefile: looks at and edits the game's save files with the game's own codec.
//
//   savefile show FILE                       prints the record as JSON
//   savefile new progress|comfort FILE [--force]
//                                            writes a fresh-start record (an existing file only
//                                            with --force)
//   savefile set FILE member=value ...       changes members and rewrites the file atomically
//
// Exit status: 0 done, 1 a file could not be read or written, 2 a usage or value error. Nothing
// is written unless every step before the write succeeded.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "member_assignment.h"
#include "platform/serialization/save_files.h"
#include "record_json.h"

namespace {

namespace fs = std::filesystem;
namespace ser = rw::serialization;

constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: savefile show FILE\n"
    "       savefile new progress|comfort FILE [--force]\n"
    "       savefile set FILE member=value ...\n"
    "  values: true/false, integers, floats, strings as raw text;\n"
    "  arrays: name[3]=true or name=[true, false, ...]; gameHighScores=null\n";

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "savefile: %s\n", message.c_str());
  return status;
}

int Show(const fs::path& file) {
  auto record = ser::LoadAnySaveFile(file);
  if (!record) return Fail(kFailed, "cannot read " + record.error().reason);
  const std::string json =
      rw::savefile::RecordToJson(*record.value().schema, record.value().values);
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}

int New(std::string_view kind, const fs::path& file, bool force) {
  std::vector<ser::MemberValue> values;
  const ser::RecordSchema* schema = nullptr;
  if (kind == "progress") {
    schema = &ser::ProgressRecordSchema();
    values = ser::ToMemberValues(ser::ProgressRecord{});
  } else if (kind == "comfort") {
    schema = &ser::ComfortRecordSchema();
    values = ser::ToMemberValues(ser::ComfortRecord{});
  } else {
    return Fail(kUsage, "unknown record kind '" + std::string(kind) + "' (progress or comfort)");
  }
  std::error_code error;
  const bool exists = fs::symlink_status(file, error).type() != fs::file_type::not_found;
  if (exists && !force) {
    return Fail(kFailed, file.string() + " exists; pass --force to replace it");
  }
  if (auto saved = ser::SaveRecordFile(file, *schema, values); !saved) {
    return Fail(kFailed, saved.error().reason);
  }
  return 0;
}

int Set(const fs::path& file, std::span<char* const> assignments) {
  auto record = ser::LoadAnySaveFile(file);
  if (!record) return Fail(kFailed, "cannot read " + record.error().reason + "; nothing written");
  const ser::RecordSchema& schema = *record.value().schema;
  std::vector<ser::MemberValue>& values = record.value().values;
  for (const char* assignment : assignments) {
    if (auto applied = rw::savefile::ApplyAssignment(schema, values, assignment); !applied) {
      return Fail(kUsage, applied.error().reason + "; nothing written");
    }
  }
  if (auto saved = ser::SaveRecordFile(file, schema, values); !saved) {
    // A value the codec refuses (a string over the cap) is the caller's error, not the disk's.
    const bool refused = saved.error().kind == ser::SaveErrorKind::InvalidArgument;
    return Fail(refused ? kUsage : kFailed, saved.error().reason + "; nothing written");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "show") return Show(args[1]);
  if ((args.size() == 3 || (args.size() == 4 && args[3] == "--force")) && args[0] == "new") {
    return New(args[1], args[2], args.size() == 4);
  }
  if (args.size() >= 3 && args[0] == "set") {
    return Set(args[1], std::span<char* const>(argv + 3, argv + argc));
  }
  std::fputs(kUsageText, stderr);
  return kUsage;
}
