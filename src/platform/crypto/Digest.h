#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace drovanel {

// A running digest of bytes: two 64-bit FNV-1a lanes from different starting points, shown as 32
// hex digits. Quick enough to take over a whole game state every few seconds and to tell two
// states apart; not a cryptographic hash (nothing here defends against a forger).
//
// Numbers go in by their exact bits (a float that differs in its last bit changes the digest), and
// texts with their length, so that "ab" + "c" and "a" + "bc" differ.
class Digest {
 public:
  Digest& Bytes(const void* data, size_t size);
  Digest& Text(std::string_view text);
  Digest& Number(uint64_t value);
  Digest& Number(int64_t value) { return Number(static_cast<uint64_t>(value)); }
  Digest& Number(int32_t value) { return Number(static_cast<uint64_t>(static_cast<int64_t>(value))); }
  Digest& Number(bool value) { return Number(static_cast<uint64_t>(value ? 1 : 0)); }
  Digest& Number(float value);
  Digest& Number(double value);

  // The digest so far, as 32 lower-case hex digits; more may still be added.
  std::string Hex() const;

 private:
  uint64_t _a = 0xcbf29ce484222325ull;
  uint64_t _b = 0x84222325cbf29ce4ull;
};

}  // namespace drovanel
