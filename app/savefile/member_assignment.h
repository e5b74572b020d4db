#pragma once
// Changing one member of a decoded record from a command-line assignment:
//   name=value          bool (true, false), int32, float32, or a string as raw text
//   name[i]=value       one array element
//   name=[v, v, ...]    a whole array, exactly as many elements as the member holds
//   name=null           a nullable array
// Values are type-checked against the member; nothing changes when the assignment is refused.

#include <string_view>
#include <vector>

#include "platform/serialization/record_schema.h"
#include "platform/serialization/save_result.h"

namespace rw::savefile {

serialization::SaveStatus ApplyAssignment(const serialization::RecordSchema& schema,
                                          std::vector<serialization::MemberValue>& values,
                                          std::string_view assignment);

}  // namespace rw::savefile
