#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/AnimatorController.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"
#include "testkit/TempDir.h"

namespace drovanel::testing {

// A world whose content folder is a fresh temporary one, where a test writes the clips and
// controllers it plays.
class AnimationFixture : public ::testing::Test {
 protected:
  AnimationFixture() : _previousContent(AppInfo::ContentPath()) {
    AppInfo::SetContentPath(_content.Path());
    files::EnsureDirectory(_content.Path() + "/animation/controllers");
  }
  ~AnimationFixture() override {
    AnimatorController::ClearCache();
    AppInfo::SetContentPath(_previousContent);
  }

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
  TempDir _content;
  std::string _previousContent;

 protected:
  World world;
};

}  // namespace drovanel::testing
