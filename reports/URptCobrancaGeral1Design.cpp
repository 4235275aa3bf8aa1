// The period report's page, bands and controls as designed: A4 portrait in millimetres. The designer
// placed everything in screen pixels at a 70 % zoom; the millimetres follow from those pixels, so that
// edges designed to meet (the credit column and its total) meet on paper too.

#include "reports/URptCobrancaGeral1.h"

namespace {

// One design pixel: 96 dpi at the designer's 70 % zoom.
constexpr double DesignPx(double pixels) {
    // 25.4 mm per inch over 96 × 0.70 = 67.2 pixels per inch, so one pixel is about 0.378 mm; for
    // example, 13 px gives 4.91 mm.
    return pixels * 25.4 / (96.0 * 0.70);
}

// 503 px is 190.1 mm, the 190 mm of A4 width left between the 10 mm margins.
constexpr double kBandWidthPx = 503;

// Every text control here gets Arial in window-text colour on its own opaque white background,
// with its box given in design pixels.
void Place(TQRCustomText& control, const char* name, double left, double top, double width, double height,
           double points, bool bold = false) {
    control.setObjectName(QLatin1String(name));
    control.SetBounds(DesignPx(left), DesignPx(top), DesignPx(width), DesignPx(height));
    control.Font.Name = QStringLiteral("Arial");
    control.Font.Size = points;
    control.Font.Style = bold ? TFontStyles{fsBold} : TFontStyles{};
    control.Font.Color = clWindowText;
    control.Color = clWhite;
    control.Transparent = false;
}

// Every band spans the same 503 px; top and bottom choose which frame lines print.
TQRBand* Band(TQuickRep* report, const char* name, TQRBandType type, double heightPx, bool top, bool bottom) {
    auto* band = new TQRBand(report);
    band->setObjectName(QLatin1String(name));
    band->BandType = type;
    band->Size.Width = DesignPx(kBandWidthPx);
    band->Size.Height = DesignPx(heightPx);
    band->Frame.DrawTop = top;
    band->Frame.DrawBottom = bottom;
    band->Frame.Color = clBlack;
    band->Color = clWhite;
    return band;
}

// Column titles: 13 px high, 11 pt, regular weight.
TQRLabel* Label(TQRBand* band, const char* name, const QString& caption, double left, double top,
                double width) {
    auto* label = new TQRLabel(band);
    Place(*label, name, left, top, width, 13, 11);
    label->Caption = caption;
    return label;
}

// The defaults of 12 px and 9 pt suit a detail cell; the page header's store name passes 16 px, 12
// pt and bold.
TQRDBText* DBText(TQRBand* band, const char* name, TDataSet* dataSet, const char* field, double left,
                  double top, double width, double height = 12, double points = 9, bool bold = false) {
    auto* text = new TQRDBText(band);
    Place(*text, name, left, top, width, height, points, bold);
    text->DataSet = dataSet;
    text->DataField = QLatin1String(field);
    return text;
}

// A summary total, 54 px wide and 2 px below the band's top. With ResetAfterPrint off, the running
// sum is not cleared when the total prints.
TQRExpr* Sum(TQRBand* band, const char* name, const QString& expression, double left) {
    auto* sum = new TQRExpr(band);
    Place(*sum, name, left, 2, 54, 14, 11);
    sum->Expression = expression;
    sum->Mask = QStringLiteral("#,##0.00");
    sum->Alignment = TAlignment::taRightJustify;
    // A fixed width; a text that needs more room takes more lines.
    sum->AutoSize = false;
    sum->AutoStretch = true;
    sum->ResetAfterPrint = false;
    return sum;
}

} // namespace

void TRptCobrancaGeral::CreateReport() {
    QuickRep1 = new TQuickRep(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->DataSet = CobrancaGeral.get();
    QuickRep1->Units = MM;
    // The page values below are in tenths of a millimetre: 2100 by 2970 is A4's 210 by 297 mm, and
    // margins of 100 are 10 mm.
    QuickRep1->Page.PaperSize = A4;
    QuickRep1->Page.Orientation = poPortrait;
    QuickRep1->Page.Columns = 1;
    // Bottom margin, length, top margin, width, left margin, right margin, column space.
    QuickRep1->Page.SetValues({100, 2970, 100, 2100, 100, 100, 0}, MM);
    QuickRep1->Font.Name = QStringLiteral("Arial");
    QuickRep1->Font.Size = 10;
    QuickRep1->Font.Color = clWindowText;
    // FirstPageHeader puts the store name, title, date and page number on page one too.
    QuickRep1->Options = TQuickReportOptions{FirstPageHeader, LastPageFooter};
    // A period with no vouchers still prints a page: the headers and a summary counting zero
    // entries.
    QuickRep1->PrintIfEmpty = true;
    // The same 70 % that DesignPx assumes.
    QuickRep1->Zoom = 70;
    QuickRep1->PrevInitialZoom = qrZoomToWidth;
    QuickRep1->PreviewInitialState = wsMaximized;
    QuickRep1->PreviewDefaultSaveType = stPDF;
    QuickRep1->PreviewStayOnTop = false;
    QuickRep1->PreviewLeft = 0;
    QuickRep1->PreviewTop = 0;
    QuickRep1->PreviewWidth = 500;
    QuickRep1->PreviewHeight = 500;
    QuickRep1->PrinterSettings.Copies = 1;
    QuickRep1->PrinterSettings.OutputBin = 0;
    QuickRep1->PrinterSettings.Duplex = false;
    QuickRep1->PrinterSettings.FirstPage = 0;
    QuickRep1->PrinterSettings.LastPage = 0;
    QuickRep1->PrinterSettings.MemoryLimit = 1000000;

    // 41 px is 15.5 mm.
    PageHeaderBand1 = Band(QuickRep1, "PageHeaderBand1", rbPageHeader, 41, true, true);
    // Shows the store query's current row, which is its first row once the query is open.
    QRDBText6 = DBText(PageHeaderBand1, "QRDBText6", tbConfiguracao.get(), "Nome", 4, 3, 32, 16, 12, true);
    QRLabel1 = new TQRLabel(PageHeaderBand1);
    Place(*QRLabel1, "QRLabel1", 4, 22, 155, 17, 11);
    QRSysData2 = new TQRSysData(PageHeaderBand1);
    Place(*QRSysData2, "QRSysData2", 408, 5, 59, 14, 11, true);
    // qrsDate prints the date of printing after the "Data: " prefix, not a date from the query.
    QRSysData2->Data = qrsDate;
    QRSysData2->Text = QStringLiteral("Data: ");
    QRSysData3 = new TQRSysData(PageHeaderBand1);
    Place(*QRSysData3, "QRSysData3", 408, 19, 74, 14, 11);
    QRSysData3->Data = qrsPageNumber;
    QRSysData3->Text = QStringLiteral("Página: ");

    QRBand1 = Band(QuickRep1, "QRBand1", rbColumnHeader, 19, true, true);
    QRLabel2 = Label(QRBand1, "QRLabel2", QStringLiteral("Nome do Cliente "), 4, 2, 79);
    QRLabel3 = Label(QRBand1, "QRLabel3", QStringLiteral("Nº Nota"), 256, 3, 35);
    QRLabel5 = Label(QRBand1, "QRLabel5", QStringLiteral("Emissão "), 320, 3, 44);
    QRLabel4 = Label(QRBand1, "QRLabel4", QStringLiteral("Credito R$"), 381, 2, 50);
    QRLabel7 = Label(QRBand1, "QRLabel7", QStringLiteral("Debito R$"), 451, 2, 46);

    QRBand2 = Band(QuickRep1, "QRBand2", rbDetail, 16, false, false);
    QRDBText1 = DBText(QRBand2, "QRDBText1", CobrancaGeral.get(), "nomecliente", 4, 2, 48);
    QRDBText2 = DBText(QRBand2, "QRDBText2", CobrancaGeral.get(), "codigonota", 256, 1, 43);
    // The column titled "Emissão " shows the payment date.
    QRDBText3 = DBText(QRBand2, "QRDBText3", CobrancaGeral.get(), "datapago", 320, 1, 37);
    // Through the field's display format: a null credit prints nothing.
    QRDBText7 = DBText(QRBand2, "QRDBText7", CobrancaGeral.get(), "credito", 402, 2, 27);
    // Right-justified in its 27 px from 402, it ends at 429 px.
    QRDBText7->Alignment = TAlignment::taRightJustify;
    // Through the mask: a null debit prints as zero.
    QRDBText5 = DBText(QRBand2, "QRDBText5", CobrancaGeral.get(), "debito", 474, 2, 25);
    QRDBText5->Mask = QStringLiteral("#,##0.00");

    QRBand3 = Band(QuickRep1, "QRBand3", rbSummary, 22, true, false);
    QRSysData1 = new TQRSysData(QRBand3);
    Place(*QRSysData1, "QRSysData1", 8, 2, 211, 14, 11);
    // Counts the detail bands printed, which is the number of voucher rows in the period.
    QRSysData1->Data = qrsDetailCount;
    QRSysData1->Text = QStringLiteral("Quantidade de Lançamentos => ");
    // 375 + 54 = 429 px, the same right edge as the credit column, about 162.2 mm.
    QRExpr2 = Sum(QRBand3, "QRExpr2", QStringLiteral("SUM(CobrancaGeral.credito)"), 375);
    QRExpr3 = Sum(QRBand3, "QRExpr3", QStringLiteral("SUM(CobrancaGeral.debito)"), 447);
}
