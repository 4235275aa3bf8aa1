/*
 * Runs the voucher window, which lists rows of the Vales table in one grid and, through a
 * master-detail link, the items of the current voucher in the other. The constructor builds the
 * queries first, then the components, then the grid columns, because the grids bind to the data
 * sources that the queries create. Every search clears MyVales's SQL, writes a new statement and
 * runs it. TextSearch serves the code, name and number buttons and, through LetterSearch, the
 * alphabet labels. DateSearch serves the two date buttons. The navigation buttons act only once
 * MyVales is active, and grid drawing colours settled vouchers whose payment day has come.
 */
#include "vouchers/UVales.h"

#include "platform/data/SqlText.h"
#include "platform/sys/CommandLine.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/SysUtils.h"
#include "platform/ui/Application.h"
#include "shell/UDm.h"

TFrmVales* FrmVales = nullptr;
QString Usuario;

namespace {

// Light red of a settled voucher whose payment day has come.
constexpr TColor kSettledColor = 10921727;

} // namespace

TFrmVales::TFrmVales(TComponent* AOwner)
    : TForm(AOwner) {
    setObjectName(QStringLiteral("FrmVales"));
    // Queries come first because CreateComponents hands dsVales and dsItensVales to the grids, and
    // CreateGridColumns needs those grids to exist.
    CreateQueries();
    CreateComponents();
    CreateGridColumns();
    OnCreate = Bind(this, &TFrmVales::FormCreate);
    OnShow = Bind(this, &TFrmVales::FormShow);
}

TFrmVales::~TFrmVales() = default;

void TFrmVales::FormCreate(TObject* Sender) {
    (void)Sender;
    // Both pickers start on today, so a date search run before any change returns only today's
    // vouchers.
    DTI->Date = Date();
    DTF->Date = Date();
    Usuario = ParamStr(2);
    // DM must already exist, because its configuration table supplies the store name shown in the
    // caption.
    DM->tbConfiguracao->Open();
    DM->tbFilial->Open();
    // This caption replaces the maker banner that CreateComponents set as the first caption.
    Caption = QStringLiteral("Atualizado 21-01-2019 / 14:00  - Loja : ") +
              DM->tbConfiguracaoNome->AsString() + QStringLiteral(" Usuario : ") + Usuario +
              QStringLiteral(" - ") + DM->MyConnection1->Server;
}

void TFrmVales::FormShow(TObject* Sender) {
    (void)Sender;
    ToolBar1->Visible = true;
    // Left 62 matches the place CreateComponents gave ToolBar3, one pixel right of the 61-pixel
    // ToolBar1.
    ToolBar3->Left = 62;
    ToolBar3->Visible = true;
    // Focus goes to the search box, so the operator can type at once.
    edtLocalizar->SetFocus();
}

// Recolours a voucher-grid row only when its payment date is today or earlier and baixado is "S";
// otherwise, or on a selected row, it returns without drawing. Example: a datapago two days ahead
// leaves Estado at 0 and the plain look. A datapago of yesterday with baixado "S" gives Estado 3,
// black text on kSettledColor.
void TFrmVales::CRDBGrid1DrawColumnCell(TObject* Sender, const TRect& Rect, int DataCol, TColumn* Column,
                                        TGridDrawState State) {
    (void)Sender;
    int Estado = 0;
    const TDateTime pago = MyValesdatapago->AsDateTime(); // an empty date reads as 30 December 1899
    // An empty date reads as the far past, so a settled row with no payment date passes this test
    // and is coloured.
    if (Date() >= pago) {
        if (MyValesbaixado->AsString() == QStringLiteral("S"))
            Estado = 3;
    }
    // Selected rows keep the selection colours.
    if (State.Contains(gdSelected) || Estado == 0)
        return;
    CRDBGrid1->Canvas().Font.Color = clBlack;
    CRDBGrid1->Canvas().Brush.Color = kSettledColor;
    CRDBGrid1->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

// Shift must equal Ctrl exactly, so Ctrl+Shift+Delete and plain Delete are not cleared here.
void TFrmVales::CRDBGrid1KeyDown(TObject* Sender, quint16& Key, TShiftState Shift) {
    (void)Sender;
    // The grid's own Ctrl+Delete would delete the voucher after a question: it never runs here.
    if (Shift == TShiftState{ssCtrl} && Key == VK_DELETE)
        Key = 0;
}

void TFrmVales::CRDBGrid2KeyDown(TObject* Sender, quint16& Key, TShiftState Shift) {
    (void)Sender;
    // The items grid drops Ctrl+Delete the same way.
    if (Shift == TShiftState{ssCtrl} && Key == VK_DELETE)
        Key = 0;
}

void TFrmVales::ToolButton9Click(TObject* Sender) {
    (void)Sender;
    // Before the first search MyVales is not active, so the four moving buttons do nothing.
    if (MyVales->Active())
        MyVales->First();
}

void TFrmVales::ToolButton10Click(TObject* Sender) {
    (void)Sender;
    if (MyVales->Active())
        MyVales->Prior();
}

void TFrmVales::ToolButton11Click(TObject* Sender) {
    (void)Sender;
    if (MyVales->Active())
        MyVales->Next();
}

void TFrmVales::ToolButton12Click(TObject* Sender) {
    (void)Sender;
    if (MyVales->Active())
        MyVales->Last();
}

void TFrmVales::ToolButton6Click(TObject* Sender) {
    (void)Sender;
    Close();
}

void TFrmVales::Panel2Click(TObject* Sender) {
    (void)Sender;
    // The red X closes the window like Fechar; the window has no border icons, so these two are
    // its own ways out.
    Close();
}

// Also bound as MyVales01's BeforePost in CreateQueries.
void TFrmVales::MyValesBeforePost(TDataSet* DataSet) {
    // Rows posted by the settlement pass no further check here.
    (void)DataSet;
}

// Replaces MyVales's SQL with a LIKE filter on filterColumn, then runs it and opens the items.
// orderSuffix must begin with ")" because it closes the LIKE parenthesis. Example: a name search
// with "joao " typed shows "JOAO " in the upper-case box. The trim gives "JOAO", the wildcard
// makes "JOAO%", and the rows come ordered by NomeCliente.
void TFrmVales::TextSearch(const QString& filterColumn, const QString& wildcard, const QString& orderSuffix,
                           const QString& emptyMessage) {
    MyVales->SQL.Clear();
    const QString pattern = Trim(edtLocalizar->Text) + wildcard;
    MyVales->SQL.Add(QStringLiteral("SELECT * FROM Vales WHERE ") + filterColumn + QStringLiteral(" LIKE(") +
                     QuotedLikePattern(pattern) + orderSuffix);
    // The test is on the text as typed: blanks alone are a search.
    if (edtLocalizar->Text().isEmpty()) {
        Application->MessageBox(emptyMessage, QStringLiteral("Atenção"), MB_ICONEXCLAMATION);
        edtLocalizar->SetFocus();
        return;
    }
    // The items query opens after the vouchers and follows the current voucher's codigonota
    // through its master link.
    MyVales->Execute();
    MyItensVales->Open();
}

void TFrmVales::SpeedButton1Click(TObject* Sender) {
    (void)Sender;
    // There is no wildcard here, so the code must match the whole column as LIKE compares it.
    TextSearch(QStringLiteral("Codigocliente"), QString(), QStringLiteral(") ORDER BY CODIGOCLIENTE"),
               QStringLiteral("Codigo do Cliente em Branco !!!"));
}

void TFrmVales::SpeedButton3Click(TObject* Sender) {
    (void)Sender;
    TextSearch(QStringLiteral("NOMEcliente"), QStringLiteral("%"), QStringLiteral(") ORDER BY NomeCliente"),
               QStringLiteral("Nome do Cliente em Branco !!!"));
}

void TFrmVales::SpeedButton6Click(TObject* Sender) {
    (void)Sender;
    TextSearch(QStringLiteral("Codigonota"), QString(), QStringLiteral(") ORDER BY Codigonota"),
               QStringLiteral("Numero do Vale em Branco !!!"));
}

// The letter goes into the search box, so the text is never empty and no empty message is needed.
// Label5 gives "C", and "C%" finds the names starting with C.
void TFrmVales::LetterSearch(QChar letter) {
    edtLocalizar->Text = QString(letter);
    TextSearch(QStringLiteral("NOMEcliente"), QStringLiteral("%"), QStringLiteral(") ORDER BY Nomecliente"),
               QString());
}

// Builds a range on column that includes both ends and sorts by the same column. column is written
// into the SQL as it stands, so only fixed column names belong here. Example: with DTI and DTF on
// the same day and column datapago, the result is the vouchers paid on that day.
void TFrmVales::DateSearch(const QString& column) {
    MyVales->Close();
    MyVales->SQL.Clear();
    MyVales->SQL.Add(QStringLiteral("SELECT * from Vales "));
    MyVales->SQL.Add(QStringLiteral("where %1 >= :dti and %1 <= :dtf").arg(column));
    MyVales->SQL.Add(QStringLiteral("ORDER BY ") + column);
    MyVales->ParamByName(QStringLiteral("Dti"))->SetAsDate(DTI->Date);
    MyVales->ParamByName(QStringLiteral("Dtf"))->SetAsDate(DTF->Date);
    MyVales->Execute();
    MyVales->Open();
}

void TFrmVales::SpeedButton7Click(TObject* Sender) {
    (void)Sender;
    DateSearch(QStringLiteral("data"));
}

void TFrmVales::SpeedButton2Click(TObject* Sender) {
    (void)Sender;
    DateSearch(QStringLiteral("datapago"));
}

// Each letter label from Label3 (A) to Label28 (Z) runs LetterSearch with its letter;
// CreateComponents binds them in this order.
void TFrmVales::Label3Click(TObject*) {
    LetterSearch(u'A');
}
void TFrmVales::Label4Click(TObject*) {
    LetterSearch(u'B');
}
void TFrmVales::Label5Click(TObject*) {
    LetterSearch(u'C');
}
void TFrmVales::Label6Click(TObject*) {
    LetterSearch(u'D');
}
void TFrmVales::Label7Click(TObject*) {
    LetterSearch(u'E');
}
void TFrmVales::Label8Click(TObject*) {
    LetterSearch(u'F');
}
void TFrmVales::Label9Click(TObject*) {
    LetterSearch(u'G');
}
void TFrmVales::Label10Click(TObject*) {
    LetterSearch(u'H');
}
void TFrmVales::Label11Click(TObject*) {
    LetterSearch(u'I');
}
void TFrmVales::Label12Click(TObject*) {
    LetterSearch(u'J');
}
void TFrmVales::Label13Click(TObject*) {
    LetterSearch(u'K');
}
void TFrmVales::Label14Click(TObject*) {
    LetterSearch(u'L');
}
void TFrmVales::Label15Click(TObject*) {
    LetterSearch(u'M');
}
void TFrmVales::Label16Click(TObject*) {
    LetterSearch(u'N');
}
void TFrmVales::Label17Click(TObject*) {
    LetterSearch(u'O');
}
void TFrmVales::Label18Click(TObject*) {
    LetterSearch(u'P');
}
void TFrmVales::Label19Click(TObject*) {
    LetterSearch(u'Q');
}
void TFrmVales::Label20Click(TObject*) {
    LetterSearch(u'R');
}
void TFrmVales::Label21Click(TObject*) {
    LetterSearch(u'S');
}
void TFrmVales::Label22Click(TObject*) {
    LetterSearch(u'T');
}
void TFrmVales::Label23Click(TObject*) {
    LetterSearch(u'U');
}
void TFrmVales::Label24Click(TObject*) {
    LetterSearch(u'V');
}
void TFrmVales::Label25Click(TObject*) {
    LetterSearch(u'W');
}
void TFrmVales::Label26Click(TObject*) {
    LetterSearch(u'X');
}
void TFrmVales::Label27Click(TObject*) {
    LetterSearch(u'Y');
}
void TFrmVales::Label28Click(TObject*) {
    LetterSearch(u'Z');
}
