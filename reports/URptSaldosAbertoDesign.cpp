// The open balances' page, bands and controls: A4 portrait in millimetres, the page header of the period
// report, seven columns and a summary with the totals and the balance by age.

#include "reports/URptSaldosAberto.h"

namespace {

// The printable width between the 10 mm margins.
constexpr double kBandWidth = 190;

// Takes millimetres as given, unlike the period report's Place, which converts design pixels; each
// file's helpers are its own, inside its unnamed namespace.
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

// Every band spans kBandWidth; top and bottom choose which frame lines print.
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

// A text that ends at `right`: amounts and counts line up on their right edges.
void AlignRight(TQRCustomText& control) {
    control.Alignment = TAlignment::taRightJustify;
}

// 4.9 mm high, matching the 13 design pixels of the period report's titles; 10 pt unless another
// size is given.
TQRLabel* Label(TQRBand* band, const char* name, const QString& caption, double left, double top,
                double width, double points = 10, bool bold = false) {
    auto* label = new TQRLabel(band);
    Place(*label, name, left, top, width, 4.9, points, bold);
    label->Caption = caption;
    return label;
}

// A detail cell: 0.6 mm from the top and 4.5 mm high in the 5.6 mm detail band, 9 pt.
TQRDBText* DBText(TQRBand* band, const char* name, TDataSet* dataSet, const char* field, double left,
                  double width) {
    auto* text = new TQRDBText(band);
    Place(*text, name, left, 0.6, width, 4.5, 9);
    text->DataSet = dataSet;
    text->DataField = QLatin1String(field);
    return text;
}

// Right-aligned. The mask defaults to two decimals with grouped thousands; a count passes "0"
// instead.
TQRExpr* Sum(TQRBand* band, const char* name, const QString& expression, double left, double top,
             double width, const QString& mask = QStringLiteral("#,##0.00")) {
    auto* sum = new TQRExpr(band);
    Place(*sum, name, left, top, width, 4.9, 10);
    sum->Expression = expression;
    sum->Mask = mask;
    AlignRight(*sum);
    return sum;
}

// Column edges, in millimetres from the band's left edge.
constexpr double kCodigoLeft = 1.5;
constexpr double kNomeLeft = 18;
constexpr double kNomeWidth = 58;
// The open-voucher count ends at 104 mm; the name column, 18 + 58, ends at 76 mm.
constexpr double kAbertosLeft = 77;
constexpr double kAbertosWidth = 27;
// The oldest date's 18 mm run from 108 to 126, where credits start.
constexpr double kAntigoLeft = 108;
constexpr double kAmountWidth = 22;
// Right edges: credits end at 148, debits at 169 and the balance at 189.5, inside the 190 mm band.
constexpr double kCreditosLeft = 126;
constexpr double kDebitosLeft = 147;
constexpr double kSaldoLeft = 167.5;

} // namespace

// One detail band per line of Saldos, that is, per customer; no Zoom is set, unlike the period
// report.
void TRptSaldosAberto::CreateReport() {
    QuickRep1 = new TQuickRep(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->DataSet = Saldos.get();
    QuickRep1->Units = MM;
    QuickRep1->Page.PaperSize = A4;
    QuickRep1->Page.Orientation = poPortrait;
    // The period report's page: A4 with 10 mm margins, leaving the 190 mm of kBandWidth.
    QuickRep1->Page.SetValues({100, 2970, 100, 2100, 100, 100, 0}, MM);
    QuickRep1->Font.Name = QStringLiteral("Arial");
    QuickRep1->Font.Size = 10;
    QuickRep1->Font.Color = clWindowText;
    QuickRep1->Options = TQuickReportOptions{FirstPageHeader, LastPageFooter};
    // If no customer has a balance, the headers and a count of zero still print.
    QuickRep1->PrintIfEmpty = true;
    QuickRep1->PrevInitialZoom = qrZoomToWidth;
    QuickRep1->PreviewInitialState = wsMaximized;
    QuickRep1->PreviewDefaultSaveType = stPDF;
    QuickRep1->ReportTitle = QStringLiteral("Saldos em Aberto");

    // The period report's header converted from its design pixels: 41 px is 15.5 mm, 408 px is
    // 154.2 mm and 22 px is 8.3 mm.
    PageHeaderBand1 = Band(QuickRep1, "PageHeaderBand1", rbPageHeader, 15.5, true, true);
    QRDBText6 = new TQRDBText(PageHeaderBand1);
    Place(*QRDBText6, "QRDBText6", 1.5, 1.1, 12.1, 6.0, 12, true);
    QRDBText6->DataSet = tbConfiguracao.get();
    QRDBText6->DataField = QStringLiteral("Nome");
    QRLabel1 = new TQRLabel(PageHeaderBand1);
    // Its caption comes from SetDataSaldo, with the day of the balances.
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
    // The titles share the column edges of the values beneath them.
    LabelCodigo = Label(QRBand1, "LabelCodigo", QStringLiteral("Código"), kCodigoLeft, 1.1, 15);
    LabelNome = Label(QRBand1, "LabelNome", QStringLiteral("Nome"), kNomeLeft, 1.1, 20);
    LabelAbertos =
        Label(QRBand1, "LabelAbertos", QStringLiteral("Vales em aberto"), kAbertosLeft, 1.1, kAbertosWidth);
    AlignRight(*LabelAbertos);
    LabelMaisAntigo = Label(QRBand1, "LabelMaisAntigo", QStringLiteral("Mais antigo"), kAntigoLeft, 1.1, 18);
    LabelCreditos =
        Label(QRBand1, "LabelCreditos", QStringLiteral("Créditos"), kCreditosLeft, 1.1, kAmountWidth);
    LabelDebitos = Label(QRBand1, "LabelDebitos", QStringLiteral("Débitos"), kDebitosLeft, 1.1, kAmountWidth);
    LabelSaldo = Label(QRBand1, "LabelSaldo", QStringLiteral("Saldo"), kSaldoLeft, 1.1, kAmountWidth);
    // Right-aligned titles end where their right-aligned numbers end.
    for (TQRLabel* amount : {LabelCreditos, LabelDebitos, LabelSaldo})
        AlignRight(*amount);

    QRBand2 = Band(QuickRep1, "QRBand2", rbDetail, 5.6, false, false);
    TextCodigo = DBText(QRBand2, "TextCodigo", Saldos.get(), "codigocliente", kCodigoLeft, 15);
    TextNome = DBText(QRBand2, "TextNome", Saldos.get(), "nome", kNomeLeft, kNomeWidth);
    // A long name is cut at its column instead of running into the next one.
    TextNome->AutoSize = false;
    TextAbertos = DBText(QRBand2, "TextAbertos", Saldos.get(), "abertos", kAbertosLeft, kAbertosWidth);
    TextMaisAntigo = DBText(QRBand2, "TextMaisAntigo", Saldos.get(), "maisantigo", kAntigoLeft, 18);
    TextCreditos = DBText(QRBand2, "TextCreditos", Saldos.get(), "creditos", kCreditosLeft, kAmountWidth);
    TextDebitos = DBText(QRBand2, "TextDebitos", Saldos.get(), "debitos", kDebitosLeft, kAmountWidth);
    TextSaldo = DBText(QRBand2, "TextSaldo", Saldos.get(), "saldo", kSaldoLeft, kAmountWidth);
    for (TQRDBText* number : {TextAbertos, TextCreditos, TextDebitos, TextSaldo})
        AlignRight(*number);

    // 50 mm holds the totals at 1 mm, the age heading at 8 mm, the six age rows and the negatives
    // row.
    QRBand3 = Band(QuickRep1, "QRBand3", rbSummary, 50, true, false);
    QRSysData1 = new TQRSysData(QRBand3);
    Place(*QRSysData1, "QRSysData1", kCodigoLeft, 1, 90, 4.9, 10, true);
    // Counts the detail bands printed, one per customer with a balance.
    QRSysData1->Data = qrsDetailCount;
    QRSysData1->Text = QStringLiteral("Quantidade de Clientes => ");
    // Each total starts 4 mm further left and is 4 mm wider, so its right edge stays the column's:
    // (126 − 4) + (22 + 4) = 148.
    SumCreditos = Sum(QRBand3, "SumCreditos", QStringLiteral("SUM(Saldos.creditos)"), kCreditosLeft - 4, 1,
                      kAmountWidth + 4);
    SumDebitos = Sum(QRBand3, "SumDebitos", QStringLiteral("SUM(Saldos.debitos)"), kDebitosLeft - 4, 1,
                     kAmountWidth + 4);
    SumSaldo =
        Sum(QRBand3, "SumSaldo", QStringLiteral("SUM(Saldos.saldo)"), kSaldoLeft - 4, 1, kAmountWidth + 4);
    for (TQRExpr* total : {SumCreditos, SumDebitos, SumSaldo})
        total->Font.Style = TFontStyles{fsBold};

    LabelIdade =
        Label(QRBand3, "LabelIdade", QStringLiteral("Saldo pela idade do vale em aberto mais antigo"),
              kCodigoLeft, 8, 90, 10, true);
    // The members are references to the form's pointers, so assigning through a Bucket sets the
    // form's own Label and Sum members.
    struct Bucket {
        TQRLabel*& label;
        TQRExpr*& sum;
        const char* labelName;
        const char* sumName;
        const char* caption;
        const char* field;
    };
    // The array order is the print order, top down, and each field must match an alias of the
    // SELECT. Every line's balance sits in exactly one age column, so the six sums add up to
    // SumSaldo.
    const Bucket buckets[] = {
        {LabelAte30, SumAte30, "LabelAte30", "SumAte30", "Até 30 dias", "ate30"},
        {LabelAte90, SumAte90, "LabelAte90", "SumAte90", "31 a 90 dias", "ate90"},
        {LabelAte180, SumAte180, "LabelAte180", "SumAte180", "91 a 180 dias", "ate180"},
        {LabelAte365, SumAte365, "LabelAte365", "SumAte365", "181 a 365 dias", "ate365"},
        {LabelMais365, SumMais365, "LabelMais365", "SumMais365", "Mais de 365 dias", "mais365"},
        {LabelSemAberto, SumSemAberto, "LabelSemAberto", "SumSemAberto", "Sem vale em aberto", "semaberto"},
    };
    double top = 13.5;
    for (const Bucket& bucket : buckets) {
        // fromUtf8 keeps the accents of captions such as the first one.
        bucket.label =
            Label(QRBand3, bucket.labelName, QString::fromUtf8(bucket.caption), kNomeLeft, top, 40);
        // Builds, for example, SUM(Saldos.ate30); Saldos is the name the query was given in
        // CreateQueries.
        bucket.sum = Sum(QRBand3, bucket.sumName,
                         QStringLiteral("SUM(Saldos.") + QLatin1String(bucket.field) + QStringLiteral(")"),
                         kSaldoLeft - 4, top, kAmountWidth + 4);
        // 5 mm per row: the six rows start at 13.5, 18.5, 23.5, 28.5, 33.5 and 38.5 mm.
        top += 5;
    }
    // Apart from the ages: how many balances are negative and what they come to.
    top += 2;
    // After the six rows and the gap, top is 13.5 + 6 × 5 + 2 = 45.5 mm.
    LabelNegativos = Label(QRBand3, "LabelNegativos", QStringLiteral("Saldos negativos"), kNomeLeft, top, 40);
    // Summing negativo's 1.0 per negative line gives the number of such lines, printed as a whole
    // number by the "0" mask in the open-voucher column.
    CountNegativos = Sum(QRBand3, "CountNegativos", QStringLiteral("SUM(Saldos.negativo)"), kAbertosLeft, top,
                         kAbertosWidth, QStringLiteral("0"));
    // saldonegativo holds the balance only when it is below zero, so this is the total of the
    // negative balances.
    SumNegativos = Sum(QRBand3, "SumNegativos", QStringLiteral("SUM(Saldos.saldonegativo)"), kSaldoLeft - 4,
                       top, kAmountWidth + 4);
}
