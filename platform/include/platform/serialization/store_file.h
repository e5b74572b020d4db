#pragma once
// What the game's stores of the data folder share (the progress store with its tapes, the comfort
// settings store): finding their file from a save file name, loading it or starting fresh, and
// saving it, with one rule for errors and one set of log lines.
//
// Loading:
//  - no file: a fresh start, nothing logged;
//  - a file whose contents are not the record: logged, set aside as "<name>.unreadable..." (the
//    outcome logged too) and a fresh start, so the tape's name is free for the new game;
//  - a file the operating system would not let us read (a permission, an I/O error, too many
//    open files, a link, a FIFO): one log line, the file left as it is, a fresh start for the
//    run, and saves to that file held back for the rest of the run, so the good save is never
//    overwritten by fresh values because of a passing error;
//  - a refused name: logged, a fresh start.
// Saving: a refused name, a held-back file or a failed write is false with a log line (a held-back
// file is told once); a save whose folder sync failed is saved, with a warning line.
//
//   rw::serialization::StoreFile file{"Progress", "save file", others};
//   ProgressRecord record;  // the fresh-start values unless the file has others
//   const bool loaded = file.LoadOrStartFresh(saveFileName, LoadProgressFile, record);

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/serialization/save_result.h"

namespace rw::serialization {

class StoreFile {
 public:
  // `what` starts the store's log lines ("Progress", "Comfort settings"); `fileWhat` names its
  // file in them ("save file", "comfort settings file"); `othersFiles` are the other stores'
  // file names, which this store may not take.
  StoreFile(std::string what, std::string fileWhat, std::span<const std::string_view> othersFiles);

  // Loads the record of `saveFileName` from the data folder with `load` into `record`. False
  // when the store starts fresh: `record` then holds Record{}, the fresh-start values.
  template <class Record>
  bool LoadOrStartFresh(std::string_view saveFileName,
                        SaveResult<Record> (*load)(const std::filesystem::path&), Record& record) {
    const bool loaded = Load(saveFileName, [&](const std::filesystem::path& file) -> SaveStatus {
      SaveResult<Record> result = load(file);
      if (!result) return result.error();
      record = std::move(result).value();
      return {};
    });
    if (!loaded) record = Record{};
    return loaded;
  }

  // Saves `record` with `save` to the file of `saveFileName`. False (and a log line) when it is
  // not saved.
  template <class Record>
  bool Save(std::string_view saveFileName,
            SaveStatus (*save)(const std::filesystem::path&, const Record&), const Record& record) {
    return Save(saveFileName,
                [&](const std::filesystem::path& file) { return save(file, record); });
  }

  // True while saves to the file of `saveFileName` are held back for the run.
  bool heldBack(std::string_view saveFileName) const;

 private:
  using FileAction = std::function<SaveStatus(const std::filesystem::path&)>;
  bool Load(std::string_view saveFileName, const FileAction& load);
  bool Save(std::string_view saveFileName, const FileAction& save);

  struct HeldBack {
    std::string saveFileName;
    bool told = false;  // a refused save has said so once
  };

  std::string what_;
  std::string fileWhat_;
  std::span<const std::string_view> othersFiles_;
  std::vector<HeldBack> heldBack_;
};

}  // namespace rw::serialization
