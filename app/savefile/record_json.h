#pragma once
// A save record as JSON: the class name, then the members in file order. Floats are printed in
// their shortest form that reads back to the same bits; non-finite floats, which JSON cannot
// hold, as the strings "NaN", "Infinity" and "-Infinity".

#include <span>
#include <string>

#include "platform/serialization/record_schema.h"

namespace rw::savefile {

std::string RecordToJson(const serialization::RecordSchema& schema,
                         std::span<const serialization::MemberValue> values);

}  // namespace rw::savefile
