#pragma once
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/scene/EnumNames.h"
#include "platform/ui/LayoutGroup.h"

namespace drovanel {

class ComponentRegistry;

// Places children in a grid of equal cells (an inventory's slots): filled row by row (or column by
// column) from the start corner, with spacing between cells. The number of columns (or rows) is
// fixed by the constraint, or otherwise as many as fit. The block of cells sits in the widget by
// the child alignment.
class GridLayoutGroup : public LayoutGroup {
  DROVANEL_COMPONENT_CLASS(GridLayoutGroup, LayoutGroup)
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  friend DROVANEL_ENUM_NAMES(Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)
  enum class StartAxis { Horizontal = 0, Vertical = 1 };
  friend DROVANEL_ENUM_NAMES(StartAxis, Horizontal, Vertical)
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
  friend DROVANEL_ENUM_NAMES(Constraint, Flexible, FixedColumnCount, FixedRowCount)

  const Vector2& CellSize() const { return _cellSize; }
  void SetCellSize(const Vector2& size);
  const Vector2& Spacing() const { return _spacing; }
  void SetSpacing(const Vector2& spacing);
  Corner StartCorner() const { return _startCorner; }
  void SetStartCorner(Corner corner);
  StartAxis GetStartAxis() const { return _startAxis; }
  void SetStartAxis(StartAxis axis);
  Constraint GetConstraint() const { return _constraint; }
  void SetConstraint(Constraint constraint);
  // At least 1.
  int32_t ConstraintCount() const { return _constraintCount; }
  void SetConstraintCount(int32_t count);

  // Columns and rows the current children take.
  int32_t ColumnCount() const;
  int32_t RowCount() const;

  void ApplyLayout() override;

  static void Register(ComponentRegistry& registry);

 private:
  void CellCounts(int32_t childCount, int32_t& columns, int32_t& rows) const;

  Vector2 _cellSize{100, 100};
  Vector2 _spacing{0, 0};
  Corner _startCorner = Corner::UpperLeft;
  StartAxis _startAxis = StartAxis::Horizontal;
  Constraint _constraint = Constraint::Flexible;
  int32_t _constraintCount = 2;
};

}  // namespace drovanel
