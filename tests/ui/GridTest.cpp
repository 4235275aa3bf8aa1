/*
 * Checks TCRDBGrid against the fixture's voucher query in four ways: what it draws, how it answers
 * the mouse and the keyboard, how its drawing handlers see the data set, and how many rows a paint
 * reads. Each test fills the table with InsertVouchers and then calls OpenGrid, so in name order
 * row k holds CLIENTE k with credit 10k + 0.5, settled when k is a multiple of 3. Pixels are
 * judged on RenderImage through the fixture's Background and InkSpan, and rows through the query's
 * RecNo, Controle and Nome. Message boxes are caught by ScopedMessageBoxRecorder, which answers
 * IDOK, so a test can count error boxes and see that no question was asked.
 */
#include "tests/ui/GridFixture.h"

#include "platform/sys/Regional.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QWheelEvent>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// --- what the grid shows ---------------------------------------------------------------------------------

TEST_F(GridTest, TitlesShowTheirOwnCaptionOrTheFieldName) {
    InsertVouchers(3);
    OpenGrid();
    // The last column's caption is empty, so TitleText falls back to its field name.
    const QString expected[] = {"Nº Controle", "Nome do Cliente", "Credito R$", "Data", "baixado"};
    for (int c = 0; c < kColumnCount; ++c)
        EXPECT_EQ(grid->Columns[c]->TitleText(), expected[c]) << "column " << c;
    // Resolved without regard to case, and only while the data set is open.
    grid->Columns[kBaixado]->FieldName = "BAIXADO";
    EXPECT_EQ(grid->Columns[kBaixado]->Field(), query->FieldByName("baixado"));
    query->Close();
    EXPECT_EQ(grid->Columns[kBaixado]->Field(), nullptr);
}

TEST_F(GridTest, StatusLineShowsTheCurrentRowOfTheCount) {
    InsertVouchers(25);
    OpenGrid();
    // StatusText is the current RecNo over RecordCount; it follows SetRecNo, a key press and Last
    // alike.
    EXPECT_EQ(grid->StatusText(), "1/25");
    query->SetRecNo(3);
    EXPECT_EQ(grid->StatusText(), "3/25");
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->StatusText(), "4/25");
    query->Last();
    EXPECT_EQ(grid->StatusText(), "25/25");
    TRect text = grid->StatusRect();
    text.Top += 2; // below the line that parts it from the rows
    EXPECT_NE(InkSpan(grid->RenderImage(), text).first, -1) << "the status text is drawn";

    query->Close();
    EXPECT_EQ(grid->StatusText(), "");
    EXPECT_EQ(InkSpan(grid->RenderImage(), text).first, -1) << "a closed data set shows nothing";
}

TEST_F(GridTest, NumbersAreRightAlignedTextAndDatesLeftAligned) {
    InsertVouchers(5);
    OpenGrid();
    const QImage image = grid->RenderImage();
    struct Case {
        int column;
        bool right;
    };
    for (const Case c :
         {Case{kControle, true}, Case{kNome, false}, Case{kCredito, true}, Case{kData, false}}) {
        const TRect cell = grid->CellRect(c.column, 2); // not the current row: black on white
        const auto [left, right] = InkSpan(image, cell);
        ASSERT_NE(left, -1) << "column " << c.column << " shows text";
        // Right is one past the cell, hence Right - 1 for its last pixel. Text counts as
        // right-aligned when it ends within 4 pixels of that edge and leaves more room on the left
        // than on the right; left alignment is the mirror of this.
        const int leftGap = left - cell.Left;
        const int rightGap = cell.Right - 1 - right;
        if (c.right) {
            EXPECT_LE(rightGap, 4) << "column " << c.column;
            EXPECT_GT(leftGap, rightGap) << "column " << c.column;
        } else {
            EXPECT_LE(leftGap, 4) << "column " << c.column;
            EXPECT_GT(rightGap, leftGap) << "column " << c.column;
        }
    }
}

TEST_F(GridTest, CurrentRowShowsTheSelectionColours) {
    InsertVouchers(5);
    struct Case {
        bool alwaysShowSelection;
        bool highlighted;
    };
    // OpenGrid runs for each case, so the second case starts from a new grid with the full option
    // set before it drops dgAlwaysShowSelection.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        OpenGrid();
        TDBGridOptions options = grid->Options;
        if (!c.alwaysShowSelection)
            grid->Options = options >> dgAlwaysShowSelection;
        // Without focus, the current row can show the highlight only because of
        // dgAlwaysShowSelection.
        ASSERT_FALSE(grid->hasFocus());
        query->SetRecNo(2);
        const QImage image = grid->RenderImage();
        const QColor selected = Background(image, grid->CellRect(kNome, 2));
        EXPECT_EQ(selected == ColorFromTColor(clHighlight), c.highlighted) << c.alwaysShowSelection;
        EXPECT_EQ(Background(image, grid->CellRect(kNome, 3)), ColorFromTColor(clWindow));
        // With whole-row selection every cell of the current row carries the selection.
        EXPECT_EQ(Background(image, grid->CellRect(kCredito, 2)), selected);
    }
}

TEST_F(GridTest, ColumnsWiderThanTheGridScrollHorizontally) {
    InsertVouchers(5);
    // The five columns, 416 pixels before their lines and the indicator, cannot fit in 220, so
    // there is something to scroll.
    OpenGrid(220, 200);
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    const int leftBefore = grid->CellRect(kBaixado, 1).Left;
    // Five presses of Right, one per column, reach the last column, and the grid must scroll to
    // keep it in view.
    for (int i = 0; i < kColumnCount; ++i)
        QTest::keyClick(grid.get(), Qt::Key_Right);
    const TRect last = grid->CellRect(kBaixado, 1);
    EXPECT_LT(last.Left, leftBefore);
    EXPECT_LE(last.Right, grid->viewport()->width()) << "the last column has been brought into view";
}

// --- the mouse -------------------------------------------------------------------------------------------

TEST_F(GridTest, TitleClickSortsAscendingThenDescendingKeepingTheCurrentRow) {
    InsertVouchers(25);
    struct Case {
        int column;
        QString first;  // IndexFieldNames after one click
        QString second; // after another
    };
    // The rows start in ascending name order: a click on the name turns it round first.
    for (const Case& c :
         {Case{kCredito, "credito", "credito DESC"}, Case{kNome, "nomecliente DESC", "nomecliente"},
          Case{kControle, "controle", "controle DESC"}}) {
        // A fresh grid for each case puts the order back to nomecliente and makes row 7 current
        // before the two clicks.
        OpenGrid();
        query->SetRecNo(7);
        const int current = Controle();
        for (const QString& expected : {c.first, c.second}) {
            // The click lands on the centre of the title, away from the two-pixel resize zones at
            // its edges, so it sorts.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Centre(grid->TitleRect(c.column)));
            EXPECT_EQ(query->IndexFieldNames(), expected);
            EXPECT_EQ(Controle(), current) << "the current row stays current";
            TField* field = grid->Columns[c.column]->Field();
            const bool descending = expected.endsWith("DESC");
            // Neighbouring rows in the expected order, read without moving the current row.
            auto key = [&](int recNo) -> std::pair<QString, double> {
                // Text fields yield {text, 0} and other fields {empty, value}, so std::pair's
                // ordering compares like with like for either kind of column.
                const TDataSet::RowView view(*query, recNo);
                if (field->IsText())
                    return {field->AsString(), 0};
                return {{}, field->AsFloat()};
            };
            for (int recNo = 2; recNo <= query->RecordCount(); ++recNo) {
                const auto before = key(recNo - 1);
                const auto after = key(recNo);
                // Equal keys pass either way: ascending needs after >= before and descending needs
                // before >= after, e.g. credits 20.5 then 10.5 only under credito DESC.
                ASSERT_TRUE(descending ? !(before < after) : !(after < before))
                    << expected.toStdString() << " at row " << recNo;
            }
        }
    }
}

// Ink of the title's text colour in each row of the right end of a column's title, where the order's
// arrow goes, top to bottom; rows without any are left out.
std::vector<int> ArrowRows(TCRDBGrid& grid, int column) {
    const QImage image = grid.RenderImage();
    const TRect title = grid.TitleRect(column);
    const QRgb ink = grid.palette().color(QPalette::ButtonText).rgb();
    std::vector<int> rows;
    // Two pixels are left out at the top and the bottom, and the 11 columns from Right - 12 to
    // Right - 2 are scanned on each pixel row, so a triangle yields counts that grow or shrink
    // down the list.
    for (int y = title.Top + 2; y < title.Bottom - 2; ++y) {
        int count = 0;
        for (int x = title.Right - 12; x < title.Right - 1; ++x)
            count += image.pixel(x, y) == ink ? 1 : 0;
        if (count > 0)
            rows.push_back(count);
    }
    return rows;
}

enum class Arrow { None, Up, Down };

Arrow ArrowOf(const std::vector<int>& rows) {
    // An arrow pointing up is narrow at its top, so fewer ink pixels in the first row than in the
    // last means Up; fewer than two rows, or equal ends, gives None.
    if (rows.size() < 2)
        return Arrow::None;
    if (rows.front() < rows.back())
        return Arrow::Up;
    return rows.front() > rows.back() ? Arrow::Down : Arrow::None;
}

TEST_F(GridTest, TheTitleOfTheSortedColumnShowsTheOrdersDirection) {
    InsertVouchers(10);
    OpenGrid();
    // Ordered by the form, not by a click: no title claims the order.
    for (int column : {kControle, kNome, kData})
        EXPECT_TRUE(ArrowRows(*grid, column).empty()) << "column " << column;

    struct Step {
        int clicked;
        Arrow data, nome; // what the two titles show afterwards
    };
    // Data clicked twice goes ascending, then descending. Nome clicked next, whose order the Data
    // clicks replaced, starts again at ascending, and the Data title loses its arrow.
    for (const Step& step : {Step{kData, Arrow::Up, Arrow::None}, Step{kData, Arrow::Down, Arrow::None},
                             Step{kNome, Arrow::None, Arrow::Up}, Step{kNome, Arrow::None, Arrow::Down}}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Centre(grid->TitleRect(step.clicked)));
        SCOPED_TRACE(query->IndexFieldNames().toStdString());
        EXPECT_EQ(ArrowOf(ArrowRows(*grid, kData)), step.data);
        EXPECT_EQ(ArrowOf(ArrowRows(*grid, kNome)), step.nome);
    }

    // The program orders the rows otherwise: the arrow goes, as it no longer tells the truth.
    query->SetIndexFieldNames("controle");
    // After SetIndexFieldNames is called from code, even controle, the column that now holds the
    // order, shows no arrow.
    EXPECT_TRUE(ArrowRows(*grid, kNome).empty());
    EXPECT_TRUE(ArrowRows(*grid, kControle).empty());
}

TEST_F(GridTest, DraggingATitleEdgeResizesTheColumnWithoutSorting) {
    InsertVouchers(5);
    OpenGrid();
    const TRect title = grid->TitleRect(kNome);
    // The title's Right is the pixel of the column's line, inside the resize zone, so the press
    // grabs the edge instead of sorting.
    const QPoint edge(title.Right, Centre(title).y());
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, edge);
    const QPoint to = edge + QPoint(30, 0);
    // Built by hand so that the move reports the left button among its held buttons during the
    // drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), grid->viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    // The 30-pixel drag adds to the width of 150, giving 180, and the next column starts one past
    // the new line, at title.Right + 30 + 1.
    EXPECT_EQ(grid->Columns[kNome]->Width.Get(), 180);
    EXPECT_EQ(grid->CellRect(kCredito, 1).Left, title.Right + 30 + 1) << "the next column moves along";
    EXPECT_EQ(query->IndexFieldNames(), "nomecliente");
}

TEST_F(GridTest, ClickOnARowMakesItCurrent) {
    InsertVouchers(25);
    OpenGrid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Centre(grid->CellRect(kNome, 4)));
    // Names sort with their numbers, so row 4 in name order is CLIENTE 00004.
    EXPECT_EQ(query->RecNo(), 4);
    EXPECT_EQ(Nome(), "CLIENTE 00004");

    grid->ScrollToRow(10);
    EXPECT_EQ(grid->FirstVisibleRow(), 10);
    EXPECT_EQ(query->RecNo(), 4) << "scrolling leaves the current row alone";
    const TRect firstShown = grid->CellRect(kCredito, 10);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Centre(firstShown));
    EXPECT_EQ(query->RecNo(), 10);
    // The wheel scrolls the rows without moving the current one.
    const QPoint inside = Centre(grid->CellRect(kNome, 12));
    // An angle delta of -120 is one wheel notch towards the user, which scrolls the rows down.
    QWheelEvent wheel(QPointF(inside), grid->viewport()->mapToGlobal(QPointF(inside)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &wheel);
    EXPECT_GT(grid->FirstVisibleRow(), 10);
    EXPECT_EQ(query->RecNo(), 10);
    // Scrolls back so that row 11 is on screen for the click in the indicator below.
    grid->ScrollToRow(10);

    // The indicator column selects its row too.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(4, Centre(grid->CellRect(kNome, 11)).y()));
    // The click was at x = 4, inside the indicator column, left of the first data column.
    EXPECT_EQ(query->RecNo(), 11);
}

// --- the keyboard ----------------------------------------------------------------------------------------

TEST_F(GridTest, KeysMoveTheCurrentRowAndKeepItInView) {
    InsertVouchers(25);
    OpenGrid();
    // page is the count of whole rows shown; PageDown and PageUp move the current row by exactly
    // that many, short of either end.
    const int page = grid->VisibleRowCount();
    ASSERT_LT(page, 20) << "the grid must be shorter than the list for this test";
    struct Case {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    const Case cases[] = {
        {5, Qt::Key_Down, {}, 6},
        {5, Qt::Key_Up, {}, 4},
        {1, Qt::Key_Up, {}, 1},
        {25, Qt::Key_Down, {}, 25},
        {2, Qt::Key_PageDown, {}, 2 + page},
        {2 + page, Qt::Key_PageUp, {}, 2},
        {24, Qt::Key_PageDown, {}, 25},
        {12, Qt::Key_Home, {}, 1},
        {12, Qt::Key_End, {}, 25},
        {12, Qt::Key_Home, Qt::ControlModifier, 1},
        {12, Qt::Key_End, Qt::ControlModifier, 25},
        {12, Qt::Key_Insert, {}, 12}, // no editing: Insert adds no row
    };
    for (const Case& c : cases) {
        // Each case sets its own start row, so no case depends on the outcome of the one before.
        query->SetRecNo(c.from);
        QTest::keyClick(grid.get(), c.key, c.modifiers);
        EXPECT_EQ(query->RecNo(), c.to) << "from " << c.from << " key " << c.key;
        // The count stays 25: neither Down on the last row nor Insert appends anything.
        EXPECT_EQ(query->RecordCount(), 25);
        EXPECT_LE(grid->FirstVisibleRow(), c.to);
        EXPECT_GE(grid->FirstVisibleRow() + page - 1, c.to) << "the current row is in view";
    }
}

// The grids of this program have no editing option: no key or combination, with or without the voucher
// window's key filter (which discards exactly Ctrl+Delete), deletes, inserts or edits a row.
TEST_F(GridTest, NoKeyDeletesInsertsOrEditsARow) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Delete", Qt::Key_Delete, {}},
        {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier},
        {"Ctrl+Shift+Delete", Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier},
        {"Ctrl+Alt+Delete", Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier},
        {"Ctrl+Shift+Alt+Delete", Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier},
        {"Alt+Delete", Qt::Key_Delete, Qt::AltModifier},
        {"Insert", Qt::Key_Insert, {}},
        {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
        {"F2", Qt::Key_F2, {}},
        {"Enter", Qt::Key_Return, {}},
        {"Backspace", Qt::Key_Backspace, {}},
        {"a letter", Qt::Key_X, {}},
        {"Escape", Qt::Key_Escape, {}},
    };
    InsertVouchers(5);
    for (const bool filter : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (filter ? ", key filter attached" : ", no key filter"));
            OpenGrid();
            if (filter)
                grid->OnKeyDown = [](TObject*, quint16& Key, TShiftState Shift) {
                    if (Shift == TShiftState{ssCtrl} && Key == VK_DELETE)
                        Key = 0;
                };
            query->SetRecNo(3);
            const int victim = Controle();
            const QString name = Nome();
            ScopedMessageBoxRecorder boxes(IDOK); // would agree to any question
            grid->setFocus();
            QTest::keyClick(grid.get(), c.key, c.modifiers);

            EXPECT_TRUE(boxes.Calls().empty()) << "no question, no error";
            EXPECT_EQ(RowsInDatabase(), 5);
            // Reads the table directly by the row's controle, not through the query, so a posted
            // delete or edit would show even if the query's buffer looked unchanged.
            EXPECT_EQ(db.value("SELECT nomecliente FROM vales WHERE controle = " + std::to_string(victim)),
                      std::optional<std::string>(name.toStdString()))
                << "the row is still in the database, unchanged";
            // dsBrowse means no edit or insert was begun, not even one left unposted.
            EXPECT_EQ(query->State(), TDataSetState::dsBrowse);
            EXPECT_EQ(query->RecordCount(), 5);
            EXPECT_EQ(Controle(), victim) << "the current row stays";
            EXPECT_EQ(Nome(), name);
            EXPECT_EQ(grid->StatusText(), "3/5");
        }
    }
}

// --- drawing handlers ------------------------------------------------------------------------------------

TEST_F(GridTest, DrawCellHandlerReadsTheRowBeingDrawn) {
    InsertVouchers(25);
    OpenGrid();
    // Row 6 is the first shown and row 8 is current, so the handler must see rows other than the
    // current one, with the selected flag on only one of them.
    grid->ScrollToRow(6);
    query->SetRecNo(8);
    struct Seen {
        int top;
        int dataCol;
        QString name;
        bool selected;
    };
    std::vector<Seen> seen;
    grid->OnDrawColumnCell = [&](TObject* Sender, const TRect& Rect, int DataCol, TColumn* Column,
                                 TGridDrawState State) {
        EXPECT_EQ(Sender, grid.get());
        EXPECT_EQ(Column, grid->Columns[DataCol]);
        // The name is read from the query inside the handler, so it must be the drawn row's, not
        // the current row's.
        seen.push_back(
            {Rect.Top, DataCol, query->FieldByName("nomecliente")->AsString(), State.Contains(gdSelected)});
    };
    grid->RenderImage();

    ASSERT_FALSE(seen.empty());
    std::set<int> rows;
    for (const Seen& s : seen) {
        // Which row was at that height: the one whose cell rectangle starts there.
        int recNo = grid->FirstVisibleRow();
        while (grid->CellRect(s.dataCol, recNo).Top != s.top && recNo <= query->RecordCount())
            ++recNo;
        ASSERT_LE(recNo, query->RecordCount());
        rows.insert(recNo);
        // Row recNo in name order is CLIENTE recNo, zero-padded to five digits as InsertVouchers
        // writes it.
        EXPECT_EQ(s.name, QString("CLIENTE %1").arg(recNo, 5, 10, QChar('0'))) << "row " << recNo;
        EXPECT_EQ(s.selected, recNo == 8) << "row " << recNo;
    }
    EXPECT_EQ(*rows.begin(), 6);
    // Part rows are drawn too, so at least the whole rows are seen.
    EXPECT_GE(static_cast<int>(rows.size()), grid->VisibleRowCount());
    EXPECT_EQ(seen.size(), rows.size() * kColumnCount) << "every cell of every row shown, once";
    EXPECT_EQ(query->RecNo(), 8) << "drawing leaves the current row where it was";
    EXPECT_EQ(Nome(), "CLIENTE 00008");

    // A row being edited shows the values it is given.
    query->Edit();
    // The edited value is held for row 8, the current row, until Cancel throws it away and the
    // grid shows the stored name again.
    query->FieldByName("nomecliente")->SetAsString("EDITADO");
    seen.clear();
    grid->RenderImage();
    const auto edited =
        std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.name == "EDITADO"; });
    EXPECT_EQ(edited, kColumnCount) << "only the cells of the edited row";
    query->Cancel();
}

// The voucher window's row colouring: settled rows in light red, the selected row left to the grid.
TEST_F(GridTest, DefaultDrawingWithAChangedBrushColoursExactlyThoseCells) {
    constexpr TColor kLightRed = 10921727; // RGB 255, 166, 166
    InsertVouchers(12);
    OpenGrid(520, 400);
    query->SetRecNo(6); // a settled row: it keeps the selection colours
    grid->OnDrawColumnCell = [&](TObject*, const TRect& Rect, int DataCol, TColumn* Column,
                                 TGridDrawState State) {
        // Returning without drawing leaves the selected row and the unsettled rows to the grid's
        // default painting.
        if (State.Contains(gdSelected) || query->FieldByName("baixado")->AsString() != "S")
            return;
        grid->Canvas().Font.Color = clBlack;
        grid->Canvas().Brush.Color = kLightRed;
        // DefaultDrawColumnCell paints with the canvas's current brush and font, so the colours
        // set just before reach both the background and the text.
        grid->DefaultDrawColumnCell(Rect, DataCol, Column, State);
    };
    const QImage image = grid->RenderImage();
    ASSERT_GE(grid->FirstVisibleRow() + grid->VisibleRowCount() - 1, 12) << "all rows are shown";
    for (int recNo = 1; recNo <= 12; ++recNo) {
        // Rows 3, 9 and 12 are settled and red. Row 6 is settled too but current, so it keeps the
        // highlight. The others keep the window colour.
        const QColor expected = recNo == 6       ? ColorFromTColor(clHighlight)
                                : recNo % 3 == 0 ? QColor(255, 166, 166)
                                                 : ColorFromTColor(clWindow);
        for (int c = 0; c < kColumnCount; ++c) {
            const TRect cell = grid->CellRect(c, recNo);
            EXPECT_EQ(Background(image, cell), expected) << "row " << recNo << " column " << c;
            if (c == kNome) {
                EXPECT_NE(InkSpan(image, cell).first, -1) << "the text is drawn again over the new brush";
            }
        }
    }
}

TEST_F(GridTest, AnExceptionInAHandlerReachesTheErrorBoxAndTheGridGoesOn) {
    InsertVouchers(5);
    OpenGrid();
    ScopedMessageBoxRecorder boxes(IDOK);

    bool fail = true;
    grid->OnKeyDown = [&](TObject*, quint16&, TShiftState) {
        if (fail)
            throw std::runtime_error("key handler failed");
    };
    QTest::keyClick(grid.get(), Qt::Key_Down);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(boxes.Calls()[0].isErrorBox);
    EXPECT_EQ(boxes.Calls()[0].text, "key handler failed");
    EXPECT_EQ(query->RecNo(), 1) << "the failed handler ends that key's handling";
    fail = false;
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(query->RecNo(), 2);

    // Paints left over from show() would otherwise run the throwing handler later and add boxes to
    // the count.
    QCoreApplication::processEvents(); // paints still pending from showing the grid
    grid->OnDrawColumnCell = [&](TObject*, const TRect&, int, TColumn*, TGridDrawState) {
        if (fail)
            throw std::runtime_error("draw handler failed");
    };
    fail = true;
    const QImage image = grid->RenderImage();
    // Posted events are flushed before the boxes are counted, so a box that the paint queued is
    // included.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(boxes.Calls().size(), 2u) << "one box for the paint, not one per cell";
    EXPECT_TRUE(boxes.Calls()[1].isErrorBox);
    EXPECT_EQ(boxes.Calls()[1].text, "draw handler failed");
    EXPECT_NE(InkSpan(image, grid->CellRect(kNome, 4)).first, -1) << "the cells are still drawn";
    EXPECT_NE(InkSpan(image, grid->StatusRect()).first, -1);
    fail = false;
    grid->RenderImage();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(boxes.Calls().size(), 2u);
}

// Display formats in the platform's mask syntax, text and all, are drawn in the user's separators.
TEST_F(GridTest, DisplayFormatsWithTextAreDrawnInTheUsersSeparators) {
    InsertVouchers(5);
    OpenGrid();
    ScopedMessageBoxRecorder boxes(IDOK);
    const QLocale enUs(QLocale::English, QLocale::UnitedStates);
    const QLocale ptBr(QLocale::Portuguese, QLocale::Brazil);
    struct Case {
        const QLocale& locale;
        const char* mask;
        const char* text; // of CLIENTE 00002's credit, 20.5
    };
    const Case cases[] = {
        {enUs, "R$ #,##0.00", "R$ 20.50"},
        {ptBr, "R$ #,##0.00", "R$ 20,50"},
        {ptBr, "#,##0.00 'BRL'", "20,50 BRL"},
        {enUs, "#,##0.00;(#,##0.00);-", "20.50"},
        {ptBr, "000.0", "020,5"},
    };
    TField* credito = query->FieldByName("credito");
    // Text width in the grid's font; the ink span must match it within 3 pixels, so clipped or cut
    // text fails.
    const QFontMetrics metrics(grid->font());
    // In the three-section mask a positive amount uses the first section, and '000.0' pads the
    // integer part, so 20.5 gives 020,5 under Brazilian separators.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // The format settings follow the case's locale only until the end of this iteration.
        const ScopedFormatSettings settings(c.locale);
        credito->DisplayFormat = c.mask;
        const QImage image = grid->RenderImage();
        QCoreApplication::sendPostedEvents();
        {
            // Reads row 2 through a view kept in its own block, so the view ends before the cell
            // is checked in the image.
            const TDataSet::RowView row(*query, 2);
            EXPECT_EQ(credito->DisplayText(), QString::fromUtf8(c.text));
        }
        const TRect cell = grid->CellRect(kCredito, 2);
        const auto [left, right] = InkSpan(image, cell);
        ASSERT_NE(left, -1) << "the amount is drawn";
        EXPECT_NEAR(right + 1 - left, metrics.horizontalAdvance(QString::fromUtf8(c.text)), 3)
            << "the whole text is drawn";
        EXPECT_LE(cell.Right - 1 - right, 4) << "right-aligned";
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

// What cannot be drawn is shown in the standard error box once, however often the grid is painted again,
// and the rest of the grid is still drawn.
TEST_F(GridTest, AnUnreadableDisplayFormatIsReportedOnceAndTheGridGoesOn) {
    InsertVouchers(5);
    OpenGrid();
    // Paints pending from showing the grid run before the recorder starts, so only paints with the
    // bad format are counted.
    QCoreApplication::processEvents();
    ScopedMessageBoxRecorder boxes(IDOK);
    query->FieldByName("credito")->DisplayFormat = "#,##0.00 \"R$"; // the quote is never closed
    QImage image;
    // Each pass paints in three ways: an offscreen render, a direct repaint and whatever was
    // posted. None of them may report the format a second time.
    for (int paint = 0; paint < 3; ++paint) {
        image = grid->RenderImage();
        grid->viewport()->repaint();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(boxes.Calls().size(), 1u) << "once, not once per paint or per cell";
    EXPECT_TRUE(boxes.Calls()[0].isErrorBox);
    EXPECT_EQ(boxes.Calls()[0].text,
              "'#,##0.00 \"R$' is not a valid number format: a quoted text is not closed");
    EXPECT_EQ(InkSpan(image, grid->CellRect(kCredito, 2)).first, -1) << "the cell stays blank";
    EXPECT_NE(InkSpan(image, grid->CellRect(kNome, 2)).first, -1) << "the other cells are drawn";
    EXPECT_NE(InkSpan(image, grid->CellRect(kControle, 4)).first, -1);
    EXPECT_NE(InkSpan(image, grid->TitleRect(kCredito)).first, -1) << "and the titles";

    // The list opened again reports it again, once.
    query->Close();
    query->Open();
    query->FieldByName("credito")->DisplayFormat = "#,##0.00 \"R$"; // its fields are made anew
    for (int paint = 0; paint < 2; ++paint) {
        grid->RenderImage();
        QCoreApplication::sendPostedEvents();
    }
    // Two more paints bring only one more box, 2 in all.
    EXPECT_EQ(boxes.Calls().size(), 2u);

    // A draw handler that fails on every paint is reported once too.
    query->FieldByName("credito")->DisplayFormat = "#,##0.00";
    grid->OnDrawColumnCell = [](TObject*, const TRect&, int, TColumn*, TGridDrawState) {
        throw std::runtime_error("draw handler failed");
    };
    for (int paint = 0; paint < 3; ++paint) {
        grid->RenderImage();
        QCoreApplication::sendPostedEvents();
    }
    // Three failing paints add one box, 3 in all.
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[2].text, "draw handler failed");
}

// --- cost ------------------------------------------------------------------------------------------------

TEST_F(GridTest, PaintingReadsOnlyTheRowsOnScreen) {
    // With 10,000 rows, reading each one on a paint would show far more names than fit on screen.
    constexpr int kRows = 10000;
    InsertVouchers(kRows);
    OpenGrid();
    std::set<QString> names;
    int cells = 0;
    grid->OnDrawColumnCell = [&](TObject*, const TRect&, int, TColumn*, TGridDrawState) {
        ++cells;
        names.insert(query->FieldByName("nomecliente")->AsString());
    };
    const int onScreen = grid->VisibleRowCount() + 1; // whole rows and a part of one more
    ASSERT_LT(onScreen, 40);

    struct Case {
        int scrollTo;
        int firstShown;
    };
    for (const Case c :
         {Case{1, 1}, Case{kRows / 2, kRows / 2}, Case{kRows, kRows - grid->VisibleRowCount() + 1}}) {
        grid->ScrollToRow(c.scrollTo);
        EXPECT_EQ(grid->FirstVisibleRow(), c.firstShown);
        cells = 0;
        names.clear();
        grid->RenderImage();
        // The distinct names seen must lie between the number of whole rows and that number plus
        // one part row, and each row is drawn once per column.
        EXPECT_GE(static_cast<int>(names.size()), grid->VisibleRowCount()) << "at " << c.scrollTo;
        EXPECT_LE(static_cast<int>(names.size()), onScreen) << "at " << c.scrollTo;
        EXPECT_EQ(cells, static_cast<int>(names.size()) * kColumnCount) << "at " << c.scrollTo;
        // Zero-padded names sort like their numbers, so the set's first element is the first row
        // shown.
        EXPECT_EQ(*names.begin(), QString("CLIENTE %1").arg(c.firstShown, 5, 10, QChar('0')));
    }
}

} // namespace
