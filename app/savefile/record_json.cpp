/*
 * Builds the JSON text of one save record by plain string appending. RecordToJson walks the
 * schema's members and the values in step, and ValueToJson picks the text form from the type each
 * value holds. Strings and names go through Quote, floats through FloatToJson, arrays through
 * JoinArray.
 */
#include "record_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace rw::savefile {
namespace {

using serialization::MemberValue;

std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') {
      quoted += "\\\"";
    } else if (c == '\\') {
      quoted += "\\\\";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // Six characters of escape plus the terminating zero that snprintf writes.
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      quoted += escaped;
    } else {
      quoted += c;  // decoded strings are valid UTF-8, so they pass through as they are
    }
  }
  return quoted + "\"";
}

// Shortest text that reads back to the same bits (std::to_chars); JSON has no NaN or infinity.
std::string FloatToJson(float value) {
  if (std::isnan(value)) return "\"NaN\"";
  if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  // The longest shortest-form float fits easily; to_chars writes no terminating zero, so
  // result.ptr marks the end.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

template <class T, class Format>
std::string JoinArray(const std::vector<T>& elements, Format format) {
  // Separators go before every element but the first, so an empty vector gives "[]". Indexing also
  // suits std::vector<bool>, which has no real bool elements to refer to.
  std::string text = "[";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) text += ", ";
    text += format(elements[i]);
  }
  return text + "]";
}

std::string ValueToJson(const MemberValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return Quote(*text);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
  if (const auto* real = std::get_if<float>(&value)) return FloatToJson(*real);
  if (const auto* flags = std::get_if<std::vector<bool>>(&value)) {
    return JoinArray(*flags, [](bool flag) { return std::string(flag ? "true" : "false"); });
  }
  if (const auto* numbers = std::get_if<std::vector<std::int32_t>>(&value)) {
    return JoinArray(*numbers, [](std::int32_t number) { return std::to_string(number); });
  }
  // A value holding none of the types above is written as null.
  return "null";
}

}  // namespace

std::string RecordToJson(const serialization::RecordSchema& schema,
                         std::span<const MemberValue> values) {
  std::string json = "{\n  \"class\": " + Quote(schema.className) + ",\n  \"members\": {\n";
  // Names and values are matched by position alone, so the values must be in schema order.
  for (std::size_t i = 0; i < schema.members.size() && i < values.size(); ++i) {
    json += "    " + Quote(schema.members[i].name) + ": " + ValueToJson(values[i]);
    json += i + 1 < schema.members.size() ? ",\n" : "\n";
  }
  return json + "  }\n}\n";
}

}  // namespace rw::savefile
