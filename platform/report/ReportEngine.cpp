/*
 * Lays a banded report out as pages of millimetre geometry. Layout calls BeginRun on every
 * control, then a LayoutRun opens a page with its headers, flows the detail bands once per data
 * record (or once when there is no data set), flows the summary bands and closes the page with its
 * footers. Each band renders its controls into a Page at (0, 0), and Append shifts that part to
 * the band's place on the current page. SaveToPdf lays the report out only if it has not been
 * prepared, and otherwise reuses the pages it has.
 */
#include "platform/report/ReportEngine.h"

#include "platform/data/DataSet.h"
#include "platform/report/PagePainter.h"
#include "platform/report/TextMetrics.h"

#include <algorithm>

// Each member that is set overrides the parent's, and each unset one keeps it. A set Style
// replaces all four flags at once, so a style without bold clears a bold parent. A colour that
// prints invalid, such as clNone, becomes black rather than no colour.
PageFont TReportFont::ResolvedOver(const PageFont& parent) const {
    PageFont font = parent;
    if (Name)
        font.family = *Name;
    if (Size)
        font.pointSize = *Size;
    if (Style) {
        font.bold = Style->Contains(fsBold);
        font.italic = Style->Contains(fsItalic);
        font.underline = Style->Contains(fsUnderline);
        font.strikeOut = Style->Contains(fsStrikeOut);
    }
    if (Color) {
        const QColor c = PrintColor(*Color);
        font.color = c.isValid() ? c : QColor(Qt::black);
    }
    return font;
}

QColor PrintColor(TColor color) {
    if (color == clNone)
        return {};
    if (color == clDefault)
        return QColor(Qt::black);
    // Values whose top byte is all ones are the system colours and are mapped here. Every other
    // value is converted as a plain colour.
    if ((static_cast<unsigned>(color) & 0xFF000000u) == 0xFF000000u) {
        // Paper has no theme: text and frame colours print black, surfaces white.
        switch (color) {
        case clWindow:
        case clBtnFace:
        case clBtnHighlight:
        case clInfoBk:
        case clHighlightText:
        case cl3DLight:
            return QColor(Qt::white);
        case clGrayText:
        case clBtnShadow:
            return QColor(Qt::gray);
        default:
            return QColor(Qt::black);
        }
    }
    return ColorFromTColor(color);
}

// Width is in design units and is converted once for all edges. Each drawn edge is a separate
// line, so a full frame gives four lines that meet at the corners.
void TReportFrame::AddLines(Page& out, const QRectF& box, const QString& name) const {
    const double width = UnitsToMm(Width);
    const QColor color = PrintColor(Color);
    auto add = [&](QPointF from, QPointF to) { out.lines.push_back({name, from, to, width, color}); };
    if (DrawTop)
        add(box.topLeft(), box.topRight());
    if (DrawBottom)
        add(box.bottomLeft(), box.bottomRight());
    if (DrawLeft)
        add(box.topLeft(), box.bottomLeft());
    if (DrawRight)
        add(box.topRight(), box.bottomRight());
}

// --- controls ---

ReportControl::ReportControl(ReportBand* band)
    : QObject(band) {}

// The constructor makes the band the parent, and this cast depends on the parent staying a
// ReportBand.
ReportBand* ReportControl::Band() const {
    return static_cast<ReportBand*>(parent());
}

ReportTextControl::ReportTextControl(ReportBand* band)
    : ReportControl(band) {}

namespace {

// How wide a text that grows from `box` may become inside a band `bandWidth` wide, in millimetres.
double RoomInBand(const QRectF& box, PageTextAlign align, double bandWidth) {
    // Worked example in a band 100 mm wide: a left-aligned box at x = 20 has 80 mm of room; a
    // right-aligned box ending at 50 has 50 mm, because it grows leftwards to 0; a centred box
    // centred at 30 has 2 × min(30, 70) = 60 mm, because it grows equally both ways.
    switch (align) {
    case PageTextAlign::Left:
        return bandWidth - box.left();
    case PageTextAlign::Right:
        return box.right();
    case PageTextAlign::Center:
        break;
    }
    return 2 * std::min(box.center().x(), bandWidth - box.center().x());
}

} // namespace

// The text and its font are resolved before BeforePrint runs, so the handler sees and may change
// the final text. When the handler clears printIt, neither the text nor its frame is added.
void ReportTextControl::Render(const RenderContext& context, Page& out) const {
    PageText text;
    text.name = objectName();
    text.text = PrintedText(context);
    text.font = Font.ResolvedOver(Band()->Report()->DefaultFont());
    text.box = DesignRectMm();
    if (BeforePrint) {
        bool printIt = true;
        // The handler takes a non-const Sender, so the cast lets it be called from this const
        // method.
        BeforePrint(const_cast<ReportTextControl*>(this), text.text, printIt);
        if (!printIt)
            return;
    }
    switch (Alignment) {
    case TAlignment::taLeftJustify:
        text.align = PageTextAlign::Left;
        break;
    case TAlignment::taRightJustify:
        text.align = PageTextAlign::Right;
        break;
    case TAlignment::taCenter:
        text.align = PageTextAlign::Center;
        break;
    }
    if (WidthFollowsText()) {
        // The box grows with its text, from its designed edge or centre, but never out of its band: a text
        // that would leave it (and be cut at the paper's edges) is printed smaller instead.
        double width = TextWidthMm(text.font, text.text);
        // A room of 0 or less means the box already lies at or beyond the band's edge, and no
        // shrinking is tried. Example: a text 70 mm wide with 60 mm of room is set smaller until
        // it fits, and its width is then measured again at that size.
        if (const double room = RoomInBand(text.box, text.align, Band()->WidthMm());
            room > 0 && width > room) {
            text.font.pointSize = FittingPointSize(text.font, text.text, room);
            width = TextWidthMm(text.font, text.text);
        }
        QRectF& box = text.box;
        switch (text.align) {
        case PageTextAlign::Left:
            box.setWidth(width);
            break;
        case PageTextAlign::Right:
            // setLeft moves only the left edge, so the right edge stays where it was designed.
            box.setLeft(box.right() - width);
            break;
        case PageTextAlign::Center: {
            const double centre = box.center().x();
            // setLeft alone would keep the old right edge, so setWidth follows it to keep the
            // centre. Example: centre 50 and width 20 give left 40 and right 60.
            box.setLeft(centre - width / 2);
            box.setWidth(width);
            break;
        }
        }
    } else if (TextWidthMm(text.font, text.text) > text.box.width()) {
        // Reached only when the text is wider than its fixed box. When wrapping, the box keeps at
        // least its designed height. Example: 3 lines of 4.5 mm give 13.5 mm against a designed 5
        // mm. The wrap flag is what makes the band grow to match.
        if (AutoStretch) {
            const auto lines = WrapText(text.font, text.text, text.box.width());
            text.wrap = true;
            text.box.setHeight(
                std::max(text.box.height(), static_cast<double>(lines.size()) * LineHeightMm(text.font)));
        } else {
            // Cut at both sides, a store's name would lose letters: it is printed smaller instead.
            text.font.pointSize = FittingPointSize(text.font, text.text, text.box.width());
        }
    }
    // An invalid colour, from clNone, leaves the text with no background.
    if (!Transparent)
        text.background = PrintColor(Color);
    Frame.AddLines(out, text.box, text.name);
    out.texts.push_back(std::move(text));
}

ReportShapeControl::ReportShapeControl(ReportBand* band)
    : ReportControl(band) {}

// A rectangle is always recorded, even when its fill and pen are both invalid. A line is added
// only when its pen is valid, and it runs through the middle of the box.
void ReportShapeControl::Render(const RenderContext&, Page& out) const {
    const QRectF box = DesignRectMm();
    const QColor pen = PenClear ? QColor() : PrintColor(PenColor);
    switch (CurrentFigure()) {
    case ShapeKind::Rectangle:
        out.rects.push_back(
            {objectName(), box, BrushClear ? QColor() : PrintColor(BrushColor), pen, PenWidthMm});
        break;
    case ShapeKind::HorizontalLine:
        if (pen.isValid())
            out.lines.push_back({objectName(), QPointF(box.left(), box.center().y()),
                                 QPointF(box.right(), box.center().y()), PenWidthMm, pen});
        break;
    case ShapeKind::VerticalLine:
        if (pen.isValid())
            out.lines.push_back({objectName(), QPointF(box.center().x(), box.top()),
                                 QPointF(box.center().x(), box.bottom()), PenWidthMm, pen});
        break;
    }
}

// --- bands ---

ReportBand::ReportBand(BandedReport* report)
    : QObject(report) {}

BandedReport* ReportBand::Report() const {
    return static_cast<BandedReport*>(parent());
}

// dynamic_cast skips any child that is not a control, so other QObjects parented to the band are
// left out.
std::vector<ReportControl*> ReportBand::Controls() const {
    std::vector<ReportControl*> controls;
    for (QObject* child : children())
        if (auto* control = dynamic_cast<ReportControl*>(child))
            controls.push_back(control);
    return controls;
}

// heightMm starts at the designed height and grows only to the bottom of wrapped texts. A box
// widened by AutoSize does not change it.
Page ReportBand::Render(const RenderContext& context, double& heightMm) const {
    Page out;
    for (const ReportControl* control : Controls())
        control->Render(context, out);
    heightMm = HeightMm();
    for (const PageText& text : out.texts)
        if (text.wrap)
            heightMm = std::max(heightMm, text.box.bottom());
    const QRectF area(0, 0, WidthMm(), heightMm);
    // The paper is white and bands never overlap: a white band paints nothing that shows, and would cost
    // the PDF writer a fill for every band printed.
    const QColor background = Background();
    if (background.isValid() && background != QColor(Qt::white))
        out.rects.insert(out.rects.begin(), PageRect{objectName(), area, background, QColor(), 0});
    BandFrame().AddLines(out, area, objectName());
    // Texts are painted after every background, so a text's background can hide only the lines and shapes
    // under it. One of the colour of what lies beneath it (the band, or the paper) that covers none of them
    // shows nothing, and is dropped: it would cost the PDF writer a fill for every such text printed.
    const QColor beneath = background.isValid() ? background : QColor(Qt::white);
    // Each line's bounding box is widened by half its pen width before the test. The band's own
    // background rectangle is skipped by its name, so it never counts as something hidden.
    const auto hidesSomething = [&](const QRectF& box) {
        for (const PageLine& line : out.lines) {
            const double half = line.width / 2;
            if (QRectF(line.from, line.to).normalized().adjusted(-half, -half, half, half).intersects(box))
                return true;
        }
        for (const PageRect& rect : out.rects)
            if (rect.name != objectName() && rect.rect.intersects(box))
                return true;
        return false;
    };
    for (PageText& text : out.texts)
        if (text.background.isValid() && text.background == beneath && !hidesSomething(text.box))
            text.background = QColor();
    return out;
}

// --- the report ---

BandedReport::BandedReport(QObject* owner)
    : QObject(owner) {}

// The report's fallback font is the default PageFont; report faces override this.
PageFont BandedReport::DefaultFont() const {
    return PageFont{};
}

std::vector<ReportBand*> BandedReport::Bands() const {
    std::vector<ReportBand*> bands;
    for (QObject* child : children())
        if (auto* band = dynamic_cast<ReportBand*>(child))
            bands.push_back(band);
    return bands;
}

namespace {

// The part is consumed: its items are moved onto the page after being shifted by the band's
// offset.
void Append(Page& page, Page&& part, QPointF offset) {
    for (PageRect& r : part.rects) {
        r.rect.translate(offset);
        page.rects.push_back(std::move(r));
    }
    for (PageLine& l : part.lines) {
        l.from += offset;
        l.to += offset;
        page.lines.push_back(std::move(l));
    }
    for (PageText& t : part.texts) {
        t.box.translate(offset);
        page.texts.push_back(std::move(t));
    }
}

// Walks the bands over the data, page by page.
class LayoutRun {
public:
    // bottom_ is the paper height minus the bottom margin. The heights of all enabled page footers
    // are added up, so that the flow stops above all of them.
    LayoutRun(const BandedReport& report, PageModel& model)
        : report_(report)
        , model_(model) {
        const QMarginsF margins = report.MarginsMm();
        left_ = margins.left();
        top_ = margins.top();
        bottom_ = report.PaperSizeMm().height() - margins.bottom();
        for (ReportBand* band : report.Bands()) {
            if (!band->IsEnabled())
                continue;
            bands_[static_cast<std::size_t>(band->Kind())].push_back(band);
            if (band->Kind() == BandKind::PageFooter)
                footerHeight_ += band->HeightMm();
        }
    }

    RenderContext context;

    const std::vector<ReportBand*>& Of(BandKind kind) const { return bands_[static_cast<std::size_t>(kind)]; }

    // The record number is zeroed while headers and titles are placed, so their controls see
    // "outside the detail band", and it is then restored for the flow. A title prints only on page
    // 1, after the page header. afterHeaders_ marks where the flow starts, which Flow uses to spot
    // a band standing first on its page.
    void NewPage() {
        model_.pages.emplace_back();
        context.pageNumber = model_.PageCount();
        y_ = top_;
        const int saved = context.recordNumber;
        context.recordNumber = 0;
        if (context.pageNumber > 1 || report_.PageHeaderOnFirstPage())
            for (const ReportBand* band : Of(BandKind::PageHeader))
                Place(*band);
        if (context.pageNumber == 1)
            for (const ReportBand* band : Of(BandKind::Title))
                Place(*band);
        for (const ReportBand* band : Of(BandKind::ColumnHeader))
            Place(*band);
        context.recordNumber = saved;
        afterHeaders_ = y_;
    }

    // Footers are placed from a fixed point above the bottom margin, whatever y_ has reached, so
    // they stack at the foot of the page.
    void FinishPage(bool last) {
        if (last && !report_.PageFooterOnLastPage())
            return;
        y_ = bottom_ - footerHeight_;
        for (const ReportBand* band : Of(BandKind::PageFooter))
            Place(*band);
    }

    // A band of the flow: it starts a new page when it does not fit on this one, unless it stands first
    // on its page already (a band taller than the page is cut by the paper, not repeated forever).
    void Flow(const ReportBand& band) {
        double height = 0;
        Page part = band.Render(context, height);
        // Example: bottom 287, footers 10, y 270, band 10 gives 280 > 277, so a new page opens.
        // The band is rendered again there so that its controls see the new page number.
        if (y_ + height > bottom_ - footerHeight_ + kTolerance && y_ > afterHeaders_ + kTolerance) {
            FinishPage(false);
            NewPage();
            part = band.Render(context, height);
        }
        Append(model_.pages.back(), std::move(part), QPointF(left_ + band.LeftMm(), y_));
        y_ += height;
    }

private:
    // This absorbs rounding, so a band that exactly fills the space left still stays on the page.
    static constexpr double kTolerance = 1e-6;

    // There is no fit check here: headers, titles and footers are placed where y_ stands.
    void Place(const ReportBand& band) {
        double height = 0;
        Page part = band.Render(context, height);
        Append(model_.pages.back(), std::move(part), QPointF(left_ + band.LeftMm(), y_));
        y_ += height;
    }

    const BandedReport& report_;
    PageModel& model_;
    // One bucket per BandKind, indexed by the enum's value; the six kinds fill the six slots.
    std::vector<ReportBand*> bands_[6];
    double left_ = 0;
    double top_ = 0;
    double bottom_ = 0;
    double footerHeight_ = 0;
    double y_ = 0;
    double afterHeaders_ = 0;
};

} // namespace

// BeginRun reaches the controls of every band, including disabled bands that LayoutRun will skip.
PageModel BandedReport::Layout() const {
    PageModel model;
    model.pageSize = PaperSizeMm();
    model.title = DocumentTitle();

    std::vector<ReportControl*> controls;
    for (const ReportBand* band : Bands())
        for (ReportControl* control : band->Controls())
            controls.push_back(control);
    for (ReportControl* control : controls)
        control->BeginRun();

    TDataSet* data = DetailDataSet();
    const bool hasRecords = data && data->Active() && !data->IsEmpty();
    // A data set that is closed counts as having no records. When empty pages are not wanted, the
    // model is returned with its size and title but no pages.
    if (data && !hasRecords && !PrintsWhenEmpty())
        return model;

    LayoutRun run(*this, model);
    run.context.preparedAt = Now();
    run.context.recordCount = hasRecords ? data->RecordCount() : 0;
    run.NewPage();
    if (!data) {
        for (const ReportBand* band : run.Of(BandKind::Detail))
            run.Flow(*band);
    } else if (hasRecords) {
        int number = 0;
        // The data set's own cursor is walked from its first record and is left at its end.
        // RecordPrinted follows each record once all of its detail bands have flowed.
        for (data->First(); !data->Eof(); data->Next()) {
            run.context.recordNumber = ++number;
            for (const ReportBand* band : run.Of(BandKind::Detail))
                run.Flow(*band);
            for (ReportControl* control : controls)
                control->RecordPrinted();
        }
        // This is reset so that summary bands and the last footer see 0, as they are outside the
        // detail band.
        run.context.recordNumber = 0;
    }
    for (const ReportBand* band : run.Of(BandKind::Summary))
        run.Flow(*band);
    run.FinishPage(true);
    return model;
}

// Replaces any pages kept from an earlier preparation.
void BandedReport::PreparePages() {
    pages_ = Layout();
    prepared_ = true;
}

// Once prepared, the kept pages are written as they are; data changed afterwards shows only after
// PreparePages runs again.
void BandedReport::SaveToPdf(const QString& path) {
    if (!prepared_)
        PreparePages();
    WritePdf(pages_, path);
}
