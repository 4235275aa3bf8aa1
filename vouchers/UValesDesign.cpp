// The voucher window's queries, components, bounds, fonts and grid columns.

#include "vouchers/UVales.h"

#include "shell/MakerBanner.h"
#include "shell/UDm.h"
#include "vouchers/ValesPictures.h"

namespace {

// The dark blue of the title and banner strips.
constexpr TColor kStripColor = 11162880;

// Sets the white Arial text of the blue strips; Panel1 uses size 16 and Panel3 size 12.
void StripFont(TFont& font, int size) {
    font.Name = QStringLiteral("Arial");
    font.Size = size;
    font.Color = clWhite;
}

// Bold is set only on request; with bold false the font keeps whatever style it already had.
void SansFont(TFont& font, int size, bool bold = false) {
    font.Name = QStringLiteral("MS Sans Serif");
    font.Size = size;
    if (bold)
        font.Style = TFontStyles{fsBold};
}

} // namespace

// Builds the four queries with their fields and data sources. It must run before CreateComponents,
// which hands dsVales and dsItensVales to the grids.
void TFrmVales::CreateQueries() {
    // When DM does not exist yet, the queries are still built, but without a connection.
    TMyConnection* connection = DM ? DM->MyConnection1.get() : nullptr;
    const QString owner = QStringLiteral("FrmVales");

    MyVales = std::make_unique<TMyQuery>(owner, QStringLiteral("MyVales"), connection);
    // This text is only a start, because every search in UVales.cpp clears it and writes its own
    // statement.
    MyVales->SQL.SetText(QStringLiteral("Select * from vales"));
    // Each field is looked up by column name; the grid columns in CreateGridColumns refer to these
    // same names.
    MyValescontrole = MyVales->AddField<TAutoIncField>("controle");
    MyValescontador = MyVales->AddField<TFloatField>("contador");
    MyValescodigonota = MyVales->AddField<TFloatField>("codigonota");
    MyValescodigonota01 = MyVales->AddField<TFloatField>("codigonota01");
    MyValesdata = MyVales->AddField<TDateField>("data");
    MyValesdatapago = MyVales->AddField<TDateField>("datapago");
    MyValescodigocliente = MyVales->AddField<TFloatField>("codigocliente");
    MyValesnomecliente = MyVales->AddField<TStringField>("nomecliente", 50);
    MyValescredito = MyVales->AddField<TFloatField>("credito");
    MyValespago = MyVales->AddField<TStringField>("pago", 1);
    MyValescodigofilial = MyVales->AddField<TFloatField>("codigofilial");
    MyValesfilial = MyVales->AddField<TStringField>("filial", 50);
    MyValeshora = MyVales->AddField<TStringField>("hora", 15);
    MyValesInfAdic = MyVales->AddField<TStringField>("InfAdic", 1000);
    MyValesCancelamento = MyVales->AddField<TStringField>("Cancelamento", 1);
    MyValesusuario = MyVales->AddField<TStringField>("usuario", 50);
    MyValesCodTipoNotaFiscal = MyVales->AddField<TIntegerField>("CodTipoNotaFiscal");
    MyValesTipoNotaFiscal = MyVales->AddField<TStringField>("TipoNotaFiscal", 5);
    MyValesnf = MyVales->AddField<TIntegerField>("nf");
    MyValesserienf = MyVales->AddField<TIntegerField>("serienf");
    MyValeshoranf = MyVales->AddField<TStringField>("horanf", 10);
    MyValesdatanf = MyVales->AddField<TDateField>("datanf");
    MyValeschave = MyVales->AddField<TStringField>("chave", 50);
    MyValesprotocolo = MyVales->AddField<TStringField>("protocolo", 15);
    MyValesdebito = MyVales->AddField<TFloatField>("debito");
    MyValesobs = MyVales->AddField<TMemoField>("obs");
    MyValesvalor = MyVales->AddField<TFloatField>("valor");
    MyValesbaixado = MyVales->AddField<TStringField>("baixado", 1);
    MyValestiposaida = MyVales->AddField<TStringField>("tiposaida", 15);
    MyValesdataproc = MyVales->AddField<TDateTimeField>("dataproc");
    // The format #,##0.00 shows thousands grouping and two decimals: with comma and point as
    // separators, 1234.5 shows as 1,234.50.
    MyValescredito->DisplayFormat = QStringLiteral("#,##0.00");
    MyValesdebito->DisplayFormat = QStringLiteral("#,##0.00");
    MyValesvalor->DisplayFormat = QStringLiteral("#,##0.00");
    MyVales->SetIndexFieldNames(QStringLiteral("nomecliente"));
    // Every voucher row posted passes through MyValesBeforePost.
    MyVales->BeforePost = Bind(this, &TFrmVales::MyValesBeforePost);
    dsVales = std::make_unique<TMyDataSource>(MyVales.get());

    MyItensVales = std::make_unique<TMyQuery>(owner, QStringLiteral("MyItensVales"), connection);
    MyItensVales->SQL.SetText(QStringLiteral("Select * from Itensvales"));
    MyItensValesCodigonota = MyItensVales->AddField<TFloatField>("Codigonota");
    MyItensValesData = MyItensVales->AddField<TDateField>("Data");
    MyItensValesCodigoproduto = MyItensVales->AddField<TFloatField>("Codigoproduto");
    MyItensValesProduto = MyItensVales->AddField<TStringField>("Produto", 100);
    MyItensValesQt = MyItensVales->AddField<TFloatField>("Qt");
    MyItensValesPreco = MyItensVales->AddField<TFloatField>("Preco");
    MyItensValesQt->DisplayFormat = QStringLiteral("#,##0.00");
    MyItensValesPreco->DisplayFormat = QStringLiteral("#,##0.00");
    // In the master-detail link, the items follow the current voucher by matching its codigonota
    // to the items' Codigonota, so moving in the voucher grid changes the items grid.
    MyItensVales->SetMasterSource(dsVales.get());
    MyItensVales->MasterFields = QStringLiteral("codigonota");
    MyItensVales->DetailFields = QStringLiteral("Codigonota");
    dsItensVales = std::make_unique<TMyDataSource>(MyItensVales.get());

    MyCaixa = std::make_unique<TMyQuery>(owner, QStringLiteral("MyCaixa"), connection);
    MyCaixa->SQL.SetText(QStringLiteral("Select * from caixa"));
    // The settlement only appends to the cash register: opening it never fetches its rows.
    MyCaixa->AppendOnly = true;
    // NomeFunciionario and NomeFuncionario are declared as two separate columns, each with its own
    // field.
    MyCaixaControle = MyCaixa->AddField<TIntegerField>("Controle");
    MyCaixaCodigoNota = MyCaixa->AddField<TStringField>("CodigoNota", 10);
    MyCaixaCodigoCliente = MyCaixa->AddField<TFloatField>("CodigoCliente");
    MyCaixaCodigoFuncionario = MyCaixa->AddField<TFloatField>("CodigoFuncionario");
    MyCaixaDescricao = MyCaixa->AddField<TStringField>("Descricao", 50);
    MyCaixaData = MyCaixa->AddField<TDateField>("Data");
    MyCaixaCredito = MyCaixa->AddField<TFloatField>("Credito");
    MyCaixaDebito = MyCaixa->AddField<TFloatField>("Debito");
    MyCaixavalor = MyCaixa->AddField<TFloatField>("valor");
    MyCaixaOpcao = MyCaixa->AddField<TStringField>("Opcao", 1);
    MyCaixaTipo = MyCaixa->AddField<TStringField>("Tipo", 10);
    MyCaixaUsuario = MyCaixa->AddField<TStringField>("Usuario", 50);
    MyCaixaTp = MyCaixa->AddField<TStringField>("Tp", 1);
    MyCaixaCondicao = MyCaixa->AddField<TStringField>("Condicao", 25);
    MyCaixaHora = MyCaixa->AddField<TStringField>("Hora", 10);
    MyCaixaTurno = MyCaixa->AddField<TStringField>("Turno", 1);
    MyCaixaespecie = MyCaixa->AddField<TStringField>("especie", 25);
    MyCaixacodigofilial = MyCaixa->AddField<TFloatField>("codigofilial");
    MyCaixafilial = MyCaixa->AddField<TStringField>("filial", 50);
    MyCaixaes = MyCaixa->AddField<TStringField>("es", 1);
    MyCaixaNomeFunciionario = MyCaixa->AddField<TStringField>("NomeFunciionario", 30);
    MyCaixachave = MyCaixa->AddField<TStringField>("chave", 45);
    MyCaixaNFCancelada = MyCaixa->AddField<TStringField>("NFCancelada", 1);
    MyCaixafechado = MyCaixa->AddField<TStringField>("fechado", 1);
    MyCaixaNumero = MyCaixa->AddField<TStringField>("Numero", 10);
    MyCaixanfce = MyCaixa->AddField<TIntegerField>("nfce");
    MyCaixaobs = MyCaixa->AddField<TMemoField>("obs");
    MyCaixaNomeFuncionario = MyCaixa->AddField<TStringField>("NomeFuncionario", 30);
    MyCaixaapaga = MyCaixa->AddField<TStringField>("apaga", 1);
    MyCaixadataproc = MyCaixa->AddField<TDateTimeField>("dataproc");
    MyCaixatroco = MyCaixa->AddField<TFloatField>("troco");
    MyCaixaCredito->DisplayFormat = QStringLiteral("#,##0.00");
    MyCaixaDebito->DisplayFormat = QStringLiteral("#,##0.00");
    MyCaixavalor->DisplayFormat = QStringLiteral("#,##0.00");
    dsCaixa = std::make_unique<TMyDataSource>(MyCaixa.get());

    MyVales01 = std::make_unique<TMyQuery>(owner, QStringLiteral("MyVales01"), connection);
    // Gives one customer's balance as the sum of credits minus the sum of debits over that
    // customer's rows. Example: credits of 100 and 50 and a debit of 30 give a saldo of 120.
    MyVales01->SQL.Add(
        QStringLiteral("SELECT codigocliente,credito,debito, Sum(credito)-Sum(debito) as saldo from Vales"));
    // Mcodcliente has to be given the customer's code before the query opens.
    MyVales01->SQL.Add(QStringLiteral("WHERE codigocliente=:Mcodcliente"));
    MyVales01->SQL.Add(QStringLiteral("Group by codigocliente"));
    MyVales01codigocliente = MyVales01->AddField<TFloatField>("codigocliente");
    MyVales01credito = MyVales01->AddField<TFloatField>("credito");
    MyVales01debito = MyVales01->AddField<TFloatField>("debito");
    MyVales01saldo = MyVales01->AddField<TFloatField>("saldo");
    // Shares the vouchers' BeforePost handler.
    MyVales01->BeforePost = Bind(this, &TFrmVales::MyValesBeforePost);
    MyVale01 = std::make_unique<TMyDataSource>(MyVales01.get());
}

void TFrmVales::CreateComponents() {
    // The maker banner is only the first caption; FormCreate replaces it with store, user and
    // server.
    Caption = MakerBanner();
    ClientWidth = 975;
    ClientHeight = 641;
    Position = poScreenCenter;
    Color = clWindow;
    Ctl3D = false;
    // With no border icons the window has no system close box, so Fechar and the red X panel are
    // the ways to close it.
    BorderIcons = TBorderIcons{};
    BorderStyle = bsSizeable;
    Font->Name = QStringLiteral("Tahoma");
    Font->Size = 8;

    // The header says the handlers of the three report entries are bound from the program's entry,
    // so none is set here.
    MainMenu1 = new TMainMenu(this);
    Relatorios1 = new TMenuItem(this);
    Relatorios1->Caption = QStringLiteral("Relatorios");
    ValesIndividualnoPeriodo1 = new TMenuItem(this);
    ValesIndividualnoPeriodo1->Caption = QStringLiteral("Vales Individual no Periodo");
    Relatorios1->Add(ValesIndividualnoPeriodo1);
    SaldosemAberto1 = new TMenuItem(this);
    SaldosemAberto1->Caption = QStringLiteral("Saldos em Aberto");
    Relatorios1->Add(SaldosemAberto1);
    BaixasnoPeriodo1 = new TMenuItem(this);
    BaixasnoPeriodo1->Caption = QStringLiteral("Baixas no Periodo");
    Relatorios1->Add(BaixasnoPeriodo1);
    MainMenu1->Items->Add(Relatorios1);
    Menu = MainMenu1;

    // One 40 by 40 list serves both tool bars for normal, hot and disabled pictures. The image
    // indices used below, 7 to 11 and 15, show a picture only if kToolPictureCount is above 15.
    ImageList3 = new TImageList(this);
    ImageList3->Width = 40;
    ImageList3->Height = 40;
    for (int i = 0; i < kToolPictureCount; ++i)
        ImageList3->Add(ToolPicture(i));

    // The title strip takes the top edge first, and GroupBox1 then stacks under it at 36.
    Panel1 = new TPanel(this);
    Panel1->SetBounds(0, 0, 975, 36);
    Panel1->Align = alTop;
    Panel1->Caption = QStringLiteral("MANUTENÇÃO DE VALES");
    Panel1->Color = kStripColor;
    StripFont(*Panel1->Font, 16);
    Panel1->BorderStyle = bsSingle;
    Panel1->BorderWidth = 2;

    // Parented on Panel1 and aligned right, the red X sits at the right end of the title strip.
    Panel2 = new TPanel(Panel1);
    Panel2->SetBounds(929, 3, 41, 28);
    Panel2->Align = alRight;
    Panel2->Caption = QStringLiteral("X");
    Panel2->Color = clRed;
    Panel2->Cursor = crHandPoint;
    Panel2->OnClick = Bind(this, &TFrmVales::Panel2Click);

    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetBounds(0, 36, 975, 100);
    GroupBox1->Align = alTop;

    ToolBar1 = new TToolBar(GroupBox1);
    ToolBar1->SetBounds(0, 0, 61, 64);
    ToolBar1->ButtonWidth = 58;
    ToolBar1->ButtonHeight = 60;
    ToolBar1->ShowCaptions = true;
    ToolBar1->Images = ImageList3;
    ToolBar1->HotImages = ImageList3;
    ToolBar1->DisabledImages = ImageList3;

    // Makes a captioned tool button on bar; a null handler leaves OnClick unset, for buttons wired
    // elsewhere.
    auto toolButton = [this](TToolBar* bar, const QString& caption, int imageIndex,
                             void (TFrmVales::*handler)(TObject*)) {
        auto* b = new TToolButton(bar);
        b->Caption = caption;
        b->ImageIndex = imageIndex;
        b->Cursor = crHandPoint;
        if (handler)
            b->OnClick = Bind(this, handler);
        return b;
    };
    // The blanks around the caption pad the button's text.
    ToolButton6 = toolButton(ToolBar1, QStringLiteral("   &Fechar   "), 7, &TFrmVales::ToolButton6Click);

    // ToolBar3 starts at 62, just right of ToolBar1's 61-pixel width; FormShow sets the same Left
    // again.
    ToolBar3 = new TToolBar(GroupBox1);
    ToolBar3->SetBounds(62, 0, 276, 64);
    ToolBar3->ButtonWidth = 54;
    ToolBar3->ButtonHeight = 60;
    ToolBar3->ShowCaptions = true;
    ToolBar3->Images = ImageList3;
    ToolBar3->HotImages = ImageList3;
    ToolBar3->DisabledImages = ImageList3;
    ToolButton9 = toolButton(ToolBar3, QStringLiteral("&Primeiro"), 8, &TFrmVales::ToolButton9Click);
    ToolButton10 = toolButton(ToolBar3, QStringLiteral("&Anterior"), 9, &TFrmVales::ToolButton10Click);
    ToolButton11 = toolButton(ToolBar3, QStringLiteral("&Próximo"), 10, &TFrmVales::ToolButton11Click);
    ToolButton12 = toolButton(ToolBar3, QStringLiteral("   &Último   "), 11, &TFrmVales::ToolButton12Click);
    // The settlement is wired by its own unit.
    ToolButton2 = toolButton(ToolBar3, QStringLiteral("&Baixa"), 15, nullptr);

    // The banner is aligned first, so that it takes the bottom edge and the search box stands above it.
    Panel3 = new TPanel(this);
    Panel3->SetBounds(0, 611, 975, 30);
    Panel3->Align = alBottom;
    Panel3->Caption = MakerBanner();
    Panel3->Color = kStripColor;
    StripFont(*Panel3->Font, 12);
    Panel3->BorderStyle = bsSingle;
    Panel3->BorderWidth = 2;

    // Aligned to the bottom after Panel3, the search box sits directly above the banner: 481 plus
    // 130 gives 611, which is Panel3's top.
    GroupBox2 = new TGroupBox(this);
    GroupBox2->SetBounds(0, 481, 975, 130);
    GroupBox2->Align = alBottom;
    GroupBox2->Caption = QStringLiteral("Digite os Dados");

    // The letter strip takes the top of the search box.
    grp1 = new TGroupBox(GroupBox2);
    grp1->SetBounds(1, 14, 973, 30);
    grp1->Align = alTop;
    grp1->Color = clWhite;
    SansFont(*grp1->Font, 10, true);
    // These three arrays run in parallel by letter. For i = 2, the label shows "&C" at Left 37,
    // calls Label5Click and is stored in Label5. Their orders must match, or a label would search
    // for another letter.
    const int letterLefts[26] = {8,   22,  37,  53,  68,  82,  95,  111, 126, 133, 145, 159, 170,
                                 185, 198, 213, 226, 240, 255, 271, 286, 300, 313, 330, 343, 359};
    void (TFrmVales::*letterHandlers[26])(TObject*) = {
        &TFrmVales::Label3Click,  &TFrmVales::Label4Click,  &TFrmVales::Label5Click,
        &TFrmVales::Label6Click,  &TFrmVales::Label7Click,  &TFrmVales::Label8Click,
        &TFrmVales::Label9Click,  &TFrmVales::Label10Click, &TFrmVales::Label11Click,
        &TFrmVales::Label12Click, &TFrmVales::Label13Click, &TFrmVales::Label14Click,
        &TFrmVales::Label15Click, &TFrmVales::Label16Click, &TFrmVales::Label17Click,
        &TFrmVales::Label18Click, &TFrmVales::Label19Click, &TFrmVales::Label20Click,
        &TFrmVales::Label21Click, &TFrmVales::Label22Click, &TFrmVales::Label23Click,
        &TFrmVales::Label24Click, &TFrmVales::Label25Click, &TFrmVales::Label26Click,
        &TFrmVales::Label27Click, &TFrmVales::Label28Click};
    TLabel** letterLabels[26] = {&Label3,  &Label4,  &Label5,  &Label6,  &Label7,  &Label8,  &Label9,
                                 &Label10, &Label11, &Label12, &Label13, &Label14, &Label15, &Label16,
                                 &Label17, &Label18, &Label19, &Label20, &Label21, &Label22, &Label23,
                                 &Label24, &Label25, &Label26, &Label27, &Label28};
    for (int i = 0; i < 26; ++i) {
        auto* label = new TLabel(grp1);
        label->AutoSize = true;
        // The ampersand marks the letter as the label's accelerator character.
        label->Caption = QStringLiteral("&") + QChar(u'A' + i);
        label->Left = letterLefts[i];
        label->Top = 10;
        label->Height = 16;
        label->Cursor = crHandPoint;
        label->OnClick = Bind(this, letterHandlers[i]);
        *letterLabels[i] = label;
    }

    // Upper-case entry means the text reaches TextSearch in capitals.
    edtLocalizar = new TEdit(GroupBox2);
    edtLocalizar->SetBounds(4, 57, 541, 22);
    edtLocalizar->CharCase = ecUpperCase;
    SansFont(*edtLocalizar->Font, 10);
    // The tab order puts the search box first, then the letter strip, then the date pickers at 2
    // and 3.
    edtLocalizar->TabOrder = 0;
    grp1->TabOrder = 1;

    // Makes a flat search button in GroupBox2 that takes its glyph from SearchPicture by number.
    // Unlike toolButton, it always binds the handler it is given.
    auto speedButton = [this](const QString& caption, int l, int t, int w, int h, int picture,
                              void (TFrmVales::*handler)(TObject*)) {
        auto* b = new TSpeedButton(GroupBox2);
        b->SetBounds(l, t, w, h);
        b->Caption = caption;
        b->Flat = true;
        b->Glyph = SearchPicture(picture);
        b->Cursor = crHandPoint;
        b->OnClick = Bind(this, handler);
        return b;
    };
    SpeedButton1 =
        speedButton(QStringLiteral("Por &Codigo"), 562, 50, 100, 34, 0, &TFrmVales::SpeedButton1Click);
    SpeedButton3 =
        speedButton(QStringLiteral("Por &Nome"), 664, 50, 100, 34, 1, &TFrmVales::SpeedButton3Click);
    SpeedButton3->Hint = QStringLiteral("Localizar Cliente Por Nome");
    SpeedButton3->ShowHint = true;
    SpeedButton6 =
        speedButton(QStringLiteral("Por Nº &Vale"), 764, 50, 100, 34, 2, &TFrmVales::SpeedButton6Click);

    // A left of -163 and a width of 1164 run past both edges of the 975-pixel box, so the line
    // crosses the whole box.
    Shape2 = new TShape(GroupBox2);
    Shape2->SetBounds(-163, 86, 1164, 2);
    Shape2->Shape = stRectangle;

    Label2 = new TLabel(GroupBox2);
    Label2->AutoSize = false; // the designed box, whatever the font's metrics here
    Label2->SetBounds(254, 102, 79, 20);
    Label2->Caption = QStringLiteral("Data Inicial");
    SansFont(*Label2->Font, 12);
    DTI = new TDateTimePicker(GroupBox2);
    DTI->SetBounds(340, 102, 105, 21);
    DTI->TabOrder = 2;
    Label1 = new TLabel(GroupBox2);
    Label1->AutoSize = false; // the designed box, whatever the font's metrics here
    Label1->SetBounds(454, 102, 73, 20);
    Label1->Caption = QStringLiteral("Data Final");
    SansFont(*Label1->Font, 12);
    DTF = new TDateTimePicker(GroupBox2);
    DTF->SetBounds(530, 102, 97, 21);
    DTF->TabOrder = 3;
    // The date buttons sit on the pickers' row, from 94 down to 128.
    SpeedButton7 =
        speedButton(QStringLiteral("Por D.&Emissão"), 640, 94, 110, 34, 3, &TFrmVales::SpeedButton7Click);
    SpeedButton2 =
        speedButton(QStringLiteral("Por Dt.Pago"), 756, 94, 110, 34, 4, &TFrmVales::SpeedButton2Click);

    // Not aligned: it lies over the lower edge of the tool bars' box and the upper edge of the search box.
    GroupBox3 = new TGroupBox(this);
    GroupBox3->SetBounds(0, 98, 974, 391);

    // The voucher grid fills the upper part of the box, and the items grid below it starts at 244.
    CRDBGrid1 = new TCRDBGrid(GroupBox3);
    CRDBGrid1->SetBounds(8, 44, 963, 194);
    CRDBGrid2 = new TCRDBGrid(GroupBox3);
    CRDBGrid2->SetBounds(0, 244, 966, 133);
    // Both grids get the same options: whole-row selection that stays visible when focus leaves,
    // and delete confirmation, which the Ctrl+Delete handlers in UVales.cpp never let the key
    // reach.
    for (TCRDBGrid* grid : {CRDBGrid1, CRDBGrid2}) {
        grid->Options = TDBGridOptions{dgTitles,        dgIndicator,    dgColumnResize, dgColLines,
                                       dgRowLines,      dgTabs,         dgRowSelect,    dgAlwaysShowSelection,
                                       dgConfirmDelete, dgCancelOnExit, dgTitleClick,   dgTitleHotTrack};
        grid->TitleFont->Name = QStringLiteral("Tahoma");
        grid->TitleFont->Size = 8;
    }
    // These data sources come from CreateQueries, which the constructor runs first.
    CRDBGrid1->DataSource = dsVales.get();
    CRDBGrid2->DataSource = dsItensVales.get();
    // Only the voucher grid recolours rows, while both grids drop Ctrl+Delete.
    CRDBGrid1->OnDrawColumnCell = Bind(this, &TFrmVales::CRDBGrid1DrawColumnCell);
    CRDBGrid1->OnKeyDown = Bind(this, &TFrmVales::CRDBGrid1KeyDown);
    CRDBGrid2->OnKeyDown = Bind(this, &TFrmVales::CRDBGrid2KeyDown);

    PopupMenu1 = new TPopupMenu(this);
    ReimprimirRecibo1 = new TMenuItem(this);
    ReimprimirRecibo1->Caption = QStringLiteral("Reimprimir Recibo");
    ReimprimirRecibo1->SetShortCut(QStringLiteral("Ctrl+P"));
    PopupMenu1->Items->Add(ReimprimirRecibo1);
    // Attached to the voucher grid, so right-clicking a voucher row offers the receipt reprint.
    PopupMenu1->AttachTo(CRDBGrid1);
}

// Adds the fixed columns to both grids; each field name must match a name declared in
// CreateQueries.
void TFrmVales::CreateGridColumns() {
    struct ColumnDef {
        const char* field;
        const char* title; // empty: the field's name is shown
        int width;
    };
    // The voucher columns' widths add up to 925 pixels, inside the 963-pixel grid, and baixado
    // shows its field name as its title.
    const ColumnDef vales[] = {{"controle", "Nº Controle", 64},
                               {"codigonota", "Nº Vale", 64},
                               {"data", "Data", 64},
                               {"datapago", "Dt.Pagto.", 64},
                               {"hora", "Hora", 88},
                               {"codigocliente", "Codigo", 49},
                               {"nomecliente", "Nome do Cliente", 362},
                               {"credito", "Credito R$", 64},
                               {"debito", "Debito R$", 64},
                               {"baixado", "", 42}};
    // The item columns' widths add up to 901 pixels, inside the 966-pixel grid, and Data shows its
    // field name.
    const ColumnDef itens[] = {{"Codigonota", "Nº Vale", 64},
                               {"Data", "", 64},
                               {"Codigoproduto", "Codigo", 64},
                               {"Produto", "Descrição do Produto", 581},
                               {"Qt", "Qtd.", 64},
                               {"Preco", "Preço R$", 64}};
    auto add = [](TCRDBGrid* grid, const ColumnDef& d) {
        TColumn* c = grid->Columns.Add();
        c->FieldName = QString::fromUtf8(d.field);
        c->Title.Caption = QString::fromUtf8(d.title);
        c->Title.Alignment = TAlignment::taCenter;
        c->Width = d.width;
    };
    for (const ColumnDef& d : vales)
        add(CRDBGrid1, d);
    for (const ColumnDef& d : itens)
        add(CRDBGrid2, d);
    // LayoutChanged makes each grid take up its new columns at once.
    CRDBGrid1->LayoutChanged();
    CRDBGrid2->LayoutChanged();
}
