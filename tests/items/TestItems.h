#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"

namespace drovanel::testing {

// A database from the text of a small document; the test fails if the text has any error.
inline std::shared_ptr<const ItemDatabase> DatabaseFrom(std::string_view text) {
  ItemDatabaseLoader::Result result = ItemDatabaseLoader::LoadFromText(text, "test.json");
  EXPECT_TRUE(result.Errors.empty()) << "first error: " << (result.Errors.empty() ? "" : result.Errors.front());
  return result.Database;
}

// Stone (stack 5), Axe (durability 10, stack 1), Meat (stack 20, two properties): enough for
// holders and containers.
inline std::shared_ptr<const ItemDatabase> SmallDatabase() {
  return DatabaseFrom(R"({"categories": [
    {"name": "Resources", "items": [
      {"name": "Stone", "stackSize": 5},
      {"name": "Meat", "stackSize": 20, "descriptions": ["Hunger {0}, burns {1} s"],
       "properties": [{"name": "Hunger Change", "type": "RandomInt", "min": 5, "max": 11},
                      {"name": "Burn Time", "type": "Float", "value": 10}]}]},
    {"name": "Tools", "items": [
      {"name": "Axe", "properties": [{"name": "Durability", "type": "Float", "value": 10}]},
      {"name": "Plank", "stackSize": 10, "isBuildable": true}]}]})");
}

}  // namespace drovanel::testing
