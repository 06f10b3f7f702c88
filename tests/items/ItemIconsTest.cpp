// The inventory draws every item of the game's database with its icon: a 64x64 picture in the
// content folder at the path the database gives the item.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "platform/system/Files.h"

#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace drovanel {
namespace {

constexpr int ICON_SIZE = 64;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // Pixels lie row after row with four bytes each and alpha last. In a picture 64 wide, pixel (2,
  // 1) starts at (64 + 2) * 4 = 264 and its alpha is byte 267. There is no bounds check, so
  // callers must stay inside width and height.
  int Alpha(int x, int y) const { return rgba[static_cast<size_t>((y * width + x) * 4 + 3)]; }
};

class ItemIcons : public ::testing::Test {
 protected:
  static const ItemDatabase& Database() {
    // Loaded at the first call and kept until the program ends, so the tests share one copy and
    // references to its items stay valid between them.
    static const ItemDatabaseLoader::Result loaded = [] {
      const std::string file = std::string(DROVANEL_GAME_CONTENT_DIR) + "/items/ItemDatabase.json";
      return ItemDatabaseLoader::LoadFromText(files::ReadText(file).value_or(""), file);
    }();
    return *loaded.Database;
  }

  static std::string FileOf(const ItemData& item) {
    return std::string(DROVANEL_GAME_CONTENT_DIR) + "/" + item.Icon() + ".png";
  }

  static std::optional<Picture> Load(const ItemData& item) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks the decoder for RGBA whatever the file contains, so the buffer has w * h *
    // 4 bytes, 16384 for a 64x64 icon. A picture without alpha comes out fully opaque and then
    // fails the corner check.
    stbi_uc* pixels = stbi_load(FileOf(item).c_str(), &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    // The pixels are copied into the vector before the decoder's buffer is freed on the next line.
    Picture p{w, h, std::vector<unsigned char>(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
    stbi_image_free(pixels);
    return p;
  }

  // With an empty database the loops below would run zero times and pass, so a fatal failure here
  // keeps the test body from starting.
  void SetUp() override { ASSERT_GT(Database().GetItemCount(), 0) << "the game's item database did not load"; }
};

TEST_F(ItemIcons, EveryItemHasASquareIconWithClearCornersAndASolidMiddle) {
  for (const ItemCategory& category : Database().Categories()) {
    for (const ItemData& item : category.Items()) {
      SCOPED_TRACE(category.Name() + "/" + item.Name() + " (" + FileOf(item) + ")");
      const std::optional<Picture> icon = Load(item);
      // These three checks end the test on failure, because the code after them dereferences the
      // icon and reads fixed positions that a smaller picture would not have.
      ASSERT_TRUE(icon.has_value()) << "missing or not a PNG picture";
      ASSERT_EQ(icon->width, ICON_SIZE);
      ASSERT_EQ(icon->height, ICON_SIZE);
      // For 64 pixels last is 63 and mid is 32. An even side has no single centre pixel, so the
      // four around the centre, at 31 and 32 on both axes, are read.
      const int last = ICON_SIZE - 1, mid = ICON_SIZE / 2;
      for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
        EXPECT_EQ(icon->Alpha(x, y), 0) << "corner " << x << "," << y;
      for (auto [x, y] : {std::pair{mid - 1, mid - 1}, {mid, mid - 1}, {mid - 1, mid}, {mid, mid}})
        EXPECT_EQ(icon->Alpha(x, y), 255) << "middle " << x << "," << y;
    }
  }
}

TEST_F(ItemIcons, TellEveryItemAndEveryCategoryApart) {
  std::map<std::vector<unsigned char>, std::string> owners;  // pixels -> the item drawn so
  std::vector<std::pair<std::string, std::vector<bool>>> outlines;  // per category, of its first item
  int loaded = 0;
  for (const ItemCategory& category : Database().Categories()) {
    for (const ItemData& item : category.Items()) {
      const std::optional<Picture> icon = Load(item);
      // Unusable icons are skipped here and show up in the count after the loops. The size check
      // also gives the outlines equal length, which the comparison by index relies on.
      if (!icon || icon->width != ICON_SIZE || icon->height != ICON_SIZE) continue;
      ++loaded;
      // emplace leaves an existing entry alone, so on a duplicate the iterator points to the
      // earlier item and the message can name both.
      const auto [at, added] = owners.emplace(icon->rgba, item.Name());
      EXPECT_TRUE(added) << item.Name() << " has exactly the same picture as " << at->second;
      if (&item == &category.Items().front()) {
        // A pixel is solid from alpha 128, about half opacity. Colour is left out, so two
        // categories that differ in colour alone count as alike.
        std::vector<bool> solid;
        for (int y = 0; y < ICON_SIZE; ++y)
          for (int x = 0; x < ICON_SIZE; ++x) solid.push_back(icon->Alpha(x, y) >= 128);
        outlines.emplace_back(category.Name(), std::move(solid));
      }
    }
  }
  EXPECT_EQ(loaded, Database().GetItemCount()) << "some items have no usable icon";

  // A category is recognised by its outline before any letter is read: the outlines of two
  // categories differ in more than a sliver along the edge.
  constexpr int CLEARLY_DIFFERENT = ICON_SIZE * ICON_SIZE / 50;
  // The limit is 4096 / 50 = 81 in integer division, so two outlines pass from 82 differing pixels
  // on. Starting j at i + 1 compares each pair once.
  for (size_t i = 0; i < outlines.size(); ++i) {
    for (size_t j = i + 1; j < outlines.size(); ++j) {
      int differing = 0;
      for (size_t k = 0; k < outlines[i].second.size(); ++k)
        differing += outlines[i].second[k] != outlines[j].second[k];
      EXPECT_GT(differing, CLEARLY_DIFFERENT) << outlines[i].first << " and " << outlines[j].first << " look alike";
    }
  }
}

}  // namespace
}  // namespace drovanel
