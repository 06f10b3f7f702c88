/*
 * Wraps OpenSSL for AES-128-ECB, Base64, MD5, HMAC-SHA256 and random bytes. The two AES functions
 * check sizes and then share RunCipher, while Base64Decode checks the text itself before OpenSSL
 * decodes it. Where an OpenSSL call takes an int length, the input is fed in pieces, and the piece
 * size matters for Base64, whose groups must not be split. Failures of OpenSSL come back as
 * nullopt or an empty string, except for random bytes, which have a second source.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <random>

#include "platform/log/Console.h"

namespace drovanel::crypto {
namespace {

constexpr size_t AES_KEY_BYTES = 16;
constexpr size_t AES_BLOCK_BYTES = 16;

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

const unsigned char* AsBytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Runs the whole of `input` through AES-128-ECB with PKCS7 padding. nullopt when OpenSSL refuses
// (for decryption: a wrong final block or padding).
std::optional<Bytes> RunCipher(bool encrypt, std::string_view key, const unsigned char* input, size_t size) {
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  // OpenSSL reads 16 bytes from the key pointer without knowing its length, so callers must check
  // the size first. ECB uses no initialisation vector, hence the second null.
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, AsBytes(key), nullptr, encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Padding adds 1 to 16 bytes, so 5 bytes of plaintext become 16 and 16 become 32; one spare
  // block covers both.
  Bytes out(size + AES_BLOCK_BYTES);
  size_t written = 0;
  // EVP takes int lengths: feed large inputs in pieces.
  constexpr size_t CHUNK = 1 << 20;
  for (size_t offset = 0; offset < size; offset += CHUNK) {
    const int piece = static_cast<int>(std::min(CHUNK, size - offset));
    int produced = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data() + written, &produced, input + offset, piece) != 1) {
      return std::nullopt;
    }
    // The cipher can hold a block back until a later call, so the output position follows what was
    // produced and not the input offset.
    written += static_cast<size_t>(produced);
  }
  int tail = 0;
  // When encrypting, this writes the padded last block. When decrypting, it checks and strips the
  // padding, which is where a wrong key usually shows.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
  written += static_cast<size_t>(tail);
  out.resize(written);
  return out;
}

bool IsBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<Bytes> Aes128EcbEncrypt(std::string_view key, std::string_view plaintext) {
  if (key.size() != AES_KEY_BYTES) return std::nullopt;
  return RunCipher(true, key, AsBytes(plaintext), plaintext.size());
}

std::optional<std::string> Aes128EcbDecrypt(std::string_view key, const Bytes& ciphertext) {
  if (key.size() != AES_KEY_BYTES) return std::nullopt;
  // Padded output is at least one block and always whole blocks, so any other length cannot have
  // come from Aes128EcbEncrypt.
  if (ciphertext.empty() || ciphertext.size() % AES_BLOCK_BYTES != 0) return std::nullopt;
  std::optional<Bytes> plain = RunCipher(false, key, ciphertext.data(), ciphertext.size());
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

std::string Base64Encode(const Bytes& data) {
  std::string out;
  // Each started group of 3 bytes gives 4 letters: 4 bytes reserve 8.
  out.reserve((data.size() + 2) / 3 * 4);
  // A multiple of 3 bytes per call, so that only the last piece carries padding.
  constexpr size_t CHUNK = 3 * 64 * 1024;
  // EVP_EncodeBlock ends its text with a zero byte that its result does not count, hence the one
  // extra.
  std::string piece(CHUNK / 3 * 4 + 1, '\0');
  for (size_t offset = 0; offset < data.size(); offset += CHUNK) {
    const int size = static_cast<int>(std::min(CHUNK, data.size() - offset));
    const int produced = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(piece.data()), data.data() + offset, size);
    out.append(piece.data(), static_cast<size_t>(produced));
  }
  return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  // Gather the letters, allowing white space only between groups of four, and check where the
  // padding stands before OpenSSL sees anything: EVP_DecodeBlock is lenient about both.
  std::string letters;
  letters.reserve(text.size());
  size_t padding = 0;
  for (char c : text) {
    if (IsSpace(c)) {
      if (letters.size() % 4 != 0) return std::nullopt;
      continue;
    }
    if (c == '=') {
      // Padding fills the end of the last group: position 2 and 3, or 3 alone.
      const size_t position = letters.size() % 4;
      // "QQ==" passes with its padding at positions 2 and 3. "Q===" fails at position 1, and a
      // third "=" after "QQ==" fails at position 0 of a new group.
      if (position < 2 || (position == 2 && padding != 0)) return std::nullopt;
      ++padding;
      letters.push_back('A');  // decodes as zero bits; the padded bytes are dropped below
      continue;
    }
    // Nothing but padding or white space may follow the first "=", so two padded texts joined
    // together are refused.
    if (!IsBase64Letter(c) || padding != 0) return std::nullopt;
    letters.push_back(c);
  }
  // Catches a last group left short, such as "QQ=" with three letters.
  if (letters.size() % 4 != 0) return std::nullopt;

  Bytes out(letters.size() / 4 * 3);
  // A multiple of 4 letters, so no group is split between two calls.
  constexpr size_t CHUNK = 4 * 64 * 1024;
  size_t written = 0;
  for (size_t offset = 0; offset < letters.size(); offset += CHUNK) {
    const int size = static_cast<int>(std::min(CHUNK, letters.size() - offset));
    const int produced = EVP_DecodeBlock(out.data() + written, AsBytes(letters) + offset, size);
    if (produced < 0) return std::nullopt;
    written += static_cast<size_t>(produced);
  }
  // The decoder gives 3 bytes for every 4 letters, padding included. "QQ==" went in as "QQAA" and
  // came out as 41 00 00 in hex; dropping two bytes leaves 41. An empty text gives empty bytes,
  // not nullopt.
  if (written != out.size() || padding > written) return std::nullopt;
  out.resize(written - padding);
  return out;
}

namespace {
std::string Hex(const unsigned char* bytes, size_t size) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out.push_back(HEX[bytes[i] >> 4]);
    out.push_back(HEX[bytes[i] & 0x0f]);
  }
  return out;
}
}  // namespace

std::string Md5Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr) != 1) {
    Console::Write(Console::Level::Error, "Crypto: the MD5 digest is not available");
    // A real digest is never empty, so callers can tell this failure from a result.
    return {};
  }
  return Hex(digest, size);
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  size_t size = 0;
  char digestName[] = "SHA256";
  if (!EVP_Q_mac(nullptr, "HMAC", nullptr, digestName, nullptr, key.data(), key.size(),
                 reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, sizeof mac, &size)) {
    Console::Write(Console::Level::Error, "Crypto: HMAC-SHA256 is not available");
    return {};
  }
  return Hex(mac, size);
}

Bytes RandomBytes(size_t count) {
  Bytes out(count);
  constexpr size_t CHUNK = 1 << 20;
  for (size_t offset = 0; offset < count; offset += CHUNK) {
    const int size = static_cast<int>(std::min(CHUNK, count - offset));
    if (RAND_bytes(out.data() + offset, size) != 1) {
      // Not expected on a working system; the operating system's source still serves.
      Console::Write(Console::Level::Error, "Crypto: the OpenSSL random source failed; using std::random_device");
      std::random_device device;
      // Pieces filled before the failure are kept; this fills everything from the failed piece to
      // the end, so the outer loop can stop.
      for (size_t i = offset; i < count; ++i) out[i] = static_cast<uint8_t>(device());
      break;
    }
  }
  return out;
}

}  // namespace drovanel::crypto
