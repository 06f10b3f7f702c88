#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"
#include "testkit/TempDir.h"

namespace drovanel::testing {

// A world with a content folder of its own for sound files, and a fresh audio system.
class AudioFixture : public ::testing::Test {
 protected:
  AudioFixture() : _previousContent(AppInfo::ContentPath()) {
    AppInfo::SetContentPath(_content.Path());
    files::EnsureDirectory(_content.Path() + "/audio");
    AudioSystem::ResetForTests();
    AudioClip::ClearCache();
  }
  ~AudioFixture() override {
    AudioSystem::ResetForTests();
    AudioClip::ClearCache();
    AppInfo::SetContentPath(_previousContent);
  }
  std::string AudioFile(const std::string& name) const { return _content.Path() + "/audio/" + name + ".wav"; }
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
