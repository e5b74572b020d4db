#pragma once
// Helpers shared by the plain record structs for moving between their fields and member values.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/serialization/record_schema.h"
#include "platform/serialization/save_result.h"

namespace rw::serialization::detail {

template <std::size_t N>
std::vector<bool> ToVector(const std::array<bool, N>& flags) {
  return std::vector<bool>(flags.begin(), flags.end());
}

template <std::size_t N>
std::vector<std::int32_t> ToVector(const std::array<std::int32_t, N>& numbers) {
  return std::vector<std::int32_t>(numbers.begin(), numbers.end());
}

template <class T, std::size_t N>
std::array<T, N> ToArray(const std::vector<T>& elements) {
  std::array<T, N> out{};
  for (std::size_t i = 0; i < N && i < elements.size(); ++i)
    out[i] = elements[i];
  return out;
}

// Checks `values` against `schema` (count, types, array lengths), for the FromValues functions.
SaveStatus CheckValues(const RecordSchema& schema, std::span<const MemberValue> values);

}  // namespace rw::serialization::detail
