#pragma once
// Where everything of the data grid lies: the title row, the indicator column, the column spans, the data
// rows from the top row on and the status line, and what lies under a point. Computed in one place from
// a few sizes, so the painting, the mouse and the scrolling agree; it knows nothing of widgets or data.

#include <vector>

// A rectangle as the platform passes it: Right and Bottom lie just outside.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// What the geometry is computed from, in pixels of the grid's viewport.
struct TGridMetrics {
    int width = 0;
    int height = 0;
    int colLine = 0;        // 1 with column lines: each column is followed by its line
    int rowLine = 0;        // 1 with row lines: each row is followed by its line
    int indicatorWidth = 0; // the row indicator with its line; 0 without
    int titleHeight = 0;    // the title row with its line; 0 without titles
    int rowHeight = 0;      // a data cell, without its line
    int statusHeight = 0;   // the status line below the rows
    int hOffset = 0;        // how far the columns are scrolled to the left
};

class TGridGeometry {
public:
    enum class HitKind { None, Title, TitleEdge, Indicator, Cell, Status };
    struct Hit {
        HitKind kind = HitKind::None;
        int column = -1; // data column
        int recNo = 0;   // 1-based; 0 outside the rows
        friend bool operator==(const Hit&, const Hit&) = default;
    };
    // Pixels either side of a title's right edge that grab the edge for resizing.
    static constexpr int kResizeZone = 2;

    // `topRow` is the 0-based row shown first, as the grid holds it.
    TGridGeometry(const TGridMetrics& metrics, std::vector<int> columnWidths, int recordCount, int topRow);

    const TGridMetrics& Metrics() const { return m_; }
    int ColumnCount() const { return static_cast<int>(widths_.size()); }
    int RowPitch() const { return pitch_; }
    int DataTop() const { return m_.titleHeight; }
    int DataBottom() const { return dataBottom_; }
    // Whole rows that fit between the titles and the status line.
    int VisibleRows() const { return visibleRows_; }

    // Where a column begins and ends (its line stands at its end) in the viewport, scrolling included.
    int ColumnLeft(int column) const;
    int ColumnRight(int column) const { return ColumnLeft(column) + widths_.at(Index(column)); }
    // Where a column begins among the columns alone, before scrolling.
    int ColumnOffset(int column) const { return offsets_.at(Index(column)); }
    // All columns with their lines.
    int ColumnsWidth() const { return offsets_.back(); }
    // The room the columns have beside the indicator.
    int ColumnRoom() const;

    // The rows on screen, 1-based: the first at the top and the last that shows at least in part; 0 for
    // both when there are none.
    int FirstRowShown() const;
    int LastRowShown() const;
    // Where a data row begins, counted from the top row; it may lie below the rows' area.
    int RowTop(int recNo) const { return DataTop() + (recNo - 1 - topRow_) * pitch_; }

    // The last row that can stand at the top: the rows below it fill the grid.
    int MaxTopRow() const;
    // The top row nearest to the present one that shows the 0-based row `current` whole.
    int TopRowShowing(int current) const;

    TRect CellRect(int column, int recNo) const; // empty when the row is not on screen
    TRect TitleRect(int column) const;           // empty without titles
    TRect StatusRect() const;
    Hit HitTest(int x, int y, bool resizableColumns) const;

private:
    std::size_t Index(int column) const { return static_cast<std::size_t>(column); }

    TGridMetrics m_;
    std::vector<int> widths_;
    std::vector<int> offsets_; // offsets_[i]: start of column i among the columns; one more at the end
    int recordCount_;
    int topRow_;
    int pitch_;
    int dataBottom_;
    int visibleRows_;
};
