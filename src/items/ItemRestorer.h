#pragma once
#include <string>

namespace drovanel {

class ItemData;
class ItemDatabase;
class Recipe;
struct ItemDto;

// What a single-item workstation (drying rack, tanning rack, rain collector) needs to know when
// it comes back after the game was closed: how long its saved input still keeps it busy and how
// long its output can keep filling. Inputs name what they become in a text property named after
// the workstation; the result's recipe for the workstation gives the batch time (`Duration`) and,
// in its first required item, the inputs one batch takes.
//
// Every answer is 0 (with the outputs left empty) when the saved input is missing or unknown,
// names nothing this workstation makes, or the recipe cannot be worked: no required items, an
// amount or a duration of 0 or less. Those are what would divide by zero or run time backwards.
class ItemRestorer {
 public:
  explicit ItemRestorer(std::string workstationName) : m_WorkstationName(std::move(workstationName)) {}
  const std::string& WorkstationName() const { return m_WorkstationName; }

  // Seconds still needed to process every whole batch of the saved input, minus `elapsedTime`
  // already done in the current batch: Duration × (count / amount) − elapsed. Can be negative
  // (the input holds less than one batch). `recipe` and `outputData` are set when the input is
  // one this workstation works.
  float CalculateTime(const ItemDatabase& database, const ItemDto* inputDto, float elapsedTime, const Recipe*& recipe,
                      const ItemData*& outputData) const;
  // Seconds until the output stack is full: Duration × (stack size − saved count) − elapsed;
  // never negative. One batch adds one result, whatever number of inputs it takes.
  float CalculateOutputTime(const ItemDto* outputItem, float elapsedTime, const Recipe* recipe,
                            const ItemData* resultItemData) const;

  // The recipe by which this workstation makes what `input` names, when it is one that can be
  // worked (a positive duration and a positive first amount); null otherwise, with `why` saying
  // what is wrong.
  const Recipe* WorkableRecipe(const ItemDatabase& database, const ItemData& input, const ItemData*& output,
                               std::string& why) const;

 private:
  std::string m_WorkstationName;
};

}  // namespace drovanel
