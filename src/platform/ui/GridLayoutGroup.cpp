/*
 * Computes the size a grid of equal cells asks for and then places the children in it. The two
 * Calculate methods turn the child count and the constraint into column and row counts and report
 * the resulting sizes. SetCellsAlongAxis only sizes the children on the horizontal pass and
 * positions them on both axes in the vertical pass. The order matters: horizontal input gathers
 * the children through the base class, and the flexible vertical input reads the width already
 * given to this object.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(rectChildren().size());
    int cc = std::max(1, m_ConstraintCount);
    int minColumns, preferredColumns;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = cc;
    } else if (m_Constraint == Constraint::FixedRowCount) {
        // Rounds up, so 7 children in 3 rows need 3 columns. The small subtraction keeps a
        // rounding error just above a whole number from adding a column.
        minColumns = preferredColumns = static_cast<int>(std::ceil(count / static_cast<float>(cc) - 0.001f));
    } else {
        minColumns = 1;
        // Prefers a roughly square grid: 10 children ask for 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float h = static_cast<float>(m_Padding.horizontal());
    // n cells have n - 1 gaps, hence one spacing is taken off: 3 cells of 100 with spacing 10 and
    // padding 20 give 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(h + (m_CellSize.x + m_Spacing.x) * minColumns - m_Spacing.x,
                          h + (m_CellSize.x + m_Spacing.x) * preferredColumns - m_Spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(rectChildren().size());
    int cc = std::max(1, m_ConstraintCount);
    int minRows;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cc) - 0.001f));
    } else if (m_Constraint == Constraint::FixedRowCount) {
        minRows = cc;
    } else {
        // The row count follows from how many columns fit the current width, so that width must be
        // final by now. With width 250, no padding, cells of 100 and spacing 10, 260 / 110 gives 2
        // columns.
        float width = rectTransform()->rect().width;
        int cellCountX =
            std::max(1, static_cast<int>(std::floor((width - m_Padding.horizontal() + m_Spacing.x + 0.001f) /
                                                    (m_CellSize.x + m_Spacing.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    float minSpace = m_Padding.vertical() + (m_CellSize.y + m_Spacing.y) * minRows - m_Spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& kids = rectChildren();
    // Positions depend on the final width and height together, so this pass sets only anchors and
    // size.
    if (axis == 0) {
        for (RectTransform* c : kids) {
            c->SetAnchors({0, 1}, {0, 1});
            c->SetSizeDelta(m_CellSize);
        }
        return;
    }
    int count = static_cast<int>(kids.size());
    if (count == 0)
        return;
    float width = rectTransform()->rect().width;
    float height = rectTransform()->rect().height;
    int cc = std::max(1, m_ConstraintCount);
    int cellCountX = 1, cellCountY = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        cellCountX = cc;
        if (count > cellCountX)
            cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        cellCountY = cc;
        if (count > cellCountY)
            cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        auto fit = [](float space, int pad, float cell, float spacing) {
            // Cells that take up no room would divide by zero; any number of them fits, and the
            // clamps below cut the count down to the children present.
            if (cell + spacing <= 0)
                return INT_MAX;
            return std::max(1, static_cast<int>(std::floor((space - pad + spacing + 0.001f) / (cell + spacing))));
        };
        cellCountX = fit(width, m_Padding.horizontal(), m_CellSize.x, m_Spacing.x);
        cellCountY = fit(height, m_Padding.vertical(), m_CellSize.y, m_Spacing.y);
    }
    // The corner's numeric value holds two flags: the low bit means right, the next one lower.
    // LowerLeft, 2, gives 0 and 1.
    int cornerX = static_cast<int>(m_StartCorner) % 2;
    int cornerY = static_cast<int>(m_StartCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (m_StartAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, count);
        // Counts only the cells in use, so alignment applies to the occupied block: 5 children
        // with room for 3 columns and 4 rows occupy 3 by 2.
        actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    }
    engine::Vector2 required{actualX * m_CellSize.x + (actualX - 1) * m_Spacing.x,
                             actualY * m_CellSize.y + (actualY - 1) * m_Spacing.y};
    engine::Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int posX, posY;
        // With 3 cells per line, child 5 lands in column 2 of row 1 when filling rows, and in
        // column 1 of row 2 when filling columns.
        if (m_StartAxis == Axis::Horizontal) {
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Mirrors the position within the occupied block, so with 3 columns child 0 goes to column
        // 2 and a partly filled last row hugs the right edge.
        if (cornerX == 1)
            posX = actualX - 1 - posX;
        if (cornerY == 1)
            posY = actualY - 1 - posY;
        SetChildAlongAxis(kids[i], 0, start.x + (m_CellSize.x + m_Spacing.x) * posX, m_CellSize.x);
        SetChildAlongAxis(kids[i], 1, start.y + (m_CellSize.y + m_Spacing.y) * posY, m_CellSize.y);
    }
}

}  // namespace ui
