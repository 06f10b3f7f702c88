/*
 * Folds bytes into two 64-bit running values and prints them as hex. Text and the numbers all end
 * up in Bytes, each number as eight bytes, so the order of the calls is part of the result.
 */
#include "platform/crypto/Digest.h"

namespace drovanel {

namespace {
constexpr uint64_t FNV_PRIME = 0x100000001b3ull;
}

Digest& Digest::Bytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    _a = (_a ^ bytes[i]) * FNV_PRIME;
    // The second lane sees every byte turned, so the two lanes don't collide together.
    _b = (_b ^ static_cast<unsigned char>(bytes[i] ^ 0x5a)) * FNV_PRIME;
    // Multiplying carries changes only towards the high bits; this brings them back down to the
    // low ones.
    _b ^= _b >> 29;
  }
  return *this;
}

Digest& Digest::Text(std::string_view text) {
  Number(static_cast<uint64_t>(text.size()));
  return Bytes(text.data(), text.size());
}

Digest& Digest::Number(uint64_t value) {
  unsigned char bytes[8];
  // Lowest byte first by shifting, so the digest does not depend on the machine's byte order.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  return Bytes(bytes, sizeof(bytes));
}

Digest& Digest::Number(float value) {
  uint32_t bits = 0;
  // Copies the bits, so 0.0f and -0.0f give different digests although they compare equal.
  std::memcpy(&bits, &value, sizeof(bits));
  return Number(static_cast<uint64_t>(bits));
}

Digest& Digest::Number(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  return Number(bits);
}

std::string Digest::Hex() const {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (uint64_t lane : {_a, _b})
    for (int shift = 60; shift >= 0; shift -= 4) out.push_back(HEX[(lane >> shift) & 0xf]);
  return out;
}

}  // namespace drovanel
