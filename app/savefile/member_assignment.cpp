/*
 * Applies one "member=value" text to a decoded record held as a schema and a list of values.
 * ApplyAssignment splits the text, finds the member in the schema and lets the member's type
 * choose the parser; the small parsers return nothing on bad input, and ApplyAssignment turns that
 * into a message naming the member. The new value is built and checked completely before the
 * record is touched, so a refusal leaves `values` as it was. The list must be parallel to
 * schema.members, because one position indexes both.
 */
#include "member_assignment.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>

namespace rw::savefile {
namespace {

using serialization::MemberSchema;
using serialization::MemberType;
using serialization::MemberValue;
using serialization::SaveError;
using serialization::SaveErrorKind;

SaveError Refused(std::string reason) {
  return SaveError{SaveErrorKind::InvalidArgument, std::move(reason)};
}

// Strips spaces and tabs only. The result is a view into the caller's text, and blank text gives
// an empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

// The whole text must be one number in range: "12x", "+5" and "2147483648" are all refused.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return number;
}

// The three names matched first are case-sensitive; other text goes to from_chars, which has its
// own spellings of infinity and NaN. A number too large for a float, such as "1e50", is refused
// and does not become infinity.
std::optional<float> ParseFloat(std::string_view text) {
  if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<float>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
  float real = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), real);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return real;
}

// Parses one element (or scalar) of `type`; the string type is not an element type.
std::optional<MemberValue> ParseScalar(MemberType type, std::string_view text) {
  // An array type shares the case of its element type, so the same function serves a scalar, one
  // indexed element and each item of a list. A failed parse breaks out to the common nullopt,
  // while a string accepts any text.
  switch (type) {
    case MemberType::Bool:
    case MemberType::BoolArray:
      if (auto flag = ParseBool(text)) return MemberValue(*flag);
      break;
    case MemberType::Int32:
    case MemberType::Int32Array:
      if (auto number = ParseInt32(text)) return MemberValue(*number);
      break;
    case MemberType::Float32:
      if (auto real = ParseFloat(text)) return MemberValue(*real);
      break;
    case MemberType::String:
      return MemberValue(std::string(text));
  }
  return std::nullopt;
}

// The caller must have checked the index and parsed the element with the array's own type. A null
// value holds neither vector, and std::get would throw on it.
void SetElement(MemberValue& array, std::size_t index, const MemberValue& element) {
  if (auto* flags = std::get_if<std::vector<bool>>(&array)) {
    (*flags)[index] = std::get<bool>(element);
  } else {
    std::get<std::vector<std::int32_t>>(array)[index] = std::get<std::int32_t>(element);
  }
}

// `problem` is worded to follow the member's name and type, which ApplyAssignment puts in front of
// it. It is set on every path that returns nothing.
std::optional<MemberValue> ParseArray(const MemberSchema& member, std::string_view text,
                                      std::string& problem) {
  text = Trim(text);
  if (text == "null") {
    if (member.nullable) return MemberValue(serialization::NullValue{});
    problem = "cannot be null";
    return std::nullopt;
  }
  // The size is tested first because front() and back() are not allowed on empty text, and the
  // slice below takes two characters off.
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
    problem = "needs [v, v, ...] or name[index]=value";
    return std::nullopt;
  }
  MemberValue array = member.type == MemberType::BoolArray
                          ? MemberValue(std::vector<bool>())
                          : MemberValue(std::vector<std::int32_t>());
  std::size_t count = 0;
  std::string_view rest = Trim(text.substr(1, text.size() - 2));
  // For "[1, 2]" the first pass takes "1" and leaves " 2"; the second finds no comma, takes the
  // remainder and stops. In "[1,,2]" the middle item is empty, which is neither a bool nor an
  // int32, so it is refused as element 1.
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const std::string_view item = Trim(rest.substr(0, comma));
    const auto element = ParseScalar(member.type, item);
    if (!element) {
      problem = "element " + std::to_string(count) + " '" + std::string(item) + "' is not a " +
                (member.type == MemberType::BoolArray ? "bool" : "int32");
      return std::nullopt;
    }
    if (auto* flags = std::get_if<std::vector<bool>>(&array)) {
      flags->push_back(std::get<bool>(*element));
    } else {
      std::get<std::vector<std::int32_t>>(array).push_back(std::get<std::int32_t>(*element));
    }
    ++count;
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
    // Without this test "[1,2,]" would leave an empty rest, end the loop quietly and pass as two
    // elements.
    if (Trim(rest).empty()) {
      problem = "ends with a comma";
      return std::nullopt;
    }
  }
  // The length is fixed by the schema, so a shorter or longer list is refused, never padded or
  // cut. "[]" arrives here with a count of 0.
  if (count != static_cast<std::size_t>(member.arrayLength)) {
    problem =
        "needs " + std::to_string(member.arrayLength) + " elements, got " + std::to_string(count);
    return std::nullopt;
  }
  return array;
}

}  // namespace

serialization::SaveStatus ApplyAssignment(const serialization::RecordSchema& schema,
                                          std::vector<MemberValue>& values,
                                          std::string_view assignment) {
  // Only the first '=' separates, so a string value may contain more of them: "name=a=b" assigns
  // "a=b".
  const auto equals = assignment.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    return Refused("'" + std::string(assignment) + "' is not member=value");
  }
  std::string_view target = assignment.substr(0, equals);
  const std::string_view text = assignment.substr(equals + 1);

  std::optional<std::size_t> index;
  if (const auto bracket = target.find('['); bracket != std::string_view::npos) {
    // For "flags[3]" the bracket is at 5 and the size is 8, so 8 - 5 - 2 = 1 character is taken:
    // "3". For "flags[" the subtraction wraps to a huge count, but substr stops at the end of the
    // text and yields nothing, which the empty test below refuses.
    const std::string_view digits = target.substr(bracket + 1, target.size() - bracket - 2);
    std::size_t parsed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    // The index is unsigned, so from_chars refuses a minus sign as well as any other character
    // that is not a digit.
    if (target.back() != ']' || digits.empty() || error != std::errc() ||
        end != digits.data() + digits.size()) {
      return Refused("'" + std::string(target) + "' is not name[index]");
    }
    index = parsed;
    target = target.substr(0, bracket);
  }

  const auto found = schema.FindMember(target);
  if (!found) {
    std::string names;
    for (const auto& member : schema.members)
      names += " " + std::string(member.name);
    return Refused(std::string(schema.className) + " has no member '" + std::string(target) +
                   "'; its members are" + names);
  }
  const MemberSchema& member = schema.members[*found];
  // A reference into the caller's list: writing to it is what changes the record, so it is left
  // alone until a new value is ready.
  MemberValue& value = values[*found];
  const std::string name(member.name);
  const bool isArray =
      member.type == MemberType::BoolArray || member.type == MemberType::Int32Array;

  if (index) {
    if (!isArray) return Refused(name + " is a " + DescribeMemberType(member) + ", not an array");
    // With a length of 4 the valid indexes are 0 to 3.
    if (*index >= static_cast<std::size_t>(member.arrayLength)) {
      return Refused(name + "[" + std::to_string(*index) + "] is out of range; " + name + " is a " +
                     DescribeMemberType(member));
    }
    // A null array has no elements to replace, and filling in the others would mean inventing
    // values.
    if (std::holds_alternative<serialization::NullValue>(value)) {
      return Refused(name + " is null; set the whole array first, e.g. " + name + "=[...]");
    }
    // The text is not trimmed here, unlike the items of a whole list, so "flags[0]= true" is
    // refused.
    const auto element = ParseScalar(member.type, text);
    if (!element) {
      return Refused("'" + std::string(text) + "' is not a valid element of " + name + " (" +
                     DescribeMemberType(member) + ")");
    }
    SetElement(value, *index, *element);
    return {};
  }

  if (isArray) {
    std::string problem;
    auto array = ParseArray(member, text, problem);
    if (!array) return Refused(name + " (" + DescribeMemberType(member) + ") " + problem);
    value = std::move(*array);
    return {};
  }
  // Text goes in untrimmed, so a string member keeps its leading spaces, may be empty after
  // "name=", and takes "null" as an ordinary word.
  auto scalar = ParseScalar(member.type, text);
  if (!scalar) {
    return Refused("'" + std::string(text) + "' is not a valid " + DescribeMemberType(member) +
                   " for " + name);
  }
  value = std::move(*scalar);
  return {};
}

}  // namespace rw::savefile
