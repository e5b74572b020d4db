// The order of hooks and finds while objects come and go: the world's lists leave holes where
// objects were destroyed and close them now and then, and nothing of that may show in the order.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "tests/platform/probe.h"
#include "tests/support/test_world.h"

using namespace rw;
using testing_support::AddProbe;
using testing_support::Journal;
using testing_support::Probe;

namespace {

class HookOrder : public testing_support::TestWorld {
 protected:
  Journal j;
};

// The entries of one hook, in the order they ran ("a:update" -> "a").
std::vector<std::string> Hooked(const Journal& journal, const std::string& hook) {
  std::vector<std::string> labels;
  const std::string suffix = ":" + hook;
  for (const std::string& line : journal)
    if (line.size() > suffix.size() && line.ends_with(suffix))
      labels.push_back(line.substr(0, line.size() - suffix.size()));
  return labels;
}

struct Spawn {
  std::string label;
  int order;
};

std::vector<Spawn> Many(const std::string& prefix, int count, int order) {
  std::vector<Spawn> out;
  for (int i = 0; i < count; ++i) out.push_back({prefix + std::to_string(i), order});
  return out;
}

std::vector<std::string> Labels(const std::string& prefix, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i < to; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// What a director, updating before everyone else, does in one frame: it destroys what earlier
// rounds made, then creates (destroying at once what this round both makes and destroys).
struct Round {
  std::vector<Spawn> create;
  std::vector<std::string> destroy;
};

TEST_F(HookOrder, HooksKeepExecutionThenCreationOrderWhileObjectsComeAndGo) {
  auto with = [](std::vector<Spawn> a, const std::vector<Spawn>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Round rounds[] = {
      {with(with({{"a", 0}, {"b", 5}, {"c", -5}}, Many("f", 40, 0)), Many("g", 10, 5)), {}},
      // Most of one order goes at once; newcomers of every order join behind the survivors.
      {{{"d", 0}, {"e", -5}, {"h", 5}}, Labels("f", 0, 36)},
      // Made and destroyed in the same frame: never starts, never updates.
      {{{"x", 0}, {"b2", 5}, {"c2", -5}}, {"b", "c", "x"}},
      {{{"x2", -5}}, {"x2", "b2"}},
      // A new order between the others, and one after them all.
      {{{"i", 10}, {"k", 2}}, join(Labels("g", 0, 10), {"d"})},
      {with({{"j", 0}}, Many("m", 40, 2)), Labels("f", 36, 40)},
      {{{"n", 0}}, join(Labels("m", 0, 30), {"a", "e"})},
      {},
  };

  struct Entry {
    std::string label;
    int order;
    size_t round;  // made in
  };
  std::vector<Entry> live;  // what the world should hold, in creation order
  std::map<std::string, Probe*> probes;
  size_t round = 0;
  Probe* director = AddProbe(world().CreateObject("Director"), nullptr, "director", -1000);
  director->onUpdate = [&](Probe& self) {
    if (round >= std::size(rounds)) return;
    const Round& r = rounds[round++];
    for (const std::string& label : r.destroy) {
      const auto made = probes.find(label);
      if (made == probes.end()) continue;  // made below, in this round
      self.world().Destroy(&made->second->sceneObject());
      std::erase_if(live, [&label](const Entry& e) { return e.label == label; });
    }
    const size_t made = round - 1;
    for (const Spawn& s : r.create) {
      Probe* p = AddProbe(self.world().CreateObject(s.label), &j, s.label, s.order);
      p->logUpdates = true;
      probes[s.label] = p;
      if (std::find(r.destroy.begin(), r.destroy.end(), s.label) != r.destroy.end())
        self.world().Destroy(&p->sceneObject());
      else
        live.push_back({s.label, s.order, made});
    }
  };
  auto inHookOrder = [](std::vector<Entry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    std::vector<std::string> labels;
    for (const Entry& e : entries) labels.push_back(e.label);
    return labels;
  };

  Frames(1);  // the director starts, updates and makes the first round's objects
  bool closedHoles = false;
  for (size_t frame = 1; frame < std::size(rounds); ++frame) {
    const std::vector<Entry> before = live;  // made in earlier frames, so started by now
    std::vector<Entry> newcomers;
    for (const Entry& e : live)
      if (e.round == frame - 1) newcomers.push_back(e);
    const size_t slots = world().objects().slotCount();
    j.clear();
    Frames(1);
    closedHoles |= world().objects().slotCount() < slots;
    // Starts: what the last round made, in hook order. Fixed steps: everyone from before this
    // frame's round; updates and late updates: less what the round destroyed, no newcomer yet.
    std::vector<Entry> stayed;
    for (const Entry& e : before)
      if (std::any_of(live.begin(), live.end(), [&e](const Entry& l) { return l.label == e.label; }))
        stayed.push_back(e);
    EXPECT_EQ(Hooked(j, "start"), inHookOrder(newcomers)) << "frame " << frame;
    EXPECT_EQ(Hooked(j, "fixed"), inHookOrder(before)) << "frame " << frame;
    EXPECT_EQ(Hooked(j, "update"), inHookOrder(stayed)) << "frame " << frame;
    EXPECT_EQ(Hooked(j, "late"), inHookOrder(stayed)) << "frame " << frame;
  }
  EXPECT_TRUE(closedHoles) << "the script should make the world close its lists' holes";
  EXPECT_EQ(world().objects().size(), live.size() + 1);  // and the director
}

// Hooks that destroy more or replace the scene while the world is destroying or starting: each
// hook runs once, nothing runs on freed storage, and the scene that follows starts in order.
TEST_F(HookOrder, DestroyAndStartHooksMayDestroyMoreAndReplaceTheScene) {
  struct Case {
    const char* name;
    std::function<void(World&, Journal&)> buildRoom;
    const char* destroyAfterFirstFrame;  // an object of the room, or null
    Journal expected;
  };
  const Case cases[] = {
      {"a destroy hook destroys a component of its own object and another object",
       [](World& w, Journal& j) {
         SceneObject* a = w.CreateObject("A");
         Probe* first = AddProbe(a, &j, "a1");
         Probe* second = AddProbe(a, &j, "a2");
         AddProbe(w.CreateObject("B"), &j, "b");
         first->onDestroy = [second](Probe& p) {
           p.world().Destroy(second);
           p.world().Destroy(p.world().Find("B"));
         };
       },
       "A",
       {"a1:create", "a1:enable", "a2:create", "a2:enable", "b:create", "b:enable", "a1:start",
        "a2:start", "b:start", "a1:disable", "a2:disable", "a1:destroy", "a2:destroy",
        "b:disable", "b:destroy"}},
      {"a destroy hook loads a scene at once",
       [](World& w, Journal& j) {
         AddProbe(w.CreateObject("R"), &j, "r")->onDestroy = [](Probe& p) {
           p.world().LoadSceneNow("Next");
         };
         AddProbe(w.CreateObject("S"), &j, "s");
       },
       "R",
       {"r:create", "r:enable", "s:create", "s:enable", "r:start", "s:start", "r:disable",
        "r:destroy", "s:disable", "s:destroy", "n:create", "n:enable", "n:start"}},
      {"a start hook loads a scene at once: it happens at the end of the frame",
       [](World& w, Journal& j) {
         AddProbe(w.CreateObject("S1"), &j, "s1")->onStart = [](Probe& p) {
           p.world().LoadSceneNow("Next");
         };
         AddProbe(w.CreateObject("S2"), &j, "s2");
       },
       nullptr,
       {"s1:create", "s1:enable", "s2:create", "s2:enable", "s1:start", "s2:start", "s1:disable",
        "s2:disable", "s1:destroy", "s2:destroy", "n:create", "n:enable", "n:start"}},
  };
  for (const Case& c : cases) {
    Journal journal;
    world().RegisterScene("Room", [&c, &journal](World& w) { c.buildRoom(w, journal); });
    world().RegisterScene("Next",
                          [&journal](World& w) { AddProbe(w.CreateObject("N"), &journal, "n"); });
    world().LoadSceneNow("Room");
    Frames(1);
    if (c.destroyAfterFirstFrame) world().Destroy(world().Find(c.destroyAfterFirstFrame));
    Frames(2);
    EXPECT_EQ(journal, c.expected) << c.name;
    world().RegisterScene("Empty", [](World&) {});
    world().LoadSceneNow("Empty");
  }
}

TEST_F(HookOrder, FindsAnswerInCreationOrderBeforeAndAfterTheObjectListClosesItsHoles) {
  std::vector<SceneObject*> crates;
  for (int i = 0; i < 60; ++i) {
    crates.push_back(world().CreateObject("Crate"));
    crates.back()->setTag("Crate");
    crates.back()->setName("Crate" + std::to_string(i));
  }
  Frames(1);
  auto names = [](const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (const SceneObject* o : objects) out.push_back(o->name());
    return out;
  };
  auto walked = [this] {
    std::vector<std::string> out;
    for (const SceneObject* o : world().objects()) out.push_back(o->name());
    return out;
  };
  std::vector<std::string> expected;
  for (int i = 0; i < 60; ++i) expected.push_back("Crate" + std::to_string(i));

  // A few holes stay open; then most of the list goes, which closes them; then one more hole.
  struct Step {
    std::vector<int> destroy;
    bool closesHoles;
  };
  const Step steps[] = {
      {{3, 7}, false},
      {{0, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25,
        26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45},
       true},
      {{20}, false},
  };
  for (const Step& step : steps) {
    const size_t slots = world().objects().slotCount();
    for (int i : step.destroy) {
      world().Destroy(crates[static_cast<size_t>(i)]);
      std::erase(expected, "Crate" + std::to_string(i));
    }
    Frames(1);
    // A newcomer comes last whatever holes there were.
    const std::string newcomer = "Late" + std::to_string(step.destroy.front());
    world().CreateObject(newcomer)->setTag("Crate");
    expected.push_back(newcomer);
    EXPECT_EQ(world().objects().slotCount() < slots + 1, step.closesHoles) << newcomer;
    EXPECT_EQ(world().FindWithTag("Crate")->name(), expected.front()) << newcomer;
    EXPECT_EQ(names(world().FindAllWithTag("Crate")), expected) << newcomer;
    EXPECT_EQ(walked(), expected) << newcomer;
    EXPECT_EQ(world().objects().size(), expected.size()) << newcomer;
  }
}

}  // namespace
