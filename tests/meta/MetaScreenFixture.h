#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppModel.h"
#include "platform/localization/Localizer.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/binding/ContextScope.h"
#include "storage/LocalStorage.h"
#include "testkit/AnalyticsEvents.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// A world on the game's content (its analytics write to the data folder) with a fresh store, for the screens of the
// intro, the dialog, the tutorial and the sign-in: screens are built from scene text, time runs in frames of 1/10 s.
class MetaScreenFixture : public ::testing::Test {
 protected:
  MetaScreenFixture() {
    LocalStorage::SetBackend(nullptr);
    AppModel::ResetForTests();
  }
  ~MetaScreenFixture() override {
    AppModel::ResetForTests();
    LocalStorage::SetBackend(nullptr);
  }

  // A screen object hosting a context of `className`.
  template <class T>
  T* Host(const std::string& className, const std::string& name = "Screen") {
    const std::vector<GameObject*> roots = world->Scenes().BuildFromText(
        R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": "ContextHost", "fields": {"context": ")" +
            className + R"("}}]}]})",
        "test screen");
    if (roots.size() != 1) return nullptr;
    return roots.front()->GetComponent<ContextHost>()->ContextAs<T>();
  }
  void AddTerms(const std::string& termsJson) {
    Localizer::Of(world.GetWorld()).AddTerms(R"({"language": "English", "terms": )" + termsJson + "}", "test terms");
  }
  // Steps whole seconds of game time, a frame of 1/10 s at a time.
  void Seconds(double seconds) { world.Step(static_cast<int>(seconds * 10 + 0.5), 0.1f); }
  // How often the analytics event `name` has been reported so far.
  int Reported(const std::string& name) {
    if (!FlushAppAnalytics()) return -1;
    int n = 0;
    for (const std::string& e : AnalyticsEventNames(world.DataDir())) n += e == name;
    return n;
  }

  TestWorld world{DROVANEL_GAME_CONTENT_DIR};
};

}  // namespace drovanel::testing
