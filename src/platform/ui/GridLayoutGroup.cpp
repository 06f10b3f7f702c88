/*
 * Lays out children in a block of equal cells. The setters refuse or clamp bad values, so the
 * constraint count is at least 1 when it divides. CellCounts gives raw columns and rows from the
 * constraint or the room, and ColumnCount and RowCount trim them to what the children fill.
 * ApplyLayout sizes and aligns the block by the trimmed counts, then turns each child's index into
 * a cell by the raw count along the start axis.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {

namespace {
int32_t CeilDiv(int32_t a, int32_t b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

// A size that is not finite is ignored, and negative sides become 0.
void GridLayoutGroup::SetCellSize(const Vector2& size) {
  if (IsFinite(size)) SetSetting(_cellSize, glm::max(size, Vector2(0, 0)));
}
// Negative spacing is accepted and makes the cells overlap.
void GridLayoutGroup::SetSpacing(const Vector2& spacing) {
  if (IsFinite(spacing)) SetSetting(_spacing, spacing);
}
void GridLayoutGroup::SetStartCorner(Corner corner) {
  // An enum can hold a number that names none of its values, so the range is checked before
  // storing.
  if (static_cast<int>(corner) < 0 || static_cast<int>(corner) > 3) {
    Console::Write(Console::Level::Warning,
                   "Grid layout on \"" + Name() + "\": unknown start corner, keeping the current one");
    return;
  }
  SetSetting(_startCorner, corner);
}
void GridLayoutGroup::SetStartAxis(StartAxis axis) {
  if (axis != StartAxis::Horizontal && axis != StartAxis::Vertical) {
    Console::Write(Console::Level::Warning,
                   "Grid layout on \"" + Name() + "\": unknown start axis, keeping the current one");
    return;
  }
  SetSetting(_startAxis, axis);
}
void GridLayoutGroup::SetConstraint(Constraint constraint) {
  if (static_cast<int>(constraint) < 0 || static_cast<int>(constraint) > 2) {
    Console::Write(Console::Level::Warning,
                   "Grid layout on \"" + Name() + "\": unknown constraint, keeping the current one");
    return;
  }
  SetSetting(_constraint, constraint);
}
void GridLayoutGroup::SetConstraintCount(int32_t count) { SetSetting(_constraintCount, std::max(1, count)); }

void GridLayoutGroup::CellCounts(int32_t n, int32_t& columns, int32_t& rows) const {
  if (_constraint == Constraint::FixedColumnCount) {
    columns = _constraintCount;
    rows = std::max(1, CeilDiv(n, columns));
    return;
  }
  if (_constraint == Constraint::FixedRowCount) {
    rows = _constraintCount;
    columns = std::max(1, CeilDiv(n, rows));
    return;
  }
  // As many as fit in the room inside the padding, at least one.
  const RectTransform* own = GetComponent<RectTransform>();
  const Vector2 size = own ? own->Size() : Vector2(0, 0);
  // The last cell needs no gap after it, so one gap is added to the room: 320 wide with cells of
  // 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from losing a cell to
  // rounding.
  auto fit = [](float room, float cell, float gap) {
    const float step = cell + gap;
    // Zero cells without spacing, or negative spacing that cancels the cell, leave no step to
    // divide by.
    if (step <= 0) return 1;
    const float count = std::floor((room + gap + 0.001f) / step);
    return std::isfinite(count) ? std::clamp(static_cast<int32_t>(count), 1, 1 << 20) : 1;
  };
  columns = fit(size.x - static_cast<float>(_padding.Horizontal()), _cellSize.x, _spacing.x);
  rows = fit(size.y - static_cast<float>(_padding.Vertical()), _cellSize.y, _spacing.y);
}

// Along the start axis a line is no longer than the number of children; across it, only the lines
// needed count. With 5 children and 2 rows filled column by column, that is at most 3 columns.
int32_t GridLayoutGroup::ColumnCount() const {
  const int32_t n = static_cast<int32_t>(LayoutChildren().size());
  int32_t columns = 1, rows = 1;
  CellCounts(n, columns, rows);
  if (_startAxis == StartAxis::Horizontal) return std::clamp(columns, 1, std::max(1, n));
  return std::clamp(columns, 1, std::max(1, CeilDiv(n, rows)));
}

int32_t GridLayoutGroup::RowCount() const {
  const int32_t n = static_cast<int32_t>(LayoutChildren().size());
  int32_t columns = 1, rows = 1;
  CellCounts(n, columns, rows);
  if (_startAxis == StartAxis::Vertical) return std::clamp(rows, 1, std::max(1, n));
  return std::clamp(rows, 1, std::max(1, CeilDiv(n, columns)));
}

void GridLayoutGroup::ApplyLayout() {
  const RectTransform* own = GetComponent<RectTransform>();
  const std::vector<RectTransform*> children = LayoutChildren();
  if (!own || children.empty()) return;
  const int32_t n = static_cast<int32_t>(children.size());
  const int32_t columns = ColumnCount();
  const int32_t rows = RowCount();
  // Cells along the axis the grid fills first.
  int32_t cellsPerLine = 1, c = 1, r = 1;
  CellCounts(n, c, r);
  // This count may exceed the children: if 5 fit and there are 3, indexes 0 to 2 all stay in the
  // first line.
  cellsPerLine = std::max(1, _startAxis == StartAxis::Horizontal ? c : r);

  const Vector2 size = own->Size();
  const Vector2 required(static_cast<float>(columns) * _cellSize.x + static_cast<float>(columns - 1) * _spacing.x,
                         static_cast<float>(rows) * _cellSize.y + static_cast<float>(rows - 1) * _spacing.y);
  const Vector2 room(size.x - static_cast<float>(_padding.Horizontal()),
                     size.y - static_cast<float>(_padding.Vertical()));
  // The spare room is shared out by the alignment; it is negative when the block is larger than
  // the room, which can move the start before the padding.
  const Vector2 start(static_cast<float>(_padding.left) + (room.x - required.x) * AlignmentOnAxis(0),
                      static_cast<float>(_padding.top) + (room.y - required.y) * AlignmentOnAxis(1));
  const bool fromRight = _startCorner == Corner::UpperRight || _startCorner == Corner::LowerRight;
  const bool fromBottom = _startCorner == Corner::LowerLeft || _startCorner == Corner::LowerRight;

  for (int32_t i = 0; i < n; ++i) {
    // With 3 cells per line, child 4 takes column 1, row 1 when filling by rows, and column 1, row
    // 1 swapped in meaning when filling by columns.
    int32_t column = _startAxis == StartAxis::Horizontal ? i % cellsPerLine : i / cellsPerLine;
    int32_t row = _startAxis == StartAxis::Horizontal ? i / cellsPerLine : i % cellsPerLine;
    // Mirroring within the trimmed counts keeps the block in place and changes only the order: of
    // 3 columns, 0 becomes 2.
    if (fromRight) column = columns - 1 - column;
    if (fromBottom) row = rows - 1 - row;
    RectTransform& child = *children[static_cast<size_t>(i)];
    SetChildAlongAxis(child, 0, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(column), _cellSize.x);
    SetChildAlongAxis(child, 1, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(row), _cellSize.y);
  }
}

void GridLayoutGroup::Register(ComponentRegistry& registry) {
  auto type = registry.Register<GridLayoutGroup>("GridLayoutGroup");
  AddLayoutGroupFields(type);
  type.Setter("cellSize", &GridLayoutGroup::SetCellSize)
      .Setter("spacing", &GridLayoutGroup::SetSpacing)
      .Setter("startCorner", &GridLayoutGroup::SetStartCorner)
      .Setter("startAxis", &GridLayoutGroup::SetStartAxis)
      .Setter("constraint", &GridLayoutGroup::SetConstraint)
      .Setter("constraintCount", &GridLayoutGroup::SetConstraintCount);
}

}  // namespace drovanel
