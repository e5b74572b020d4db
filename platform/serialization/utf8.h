#pragma once
// UTF-8 well-formedness as RFC 3629 defines it: no overlong forms, no surrogates, nothing above
// U+10FFFF.

#include <string_view>

namespace rw::serialization {

bool IsValidUtf8(std::string_view text);

}  // namespace rw::serialization
