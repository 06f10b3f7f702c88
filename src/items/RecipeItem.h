#pragma once
#include <cstdint>
#include <string>
#include <utility>

namespace drovanel {

// What a workstation's recipe list shows: an input, what it becomes and how many inputs one
// output takes.
struct RecipeItem {
  std::string inputSprite;
  std::string outputSprite;
  std::string inputName;
  std::string outputName;
  int32_t amount = 0;

  RecipeItem() = default;
  RecipeItem(std::string input, std::string output, std::string inputImage, std::string outputImage, int32_t count)
      : inputSprite(std::move(inputImage)),
        outputSprite(std::move(outputImage)),
        inputName(std::move(input)),
        outputName(std::move(output)),
        amount(count) {}
  bool operator==(const RecipeItem&) const = default;
};

}  // namespace drovanel
