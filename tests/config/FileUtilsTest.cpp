/*
 * Exercises the file helpers: the JSON check, the encrypted cache file, and records stored as
 * plain JSON. The fixture gives each test a temporary data folder and a known device identifier
 * through AppInfo, which is shared by the whole process. The encrypted tests write with that
 * identifier, then change it or damage the file, and read again, since the key is derived from the
 * identifier at the time of the call. Expected failures come back as an empty optional or false,
 * with the reason in an error string or in the log.
 */
#include "config/FileUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/crypto/Crypto.h"
#include "platform/system/AppInfo.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"
#include "testkit/CaseName.h"

namespace drovanel {
namespace {

using testing::LogCapture;
using testing::TempDir;

// Without its dashes this id begins with 0123abcd456789ef, the 16 characters that one test passes
// to AES directly as the key. DEVICE_B differs from the first character on, so it yields another
// key.
constexpr const char* DEVICE_A = "0123abcd-4567-89ef-0123-456789abcdef";
constexpr const char* DEVICE_B = "fedcba98-7654-3210-fedc-ba9876543210";

// Binary mode keeps the bytes as they are on disk, so the result can be compared exactly or
// decoded.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

struct JsonCase {
  const char* text;
  bool valid;
};

class IsValidJsonTest : public ::testing::TestWithParam<JsonCase> {};

// The outermost value has to be an object or an array; a lone string, number, true or null is
// refused even though it is JSON by itself. White space around the brackets is allowed.
TEST_P(IsValidJsonTest, NeedsMatchingOuterBracketsAndACompleteParse) {
  EXPECT_EQ(FileUtils::IsValidJson(GetParam().text), GetParam().valid) << "[" << GetParam().text << "]";
}

// Both conditions are needed: {"a":1}{"b":2} begins and ends with a matching pair and fails in the
// parse, while 42 parses and fails for lack of brackets.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsValidJsonTest,
    ::testing::Values(JsonCase{"{}", true}, JsonCase{" \n\t{} \r\n", true}, JsonCase{"[]", true},
                      JsonCase{R"({"a":[1,2,{"b":null}]})", true}, JsonCase{"[1,2]", true},
                      JsonCase{"{", false}, JsonCase{"{]", false}, JsonCase{"[}", false},
                      JsonCase{R"("text")", false}, JsonCase{"42", false}, JsonCase{"true", false},
                      JsonCase{"null", false}, JsonCase{R"({"a":1}{"b":2})", false},
                      JsonCase{R"({"a":1,})", false}, JsonCase{R"({"a":1} x)", false},
                      JsonCase{"<html>{}</html>", false}, JsonCase{"   ", false}, JsonCase{"", false}),
    [](const auto& info) {
      return testing::NumberedCaseName(info.index, std::string(info.param.valid ? "Valid " : "Invalid ") + info.param.text);
    });

class FileUtilsTest : public ::testing::Test {
 protected:
  // Both values must be set before any helper runs: the folder is the base for relative paths and
  // the identifier supplies the key.
  void SetUp() override {
    AppInfo::SetPersistentDataPath(_dir.Path());
    AppInfo::SetDeviceUniqueIdentifier(DEVICE_A);
  }
  // AppInfo outlives the fixture, so both values are emptied to keep the next test from seeing
  // this folder or this identifier.
  void TearDown() override {
    AppInfo::SetPersistentDataPath("");
    AppInfo::SetDeviceUniqueIdentifier("");
  }
  std::string Cache() const { return _dir.File("model"); }
  TempDir _dir;
};

TEST_F(FileUtilsTest, EncryptedFileReadsBackOnTheSameDevice) {
  const std::string text = R"({"outGameConfig":{"apiServer":"http://x"},"note":"ünïcödé"})";
  ASSERT_TRUE(FileUtils::EncryptStringToFile(text, Cache()));
  EXPECT_EQ(FileUtils::EncryptedFileToString(Cache()), text);
  // The file holds no plain text.
  EXPECT_EQ(Bytes(Cache()).find("apiServer"), std::string::npos);
}

TEST_F(FileUtilsTest, FileIsBase64OfAesWithTheFirst16CharactersOfTheIdWithoutDashes) {
  ASSERT_TRUE(FileUtils::EncryptStringToFile("{\"a\":1}", Cache()));
  // Undoes the two layers by hand, Base64 first and then AES, so a change of file format is
  // noticed even if the writer and the reader change together.
  const auto cipher = crypto::Base64Decode(Bytes(Cache()));
  ASSERT_TRUE(cipher.has_value());
  EXPECT_EQ(crypto::Aes128EcbDecrypt("0123abcd456789ef", *cipher), "{\"a\":1}");
}

TEST_F(FileUtilsTest, OnlyTheFirst16KeyCharactersMatter) {
  ASSERT_TRUE(FileUtils::EncryptStringToFile("{}", Cache()));
  // The first 16 characters without dashes are the same as in DEVICE_A; the change starts at the
  // seventeenth, so the key is equal and the file still reads.
  AppInfo::SetDeviceUniqueIdentifier("0123abcd-4567-89ef-ffff-ffffffffffff");
  EXPECT_EQ(FileUtils::EncryptedFileToString(Cache()), "{}");
}

TEST_F(FileUtilsTest, FileFromAnotherDeviceDoesNotRead) {
  ASSERT_TRUE(FileUtils::EncryptStringToFile(R"({"inGameConfig":{"pointsPerLevel":1}})", Cache()));
  AppInfo::SetDeviceUniqueIdentifier(DEVICE_B);
  std::string error;
  // The file itself is intact; just the key differs. The caller gets no text, and the error names
  // the path.
  EXPECT_EQ(FileUtils::EncryptedFileToString(Cache(), &error), std::nullopt);
  EXPECT_NE(error.find(Cache()), std::string::npos) << error;
}

TEST_F(FileUtilsTest, ShortDeviceIdGivesNoKeyAndNoCrash) {
  ASSERT_TRUE(FileUtils::EncryptStringToFile("{}", Cache()));
  // Kept to show further down that a write refused for want of a key leaves the existing file byte
  // for byte as it was.
  const std::string before = Bytes(Cache());
  AppInfo::SetDeviceUniqueIdentifier("1234-5678-9abc");  // 12 characters without dashes
  EXPECT_EQ(FileUtils::DeviceKey(), std::nullopt);
  std::string error;
  EXPECT_EQ(FileUtils::EncryptedFileToString(Cache(), &error), std::nullopt);
  EXPECT_NE(error.find("device identifier"), std::string::npos) << error;
  EXPECT_FALSE(FileUtils::EncryptStringToFile("{\"new\":1}", Cache(), &error));
  EXPECT_EQ(Bytes(Cache()), before);
}

TEST_F(FileUtilsTest, DamagedFilesDoNotRead) {
  const auto valid = FileUtils::EncryptToCacheText("{\"a\":1}");
  ASSERT_TRUE(valid.has_value());
  // The 7 bytes of text fill one AES block of 16 bytes, which is 24 Base64 characters. Without the
  // last 8, the remaining 16 decode to 12 bytes, less than a block. "AAAA" decodes too, but to 3
  // bytes.
  std::string truncated = valid->substr(0, valid->size() - 8);
  for (const std::string& content : {std::string("not base64 at all!"), truncated, std::string("AAAA")}) {
    Put(Cache(), content);
    EXPECT_EQ(FileUtils::EncryptedFileToString(Cache()), std::nullopt) << content;
  }
  EXPECT_EQ(FileUtils::EncryptedFileToString(_dir.File("missing")), std::nullopt);
}

TEST_F(FileUtilsTest, RecordsSerializeUnderTheBaseFolderAndReadBack) {
  ItemDto item;
  item.itemName = "Torch";
  item.itemCount = 2;
  item.propertyNames = {"Fuel Time"};
  item.propertyValues = {30};
  // The last argument, true, places the path under the persistent data folder. The check with the
  // full path from _dir shows that the file really lands there.
  ASSERT_TRUE(FileUtils::SerializeToJson(item, "/torch.json", true));
  EXPECT_TRUE(FileUtils::FileExists("/torch.json", true));
  EXPECT_TRUE(FileUtils::FileExists(_dir.File("torch.json")));
  EXPECT_EQ(FileUtils::DeserializeFromJson<ItemDto>("/torch.json", true), item);
  EXPECT_EQ(FileUtils::FileToString(_dir.File("torch.json")), ToJsonText(item));

  EXPECT_TRUE(FileUtils::RemoveFile("/torch.json", true));
  EXPECT_FALSE(FileUtils::FileExists("/torch.json", true));
}

TEST_F(FileUtilsTest, DeserializeOfAMissingOrWrongFileLogsAndGivesNothing) {
  Put(_dir.File("bad.json"), R"({"itemCount":"many"})");
  // Starts before the reads because the empty result carries no reason; the path and the offending
  // member are found in the log alone.
  LogCapture capture;
  EXPECT_EQ(FileUtils::DeserializeFromJson<ItemDto>("/bad.json", true), std::nullopt);
  EXPECT_EQ(FileUtils::DeserializeFromJson<ItemDto>("/none.json", true), std::nullopt);
  EXPECT_TRUE(capture.Contains(Console::Level::Error, "/bad.json"));
  EXPECT_TRUE(capture.Contains(Console::Level::Error, "itemCount"));
  EXPECT_TRUE(capture.Contains(Console::Level::Error, "/none.json"));
}

}  // namespace
}  // namespace drovanel
