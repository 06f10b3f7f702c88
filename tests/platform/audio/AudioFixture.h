#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/World.h"
#include "platform/system/Files.h"
#include "testkit/TempContent.h"

namespace drovanel::testing {

// A world with a content folder of its own for sound files, and a fresh audio system.
class AudioFixture : public ::testing::Test {
 protected:
  AudioFixture() {
    AudioSystem::ResetForTests();
    AudioClip::ClearCache();
  }
  ~AudioFixture() override {
    AudioSystem::ResetForTests();
    AudioClip::ClearCache();
  }
  std::string AudioFile(const std::string& name) const { return _content.Path() + "/audio/" + name + ".wav"; }
  void Step(int frames, float seconds = 1.f / 60.f) {
    for (int i = 0; i < frames; ++i) world.Tick(seconds);
  }

 private:
  TempContent _content{"audio"};

 protected:
  World world;
};

}  // namespace drovanel::testing
