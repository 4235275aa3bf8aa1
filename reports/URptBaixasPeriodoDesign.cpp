// The settlements' page, bands and controls: A4 portrait in millimetres, the page header of the period
// report, eight columns and a summary with the count, the total and the divergences.

#include "reports/URptBaixasPeriodo.h"

namespace {

// Every band is this wide, and the last column ends at this edge. 190 is the A4 width of 210 mm
// less the two 10 mm side margins that CreateReport sets.
constexpr double kBandWidth = 190;

// Every text control of the report goes through here. Its bounds are in the report's millimetres,
// and its font is Arial in black window text at the size given.
void Place(TQRCustomText& control, const char* name, double left, double top, double width, double height,
           double points, bool bold = false) {
    control.setObjectName(QLatin1String(name));
    control.SetBounds(left, top, width, height);
    control.Font.Name = QStringLiteral("Arial");
    control.Font.Size = points;
    control.Font.Style = bold ? TFontStyles{fsBold} : TFontStyles{};
    control.Font.Color = clWindowText;
    // On the white band a text needs no background of its own.
    control.Transparent = true;
}

// The two flags choose which rules frame the band. The page header and column header are ruled
// above and below, the summary only above, and the detail not at all.
TQRBand* Band(TQuickRep* report, const char* name, TQRBandType type, double height, bool top, bool bottom) {
    auto* band = new TQRBand(report);
    band->setObjectName(QLatin1String(name));
    band->BandType = type;
    band->Size.Width = kBandWidth;
    band->Size.Height = height;
    band->Frame.DrawTop = top;
    band->Frame.DrawBottom = bottom;
    band->Frame.Color = clBlack;
    band->Color = clWhite;
    return band;
}

// Header and summary labels are all 4.9 mm tall at 10 points, so only the left edge, top and width
// vary between them.
TQRLabel* Label(TQRBand* band, const char* name, const QString& caption, double left, double top,
                double width, bool bold = false) {
    auto* label = new TQRLabel(band);
    Place(*label, name, left, top, width, 4.9, 10, bold);
    label->Caption = caption;
    return label;
}

// A column of the detail; `clip` keeps a long text inside its column.
TQRDBText* DBText(TQRBand* band, const char* name, TDataSet* dataSet, const char* field, double left,
                  double width, bool clip = false) {
    auto* text = new TQRDBText(band);
    Place(*text, name, left, 0.6, width, 4.2, 8);
    text->DataSet = dataSet;
    text->DataField = QLatin1String(field);
    // AutoSize is turned off only for a clipped column. That column keeps the width given, and its
    // text is cut at that width instead of growing into the next column.
    text->AutoSize = !clip;
    return text;
}

// Totals are bold and right-justified so that their digits line up under the right-justified
// columns above them. The mask formats the summed value.
TQRExpr* Expr(TQRBand* band, const char* name, const QString& expression, double left, double top,
              double width, const QString& mask) {
    auto* expr = new TQRExpr(band);
    Place(*expr, name, left, top, width, 4.9, 10, true);
    expr->Expression = expression;
    expr->Mask = mask;
    expr->Alignment = TAlignment::taRightJustify;
    return expr;
}

// Column edges, in millimetres from the band's left edge.
constexpr double kDataLeft = 1.5;
constexpr double kHoraLeft = 19;
constexpr double kNotaLeft = 34;
// With right-justified text, Nº Vale ends at 34 + 16 = 50 mm, 2 mm before Código at 52.
constexpr double kNotaWidth = 16;
constexpr double kCodigoLeft = 52;
constexpr double kNomeLeft = 67;
constexpr double kValorLeft = 99;
// Valor ends at 99 + 20 = 119 mm, 2 mm before Operador at 121.
constexpr double kValorWidth = 20;
constexpr double kOperadorLeft = 121;
constexpr double kConferenciaLeft = 143;

} // namespace

void TRptBaixasPeriodo::CreateReport() {
    QuickRep1 = new TQuickRep(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    // The detail band prints once per Baixas row. This includes the day totals, whose linha is 1,
    // so each day closes with its own line.
    QuickRep1->DataSet = Baixas.get();
    QuickRep1->Units = MM;
    QuickRep1->Page.PaperSize = A4;
    QuickRep1->Page.Orientation = poPortrait;
    QuickRep1->Page.SetValues({100, 2970, 100, 2100, 100, 100, 0}, MM);
    QuickRep1->Font.Name = QStringLiteral("Arial");
    QuickRep1->Font.Size = 10;
    QuickRep1->Font.Color = clWindowText;
    QuickRep1->Options = TQuickReportOptions{FirstPageHeader, LastPageFooter};
    // A period with no rows still gives a page with its header, column titles and a summary of
    // zeros.
    QuickRep1->PrintIfEmpty = true;
    QuickRep1->PrevInitialZoom = qrZoomToWidth;
    QuickRep1->PreviewInitialState = wsMaximized;
    QuickRep1->PreviewDefaultSaveType = stPDF;
    QuickRep1->ReportTitle = QStringLiteral("Baixas no Periodo");

    PageHeaderBand1 = Band(QuickRep1, "PageHeaderBand1", rbPageHeader, 15.5, true, true);
    QRDBText6 = new TQRDBText(PageHeaderBand1);
    // The store's name comes from tbConfiguracao, which FormCreate opens.
    Place(*QRDBText6, "QRDBText6", 1.5, 1.1, 12.1, 6.0, 12, true);
    QRDBText6->DataSet = tbConfiguracao.get();
    QRDBText6->DataField = QStringLiteral("Nome");
    QRLabel1 = new TQRLabel(PageHeaderBand1);
    // The caption stays empty here; SetPeriodo writes the period into it before the preview.
    Place(*QRLabel1, "QRLabel1", 1.5, 8.3, 58.6, 6.4, 11);
    QRSysData2 = new TQRSysData(PageHeaderBand1);
    Place(*QRSysData2, "QRSysData2", 154.2, 1.9, 22.3, 5.3, 11, true);
    QRSysData2->Data = qrsDate;
    QRSysData2->Text = QStringLiteral("Data: ");
    QRSysData3 = new TQRSysData(PageHeaderBand1);
    Place(*QRSysData3, "QRSysData3", 154.2, 7.2, 28.0, 5.3, 11);
    QRSysData3->Data = qrsPageNumber;
    QRSysData3->Text = QStringLiteral("Página: ");

    QRBand1 = Band(QuickRep1, "QRBand1", rbColumnHeader, 7.2, true, true);
    LabelData = Label(QRBand1, "LabelData", QStringLiteral("Data"), kDataLeft, 1.1, 16);
    LabelHora = Label(QRBand1, "LabelHora", QStringLiteral("Hora"), kHoraLeft, 1.1, 14);
    LabelNota = Label(QRBand1, "LabelNota", QStringLiteral("Nº Vale"), kNotaLeft, 1.1, kNotaWidth);
    LabelNota->Alignment = TAlignment::taRightJustify;
    LabelCodigo = Label(QRBand1, "LabelCodigo", QStringLiteral("Código"), kCodigoLeft, 1.1, 14);
    LabelNome = Label(QRBand1, "LabelNome", QStringLiteral("Nome"), kNomeLeft, 1.1, 20);
    LabelValor = Label(QRBand1, "LabelValor", QStringLiteral("Valor"), kValorLeft, 1.1, kValorWidth);
    LabelValor->Alignment = TAlignment::taRightJustify;
    LabelOperador = Label(QRBand1, "LabelOperador", QStringLiteral("Operador"), kOperadorLeft, 1.1, 20);
    LabelConferencia =
        Label(QRBand1, "LabelConferencia", QStringLiteral("Conferência"), kConferenciaLeft, 1.1, 30);

    QRBand2 = Band(QuickRep1, "QRBand2", rbDetail, 5.0, false, false);
    TextData = DBText(QRBand2, "TextData", Baixas.get(), "data", kDataLeft, 16);
    TextHora = DBText(QRBand2, "TextHora", Baixas.get(), "hora", kHoraLeft, 14, true);
    TextNota = DBText(QRBand2, "TextNota", Baixas.get(), "codigonota", kNotaLeft, kNotaWidth);
    TextNota->Alignment = TAlignment::taRightJustify;
    TextCodigo = DBText(QRBand2, "TextCodigo", Baixas.get(), "codigocliente", kCodigoLeft, 14);
    // Nome runs from 67 to the start of Valor: 99 − 67 = 32 mm.
    TextNome = DBText(QRBand2, "TextNome", Baixas.get(), "nome", kNomeLeft, kValorLeft - kNomeLeft, true);
    TextValor = DBText(QRBand2, "TextValor", Baixas.get(), "valor", kValorLeft, kValorWidth);
    TextValor->Alignment = TAlignment::taRightJustify;
    // 143 − 121 − 1 = 21 mm, which leaves a 1 mm gap before Conferência.
    TextOperador = DBText(QRBand2, "TextOperador", Baixas.get(), "usuario", kOperadorLeft,
                          kConferenciaLeft - kOperadorLeft - 1, true);
    // Conferência takes the rest of the band: 190 − 143 = 47 mm.
    TextConferencia = DBText(QRBand2, "TextConferencia", Baixas.get(), "conferencia", kConferenciaLeft,
                             kBandWidth - kConferenciaLeft, true);

    QRBand3 = Band(QuickRep1, "QRBand3", rbSummary, 18, true, false);
    LabelQuantidade =
        Label(QRBand3, "LabelQuantidade", QStringLiteral("Quantidade de Baixas =>"), kDataLeft, 1, 45, true);
    // baixa is 1.0 only on settlement lines and 0 on stray cash rows, marked vouchers and day
    // totals, so the sum counts settlements alone.
    CountBaixas = Expr(QRBand3, "CountBaixas", QStringLiteral("SUM(Baixas.baixa)"), kNotaLeft, 1, kNotaWidth,
                       QStringLiteral("0"));
    LabelTotal = Label(QRBand3, "LabelTotal", QStringLiteral("Total do Período"), kNomeLeft, 1, 30, true);
    // Starting 4 mm further left and 4 mm wider keeps the right edge at 119 mm, as in the Valor
    // column, while leaving room for a larger total. valorbaixa is 0 on day-total lines, so their
    // amounts are not added a second time.
    SumValor = Expr(QRBand3, "SumValor", QStringLiteral("SUM(Baixas.valorbaixa)"), kValorLeft - 4, 1,
                    kValorWidth + 4, QStringLiteral("#,##0.00"));
    // "Divergências: N" as one text.
    CountDivergencias = Expr(QRBand3, "CountDivergencias", QStringLiteral("SUM(Baixas.divergencia)"),
                             kDataLeft, 8, 45, QStringLiteral("0"));
    // The text is left-justified because a caption is put in front of the number.
    CountDivergencias->Alignment = TAlignment::taLeftJustify;
    // The masked sum arrives as text and gets its caption in front, so a sum of 3 prints as
    // "Divergências: 3".
    CountDivergencias->BeforePrint = [](TObject*, QString& text, bool&) {
        text = QStringLiteral("Divergências: ") + text;
    };
}
