/*
 * Bounds-checked access to the task flags in the shared HintSystem store, looked up anew on each
 * call.
 */
#include "arcade/story/story_flags.h"

#include "core/hint_system.h"

namespace story_flags {

bool Get(int task) {
  const HintSystem* store = HintSystem::hintSystem.get();
  return store && task >= 0 && static_cast<size_t>(task) < store->taskComplete.size() &&
         store->taskComplete[static_cast<size_t>(task)];
}

void SetAndSave(std::initializer_list<int> tasks) {
  HintSystem* store = HintSystem::hintSystem.get();
  if (!store) return;
  // Numbers outside the store's list are skipped without stopping the others, and the save still
  // follows.
  for (int t : tasks)
    if (t >= 0 && static_cast<size_t>(t) < store->taskComplete.size())
      store->taskComplete[static_cast<size_t>(t)] = true;
  store->Save();
}

}  // namespace story_flags
