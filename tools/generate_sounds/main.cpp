// Synthesises the sound clips the surface database names (footsteps, jumps, landings and the
// impacts of blows, bullets, spears and arrows on each surface) and writes them as 16-bit mono
// wave files under <content>/audio/:
//   generate_sounds <content dir>
// A clip's sound follows the words of its name: "footsteps/grass_2" is the second step on grass,
// "impacts/chop_wood_1" an axe biting into wood. Every clip has its own seed, so the same run
// writes the same bytes and no two clips are alike.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/Wave.h"

namespace {

constexpr int RATE = 22050;

// A small, fixed pseudo-random sequence (splitmix64).
struct Noise {
  uint64_t state;
  explicit Noise(uint64_t seed) : state(seed) {}
  float Next() {  // -1 .. 1
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(static_cast<double>(z >> 11) / static_cast<double>(1ull << 53)) * 2 - 1;
  }
};

uint64_t Hash(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// How a material sounds when struck: the colour of its noise, how long it rings and the tones
// it rings with.
struct Timbre {
  float lowpass;             // Hz: the noise's brightness
  float highpass;            // Hz: how much rumble is taken out
  float decay;               // seconds for the burst to fall to a third
  std::vector<float> tones;  // resonances, Hz
  float toneMix;             // 0: all noise .. 1: all tone
  float toneDecay;           // seconds
};

Timbre TimbreOf(const std::string& material) {
  if (material == "grass") return {2200, 300, 0.035f, {}, 0, 0};
  if (material == "sand") return {1200, 150, 0.06f, {}, 0, 0};
  if (material == "stone") return {5000, 900, 0.018f, {1900, 3100}, 0.25f, 0.03f};
  if (material == "wood") return {1800, 120, 0.03f, {190, 420}, 0.5f, 0.08f};
  if (material == "metal") return {6000, 600, 0.02f, {870, 1430, 2260}, 0.6f, 0.25f};
  if (material == "water") return {3000, 400, 0.12f, {}, 0, 0};
  if (material == "flesh") return {600, 60, 0.04f, {110}, 0.35f, 0.05f};
  return {900, 80, 0.04f, {}, 0, 0};  // dirt and anything unknown
}

// What struck it: how hard, how sharp the attack, how long, how high.
struct Strike {
  float loudness;
  float seconds;
  float decayScale;
  float pitch;
  float crack;  // a bright click at the start (bullets, blades)
};

Strike StrikeOf(const std::string& kind) {
  if (kind == "jump") return {0.7f, 0.22f, 1.2f, 1.05f, 0};
  if (kind == "land") return {1.0f, 0.35f, 1.8f, 0.8f, 0};
  if (kind == "chop") return {0.9f, 0.35f, 1.5f, 1.0f, 0.5f};
  if (kind == "hit") return {0.9f, 0.3f, 1.3f, 0.85f, 0.15f};
  if (kind == "bullet") return {1.0f, 0.25f, 0.7f, 1.4f, 1.0f};
  if (kind == "spear") return {0.8f, 0.3f, 1.1f, 0.9f, 0.3f};
  if (kind == "arrow") return {0.7f, 0.25f, 0.9f, 1.2f, 0.4f};
  return {0.55f, 0.18f, 1.0f, 1.0f, 0};  // a footstep
}

std::vector<float> Synthesise(const Timbre& t, const Strike& s, const std::string& material, uint64_t seed) {
  Noise noise(seed);
  const float variation = 1 + 0.08f * noise.Next();
  const int frames = static_cast<int>(s.seconds * RATE);
  std::vector<float> out(static_cast<size_t>(frames));
  const float dt = 1.f / RATE;
  const float lp = 1 - std::exp(-2 * std::numbers::pi_v<float> * t.lowpass * s.pitch * variation * dt);
  const float hp = std::exp(-2 * std::numbers::pi_v<float> * t.highpass * dt);
  float low = 0, prevIn = 0, high = 0;
  std::vector<float> phases(t.tones.size());
  for (float& p : phases) p = noise.Next() * std::numbers::pi_v<float>;
  const float decay = t.decay * s.decayScale;
  for (int i = 0; i < frames; ++i) {
    const float time = static_cast<float>(i) * dt;
    const float attack = std::min(1.f, time / 0.003f);
    const float envelope = attack * std::exp(-time / decay);
    // Water keeps bubbling after the splash.
    const float wobble = material == "water" ? 0.6f + 0.4f * std::sin(2 * std::numbers::pi_v<float> * 23 * time) : 1.f;
    const float n = noise.Next();
    low += lp * (n - low);
    high = hp * (high + low - prevIn);
    prevIn = low;
    float sample = high * envelope * wobble;
    float tone = 0;
    for (size_t k = 0; k < t.tones.size(); ++k) {
      const float f = t.tones[k] * s.pitch * variation;
      tone += std::sin(2 * std::numbers::pi_v<float> * f * time + phases[k]) / static_cast<float>(k + 1);
    }
    if (!t.tones.empty())
      sample = sample * (1 - t.toneMix) + tone * t.toneMix * attack * std::exp(-time / (t.toneDecay * s.decayScale));
    if (s.crack > 0) sample += s.crack * n * std::exp(-time / 0.004f);
    out[static_cast<size_t>(i)] = sample;
  }
  // Loudest at the asked loudness; the last few milliseconds fade so the clip never clicks.
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  const int fade = RATE / 200;
  for (int i = 0; i < frames; ++i) {
    const float tail = std::min(1.f, static_cast<float>(frames - 1 - i) / static_cast<float>(fade));
    out[static_cast<size_t>(i)] = peak > 0 ? out[static_cast<size_t>(i)] / peak * s.loudness * 0.9f * tail : 0;
  }
  return out;
}

void CollectSounds(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "sounds" && it->is_array()) {
        for (const auto& s : *it)
          if (s.is_string()) out.insert(s.get<std::string>());
      } else {
        CollectSounds(*it, out);
      }
    }
  } else if (j.is_array()) {
    for (const auto& v : j) CollectSounds(v, out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: generate_sounds <content dir>\n");
    return 2;
  }
  const std::filesystem::path content = argv[1];
  std::ifstream in(content / "surfaces" / "SurfaceDatabase.json");
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json db = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in || db.is_discarded()) {
    std::fprintf(stderr, "can't read %s\n", (content / "surfaces" / "SurfaceDatabase.json").string().c_str());
    return 1;
  }
  std::set<std::string> sounds;
  CollectSounds(db, sounds);
  static const std::set<std::string> MATERIALS = {"grass", "sand", "dirt", "stone", "wood", "metal", "water", "flesh"};
  static const std::set<std::string> KINDS = {"jump", "land", "chop", "hit", "bullet", "spear", "arrow"};
  int written = 0;
  for (const std::string& name : sounds) {
    std::string material = "dirt", kind = "step";
    std::string word;
    std::stringstream words(name.substr(name.find('/') + 1));
    while (std::getline(words, word, '_')) {
      if (MATERIALS.count(word)) material = word;
      if (KINDS.count(word)) kind = word;
    }
    const std::vector<float> samples = Synthesise(TimbreOf(material), StrikeOf(kind), material, Hash(name));
    if (!drovanel::tools::WriteWave(content / "audio" / (name + ".wav"), samples, RATE)) {
      std::fprintf(stderr, "can't write %s.wav\n", name.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("wrote %d clips under %s\n", written, (content / "audio").string().c_str());
  return 0;
}
