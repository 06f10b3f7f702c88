// A screen's bound text property with 10 label bindings listening, set to a new value, beside a
// plain loop that gives the same 10 labels the same text. The goal is at most 2x the loop and no
// heap allocation per change (reported as "allocs_per_change"). The listener machinery alone (a
// number property with 10 listeners that each store the value) is shown beside 10 plain stores.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "game/GameComponents.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"
#include "platform/ui/binding/ContextScope.h"
#include "platform/ui/binding/ViewContext.h"

namespace drovanel {

class BindingBenchContext : public ViewContext {
 public:
  explicit BindingBenchContext(Component& site) : ViewContext(site) { Expose("Title", title); }
  Observable<std::string> title;
};
DROVANEL_VIEW_CONTEXT(BindingBenchContext);

}  // namespace drovanel

namespace {

using namespace drovanel;

constexpr int BINDINGS = 10;
// Short enough to stay in the string's own storage, as most screen texts of a number do.
const std::array<std::string, 2> WORDS = {"x3", "x6"};

// A screen whose context is a BindingBenchContext and whose 10 labels show its "Title".
struct Screen {
  ComponentRegistry registry;
  World world{&registry};
  BindingBenchContext* context = nullptr;
  std::vector<Label*> labels;

  Screen() {
    (void)RegisterGameComponents(registry);
    std::string children;
    for (int i = 0; i < BINDINGS; ++i)
      children += std::string(i ? "," : "") + R"({"name": "L)" + std::to_string(i) +
                  R"(", "components": [{"type": "Label"}, {"type": "UiTextSetter", "fields": {"path": "Title"}}]})";
    const std::vector<GameObject*> roots = world.Scenes().BuildFromText(
        R"({"objects": [{"name": "Screen", "components": [{"type": "ContextHost", "fields": {"context": )"
        R"("BindingBenchContext"}}], "children": [)" +
            children + "]}]}",
        "binding bench");
    if (roots.size() != 1) std::abort();
    world.Tick(1.f / 60.f);  // the bindings bind on their first frame
    context = roots.front()->GetComponent<ContextHost>()->ContextAs<BindingBenchContext>();
    for (Label* label : roots.front()->GetComponentsInChildren<Label>()) labels.push_back(label);
    if (!context || labels.size() != BINDINGS) std::abort();
    Console::SetMinimumLevel("off");
  }
};

void BM_BoundTextWith10Bindings(benchmark::State& st) {
  Screen screen;
  size_t k = 0;
  const uint64_t before = bench::Allocations();
  for (auto _ : st) {
    screen.context->title.Set(WORDS[++k & 1]);
    benchmark::DoNotOptimize(screen.labels.back()->Text().data());
  }
  st.counters["allocs_per_change"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(st.iterations());
  if (screen.labels.front()->Text() != WORDS[k & 1]) st.SkipWithError("the labels did not follow the property");
}
BENCHMARK(BM_BoundTextWith10Bindings);

void BM_PlainLoopOver10Labels(benchmark::State& st) {
  Screen screen;
  size_t k = 0;
  const uint64_t before = bench::Allocations();
  for (auto _ : st) {
    const std::string& word = WORDS[++k & 1];
    for (Label* label : screen.labels) label->SetText(word);
    benchmark::DoNotOptimize(screen.labels.back()->Text().data());
  }
  st.counters["allocs_per_change"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_PlainLoopOver10Labels);

// The listeners alone: what a change costs beyond the work its bindings do.
void BM_NumberWith10Listeners(benchmark::State& st) {
  Observable<double> value;
  std::array<double, BINDINGS> seen{};
  for (double& slot : seen) value.Subscribe([&slot, &value] { slot = value.Get(); });
  double k = 0;
  const uint64_t before = bench::Allocations();
  for (auto _ : st) {
    value.Set(++k);
    benchmark::DoNotOptimize(seen.data());
    benchmark::ClobberMemory();
  }
  st.counters["allocs_per_change"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_NumberWith10Listeners);

void BM_Plain10Stores(benchmark::State& st) {
  std::array<double, BINDINGS> seen{};
  double k = 0;
  for (auto _ : st) {
    ++k;
    for (double& slot : seen) slot = k;
    benchmark::DoNotOptimize(seen.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Plain10Stores);

}  // namespace
