// The grid's geometry from its sizes alone: no widget, no database.

#include "platform/ui/GridGeometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// gtest calls this overload to print a TRect in a failed expectation, as {Left, Top, Right,
// Bottom}, so the many rectangle comparisons below show their numbers.
void PrintTo(const TRect& r, std::ostream* os) {
    *os << "{" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "}";
}

namespace {

using Hit = TGridGeometry::Hit;
using Kind = TGridGeometry::HitKind;

// The voucher grid's shapes: an 11-pixel indicator with its line, titles 19 high with their line, rows
// 16 high with theirs, a status line of 19, in a viewport of 300 x 200.
TGridMetrics Metrics(int hOffset = 0) {
    // The indicator and title sizes count their own line: the 12-pixel indicator leaves data to
    // start at x = 12, and the 20-pixel title area gives a title rectangle 19 high. rowHeight
    // leaves the row line out, which is why the pitch below is 17.
    TGridMetrics m;
    m.width = 300;
    m.height = 200;
    m.colLine = 1;
    m.rowLine = 1;
    m.indicatorWidth = 12;
    m.titleHeight = 20;
    m.rowHeight = 16;
    m.statusHeight = 19;
    m.hOffset = hOffset;
    return m;
}

// Column widths without their lines; each column takes one more pixel for the line at its right
// edge, so the three span 65, 101 and 43.
const std::vector<int> kWidths = {64, 100, 42};

// Rows start at 20 every 17 pixels; the status line at 181 leaves room for 9 whole rows and part of one.
TEST(GridGeometry, RowsAreaAndColumnSpans) {
    // DataBottom is height less statusHeight, 200 - 19 = 181. VisibleRows counts whole rows only,
    // (181 - 20) / 17 = 9 with 8 pixels left over. ColumnRoom is the width beside the indicator,
    // 300 - 12.
    const TGridGeometry g(Metrics(), kWidths, 25, 0);
    EXPECT_EQ(g.RowPitch(), 17);
    EXPECT_EQ(g.DataTop(), 20);
    EXPECT_EQ(g.DataBottom(), 181);
    EXPECT_EQ(g.VisibleRows(), 9);
    EXPECT_EQ(g.ColumnsWidth(), 65 + 101 + 43);
    EXPECT_EQ(g.ColumnRoom(), 288);
    const struct {
        int hOffset;
        int column;
        int left, right, offset;
    } spans[] = {
        {0, 0, 12, 76, 0},   {0, 1, 77, 177, 65},  {0, 2, 178, 220, 166},
        {50, 0, -38, 26, 0}, {50, 1, 27, 127, 65}, {50, 2, 128, 170, 166},
    };
    // ColumnLeft is the indicator's width plus the column's offset less hOffset, e.g. column 0 at
    // 12 - 50 = -38 when scrolled by 50. ColumnRight is the pixel of the column's own line, left +
    // width. ColumnOffset ignores scrolling.
    for (const auto& c : spans) {
        SCOPED_TRACE(testing::Message() << "offset " << c.hOffset << " column " << c.column);
        const TGridGeometry h(Metrics(c.hOffset), kWidths, 25, 0);
        EXPECT_EQ(h.ColumnLeft(c.column), c.left);
        EXPECT_EQ(h.ColumnRight(c.column), c.right);
        EXPECT_EQ(h.ColumnOffset(c.column), c.offset) << "before scrolling";
    }
}

TEST(GridGeometry, AreasFollowTheOptions) {
    const struct {
        const char* name;
        int colLine, rowLine, indicator, titles, height;
        int dataTop, dataBottom, visibleRows, columnsWidth;
    } cases[] = {
        {"all on", 1, 1, 12, 20, 200, 20, 181, 9, 209},
        {"no lines", 0, 0, 11, 19, 200, 19, 181, 10, 206},
        {"no titles, no indicator", 1, 1, 0, 0, 200, 0, 181, 10, 209},
        {"too low for a row", 1, 1, 12, 20, 50, 20, 31, 0, 209},
        {"too low for the status line", 1, 1, 12, 20, 30, 20, 20, 0, 209},
    };
    // Without lines the pitch is 16 and (181 - 19) / 16 = 10 rows fit. With a height of 30 the
    // status line would start at 11, above the titles, so DataBottom is held at DataTop and the
    // status rectangle starts there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGridMetrics m = Metrics();
        m.colLine = c.colLine;
        m.rowLine = c.rowLine;
        m.indicatorWidth = c.indicator;
        m.titleHeight = c.titles;
        m.height = c.height;
        const TGridGeometry g(m, kWidths, 25, 0);
        EXPECT_EQ(g.DataTop(), c.dataTop);
        EXPECT_EQ(g.DataBottom(), c.dataBottom);
        EXPECT_EQ(g.VisibleRows(), c.visibleRows);
        EXPECT_EQ(g.ColumnsWidth(), c.columnsWidth);
        EXPECT_EQ(g.StatusRect(), (TRect{0, c.dataBottom, 300, c.height}));
    }
}

TEST(GridGeometry, CellAndTitleRectangles) {
    const struct {
        int topRow, column, recNo;
        TRect cell;
    } cells[] = {
        {0, 0, 1, {12, 20, 76, 36}},
        {0, 1, 3, {77, 54, 177, 70}},
        {0, 2, 10, {178, 173, 220, 189}}, // the row cut by the status line
        {0, 0, 11, {}},                   // below the rows' area
        {0, 0, 0, {}},
        {0, 0, 26, {}}, // past the last row
        {0, 3, 1, {}},  // no such column
        {0, -1, 1, {}},
        {5, 0, 5, {}}, // above the top row
        {5, 0, 6, {12, 20, 76, 36}},
        {16, 1, 25, {77, 156, 177, 172}}, // the last row, ninth on the last screen
    };
    // A cell's top is DataTop + (recNo - 1 - topRow) * 17 and its height leaves out the row line,
    // e.g. row 3 spans 54 to 70. Row 10 starts at 173 and is not clipped at the status line, while
    // row 11 would start at 190, past 181, and gets an empty rectangle.
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message()
                     << "top " << c.topRow << " column " << c.column << " row " << c.recNo);
        EXPECT_EQ(TGridGeometry(Metrics(), kWidths, 25, c.topRow).CellRect(c.column, c.recNo), c.cell);
    }
    const TGridGeometry g(Metrics(), kWidths, 25, 0);
    // A title rectangle spans the column's cell width and titleHeight less its line, 0 to 19.
    EXPECT_EQ(g.TitleRect(1), (TRect{77, 0, 177, 19}));
    EXPECT_EQ(g.TitleRect(3), TRect{});
    TGridMetrics noTitles = Metrics();
    noTitles.titleHeight = 0;
    EXPECT_EQ(TGridGeometry(noTitles, kWidths, 25, 0).TitleRect(1), TRect{});
}

TEST(GridGeometry, RowsShownAndTheTopRow) {
    const struct {
        int records, topRow;
        int first, last, maxTop;
    } cases[] = {
        {25, 0, 1, 10, 16},   // nine whole rows and part of a tenth
        {25, 16, 17, 25, 16}, // the last screen
        {5, 0, 1, 5, 0},      {0, 0, 0, 0, 0}, {1, 0, 1, 1, 0},
    };
    // LastRowShown counts the part row, 10 for 25 rows from the top, while MaxTopRow uses whole
    // rows only: 25 - 9 = 16. With no records every value is 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " rows from " << c.topRow);
        const TGridGeometry g(Metrics(), kWidths, c.records, c.topRow);
        EXPECT_EQ(g.FirstRowShown(), c.first);
        EXPECT_EQ(g.LastRowShown(), c.last);
        EXPECT_EQ(g.MaxTopRow(), c.maxTop);
    }
    // Not even one whole row fits: scrolling still goes a row at a time.
    TGridMetrics low = Metrics();
    low.height = 50;
    // At height 50 the rows' area is 11 pixels, no whole row, yet MaxTopRow is 25 - 1 as if one
    // row fitted, and the part of row 1 counts as shown.
    EXPECT_EQ(TGridGeometry(low, kWidths, 25, 0).MaxTopRow(), 24);
    EXPECT_EQ(TGridGeometry(low, kWidths, 25, 0).LastRowShown(), 1);
}

// The top row that shows the current one (0-based) with the least scrolling.
TEST(GridGeometry, TheTopRowFollowsTheCurrentRow) {
    const struct {
        int topRow, current, expected;
    } cases[] = {
        {0, 0, 0},    {0, 8, 0},    {0, 9, 1},    {0, 24, 16},  {10, 3, 3},
        {10, 12, 10}, {10, 18, 10}, {10, 19, 11}, {20, 24, 16}, // a top row beyond the last screen is pulled
                                                                // back
    };
    // Only the nine whole rows count as showing. Current 9 from top 0 is row 10, the part row, so
    // the top moves to 9 - 9 + 1 = 1. A current row above the top becomes the top, and any result
    // is capped at MaxTopRow, 16.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.topRow << " current " << c.current);
        EXPECT_EQ(TGridGeometry(Metrics(), kWidths, 25, c.topRow).TopRowShowing(c.current), c.expected);
    }
}

TEST(GridGeometry, HitTests) {
    const struct {
        const char* name;
        int hOffset, topRow, records;
        bool resizable;
        int x, y;
        Hit hit;
    } cases[] = {
        {"corner above the indicator", 0, 0, 25, true, 5, 5, {}},
        {"indicator", 0, 0, 25, true, 5, 30, {Kind::Indicator, -1, 1}},
        {"first cell", 0, 0, 25, true, 20, 30, {Kind::Cell, 0, 1}},
        {"a column owns its line", 0, 0, 25, true, 76, 30, {Kind::Cell, 0, 1}},
        {"next column", 0, 0, 25, true, 77, 30, {Kind::Cell, 1, 1}},
        {"last column's line", 0, 0, 25, true, 220, 30, {Kind::Cell, 2, 1}},
        {"right of the columns", 0, 0, 25, true, 221, 30, {}},
        {"second row", 0, 0, 25, true, 20, 37, {Kind::Cell, 0, 2}},
        {"row cut by the status line", 0, 0, 25, true, 20, 180, {Kind::Cell, 0, 10}},
        {"below the last row", 0, 0, 5, true, 20, 105, {}},
        {"after scrolling down", 0, 5, 25, true, 20, 20, {Kind::Cell, 0, 6}},
        {"after scrolling right", 50, 0, 25, true, 26, 30, {Kind::Cell, 0, 1}},
        {"after scrolling right, next", 50, 0, 25, true, 27, 30, {Kind::Cell, 1, 1}},
        {"scrolled under the indicator", 50, 0, 25, true, 5, 30, {Kind::Indicator, -1, 1}},
        {"title", 0, 0, 25, true, 100, 10, {Kind::Title, 1, 0}},
        {"title edge", 0, 0, 25, true, 76, 10, {Kind::TitleEdge, 0, 0}},
        {"title edge, zone to the right", 0, 0, 25, true, 78, 10, {Kind::TitleEdge, 0, 0}},
        {"title edge, zone to the left", 0, 0, 25, true, 74, 10, {Kind::TitleEdge, 0, 0}},
        {"beyond the zone", 0, 0, 25, true, 79, 10, {Kind::Title, 1, 0}},
        {"before the zone", 0, 0, 25, true, 73, 10, {Kind::Title, 0, 0}},
        {"last title edge", 0, 0, 25, true, 221, 10, {Kind::TitleEdge, 2, 0}},
        {"no resizing", 0, 0, 25, false, 76, 10, {Kind::Title, 0, 0}},
        {"status line", 0, 0, 25, true, 100, 185, {Kind::Status, -1, 0}},
        {"below the grid", 0, 0, 25, true, 100, 200, {}},
        {"right of the grid", 0, 0, 25, true, 300, 30, {}},
        {"left of the grid", 0, 0, 25, true, -1, 30, {}},
        {"no rows", 0, 0, 0, true, 20, 30, {}},
    };
    // The title edge zone runs two pixels either side of a column's line, 74 to 78 around column
    // 0's line at 76; x = 221, one past the last line, still hits column 2's edge. Indicator and
    // status hits carry column -1, title hits carry recNo 0, and rows past the record count hit
    // nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TGridGeometry g(Metrics(c.hOffset), kWidths, c.records, c.topRow);
        const Hit hit = g.HitTest(c.x, c.y, c.resizable);
        EXPECT_EQ(static_cast<int>(hit.kind), static_cast<int>(c.hit.kind));
        EXPECT_EQ(hit.column, c.hit.column);
        EXPECT_EQ(hit.recNo, c.hit.recNo);
    }
}

// A column of width 0 still has its line, which it owns: a click there finds it, not its neighbour.
TEST(GridGeometry, AColumnOfNoWidthKeepsItsLine) {
    // Column 1 is only its line at 77, so ColumnLeft and ColumnRight are equal and x = 78 already
    // belongs to column 2. With no columns at all nothing is hit and the cell rectangle is empty.
    const TGridGeometry g(Metrics(), {64, 0, 42}, 25, 0);
    EXPECT_EQ(g.ColumnLeft(1), 77);
    EXPECT_EQ(g.ColumnRight(1), 77);
    EXPECT_EQ(g.HitTest(77, 30, false).column, 1);
    EXPECT_EQ(g.HitTest(78, 30, false).column, 2);
    const TGridGeometry none(Metrics(), {}, 25, 0);
    EXPECT_EQ(none.ColumnsWidth(), 0);
    EXPECT_EQ(none.HitTest(20, 30, true).kind, Kind::None);
    EXPECT_EQ(none.CellRect(0, 1), TRect{});
}

} // namespace
