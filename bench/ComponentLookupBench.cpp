// Looking a component up on an object with seven widget components, beside the plain scan that
// tries a dynamic_cast on each component in turn (what a lookup cost before components carried
// their type id). A hit finds the first component; a miss asks for a type the object does not
// hold, as the layout does on every widget without a layout group or layout element. The
// interface lookup asks for a type that declares no id, so it takes the dynamic_cast path on
// purpose.
// Run with --benchmark_repetitions=7 --benchmark_report_aggregates_only=true and compare medians.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace {

using namespace drovanel;

struct Widget {
  World world;
  GameObject* object = nullptr;
  Widget() {
    object = &world.CreateObject("Slot");
    object->AddComponent<RectTransform>();
    object->AddComponent<Image>();
    object->AddComponent<Button>();
    object->AddComponent<CanvasGroup>();
    object->AddComponent<RectMask2D>();
    object->AddComponent<LayoutElement>();
    object->AddComponent<Label>();
  }
};

// The lookup as it was: a dynamic_cast on every component until one fits.
template <class T>
T* ScanWithDynamicCast(const GameObject& go) {
  for (const auto& c : go.Components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

void BM_GetComponent_Hit(benchmark::State& st) {
  Widget w;
  for (auto _ : st) {
    benchmark::DoNotOptimize(w.object);
    benchmark::DoNotOptimize(w.object->GetComponent<RectTransform>());
  }
}
BENCHMARK(BM_GetComponent_Hit);

void BM_DynamicCastScan_Hit(benchmark::State& st) {
  Widget w;
  for (auto _ : st) {
    benchmark::DoNotOptimize(w.object);
    benchmark::DoNotOptimize(ScanWithDynamicCast<RectTransform>(*w.object));
  }
}
BENCHMARK(BM_DynamicCastScan_Hit);

void BM_GetComponent_Miss(benchmark::State& st) {
  Widget w;
  for (auto _ : st) {
    benchmark::DoNotOptimize(w.object);
    benchmark::DoNotOptimize(w.object->GetComponent<LayoutGroup>());
  }
}
BENCHMARK(BM_GetComponent_Miss);

void BM_DynamicCastScan_Miss(benchmark::State& st) {
  Widget w;
  for (auto _ : st) {
    benchmark::DoNotOptimize(w.object);
    benchmark::DoNotOptimize(ScanWithDynamicCast<LayoutGroup>(*w.object));
  }
}
BENCHMARK(BM_DynamicCastScan_Miss);

// A base class found through a derived component: the Button (third slot) is a Selectable.
void BM_GetComponent_BaseOfDerived(benchmark::State& st) {
  Widget w;
  for (auto _ : st) {
    benchmark::DoNotOptimize(w.object);
    benchmark::DoNotOptimize(w.object->GetComponent<Selectable>());
  }
}
BENCHMARK(BM_GetComponent_BaseOfDerived);

void BM_DynamicCastScan_BaseOfDerived(benchmark::State& st) {
  Widget w;
  for (auto _ : st) {
    benchmark::DoNotOptimize(w.object);
    benchmark::DoNotOptimize(ScanWithDynamicCast<Selectable>(*w.object));
  }
}
BENCHMARK(BM_DynamicCastScan_BaseOfDerived);

void BM_GetComponents_LayoutGroupMiss(benchmark::State& st) {
  Widget w;
  for (auto _ : st) {
    benchmark::DoNotOptimize(w.object);
    benchmark::DoNotOptimize(w.object->GetComponents<LayoutGroup>());
  }
}
BENCHMARK(BM_GetComponents_LayoutGroupMiss);

// An interface no component type declares: the dynamic_cast path by design.
void BM_GetComponent_InterfaceMiss(benchmark::State& st) {
  Widget w;
  for (auto _ : st) {
    benchmark::DoNotOptimize(w.object);
    benchmark::DoNotOptimize(w.object->GetComponent<IDragHandler>());
  }
}
BENCHMARK(BM_GetComponent_InterfaceMiss);

}  // namespace
