// The settlement dialog's components, bounds and fonts.

#include "settlement/UBaixaVales.h"

#include "shell/MakerBanner.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The dark blue of the title strip (red 0, green 85, blue 170).
constexpr TColor kTitleColor = 11162880;

// The white 16-point Arial is shared by the title strip and its red close button, so both read as
// one strip.
void TitleFont(TFont& font) {
    font.Name = QStringLiteral("Arial");
    font.Size = 16;
    font.Color = clWhite;
}

// A bank note: what "&Baixar" does, at a glance.
QPixmap CashGlyph() {
    // The glyph is drawn on a transparent 32 x 32 pixmap: a 28 x 16 note from (2, 8), with a coin
    // of radius 5 centred at (16, 16).
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 100, 0), 1.5));
    p.setBrush(QColor(120, 190, 120));
    p.drawRoundedRect(QRectF(2, 8, 28, 16), 2, 2);
    p.setBrush(QColor(200, 235, 200));
    p.drawEllipse(QPointF(16, 16), 5, 5);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    // The 10 x 10 box from (11, 11) is centred at (16, 16), the same as the coin, so the sign sits
    // inside it.
    p.drawText(QRectF(11, 11, 10, 10), Qt::AlignCenter, QStringLiteral("$"));
    return pixmap;
}

} // namespace

TFrmBaixaVales::TFrmBaixaVales(TComponent* AOwner)
    : TForm(AOwner) {
    // The components are built before FormCreate is bound, because FormCreate writes the selected
    // voucher into Edit1, Edit2, Edit3 and CurrencyEdit1.
    CreateComponents();
    OnCreate = Bind(this, &TFrmBaixaVales::FormCreate);
}

void TFrmBaixaVales::CreateComponents() {
    Caption = MakerBanner();
    BorderStyle = bsSingle;
    // With no border icons, the dialog closes only through Close(): the red "X" panel, or
    // "&Baixar" once the receipt is printed.
    BorderIcons = TBorderIcons{};
    Position = poScreenCenter;
    ClientWidth = 787;
    ClientHeight = 259;
    Color = clWindow;
    Ctl3D = false;
    Font->Name = QStringLiteral("Tahoma");
    Font->Size = 8;

    Panel1 = new TPanel(this);
    Panel1->SetBounds(0, 0, 787, 36);
    Panel1->Align = alTop;
    Panel1->BorderWidth = 2;
    Panel1->BorderStyle = bsSingle;
    Panel1->Caption = QStringLiteral("BAIXAR VALES");
    Panel1->Color = kTitleColor;
    TitleFont(*Panel1->Font);

    Panel2 = new TPanel(Panel1);
    Panel2->SetBounds(741, 3, 41, 28);
    Panel2->Align = alRight;
    Panel2->Caption = QStringLiteral("X");
    Panel2->Color = clRed;
    Panel2->Cursor = crHandPoint;
    TitleFont(*Panel2->Font);
    Panel2->OnClick = Bind(this, &TFrmBaixaVales::Panel2Click);

    GroupBox1 = new TGroupBox(this);
    // Top 36 and height 223 fill the 259-pixel client area below the 36-pixel title strip.
    GroupBox1->SetBounds(0, 36, 787, 223);
    GroupBox1->Align = alClient;

    auto label = [this](const QString& caption, int left, int top) {
        auto* l = new TLabel(GroupBox1);
        l->Caption = caption;
        l->Left = left;
        l->Top = top;
        return l;
    };
    auto edit = [this](int left, int top, int width, int height, int tabOrder) {
        auto* e = new TEdit(GroupBox1);
        e->SetBounds(left, top, width, height);
        // Every edit is read-only because the dialog only shows the voucher; "&Baixar" is its one
        // action.
        e->ReadOnly = true;
        e->TabOrder = tabOrder;
        return e;
    };
    Label30 = label(QStringLiteral("Nº Controle"), 13, 11);
    Edit1 = edit(17, 28, 62, 19, 0);
    Label1 = label(QStringLiteral("Nº Vale"), 85, 12);
    Edit2 = edit(85, 28, 62, 19, 1);
    Label29 = label(QStringLiteral("Nome do Cliente"), 165, 12);
    Edit3 = edit(153, 28, 309, 19, 2);
    Label32 = label(QStringLiteral("Valor R$"), 468, 14);

    CurrencyEdit1 = new TCurrencyEdit(GroupBox1);
    CurrencyEdit1->SetBounds(468, 28, 121, 19);
    // The amount stays read-only: WriteSettlement pays only when the balance read again equals
    // this value.
    CurrencyEdit1->ReadOnly = true;

    SpeedButton2 = new TSpeedButton(GroupBox1);
    SpeedButton2->SetBounds(595, 3, 73, 65);
    SpeedButton2->Caption = QStringLiteral("&Baixar");
    SpeedButton2->Flat = true;
    SpeedButton2->Cursor = crHandPoint;
    SpeedButton2->Layout = blGlyphTop;
    SpeedButton2->Glyph = CashGlyph();
    SpeedButton2->OnClick = Bind(this, &TFrmBaixaVales::SpeedButton2Click);

    Label35 = label(QStringLiteral("Observação :"), 16, 55);
    Memo1 = new TMemo(GroupBox1);
    Memo1->SetBounds(17, 74, 728, 135);
    // Focus moves through the three edits (0 to 2), then the memo (3), then the amount (4).
    Memo1->TabOrder = 3;
    CurrencyEdit1->TabOrder = 4;
}
