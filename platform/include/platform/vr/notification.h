#pragma once
// A notification that behaviours subscribe to by id: the platform raises it, listeners run in
// subscription order. Listeners live in fixed inline storage (no heap per listener call), so
// raising one every frame allocates nothing; only subscribing may grow the list.
//
// Subscribing or unsubscribing from inside a listener is safe: a listener removed while the
// notification is being raised is not called again, one added then first runs the next time.
// A listener may name an owner object; once the owner has left the world the listener is dropped
// without being called, so a destroyed behaviour that forgot to unsubscribe is never called.

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/core/inplace_function.h"
#include "platform/core/ref.h"

namespace rw::vr {

template <class... Args>
class Notification {
 public:
  using Listener = InplaceFunction<void(Args...), 48>;

  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  // Returns an id (never 0) for Unsubscribe.
  int Subscribe(Listener listener, const Object* owner = nullptr) {
    const int id = nextId_++;
    Entry entry{id, Ref<Object>(const_cast<Object*>(owner)), owner != nullptr, std::move(listener)};
    (raising_ > 0 ? added_ : entries_).push_back(std::move(entry));
    return id;
  }

  // Unknown ids (and 0) are ignored.
  void Unsubscribe(int id) {
    if (id == 0) return;
    for (std::vector<Entry>* list : {&entries_, &added_}) {
      for (Entry& e : *list) {
        if (e.id != id) continue;
        e.id = 0;
        e.listener.Reset();
        needsCompact_ = true;
        if (raising_ == 0) Settle();
        return;
      }
    }
  }

  // Called by the system that owns the notification.
  void Raise(Args... args) {
    ++raising_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& e = entries_[i];
      if (e.id == 0) continue;
      if (e.owned && e.owner.get() == nullptr) {
        e.id = 0;
        e.listener.Reset();
        needsCompact_ = true;
        continue;
      }
      e.listener(args...);
    }
    --raising_;
    if (raising_ == 0) Settle();
  }

  int listenerCount() const {
    int n = 0;
    for (const Entry& e : entries_)
      n += e.id != 0 ? 1 : 0;
    for (const Entry& e : added_)
      n += e.id != 0 ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    int id;  // 0: removed, waiting for compaction
    Ref<Object> owner;
    bool owned;
    Listener listener;
  };

  void Settle() {
    if (needsCompact_) {
      size_t out = 0;
      for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id != 0) {
          if (out != i) entries_[out] = std::move(entries_[i]);
          ++out;
        }
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(out), entries_.end());
      needsCompact_ = false;
    }
    for (Entry& e : added_)
      if (e.id != 0) entries_.push_back(std::move(e));
    added_.clear();
  }

  std::vector<Entry> entries_;
  std::vector<Entry> added_;  // subscribed while raising
  int raising_ = 0;
  bool needsCompact_ = false;
  int nextId_ = 1;
};

}  // namespace rw::vr
