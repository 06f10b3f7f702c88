#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovanel::crypto {

using Bytes = std::vector<uint8_t>;

// AES-128 in ECB mode with PKCS7 padding (OpenSSL EVP). `key` must be exactly 16 bytes.
// Encrypt answers nullopt only for a wrong key size; Decrypt also for bad input length or padding.
std::optional<Bytes> Aes128EcbEncrypt(std::string_view key, std::string_view plaintext);
std::optional<std::string> Aes128EcbDecrypt(std::string_view key, const Bytes& ciphertext);

// Standard Base64 with "=" padding. Decode rejects anything but the alphabet, padding and
// white space between groups; nullopt when the text is not Base64.
std::string Base64Encode(const Bytes& data);
std::optional<Bytes> Base64Decode(std::string_view text);

// MD5 digest of `data`, as 32 lower-case hex digits.
std::string Md5Hex(std::string_view data);

// HMAC-SHA256 of `data` under `key`, as 64 lower-case hex digits; empty when the MAC is not
// available (logged).
std::string HmacSha256Hex(std::string_view key, std::string_view data);

// `count` bytes from the system's random source.
Bytes RandomBytes(size_t count);

}  // namespace drovanel::crypto
