// The receipt's design: its data sets and the report's page, bands and elements, in report units of
// 1/96 inch.

#include "settlement/URptRecibo001.h"

#include "shell/UDm.h"

namespace {

// Creates an element of type T with band as its owner, names it, and places it at left/top with
// the given width and height in report units. The Label and DataText helpers build on it, so every
// element they make is both named and positioned.
template <class T> T* Element(TRLBand* band, const char* name, int left, int top, int width, int height) {
    auto* element = new T(band);
    element->setObjectName(QString::fromLatin1(name));
    element->Left = left;
    element->Top = top;
    element->Width = width;
    element->Height = height;
    return element;
}

// Sets Arial at the given size and replaces the whole style set. Calling it with bold false
// therefore also clears a bold that was set earlier.
void Arial(TReportFont& font, double size, bool bold = false) {
    font.Name = QStringLiteral("Arial");
    font.Size = size;
    font.Style = bold ? TFontStyles{fsBold} : TFontStyles{};
}

// An element that prints the named field of source's current record. It takes its place and size
// from Element.
TRLDBText* DataText(TRLBand* band, const char* name, TMyDataSource* source, const char* field, int left,
                    int top, int width, int height) {
    auto* text = Element<TRLDBText>(band, name, left, top, width, height);
    text->DataSource = source;
    text->DataField = QString::fromLatin1(field);
    return text;
}

// An element with a fixed caption, placed by Element.
TRLLabel* Label(TRLBand* band, const char* name, const QString& caption, int left, int top, int width,
                int height) {
    auto* label = Element<TRLLabel>(band, name, left, top, width, height);
    label->Caption = caption;
    return label;
}

} // namespace

// Builds the receipt's two data sets on the data module's connection. When DM is null, both are
// created with a null connection. tbReceber takes the MNota parameter and keeps a member pointer
// to each declared column. tbConfiguracao declares fewer configuracao columns than the data
// module's table does: no Numero, email02, nomeresponsavel or nomefantasia. dsReceber and
// dsConfiguracao wrap the two sets, and the report's data texts bind to them.
void TRptRecibo001::CreateDataSets() {
    TMyConnection* connection = DM ? DM->MyConnection1.get() : nullptr;
    const QString owner = QStringLiteral("RptRecibo001");

    // The query text is added line by line: rows of Vales whose controle equals :MNota, in
    // Controle order.
    tbReceber = std::make_unique<TMyQuery>(owner, QStringLiteral("tbReceber"), connection);
    tbReceber->SQL.Add(QStringLiteral("Select * From Vales"));
    tbReceber->SQL.Add(QStringLiteral("Where controle =:MNota"));
    tbReceber->SQL.Add(QStringLiteral("Order By Controle"));
    tbRecebercontrole = tbReceber->AddField<TAutoIncField>("controle");
    tbRecebercontador = tbReceber->AddField<TFloatField>("contador");
    tbRecebercodigonota = tbReceber->AddField<TFloatField>("codigonota");
    tbRecebercodigonota01 = tbReceber->AddField<TFloatField>("codigonota01");
    tbReceberdata = tbReceber->AddField<TDateField>("data");
    tbReceberdatapago = tbReceber->AddField<TDateField>("datapago");
    tbRecebercodigocliente = tbReceber->AddField<TFloatField>("codigocliente");
    tbRecebernomecliente = tbReceber->AddField<TStringField>("nomecliente", 50);
    tbRecebercredito = tbReceber->AddField<TFloatField>("credito");
    tbReceberpago = tbReceber->AddField<TStringField>("pago", 1);
    tbRecebercodigofilial = tbReceber->AddField<TFloatField>("codigofilial");
    tbReceberfilial = tbReceber->AddField<TStringField>("filial", 50);
    tbReceberhora = tbReceber->AddField<TStringField>("hora", 15);
    tbReceberInfAdic = tbReceber->AddField<TStringField>("InfAdic", 1000);
    tbReceberCancelamento = tbReceber->AddField<TStringField>("Cancelamento", 1);
    tbReceberusuario = tbReceber->AddField<TStringField>("usuario", 50);
    tbReceberCodTipoNotaFiscal = tbReceber->AddField<TIntegerField>("CodTipoNotaFiscal");
    tbReceberTipoNotaFiscal = tbReceber->AddField<TStringField>("TipoNotaFiscal", 5);
    tbRecebernf = tbReceber->AddField<TIntegerField>("nf");
    tbReceberserienf = tbReceber->AddField<TIntegerField>("serienf");
    tbReceberhoranf = tbReceber->AddField<TStringField>("horanf", 10);
    tbReceberdatanf = tbReceber->AddField<TDateField>("datanf");
    tbReceberchave = tbReceber->AddField<TStringField>("chave", 50);
    tbReceberprotocolo = tbReceber->AddField<TStringField>("protocolo", 15);
    tbReceberdebito = tbReceber->AddField<TFloatField>("debito");
    tbReceberobs = tbReceber->AddField<TMemoField>("obs");
    tbRecebervalor = tbReceber->AddField<TFloatField>("valor");
    // Only valor gets a display format. 1234.5 prints with a thousands group and two decimals, and
    // rldbtxtvalor shows this formatted text.
    tbRecebervalor->DisplayFormat = QStringLiteral("#,##0.00");
    tbReceberbaixado = tbReceber->AddField<TStringField>("baixado", 1);
    tbRecebertiposaida = tbReceber->AddField<TStringField>("tiposaida", 15);
    tbReceberdataproc = tbReceber->AddField<TDateTimeField>("dataproc");
    dsReceber = std::make_unique<TMyDataSource>(tbReceber.get());

    tbConfiguracao = std::make_unique<TMyTable>(owner, QStringLiteral("tbConfiguracao"), connection);
    tbConfiguracao->TableName = QStringLiteral("configuracao");
    tbConfiguracaoControle = tbConfiguracao->AddField<TAutoIncField>("Controle");
    tbConfiguracaoNome = tbConfiguracao->AddField<TStringField>("Nome", 50);
    tbConfiguracaoEndereco = tbConfiguracao->AddField<TStringField>("Endereco", 50);
    tbConfiguracaoBairro = tbConfiguracao->AddField<TStringField>("Bairro", 40);
    tbConfiguracaoCidade = tbConfiguracao->AddField<TStringField>("Cidade", 40);
    tbConfiguracaoEstado = tbConfiguracao->AddField<TStringField>("Estado", 2);
    tbConfiguracaoCep = tbConfiguracao->AddField<TStringField>("Cep", 8);
    tbConfiguracaoTel1 = tbConfiguracao->AddField<TStringField>("Tel1", 15);
    tbConfiguracaoTel2 = tbConfiguracao->AddField<TStringField>("Tel2", 15);
    tbConfiguracaoFax = tbConfiguracao->AddField<TStringField>("Fax", 15);
    tbConfiguracaoEmail = tbConfiguracao->AddField<TStringField>("Email", 50);
    tbConfiguracaoSetor = tbConfiguracao->AddField<TStringField>("Setor", 50);
    tbConfiguracaoCpf = tbConfiguracao->AddField<TStringField>("Cpf", 14);
    tbConfiguracaoCnpj = tbConfiguracao->AddField<TStringField>("Cnpj", 15);
    tbConfiguracaoInsc = tbConfiguracao->AddField<TStringField>("Insc", 15);
    dsConfiguracao = std::make_unique<TMyDataSource>(tbConfiguracao.get());
}

// Lays out the receipt on RLReport1, owned by this: a header band with the store's data, then a
// column-header band with the vale's data, amount and signature line. It reads dsConfiguracao and
// dsReceber, so CreateDataSets must run first, or every data text is bound to a null source.
void TRptRecibo001::CreateReport() {
    RLReport1 = new TRLReport(this);
    RLReport1->setObjectName(QStringLiteral("RLReport1"));
    // The bands are 280 wide and 91 + 265 = 356 tall. At 96 units per inch that is about 74.1 by
    // 94.2 millimetres, so a 74 by 95 paper holds them if the size is counted in millimetres.
    RLReport1->PageSetup.PaperSize = fpCustom;
    RLReport1->PageSetup.PaperWidth = 74;
    RLReport1->PageSetup.PaperHeight = 95;
    // With no margins, band coordinates start at the paper's edge.
    RLReport1->Margins = {0, 0, 0, 0};
    // This is the base font for elements that set none of their own. RLLabel8 and RLLabel9, for
    // example, print in Arial 10.
    Arial(RLReport1->Font, 10);
    RLReport1->Font.Color = clBlack;

    // loja feeds the header band; vale feeds the body.
    TMyDataSource* const loja = dsConfiguracao.get();
    TMyDataSource* const vale = dsReceber.get();

    RLBand1 = new TRLBand(RLReport1);
    RLBand1->setObjectName(QStringLiteral("RLBand1"));
    RLBand1->BandType = btHeader;
    RLBand1->Left = 0;
    RLBand1->Top = 0;
    RLBand1->Width = 280;
    RLBand1->Height = 91;
    // The bottom border rules off the store's data from the receipt body.
    RLBand1->Borders.DrawBottom = true;

    // Nome prints bold 14, alone on its row. The row tops 3, 28, 47 and 68, with heights 22, 16,
    // 16 and 16, stack without overlap inside the band's 91.
    rldbtxtNome = DataText(RLBand1, "rldbtxtNome", loja, "Nome", 0, 3, 280, 22);
    Arial(rldbtxtNome->Font, 14, true);
    rldbtxtEndereco = DataText(RLBand1, "rldbtxtEndereco", loja, "Endereco", 0, 28, 280, 16);
    // Row 47 holds four boxes side by side: Cidade 0–86, Bairro 92–178, Estado 179–211 and Cep
    // 216–276.
    rldbtxtCidade = DataText(RLBand1, "rldbtxtCidade", loja, "Cidade", 0, 47, 86, 16);
    rldbtxtBairro = DataText(RLBand1, "rldbtxtBairro", loja, "Bairro", 92, 47, 86, 16);
    rldbtxtEstado = DataText(RLBand1, "rldbtxtEstado", loja, "Estado", 179, 47, 32, 16);
    rldbtxtCep = DataText(RLBand1, "rldbtxtCep", loja, "Cep", 216, 47, 60, 16);
    rldbtxtTel1 = DataText(RLBand1, "rldbtxtTel1", loja, "Tel1", 3, 68, 135, 16);
    rldbtxtTel2 = DataText(RLBand1, "rldbtxtTel2", loja, "Tel2", 143, 68, 135, 16);
    for (TRLDBText* text : {rldbtxtNome, rldbtxtEndereco, rldbtxtCidade, rldbtxtBairro, rldbtxtEstado,
                            rldbtxtCep, rldbtxtTel1, rldbtxtTel2})
        text->Alignment = TAlignment::taCenter;
    // Only the six elements that share a row are fixed at their given widths; Nome and Endereco
    // keep the setting they were created with.
    for (TRLDBText* text :
         {rldbtxtCidade, rldbtxtBairro, rldbtxtEstado, rldbtxtCep, rldbtxtTel1, rldbtxtTel2})
        text->AutoSize = false;

    RLBand2 = new TRLBand(RLReport1);
    RLBand2->setObjectName(QStringLiteral("RLBand2"));
    RLBand2->BandType = btColumnHeader;
    RLBand2->Left = 0;
    // Top 91 equals RLBand1's height, so this band starts where the header ends.
    RLBand2->Top = 91;
    RLBand2->Width = 280;
    RLBand2->Height = 265;

    RLLabel3 = Label(RLBand2, "RLLabel3", QStringLiteral("Recibo de Devolução"), 0, 0, 280, 19);
    // faTop pins the title to the band's top edge across its full width.
    RLLabel3->Align = faTop;
    RLLabel3->Alignment = TAlignment::taCenter;
    Arial(RLLabel3->Font, 12, true);

    RLLabel11 = Label(RLBand2, "RLLabel11", QStringLiteral("Nº Nota : "), 0, 23, 54, 15);
    Arial(RLLabel11->Font, 9);
    rldbtxtcodigonota = DataText(RLBand2, "rldbtxtcodigonota", vale, "codigonota", 56, 23, 76, 15);
    rldbtxtcodigonota->AutoSize = false;
    Arial(rldbtxtcodigonota->Font, 9);
    RLLabel1 = Label(RLBand2, "RLLabel1", QStringLiteral("Data : "), 142, 23, 38, 15);
    Arial(RLLabel1->Font, 9);
    // Despite its name, this element prints datapago, the date the vale was paid.
    rldbtxtcodigonota3 = DataText(RLBand2, "rldbtxtcodigonota3", vale, "datapago", 199, 23, 55, 15);
    Arial(rldbtxtcodigonota3->Font, 9);

    RLLabel4 = Label(RLBand2, "RLLabel4", QStringLiteral("T.Saida : "), 0, 41, 54, 15);
    Arial(RLLabel4->Font, 9);
    rldbtxttiposaida = DataText(RLBand2, "rldbtxttiposaida", vale, "tiposaida", 56, 41, 221, 16);
    rldbtxttiposaida->AutoSize = false;

    RLLabel12 = Label(RLBand2, "RLLabel12", QStringLiteral("Resp.Recebimento"), 1, 60, 121, 16);
    RLLabel12->AutoSize = false;
    Arial(RLLabel12->Font, 9);
    rldbtxtusuario = DataText(RLBand2, "rldbtxtusuario", vale, "usuario", 125, 59, 152, 15);
    rldbtxtusuario->AutoSize = false;
    Arial(rldbtxtusuario->Font, 9);
    // rldbtxtusuarioBeforePrint runs each time before this text prints.
    rldbtxtusuario->BeforePrint = Bind(this, &TRptRecibo001::rldbtxtusuarioBeforePrint);

    // A 1-unit-high rule across the band. Rules at 78, 153, 179 and 245 split the band into
    // sections.
    RLDraw2 = Element<TRLDraw>(RLBand2, "RLDraw2", 0, 78, 280, 1);

    RLLabel6 = Label(RLBand2, "RLLabel6", QStringLiteral("Hora : "), 0, 82, 39, 15);
    Arial(RLLabel6->Font, 9);
    // RLSystemInfo1 and RLSystemInfo2 print the hour and date at print time, unlike the Data field
    // above, which comes from the record.
    RLSystemInfo1 = Element<TRLSystemInfo>(RLBand2, "RLSystemInfo1", 43, 82, 39, 16);
    RLSystemInfo1->Info = itHour;
    RLLabel7 = Label(RLBand2, "RLLabel7", QStringLiteral("Data : "), 128, 82, 38, 15);
    Arial(RLLabel7->Font, 9);
    RLSystemInfo2 = Element<TRLSystemInfo>(RLBand2, "RLSystemInfo2", 171, 82, 39, 16);
    RLSystemInfo2->Info = itDate;

    RLLabel24 = Label(RLBand2, "RLLabel24", QStringLiteral("Codigo : "), 0, 105, 52, 15);
    Arial(RLLabel24->Font, 9);
    rldbtxtcodigocliente = DataText(RLBand2, "rldbtxtcodigocliente", vale, "codigocliente", 57, 105, 48, 15);
    rldbtxtcodigocliente->AutoSize = false;
    Arial(rldbtxtcodigocliente->Font, 9);
    RLLabel2 = Label(RLBand2, "RLLabel2", QStringLiteral("Nome : "), 128, 105, 46, 15);
    Arial(RLLabel2->Font, 9);
    // Despite its name, this element prints nomecliente on its own full-width row, below the Nome
    // label.
    rldbtxtcodigonota4 = DataText(RLBand2, "rldbtxtcodigonota4", vale, "nomecliente", 1, 124, 277, 15);
    rldbtxtcodigonota4->AutoSize = false;
    Arial(rldbtxtcodigonota4->Font, 9);

    // Printed on a copy only, in the free line between the customer's name and the amount's rule.
    RLLabelSegundaVia = Label(RLBand2, "RLLabelSegundaVia", QStringLiteral("2ª VIA"), 0, 139, 280, 14);
    RLLabelSegundaVia->Alignment = TAlignment::taCenter;
    Arial(RLLabelSegundaVia->Font, 9, true);
    // RLLabelSegundaViaBeforePrint runs each time before this label prints.
    RLLabelSegundaVia->BeforePrint = Bind(this, &TRptRecibo001::RLLabelSegundaViaBeforePrint);

    RLDraw1 = Element<TRLDraw>(RLBand2, "RLDraw1", 0, 153, 280, 1);

    RLLabel5 = Label(RLBand2, "RLLabel5", QStringLiteral("Valor Devolução R$"), 0, 159, 138, 16);
    RLLabel5->AutoSize = false;
    Arial(RLLabel5->Font, 10, true);
    // The amount is right-justified in the box from 144 to 257, next to its bold caption.
    rldbtxtvalor = DataText(RLBand2, "rldbtxtvalor", vale, "valor", 144, 159, 113, 15);
    rldbtxtvalor->AutoSize = false;
    rldbtxtvalor->Alignment = TAlignment::taRightJustify;
    Arial(rldbtxtvalor->Font, 10, true);

    RLDraw3 = Element<TRLDraw>(RLBand2, "RLDraw3", 0, 179, 280, 1);

    RLLabel8 = Label(RLBand2, "RLLabel8", QStringLiteral("Cadastre seu Email "), 82, 183, 122, 16);
    RLLabel8->Alignment = TAlignment::taCenter;
    RLLabel9 = Label(RLBand2, "RLLabel9", QStringLiteral("Para receber as Promoções"), 60, 199, 166, 16);
    RLLabel9->Alignment = TAlignment::taCenter;

    RLDraw4 = Element<TRLDraw>(RLBand2, "RLDraw4", 0, 245, 278, 1);

    // 249 + 16 = 265, the band's height. faBottom keeps the caption on the band's bottom edge,
    // just under the signature rule.
    RLLabel10 = Label(RLBand2, "RLLabel10", QStringLiteral("Assinarura do Cliente"), 0, 249, 280, 16);
    RLLabel10->Align = faBottom;
    RLLabel10->Alignment = TAlignment::taCenter;
}
