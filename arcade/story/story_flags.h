#pragma once
// The progress store's task flags as the arcade's story cabinets read and set them. Without a
// store (a scene built on its own) every flag reads clear and nothing is saved.

#include <initializer_list>

namespace story_flags {

bool Get(int task);
// Sets every flag given, then saves once.
void SetAndSave(std::initializer_list<int> tasks);

}  // namespace story_flags
