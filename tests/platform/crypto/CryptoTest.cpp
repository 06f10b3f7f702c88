/*
 * Holds the crypto helpers to published test vectors and to their rules for refusing input. It
 * covers AES-128 in ECB mode with PKCS7 padding, Base64, MD5, HMAC-SHA256 and random bytes. Keys
 * and plain text travel as strings and binary data as Bytes, so small converters produce both
 * forms from hex or text. The AES calls and the Base64 decoder return an optional, and a refusal
 * shows as an empty one. Round trips fill the gaps between the fixed vectors, at lengths around
 * block and group borders.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Crypto.h"

namespace drovanel::crypto {
namespace {

// Reads two digits per byte, so "2b7e" gives 0x2b and 0x7e. A single digit left at the end is
// ignored, and a pair that does not start as a number makes std::stoi throw.
Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string KeyFromHex(std::string_view hex) {
  const Bytes bytes = FromHex(hex);
  // Built from a range and not from a C string, so a zero byte inside a key would not cut it
  // short.
  return std::string(bytes.begin(), bytes.end());
}

// The AES-128 example of NIST SP 800-38A (F.1.1, ECB), first block.
const std::string NIST_KEY = KeyFromHex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes NIST_PLAIN = FromHex("6bc1bee22e409f96e93d7e117393172a");
const Bytes NIST_CIPHER = FromHex("3ad77bb40d7a3660a89ecaf32466ef97");

TEST(CryptoTest, AesMatchesTheStandardVectorAndPadsAFullBlock) {
  std::optional<Bytes> cipher = Aes128EcbEncrypt(NIST_KEY, std::string(NIST_PLAIN.begin(), NIST_PLAIN.end()));
  ASSERT_TRUE(cipher.has_value());
  // A whole block of input gets a whole block of PKCS7 padding after it.
  ASSERT_EQ(cipher->size(), 32u);
  // ECB encrypts each block on its own, so the first 16 bytes can be compared with the vector
  // whatever the padding block after them holds.
  EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + 16), NIST_CIPHER);
  std::optional<std::string> plain = Aes128EcbDecrypt(NIST_KEY, *cipher);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(*plain, std::string(NIST_PLAIN.begin(), NIST_PLAIN.end()));
}

TEST(CryptoTest, AesRoundTripsEveryLengthAroundTheBlockSize) {
  const std::string key = "0123456789abcdef";
  for (size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u}) {
    SCOPED_TRACE(length);
    std::string text;
    // Steps of 7 modulo 256 pass through all 256 byte values, so the longest text contains zero
    // bytes and bytes above 127.
    for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(i * 7 % 256));
    std::optional<Bytes> cipher = Aes128EcbEncrypt(key, text);
    ASSERT_TRUE(cipher.has_value());
    // There is at least one byte of padding: length 15 gives 16, length 16 gives 32 and length
    // 1000 gives 1008.
    EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16);
    EXPECT_EQ(Aes128EcbDecrypt(key, *cipher), text);
  }
}

TEST(CryptoTest, AesRefusesWrongKeysLengthsAndPadding) {
  const std::string key = "0123456789abcdef";
  for (const std::string& bad : {std::string(), std::string(15, 'k'), std::string(17, 'k')}) {
    SCOPED_TRACE(bad.size());
    EXPECT_FALSE(Aes128EcbEncrypt(bad, "text").has_value());
    // One whole block is passed, so the length of the cipher text is not a ground for refusal
    // here.
    EXPECT_FALSE(Aes128EcbDecrypt(bad, Bytes(16, 0)).has_value());
  }
  // The text has 15 characters, so with one byte of padding the cipher is exactly one block.
  const Bytes cipher = *Aes128EcbEncrypt(key, "some saved text");
  for (size_t length : {0u, 15u, 17u}) {
    SCOPED_TRACE(length);
    Bytes cut(length, 0);
    // Lengths 0 and 15 cut the block short; length 17 keeps all 16 bytes and leaves one zero byte
    // after them.
    std::copy_n(cipher.begin(), std::min(length, cipher.size()), cut.begin());
    EXPECT_FALSE(Aes128EcbDecrypt(key, cut).has_value());
  }
  // The encryption of sixteen zero bytes decrypts to a last byte of 0: never valid padding.
  const Bytes zeroes = *Aes128EcbEncrypt(key, std::string(16, '\0'));
  // Only the first block is passed on, because the second holds the proper padding and would make
  // the whole decrypt.
  EXPECT_FALSE(Aes128EcbDecrypt(key, Bytes(zeroes.begin(), zeroes.begin() + 16)).has_value());
}

TEST(CryptoTest, Base64MatchesTheStandardVectorsBothWays) {
  // RFC 4648, section 10.
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    SCOPED_TRACE(encoded);
    EXPECT_EQ(Base64Encode(FromText(plain)), encoded);
    EXPECT_EQ(Base64Decode(encoded), FromText(plain));
  }
}

TEST(CryptoTest, Base64RoundTripsEveryByteValueAtAnySize) {
  // The large size crosses the pieces the text is encoded and decoded in.
  for (size_t size : {size_t{256 * 3 + 1}, size_t{400'000}}) {
    SCOPED_TRACE(size);
    Bytes all;
    for (size_t i = 0; i < size; ++i) all.push_back(static_cast<uint8_t>(255 - i * 7 % 256));
    const std::string text = Base64Encode(all);
    // Each started group of three bytes takes four characters: 769 bytes make 257 groups and 1028
    // characters.
    EXPECT_EQ(text.size(), (all.size() + 2) / 3 * 4);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
              text.size() - 2);  // one byte past whole groups: "==" at the very end
    // Compared inside EXPECT_TRUE so that a failure does not print the large buffers.
    EXPECT_TRUE(Base64Decode(text) == all);
  }
}

TEST(CryptoTest, Base64DecodeIsStrict) {
  struct DecodeCase {
    const char* text;
    std::optional<std::string> plain;  // nullopt: not Base64
  };
  const DecodeCase cases[] = {
      {"Zm9v\nYmFy", "foobar"},    {"  Zm9v\r\nYg==\n", "foob"}, {"\n", ""},
      {"Zm9", std::nullopt},                                                               // not a whole group
      {"Zg", std::nullopt},                                                                // padding left out
      {"Zg=", std::nullopt},       {"Z===", std::nullopt},                                 // padding where data must be
      {"====", std::nullopt},      {"Zg==Zm9v", std::nullopt},                             // data after padding
      {"Zg== Zm9v", std::nullopt}, {"Zm=v", std::nullopt},       {"Zm9 v", std::nullopt},  // white space inside a group
      {"Zm9v!", std::nullopt},     {"Zm-_", std::nullopt},  // the URL alphabet is not ours
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<Bytes> decoded = Base64Decode(c.text);
    if (c.plain) {
      // For "\n" this demands a present but empty result, which is not the same as a refusal.
      EXPECT_EQ(decoded, FromText(*c.plain));
    } else {
      EXPECT_FALSE(decoded.has_value());
    }
  }
  // The explicit length keeps the zero bytes in the view, which the C strings of the table could
  // not carry. Eight characters are two whole groups, so the zeros themselves must be refused.
  EXPECT_FALSE(Base64Decode(std::string_view("Zm9v\0\0\0\0", 8)).has_value());
}

TEST(CryptoTest, Md5MatchesKnownDigests) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
  // The digest must cover all three bytes and not stop at the zero in the middle.
  EXPECT_EQ(Md5Hex(std::string_view("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

// The test cases 1 and 2 of RFC 4231.
TEST(CryptoTest, HmacSha256MatchesKnownMacs) {
  EXPECT_EQ(HmacSha256Hex(std::string(20, '\x0b'), "Hi There"),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  EXPECT_EQ(HmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(CryptoTest, RandomBytesHaveTheSizeAskedAndVary) {
  EXPECT_TRUE(RandomBytes(0).empty());
  const Bytes a = RandomBytes(32);
  const Bytes b = RandomBytes(32);
  ASSERT_EQ(a.size(), 32u);
  ASSERT_EQ(b.size(), 32u);
  EXPECT_NE(a, b);
  // Guards against a buffer that was sized but not filled; 32 random zero bytes are too unlikely
  // to matter.
  EXPECT_NE(a, Bytes(32, 0));
}

}  // namespace
}  // namespace drovanel::crypto
