/*
 * Checks a value list against a schema before a FromValues function reads it by index, and reports
 * the first mismatch.
 */
#include "record_values.h"

namespace rw::serialization::detail {

SaveStatus CheckValues(const RecordSchema& schema, std::span<const MemberValue> values) {
  // Equal counts let the loop share one index between both lists.
  if (values.size() != schema.members.size()) {
    return SaveError{SaveErrorKind::InvalidArgument, std::string(schema.className) + " has " +
                                                         std::to_string(schema.members.size()) +
                                                         " members, got " +
                                                         std::to_string(values.size()) + " values"};
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Covers type, null and array length, but not string size or UTF-8, which EncodeRecord checks
    // on writing.
    if (!ValueFitsMember(schema.members[i], values[i])) {
      return SaveError{SaveErrorKind::InvalidArgument,
                       "member '" + std::string(schema.members[i].name) +
                           "' needs a value of type " + DescribeMemberType(schema.members[i])};
    }
  }
  return {};
}

}  // namespace rw::serialization::detail
