/*
 * Shows a data set's rows in a scrolling, custom-painted grid with titles, a row marker and a
 * status line, and lets the mouse and keys move the current record, pick a column, resize columns
 * and order the rows by a clicked title. Data-source events, resizes and option or font changes
 * all run through LayoutChanged or DataEvent, which rebuild columns, clamp topRow_ and set the
 * scroll ranges from a fresh TGridGeometry. Painting builds one geometry per paint and reads it
 * for titles, rows and status. Errors thrown while painting are queued and shown once, after the
 * paint.
 */
#include "platform/ui/DBGrids.h"

#include "platform/data/DataSet.h"
#include "platform/ui/Controls.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QScrollBar>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

namespace {

// Pixel width of the row-marker column; Layout adds one more pixel when column lines are on.
constexpr int kIndicatorWidth = 11;
constexpr int kTextMargin = 2;
// The narrowest width, in pixels, a drag on a title edge can leave a column.
constexpr int kMinColumnWidth = 4;
// The arrow a title shows for the order of the rows: its width and height.
constexpr int kSortArrowWidth = 7;
constexpr int kSortArrowHeight = 4;

QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// Left justification and any value not listed fall through to Qt::AlignLeft.
Qt::Alignment HorizontalAlignment(TAlignment a) {
    switch (a) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight;
    case TAlignment::taCenter:
        return Qt::AlignHCenter;
    case TAlignment::taLeftJustify:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

// --- columns ---------------------------------------------------------------------------------------------

TField* TColumn::Field() const {
    // Null when there is no data set, it is closed, or the column names no field.
    TDataSet* ds = grid_->DataSet();
    if (!ds || !ds->Active() || FieldName.isEmpty())
        return nullptr;
    return ds->FindField(FieldName);
}

QString TColumn::TitleText() const {
    // Caption first, then the field's display name, then the bare FieldName, which is what shows
    // while the data set is closed.
    if (!Title.Caption.isEmpty())
        return Title.Caption;
    if (const TField* f = Field())
        return f->DisplayName();
    return FieldName;
}

void TColumn::SetWidth(const int& width) {
    // A negative width is stored as 0; the grid then recomputes its scroll ranges, since the total
    // column width changed.
    width_ = std::max(0, width);
    grid_->LayoutChanged();
}

TColumn* TDBGridColumns::Add() {
    // Each column is allocated on its own, so pointers handed out by Add stay valid as more are
    // added.
    items_.push_back(std::make_unique<TColumn>(grid_));
    grid_->LayoutChanged();
    return items_.back().get();
}

void TDBGridColumns::Clear() {
    items_.clear();
    grid_->LayoutChanged();
}

// --- geometry --------------------------------------------------------------------------------------------

TCRDBGrid::TCRDBGrid(QWidget* AParent)
    : TWinControl<QAbstractScrollArea>(AParent)
    , titleFontHolder_(new QWidget(this))
    , titleFont_(std::make_unique<TFont>(*titleFontHolder_,
                                         [this] {
                                             // Only the explicitly set attributes go on the hidden
                                             // child, so the rest follow the grid's font; the
                                             // title height depends on this font, hence the
                                             // relayout.
                                             titleFontHolder_->setFont(titleFont_->ExplicitFont());
                                             LayoutChanged();
                                         }))
    , TitleFont(titleFont_.get()) {
    // The holder only carries a font and must never appear.
    titleFontHolder_->hide();
    // Keyboard focus by both Tab and click, so the key handling below receives keys.
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // Move events arrive without a button held, which the title hot-tracking and the resize cursor
    // need.
    viewport()->setMouseTracking(true);
    // paintEvent fills the whole viewport itself.
    viewport()->setAutoFillBackground(false);
    // The vertical scroll bar counts rows: its value is topRow_.
    verticalScrollBar()->setSingleStep(1);
}

TCRDBGrid::~TCRDBGrid() {
    // Unsubscribing stops the source calling into a destroyed grid.
    if (dataSource_)
        dataSource_->Unsubscribe(token_);
}

void TCRDBGrid::SetDataSource(TMyDataSource* const& source) {
    // Setting the same source again keeps the existing subscription and the list of shown errors.
    if (source == dataSource_)
        return;
    if (dataSource_)
        dataSource_->Unsubscribe(token_);
    dataSource_ = source;
    // Errors already shown for the old source are shown again if the new one raises them.
    shownPaintErrors_.clear();
    // The first callback forwards data events; the second runs when the source is destroyed first.
    // Token 0 stands for no subscription.
    token_ = dataSource_ ? dataSource_->Subscribe([this](TDataEvent e) { DataEvent(e); },
                                                  [this] {
                                                      // The source went first (the window's members
                                                      // go before its child widgets).
                                                      dataSource_ = nullptr;
                                                      token_ = 0;
                                                      viewport()->update();
                                                  })
                         : 0;
    // Rebuilds columns, scroll ranges and the visible row for the new source, or for none.
    DataEvent(TDataEvent::DataSetChange);
}

void TCRDBGrid::SetOptions(const TDBGridOptions& options) {
    options_ = options;
    // Titles, indicator and lines change the metrics, so ranges and the visible row are
    // recomputed.
    LayoutChanged();
}

TDataSet* TCRDBGrid::DataSet() const {
    return dataSource_ ? dataSource_->DataSet() : nullptr;
}

namespace {
TDataSet* ActiveDataSet(const TCRDBGrid& grid) {
    TDataSet* ds = grid.DataSet();
    return ds && ds->Active() ? ds : nullptr;
}
} // namespace

void TCRDBGrid::DataEvent(TDataEvent event) {
    switch (event) {
    case TDataEvent::DataSetChange:
        // A closed or missing data set resets scrolling to the top and lets earlier paint errors
        // show again.
        if (!ActiveDataSet(*this)) {
            topRow_ = 0;
            shownPaintErrors_.clear();
        }
        // Columns are rebuilt before the scroll bars because their widths set the horizontal
        // range.
        RebuildDefaultColumns();
        UpdateScrollBars();
        // Runs after the ranges are set, so the clamp uses the new maximum top row.
        KeepCurrentVisible();
        break;
    case TDataEvent::DataSetScroll:
        KeepCurrentVisible();
        break;
    case TDataEvent::RecordChange:
    // The values shown changed but not the layout: a repaint is enough.
    case TDataEvent::StateChange:
        break;
    }
    viewport()->update();
}

void TCRDBGrid::RebuildDefaultColumns() {
    TDataSet* ds = ActiveDataSet(*this);
    std::vector<const TField*> fields;
    // Default fields are collected only while no columns are declared; otherwise the list stays
    // empty and any default columns are dropped below.
    if (Columns.Count() == 0 && ds)
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible)
                fields.push_back(ds->Fields(i));
    // The same fields as before (a row posted or deleted, the order changed) keep their columns and widths.
    const bool same =
        std::equal(fields.begin(), fields.end(), defaultColumns_.begin(), defaultColumns_.end(),
                   [](const TField* f, const auto& c) { return f->FieldName() == c->FieldName; });
    if (same)
        return;
    // Without declared columns the grid shows every visible field, as wide as its display width.
    defaultColumns_.clear();
    const QFontMetrics fm(font());
    const QFontMetrics tfm(titleFontHolder_->font());
    for (const TField* f : fields) {
        int chars = f->DisplayWidth;
        if (chars <= 0)
            chars = f->IsText() ? std::clamp(f->Size(), 4, 40) : 10;
        auto column = std::make_unique<TColumn>(this);
        column->FieldName = f->FieldName();
        column->Width = std::max(chars * fm.averageCharWidth(), tfm.horizontalAdvance(f->DisplayName())) +
                        2 * kTextMargin;
        defaultColumns_.push_back(std::move(column));
    }
}

std::vector<TColumn*> TCRDBGrid::VisibleColumns() const {
    std::vector<TColumn*> columns;
    // Declared columns take precedence; the default ones are used only while none are declared.
    if (Columns.Count() > 0) {
        columns.reserve(static_cast<std::size_t>(Columns.Count()));
        for (int i = 0; i < Columns.Count(); ++i)
            columns.push_back(Columns[i]);
    } else {
        for (const auto& c : defaultColumns_)
            columns.push_back(c.get());
    }
    return columns;
}

TGridGeometry TCRDBGrid::Layout() const {
    TGridMetrics m;
    m.width = viewport()->width();
    m.height = viewport()->height();
    m.colLine = Has(dgColLines) ? 1 : 0;
    m.rowLine = Has(dgRowLines) ? 1 : 0;
    m.indicatorWidth = Has(dgIndicator) ? kIndicatorWidth + m.colLine : 0;
    const QFontMetrics fm(font());
    // Example: a font 13 pixels high gives rows 16 pixels high; the title adds 4 and the row line
    // to the title font's height.
    m.rowHeight = fm.height() + 3;
    m.titleHeight = Has(dgTitles) ? QFontMetrics(titleFontHolder_->font()).height() + 4 + m.rowLine : 0;
    m.statusHeight = fm.height() + 6;
    // The horizontal offset comes from the scroll bar, so every geometry follows the current
    // horizontal scroll.
    m.hOffset = horizontalScrollBar()->value();
    std::vector<int> widths;
    for (const TColumn* c : VisibleColumns())
        widths.push_back(c->Width);
    return TGridGeometry(m, std::move(widths), RecordCount(), topRow_);
}

int TCRDBGrid::RecordCount() const {
    const TDataSet* ds = ActiveDataSet(*this);
    return ds ? ds->RecordCount() : 0;
}

int TCRDBGrid::VisibleRowCount() const {
    // Never below 1, so a page move always moves at least one row.
    return std::max(1, Layout().VisibleRows());
}

int TCRDBGrid::FirstVisibleRow() const {
    const TDataSet* ds = ActiveDataSet(*this);
    // topRow_ is 0-based; the result is 1-based, and 0 when there is nothing to show.
    return ds && ds->RecordCount() > 0 ? topRow_ + 1 : 0;
}

void TCRDBGrid::LayoutChanged() {
    UpdateScrollBars();
    KeepCurrentVisible();
    viewport()->update();
}

void TCRDBGrid::UpdateScrollBars() {
    const TGridGeometry g = Layout();
    // Vertical range is 0..MaxTopRow and a page is the whole rows that fit.
    const int maxTop = g.MaxTopRow();
    QScrollBar* v = verticalScrollBar();
    v->setPageStep(std::max(1, g.VisibleRows()));
    v->setRange(0, maxTop);
    // Set before the scroll bar, so the scrollContentsBy that setValue may cause reads the same
    // value.
    topRow_ = std::clamp(topRow_, 0, maxTop);
    v->setValue(topRow_);

    const int room = g.ColumnRoom();
    QScrollBar* h = horizontalScrollBar();
    h->setPageStep(std::max(1, room));
    h->setSingleStep(16);
    // Example: columns 500 pixels wide with 300 pixels of room give a range of 0..200; columns
    // narrower than the room give 0..0.
    h->setRange(0, std::max(0, g.ColumnsWidth() - room));
}

void TCRDBGrid::SetTopRow(int topRow) {
    // Out-of-range requests are clamped, e.g. a negative row gives 0.
    topRow_ = std::clamp(topRow, 0, Layout().MaxTopRow());
    verticalScrollBar()->setValue(topRow_);
    viewport()->update();
}

void TCRDBGrid::ScrollToRow(int recNo) {
    // Converts the 1-based record number to the 0-based top row: record 1 gives top row 0.
    SetTopRow(recNo - 1);
}

void TCRDBGrid::KeepCurrentVisible() {
    const TDataSet* ds = ActiveDataSet(*this);
    // RecNo 0 means no current record, so only the existing top row is re-clamped.
    if (!ds || ds->RecNo() == 0) {
        SetTopRow(topRow_);
        return;
    }
    // The geometry chooses the top row that keeps the current record's 0-based index on screen.
    SetTopRow(Layout().TopRowShowing(ds->RecNo() - 1));
}

void TCRDBGrid::scrollContentsBy(int, int) {
    // The deltas are not needed: the vertical value is the top row, and the horizontal value is
    // read by Layout on the next paint.
    topRow_ = verticalScrollBar()->value();
    viewport()->update();
}

void TCRDBGrid::resizeEvent(QResizeEvent* event) {
    TWinControl<QAbstractScrollArea>::resizeEvent(event);
    // Visible rows and horizontal room depend on the viewport size.
    LayoutChanged();
}

void TCRDBGrid::changeEvent(QEvent* event) {
    TWinControl<QAbstractScrollArea>::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        LayoutChanged();
}

void TCRDBGrid::showEvent(QShowEvent* event) {
    TWinControl<QAbstractScrollArea>::showEvent(event);
    LayoutChanged();
}

TRect TCRDBGrid::CellRect(int dataCol, int recNo) const {
    // Each query builds a fresh geometry, so it matches the current scroll position and sizes.
    return Layout().CellRect(dataCol, recNo);
}

TRect TCRDBGrid::TitleRect(int dataCol) const {
    return Layout().TitleRect(dataCol);
}

TRect TCRDBGrid::StatusRect() const {
    return Layout().StatusRect();
}

QString TCRDBGrid::StatusText() const {
    const TDataSet* ds = ActiveDataSet(*this);
    if (!ds)
        return {};
    // Example: record 3 of 120 gives "3/120".
    return QStringLiteral("%1/%2").arg(ds->RecNo()).arg(ds->RecordCount());
}

QImage TCRDBGrid::RenderImage() {
    // Grabbing renders the viewport's current contents into a pixmap, then an image.
    return viewport()->grab().toImage();
}

// --- painting --------------------------------------------------------------------------------------------

void TCRDBGrid::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    // DefaultDrawColumnCell draws through this painter; it is cleared at the end so calls outside
    // a paint do nothing.
    canvas_.painter_ = &p;
    // Nothing thrown while painting may reach Qt: what fails is reported after the paint, and the rest of
    // the grid is still drawn.
    try {
        const TGridGeometry g = Layout();
        p.fillRect(viewport()->rect(), palette().color(QPalette::Base));
        try {
            // Rows fail on their own, so titles and status are still drawn after a row fails.
            PaintRows(p, g);
        } catch (...) {
            DeferPaintError(std::current_exception());
        }
        // PaintRows leaves clip rects set, also when it throws part way through.
        p.setClipping(false);
        PaintTitles(p, g);
        PaintStatus(p, g);
    } catch (...) {
        DeferPaintError(std::current_exception());
    }
    canvas_.painter_ = nullptr;
}

namespace {
// Exceptions not derived from std::exception all yield the empty message and so share one entry in
// the shown list.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}
} // namespace

void TCRDBGrid::DeferPaintError(std::exception_ptr error) {
    // The error box must not open while the viewport is being painted: it is shown as soon as the paint is
    // over. A fault in a display format or a draw handler fails every paint the same way, and closing the
    // box paints again; so each error is shown once, not once per paint or per cell, until the data set
    // closes or the grid is given another source.
    const std::string message = MessageOf(error);
    // While one error waits to be shown, later ones are dropped without being recorded, so they
    // can still be shown by a later paint.
    if (paintError_ ||
        std::find(shownPaintErrors_.begin(), shownPaintErrors_.end(), message) != shownPaintErrors_.end())
        return;
    shownPaintErrors_.push_back(message);
    paintError_ = std::move(error);
    // The queued call runs from the event loop after paintEvent has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // paintError_ is cleared before the handler runs, so an error raised by the repaint
            // after the box closes can be queued again.
            const std::exception_ptr error = std::exchange(paintError_, nullptr);
            CallHandler([&] { std::rethrow_exception(error); });
        },
        Qt::QueuedConnection);
}

void TCRDBGrid::PaintFixedCell(QPainter& p, const QRect& r, TGridDrawState state) {
    const QPalette& pal = palette();
    QColor face = pal.color(QPalette::Button);
    // Pressed cells are darkened and hot ones lightened by Qt's percentage factors.
    if (state.Contains(gdPressed))
        face = face.darker(115);
    else if (state.Contains(gdHotTrack))
        face = face.lighter(112);
    p.fillRect(r, face);
    // A raised edge, sunk while pressed.
    const QColor light = state.Contains(gdPressed) ? pal.color(QPalette::Dark) : pal.color(QPalette::Light);
    const QColor dark = state.Contains(gdPressed) ? pal.color(QPalette::Light) : pal.color(QPalette::Dark);
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void TCRDBGrid::DrawIndicator(QPainter& p, const QRect& r) {
    // The marker of the current row: a small triangle pointing at it.
    const QPointF c = QRectF(r).center();
    QPainterPath path;
    // A triangle 4 pixels wide and 8 high around the cell's centre, its point to the right.
    path.moveTo(c.x() - 2, c.y() - 4);
    path.lineTo(c.x() + 2, c.y());
    path.lineTo(c.x() - 2, c.y() + 4);
    path.closeSubpath();
    p.save();
    // Without antialiasing the small shape keeps hard pixel edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(path, palette().color(QPalette::WindowText));
    p.restore();
}

void TCRDBGrid::DrawSortArrow(QPainter& p, const QRect& r, bool descending) {
    // At the title's right end: pointing up while the rows go up (A to Z), down while they go down.
    const double left = r.right() - kTextMargin - kSortArrowWidth;
    const double top = r.top() + (r.height() - kSortArrowHeight) / 2.0;
    const double bottom = top + kSortArrowHeight;
    QPainterPath path;
    // Ascending puts the base at the bottom and the point at the top; descending swaps them.
    path.moveTo(left, descending ? top : bottom);
    path.lineTo(left + kSortArrowWidth, descending ? top : bottom);
    path.lineTo(left + kSortArrowWidth / 2.0, descending ? bottom : top);
    path.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(path, palette().color(QPalette::ButtonText));
    p.restore();
}

std::pair<int, bool> TCRDBGrid::SortedColumn(const std::vector<TColumn*>& columns) const {
    const TDataSet* ds = ActiveDataSet(*this);
    // An order set on the data set by other code no longer equals sortedBy_, so no arrow is shown.
    if (!ds || sortedBy_.isEmpty() || ds->IndexFieldNames() != sortedBy_)
        return {-1, false};
    const bool descending = sortedBy_.endsWith(QStringLiteral(" DESC"));
    // " DESC" is 5 characters: "Name DESC" gives the field name "Name" and descending.
    const QString name = descending ? sortedBy_.chopped(5) : sortedBy_;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (const TField* field = columns[i]->Field(); field && field->FieldName() == name)
            return {static_cast<int>(i), descending};
    return {-1, false};
}

void TCRDBGrid::PaintTitles(QPainter& p, const TGridGeometry& g) {
    const TGridMetrics& m = g.Metrics();
    if (m.titleHeight == 0)
        return;
    const int cellHeight = m.titleHeight - m.rowLine;
    if (m.indicatorWidth > 0)
        PaintFixedCell(p, QRect(0, 0, m.indicatorWidth - m.colLine, cellHeight), {gdFixed});
    const auto columns = VisibleColumns();
    const auto [sortedColumn, descending] = SortedColumn(columns);
    p.save();
    // Titles scrolled left are clipped at the indicator's edge so they never cover its cell.
    p.setClipRect(QRect(m.indicatorWidth, 0, g.ColumnRoom(), m.titleHeight));
    p.setFont(titleFontHolder_->font());
    for (int i = 0; i < g.ColumnCount(); ++i) {
        const TColumn* column = columns[static_cast<std::size_t>(i)];
        const int x = g.ColumnLeft(i);
        const int w = g.ColumnRight(i) - x;
        // Titles wholly outside the viewport are skipped.
        if (x + w >= m.indicatorWidth && x < m.width) {
            TGridDrawState state{gdFixed};
            if (Has(dgTitleHotTrack) && i == hotColumn_)
                state << gdHotTrack;
            // A title draws pressed only while the mouse is still over it, so dragging off shows
            // it released.
            if (i == pressedColumn_ && i == hotColumn_)
                state << gdPressed;
            const QRect r(x, 0, w, cellHeight);
            PaintFixedCell(p, r, state);
            // Pressed titles shift their text and arrow one pixel right and down.
            const int shift = state.Contains(gdPressed) ? 1 : 0;
            // The sorted column's title gives the arrow its room.
            const int arrowRoom = i == sortedColumn ? kSortArrowWidth + kTextMargin : 0;
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(r.adjusted(kTextMargin + shift, shift, -kTextMargin - arrowRoom + shift, shift),
                       HorizontalAlignment(column->Title.Alignment) | Qt::AlignVCenter | Qt::TextSingleLine,
                       column->TitleText());
            if (i == sortedColumn)
                DrawSortArrow(p, r.translated(shift, shift), descending);
        }
    }
    p.restore();
    if (m.rowLine > 0) {
        p.setPen(palette().color(QPalette::Dark));
        // The line under the titles stops at the last column's right edge or the viewport edge,
        // whichever is nearer.
        p.drawLine(0, cellHeight, std::min(m.width, g.ColumnLeft(g.ColumnCount())), cellHeight);
    }
}

void TCRDBGrid::PaintRows(QPainter& p, const TGridGeometry& g) {
    TDataSet* ds = ActiveDataSet(*this);
    if (!ds)
        return;
    const TGridMetrics& m = g.Metrics();
    const auto columns = VisibleColumns();
    const int current = ds->RecNo();
    const bool focused = hasFocus();
    // With dgAlwaysShowSelection the selection stays highlighted while another widget has focus.
    const bool showSelection = focused || Has(dgAlwaysShowSelection);
    const bool rowSelect = Has(dgRowSelect);
    const QColor lineColor = palette().color(QPalette::Mid);
    const TColor background = Color;
    const TColor text = Font->Color;
    // Row lines stop at the last column or the viewport edge.
    const int right = std::min(m.width, g.ColumnLeft(g.ColumnCount()));
    const QRect rowsClip(0, g.DataTop(), m.width, g.DataBottom() - g.DataTop());
    const QRect dataClip(m.indicatorWidth, g.DataTop(), g.ColumnRoom(), g.DataBottom() - g.DataTop());

    bool handlerFailed = false;
    // Whole rows, and the part of one more that fits.
    for (int recNo = g.FirstRowShown(); recNo > 0 && recNo <= g.LastRowShown(); ++recNo) {
        const int y = g.RowTop(recNo);
        const bool isCurrent = recNo == current;
        // The row being edited shows its edited values; every other row is read where it lies.
        std::optional<TDataSet::RowView> view;
        // A view exists only for this loop pass, so each row is read while it is drawn and
        // released before the next.
        if (!(isCurrent && ds->State() == TDataSetState::dsEdit))
            view.emplace(*ds, recNo);
        // Indicator cells are drawn under the row clip, data cells under a clip that starts right
        // of the indicator.
        p.setClipRect(rowsClip);
        if (m.indicatorWidth > 0) {
            const QRect r(0, y, m.indicatorWidth - m.colLine, m.rowHeight);
            PaintFixedCell(p, r, {gdFixed});
            if (isCurrent)
                DrawIndicator(p, r);
        }
        p.setClipRect(dataClip);
        for (int col = 0; col < g.ColumnCount(); ++col) {
            TColumn* column = columns[static_cast<std::size_t>(col)];
            const int x = g.ColumnLeft(col);
            const int w = g.ColumnRight(col) - x;
            if (x + w < m.indicatorWidth || x >= m.width)
                continue;
            const TRect rect{x, y, x + w, y + m.rowHeight};
            TGridDrawState state;
            // A cell is selected when it is in the current row and either whole rows are selected
            // or it is the selected column; only that column's cell also gets gdFocused.
            if (isCurrent && (rowSelect || col == selectedCol_)) {
                state << gdSelected;
                if (rowSelect)
                    state << gdRowSelected;
                if (focused && col == selectedCol_)
                    state << gdFocused;
            }
            const bool highlighted = state.Contains(gdSelected) && showSelection;
            // The canvas colours are set before the default drawing so that a handler finds this
            // cell's default colours there.
            canvas_.Brush.Color = highlighted ? clHighlight : background;
            canvas_.Font.Color = highlighted ? clHighlightText : text;
            // A cell whose text cannot be made (a display format it cannot read) stays blank.
            try {
                DefaultDrawColumnCell(rect, col, column, state);
            } catch (...) {
                DeferPaintError(std::current_exception());
            }
            // The dotted focus frame marks the single focused cell, never a whole selected row.
            if (highlighted && focused && !rowSelect) {
                p.setPen(QPen(ColorFromTColor(clHighlightText), 1, Qt::DotLine));
                p.drawRect(ToQRect(rect).adjusted(0, 0, -1, -1));
            }
            // After a handler has failed, the rest of this paint does without it.
            if (OnDrawColumnCell && !handlerFailed) {
                try {
                    OnDrawColumnCell(this, rect, col, column, state);
                } catch (...) {
                    handlerFailed = true;
                    DeferPaintError(std::current_exception());
                }
            }
            if (m.colLine > 0) {
                p.setPen(lineColor);
                // The column line runs down through the row line, so the grid's lines meet.
                p.drawLine(x + w, y, x + w, y + m.rowHeight - 1 + m.rowLine);
            }
        }
        if (m.rowLine > 0) {
            p.setPen(lineColor);
            p.drawLine(m.indicatorWidth, y + m.rowHeight, right - 1, y + m.rowHeight);
        }
    }
    p.setClipping(false);
}

void TCRDBGrid::DrawCellText(QPainter& p, const TRect& r, TColumn* column, const QColor& color) {
    const TField* field = column ? column->Field() : nullptr;
    // Cells of columns with no field, or while the field cannot be found, are left with only their
    // fill.
    if (!field)
        return;
    p.setPen(color);
    p.setFont(font());
    p.drawText(ToQRect(r).adjusted(kTextMargin, 0, -kTextMargin, 0),
               HorizontalAlignment(field->Alignment()) | Qt::AlignVCenter | Qt::TextSingleLine,
               field->DisplayText());
}

void TCRDBGrid::DefaultDrawColumnCell(const TRect& Rect, int, TColumn* Column, TGridDrawState) {
    QPainter* p = canvas_.painter_;
    if (!p)
        return;
    // A handler that changes the canvas colours and calls this again redraws the cell in its own
    // colours.
    p->fillRect(ToQRect(Rect), ColorFromTColor(canvas_.Brush.Color));
    DrawCellText(*p, Rect, Column, ColorFromTColor(canvas_.Font.Color));
}

void TCRDBGrid::PaintStatus(QPainter& p, const TGridGeometry& g) {
    const QRect r = ToQRect(g.StatusRect());
    // A geometry that gives the status line no height means nothing is drawn.
    if (r.height() <= 0)
        return;
    p.fillRect(r, palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.topLeft(), r.topRight());
    p.setPen(palette().color(QPalette::ButtonText));
    p.setFont(font());
    p.drawText(r.adjusted(4, 1, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, StatusText());
}

// --- mouse -----------------------------------------------------------------------------------------------

void TCRDBGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Other buttons get the base handling.
        TWinControl<QAbstractScrollArea>::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    const TGridGeometry g = Layout();
    const TGridGeometry::Hit hit = g.HitTest(pos.x(), pos.y(), Has(dgColumnResize));
    switch (hit.kind) {
    case HitKind::TitleEdge:
        resizingColumn_ = hit.column;
        // The drag measures the new width from this left edge, in viewport x.
        resizeOrigin_ = g.ColumnLeft(hit.column);
        break;
    case HitKind::Title:
        // Without dgTitleClick a press on a title does nothing.
        if (Has(dgTitleClick)) {
            pressedColumn_ = hit.column;
            hotColumn_ = hit.column;
            viewport()->update();
        }
        break;
    case HitKind::Cell:
    case HitKind::Indicator:
        // A click on the indicator moves the record but keeps the selected column.
        if (hit.kind == HitKind::Cell)
            selectedCol_ = hit.column;
        // Moving the record can throw from the data set; CallHandler receives it.
        CallHandler([&] {
            if (TDataSet* ds = ActiveDataSet(*this))
                ds->SetRecNo(hit.recNo);
        });
        viewport()->update();
        break;
    case HitKind::Status:
    case HitKind::None:
        break;
    }
    event->accept();
}

void TCRDBGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (resizingColumn_ >= 0) {
        const auto columns = VisibleColumns();
        // The index is checked again because the column list may have changed during the drag.
        if (resizingColumn_ < static_cast<int>(columns.size())) {
            // Example: left edge at 120 and mouse at 300 give 180 pixels; a mouse left of 124
            // gives 4.
            columns[static_cast<std::size_t>(resizingColumn_)]->Width =
                std::max(kMinColumnWidth, pos.x() - resizeOrigin_);
            LayoutChanged();
        }
        return;
    }
    const TGridGeometry::Hit hit = Layout().HitTest(pos.x(), pos.y(), Has(dgColumnResize));
    viewport()->setCursor(hit.kind == HitKind::TitleEdge ? Qt::SplitHCursor : Qt::ArrowCursor);
    // Only titles hot-track; anywhere else clears the hot column.
    const int hot = hit.kind == HitKind::Title ? hit.column : -1;
    if (hot != hotColumn_) {
        hotColumn_ = hot;
        viewport()->update();
    }
}

void TCRDBGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        TWinControl<QAbstractScrollArea>::mouseReleaseEvent(event);
        return;
    }
    // Ending a resize drag never sorts.
    if (resizingColumn_ >= 0) {
        resizingColumn_ = -1;
        return;
    }
    const int pressed = std::exchange(pressedColumn_, -1);
    if (pressed < 0)
        return;
    const QPoint pos = event->position().toPoint();
    const TGridGeometry::Hit hit = Layout().HitTest(pos.x(), pos.y(), Has(dgColumnResize));
    // The sort happens only when the button is released over the same title it was pressed on.
    if (hit.kind == HitKind::Title && hit.column == pressed)
        CallHandler([&] { SortByColumn(pressed); });
    viewport()->update();
}

bool TCRDBGrid::viewportEvent(QEvent* event) {
    // Leaving the viewport clears the hot title, which no move event would otherwise do.
    if (event->type() == QEvent::Leave && hotColumn_ >= 0) {
        hotColumn_ = -1;
        viewport()->update();
    }
    return TWinControl<QAbstractScrollArea>::viewportEvent(event);
}

void TCRDBGrid::SortByColumn(int column) {
    const auto columns = VisibleColumns();
    TDataSet* ds = ActiveDataSet(*this);
    if (!ds || column < 0 || column >= static_cast<int>(columns.size()))
        return;
    const TField* field = columns[static_cast<std::size_t>(column)]->Field();
    if (!field)
        return;
    // A second click on the column the rows are ordered by turns the order round.
    const QString name = field->FieldName();
    // Only a plain ascending order on the same field flips to descending: "Name" gives "Name
    // DESC", while "Name DESC" or any other order gives "Name".
    const bool ascendingNow = ds->IndexFieldNames().trimmed().compare(name, Qt::CaseInsensitive) == 0;
    ds->SetIndexFieldNames(ascendingNow ? name + QStringLiteral(" DESC") : name);
    // Read back from the data set, so SortedColumn compares against the exact form the data set
    // keeps.
    sortedBy_ = ds->IndexFieldNames();
}

// --- keyboard --------------------------------------------------------------------------------------------

void TCRDBGrid::focusInEvent(QFocusEvent* event) {
    TWinControl<QAbstractScrollArea>::focusInEvent(event);
    // Selection colours and the focus frame depend on focus.
    viewport()->update();
}

void TCRDBGrid::focusOutEvent(QFocusEvent* event) {
    TWinControl<QAbstractScrollArea>::focusOutEvent(event);
    viewport()->update();
}

bool TCRDBGrid::focusNextPrevChild(bool next) {
    // With dgTabs, Tab moves between the grid's columns instead of leaving the grid.
    if (Has(dgTabs))
        return false;
    return TWinControl<QAbstractScrollArea>::focusNextPrevChild(next);
}

void TCRDBGrid::keyPressEvent(QKeyEvent* event) {
    quint16 key = VirtualKeyFromQtKey(event->key());
    TShiftState shift = ShiftStateFromQt(event->modifiers());
    // Shift+Tab arrives as Backtab; the Shift is added so HandleKey treats it as a backwards Tab.
    if (event->key() == Qt::Key_Backtab)
        shift << ssShift;
    // Keys with no virtual-key code get the base handling.
    if (key == 0) {
        TWinControl<QAbstractScrollArea>::keyPressEvent(event);
        return;
    }
    // The handler sees the key first and may discard it; an exception in it ends the key's handling.
    bool handled = true;
    CallHandler([&] {
        if (OnKeyDown)
            OnKeyDown(this, key, shift);
        // The handler may zero the key to discard it; a discarded key counts as handled.
        if (key != 0)
            handled = HandleKey(key, shift);
    });
    // An exception leaves handled at true, so the key is accepted and not passed on.
    if (handled)
        event->accept();
    else
        TWinControl<QAbstractScrollArea>::keyPressEvent(event);
}

bool TCRDBGrid::HandleKey(quint16 key, TShiftState shift) {
    TDataSet* ds = ActiveDataSet(*this);
    const bool ctrl = shift.Contains(ssCtrl);
    const bool rowSelect = Has(dgRowSelect);
    const int lastColumn = static_cast<int>(VisibleColumns().size()) - 1;
    switch (key) {
    case VK_UP:
        if (ds)
            ds->Prior();
        return true;
    case VK_DOWN:
        if (ds)
            ds->Next();
        return true;
    case VK_PRIOR:
        // Page keys move by whole screens of rows, at least one.
        if (ds)
            ds->MoveBy(-VisibleRowCount());
        return true;
    case VK_NEXT:
        if (ds)
            ds->MoveBy(VisibleRowCount());
        return true;
    case VK_HOME:
    case VK_END:
        // With whole-row selection there is no cell to move within the row: the ends are the first and
        // last rows.
        if (ctrl || rowSelect) {
            if (ds)
                key == VK_HOME ? ds->First() : ds->Last();
        } else {
            MakeColumnVisible(key == VK_HOME ? 0 : lastColumn);
        }
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        // Moving past either end is clamped to the first or last column by MakeColumnVisible.
        MakeColumnVisible(selectedCol_ + (key == VK_LEFT ? -1 : 1));
        return true;
    case VK_TAB:
        // Without dgTabs, or with Ctrl or Alt, Tab is left to the base handling.
        if (!Has(dgTabs) || ctrl || shift.Contains(ssAlt))
            return false;
        if (shift.Contains(ssShift)) {
            if (selectedCol_ > 0)
                MakeColumnVisible(selectedCol_ - 1);
            else if (ds && ds->RecNo() > 1) {
                ds->Prior();
                MakeColumnVisible(lastColumn);
            }
        } else {
            // Tab on the last column wraps to column 0 of the next record. Example: 5 columns,
            // column 4 on record 7 of 10 moves to record 8, column 0; on record 10 nothing moves.
            if (selectedCol_ < lastColumn)
                MakeColumnVisible(selectedCol_ + 1);
            else if (ds && ds->RecNo() < ds->RecordCount()) {
                ds->Next();
                MakeColumnVisible(0);
            }
        }
        return true;
    default:
        return false;
    }
}

void TCRDBGrid::MakeColumnVisible(int column) {
    const auto columns = VisibleColumns();
    if (columns.empty())
        return;
    // Any requested column is clamped into range, e.g. -1 gives 0.
    selectedCol_ = std::clamp(column, 0, static_cast<int>(columns.size()) - 1);
    const TGridGeometry g = Layout();
    const int left = g.ColumnOffset(selectedCol_);
    const int right = left + columns[static_cast<std::size_t>(selectedCol_)]->Width;
    const int room = g.ColumnRoom();
    QScrollBar* h = horizontalScrollBar();
    // A column left of the view scrolls to its left edge; one past the right scrolls until its
    // right edge shows, but never past its left edge. Example: left 400, width 150, room 300,
    // scroll 0: 550 > 300, so the scroll goes to min(400, 250) = 250.
    if (left < h->value())
        h->setValue(left);
    else if (right > h->value() + room)
        h->setValue(std::min(left, right - room));
    viewport()->update();
}
