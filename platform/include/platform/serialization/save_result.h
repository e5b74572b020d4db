#pragma once
// Errors of the save-file layer are values: every call that reads or writes outside input returns
// either its result or a SaveError with a reason a person can read in the log.

#include <string>
#include <utility>
#include <variant>

namespace rw::serialization {

enum class SaveErrorKind {
  NotFound,         // the file does not exist (a fresh start, not a fault)
  Io,               // the operating system refused a read, write, rename or sync
  Malformed,        // the bytes are not a record this game writes
  InvalidArgument,  // the caller passed a value that cannot be stored or a path that is refused
};

struct SaveError {
  SaveErrorKind kind = SaveErrorKind::Malformed;
  std::string reason;
};

// Either a T or a SaveError. Reading value() of an error (or error() of a value) is a caller bug.
template <class T>
class [[nodiscard]] SaveResult {
 public:
  SaveResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  SaveResult(SaveError error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const SaveError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, SaveError> state_;
};

// The outcome of an action that yields nothing but success or a SaveError. A success may carry a
// warning for the log (the data is saved, but something around it failed).
class [[nodiscard]] SaveStatus {
 public:
  SaveStatus() = default;
  SaveStatus(SaveError error) : error_(std::move(error)), failed_(true) {}
  static SaveStatus SavedWithWarning(std::string warning) {
    SaveStatus status;
    status.warning_ = std::move(warning);
    return status;
  }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const SaveError& error() const { return error_; }
  // Empty unless a success came with a warning.
  const std::string& warning() const { return warning_; }

 private:
  SaveError error_;
  std::string warning_;
  bool failed_ = false;
};

}  // namespace rw::serialization
