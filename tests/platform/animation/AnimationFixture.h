#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/AnimatorController.h"
#include "platform/scene/World.h"
#include "platform/system/Files.h"
#include "testkit/TempContent.h"

namespace drovanel::testing {

// A world whose content folder is a fresh temporary one, where a test writes the clips and
// controllers it plays.
class AnimationFixture : public ::testing::Test {
 protected:
  ~AnimationFixture() override { AnimatorController::ClearCache(); }

  void WriteClip(const std::string& name, const std::string& text) {
    ASSERT_TRUE(files::WriteTextAtomic(ClipFile(name), text));
  }
  void WriteController(const std::string& name, const std::string& text) {
    ASSERT_TRUE(files::WriteTextAtomic(_content.Path() + "/animation/controllers/" + name + ".json", text));
  }
  std::string ClipFile(const std::string& name) const { return _content.Path() + "/animation/" + name + ".json"; }
  // Runs `frames` frames of `seconds` each.
  void Step(int frames, float seconds = 1.f / 60.f) {
    for (int i = 0; i < frames; ++i) world.Tick(seconds);
  }

 private:
  TempContent _content{"animation/controllers"};

 protected:
  World world;
};

}  // namespace drovanel::testing
