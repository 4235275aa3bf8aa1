/*
 * Works out where each part of the data grid lies, in viewport pixels, from the metrics, the
 * column widths, the record count and the 0-based top row. The constructor derives everything the
 * queries share: the row pitch, the bottom of the data area, the number of whole visible rows and
 * the running column offsets. After that the object never changes, so any change of size, scroll,
 * columns or records needs a new one. Rectangles, the rows on screen, the scroll limits and the
 * hit test all read these same values, so painting, the mouse and scrolling agree.
 */
#include "platform/ui/GridGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

TGridGeometry::TGridGeometry(const TGridMetrics& metrics, std::vector<int> columnWidths, int recordCount,
                             int topRow)
    : m_(metrics)
    , widths_(std::move(columnWidths))
    , recordCount_(std::max(0, recordCount))
    , topRow_(topRow)
    , pitch_(std::max(1, metrics.rowHeight + metrics.rowLine))
    , dataBottom_(std::max(metrics.titleHeight, metrics.height - metrics.statusHeight))
    , visibleRows_((dataBottom_ - metrics.titleHeight) / pitch_) {
    // Widths {50, 30} with column lines give offsets {0, 51, 82}; the last entry is the total
    // width.
    offsets_.reserve(widths_.size() + 1);
    int x = 0;
    for (const int w : widths_) {
        offsets_.push_back(x);
        x += w + m_.colLine;
    }
    offsets_.push_back(x);
}

int TGridGeometry::ColumnLeft(int column) const {
    return m_.indicatorWidth - m_.hOffset + offsets_.at(Index(column));
}

int TGridGeometry::ColumnRoom() const {
    return std::max(0, m_.width - m_.indicatorWidth);
}

int TGridGeometry::FirstRowShown() const {
    return LastRowShown() > 0 ? topRow_ + 1 : 0;
}

int TGridGeometry::LastRowShown() const {
    const int area = dataBottom_ - DataTop();
    // With 160 pixels and a pitch of 19, (160 + 18) / 19 gives 9: eight whole rows and part of a
    // ninth.
    const int rows = (area + pitch_ - 1) / pitch_; // whole rows and the part of one more
    const int last = std::min(recordCount_, topRow_ + rows);
    return last > topRow_ && topRow_ >= 0 ? last : 0;
}

int TGridGeometry::MaxTopRow() const {
    // Scrolling needs a whole row at least, also when not even one fits.
    return std::max(0, recordCount_ - std::max(1, visibleRows_));
}

int TGridGeometry::TopRowShowing(int current) const {
    const int visible = std::max(1, visibleRows_);
    int top = topRow_;
    if (current < top)
        top = current;
    else if (current >= top + visible)
        top = current - visible + 1;
    // Example: 8 visible rows, a top of 0 and current row 10 give a top of 3, so row 10 is the
    // last one shown whole.
    return std::clamp(top, 0, MaxTopRow());
}

TRect TGridGeometry::CellRect(int column, int recNo) const {
    const int row = recNo - 1 - topRow_;
    if (column < 0 || column >= ColumnCount() || recNo < 1 || recNo > recordCount_ || row < 0)
        return {};
    const int top = DataTop() + row * pitch_;
    // A row that starts above the bottom but is cut off still gets its full height, reaching past
    // the data bottom.
    if (top >= dataBottom_)
        return {};
    return {ColumnLeft(column), top, ColumnRight(column), top + m_.rowHeight};
}

TRect TGridGeometry::TitleRect(int column) const {
    if (m_.titleHeight == 0 || column < 0 || column >= ColumnCount())
        return {};
    // The title's bottom stops before the row line under the titles.
    return {ColumnLeft(column), 0, ColumnRight(column), m_.titleHeight - m_.rowLine};
}

TRect TGridGeometry::StatusRect() const {
    return {0, dataBottom_, m_.width, m_.height};
}

TGridGeometry::Hit TGridGeometry::HitTest(int x, int y, bool resizableColumns) const {
    Hit hit;
    if (y < 0 || x < 0 || x >= m_.width || y >= m_.height)
        return hit;
    if (y >= dataBottom_) {
        hit.kind = HitKind::Status;
        return hit;
    }
    const bool inTitles = y < DataTop();
    if (!inTitles) {
        const int row = topRow_ + (y - DataTop()) / pitch_;
        if (row < 0 || row >= recordCount_)
            return hit;
        hit.recNo = row + 1;
    }
    if (x < m_.indicatorWidth) {
        // The corner above the indicator is not a hit of any kind.
        if (inTitles)
            return {};
        hit.kind = HitKind::Indicator;
        return hit;
    }
    // The zone around a title's right edge resizes that column, also where it reaches into the next one.
    if (inTitles && resizableColumns) {
        for (int i = 0; i < ColumnCount(); ++i) {
            if (std::abs(x - ColumnRight(i)) <= kResizeZone) {
                hit.kind = HitKind::TitleEdge;
                hit.column = i;
                return hit;
            }
        }
    }
    // A column owns its line. The spans are in order: find the first that ends beyond x.
    const int inColumns = x - ColumnLeft(0);
    // With offsets {0, 51, 82}, x 50 (the line of column 0) finds 51 and gives column 0, x 51
    // gives column 1, and x 82 finds none.
    const auto next = std::upper_bound(offsets_.begin() + 1, offsets_.end(), inColumns);
    if (inColumns < 0 || next == offsets_.end())
        return {}; // right of the last column
    hit.kind = inTitles ? HitKind::Title : HitKind::Cell;
    hit.column = static_cast<int>(next - offsets_.begin()) - 1;
    return hit;
}
