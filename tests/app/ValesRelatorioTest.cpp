// vales-relatorio from a shell: each report to PDF and to CSV under both locales, every wrong call, a
// server that cannot be reached and a folder that cannot be written, and never a partial file or the
// password in what it prints.

#include "tests/support/PdfText.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// exitCode stays -1 when the process crashed or did not finish normally (see Run). out and err
// hold what it printed.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test gets a fresh temporary folder holding a copy of the program and an Admin.ini, because
// the program looks for its settings beside its own executable.
class ValesRelatorioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        program_ = folder_.filePath(QStringLiteral("vales-relatorio"));
        // VALES_RELATORIO is the built program. Copying it makes the folder both its home and the
        // place where its output is checked.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VALES_RELATORIO), program_));
        WriteIni(TestServer().port);
        // Worked figures for saldos on 2019-03-31. Customer 7 has credit 1234.5 open on note 101
        // and a debit of 34.5 on 102, so the balance is 1200.00. Customer 8 has 10 open on 201,
        // while 202 on 2019-04-02 falls after the date, so it shows one open vale of 10.00. The
        // name ANA; "PAULA" forces CSV quoting with doubled quotes.
        db.exec("INSERT INTO configuracao (Nome) VALUES ('LOJA CENTRO')");
        db.exec("INSERT INTO cliente (CodigoCliente, Nome) VALUES (7, 'ANA; \"PAULA\"'), (8, 'BRUNO')");
        db.exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, data, datapago, credito, debito, "
                "baixado, hora) VALUES "
                "(101, 7, 'ANA', '2019-03-01', NULL, 1234.5, NULL, 'N', NULL), "
                "(102, 7, 'ANA', '2019-03-05', '2019-03-05', NULL, 34.5, 'S', '10:00:00'), "
                "(201, 8, 'BRUNO', '2019-03-02', NULL, 10, NULL, 'N', NULL), "
                "(202, 8, 'BRUNO', '2019-04-02', NULL, 99, NULL, 'N', NULL)");
        // The caixa row matches vale 102's note, amount, hour and user; the baixas report expects
        // it as one divergence, Falta saída no caixa.
        db.exec(
            "INSERT INTO caixa (CodigoNota, CodigoCliente, Descricao, Data, valor, Usuario, Hora, especie) "
            "VALUES ('102', 7, 'ANA', '2019-03-05', 34.5, 'MARIA', '10:00:00', 'D.VALE TROCA ENTRADA')");
    }

    // Writes the LOCAL section with the PORTA, SERVIDOR and BANCO keys the data module reads.
    // Lines end in CRLF, and the file is truncated so a second call replaces the port.
    void WriteIni(unsigned port) {
        QFile ini(folder_.filePath(QStringLiteral("Admin.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[LOCAL]\r\nPORTA=" + QByteArray::number(port) +
                  "\r\nSERVIDOR=127.0.0.1\r\nBANCO=" + QByteArray::fromStdString(db.name()) + "\r\n");
    }

    // Runs the copied program under the given locale and waits up to 60 seconds. Every run also
    // checks that the server's password shows in neither stdout nor stderr.
    Result Run(const QStringList& args, const char* locale = "pt_BR.UTF-8") {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        // It needs no display.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.start(program_, args);
        EXPECT_TRUE(process.waitForFinished(60000));
        Result result{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                      QString::fromUtf8(process.readAllStandardOutput()),
                      QString::fromUtf8(process.readAllStandardError())};
        const QString password = QString::fromStdString(TestServer().password);
        EXPECT_FALSE(result.out.contains(password) || result.err.contains(password))
            << "the password printed";
        return result;
    }

    QString Path(const char* name) const { return folder_.filePath(QLatin1String(name)); }
    // The files in the folder besides the program and its settings: what a run left behind.
    QStringList Left() const {
        QStringList names = QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("vales-relatorio"));
        names.removeAll(QStringLiteral("Admin.ini"));
        return names;
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        // A missing file reads as empty, so a comparison fails instead of the test stopping.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestDatabase db;

private:
    QTemporaryDir folder_;
    QString program_;
};

// Expected output for one locale. pt_BR separates fields with ; and writes 1234,50 and 01/03/2019;
// en_US uses , and writes 1234.50 and 3/1/2019.
struct LocaleCase {
    const char* locale;
    const char* saldosCsv;
    const char* baixasCsv;
    const char* clienteCsv;
    const char* title; // of the PDF of saldos on 2019-03-31
};

class ValesRelatorioLocaleTest : public ValesRelatorioTest,
                                 public ::testing::WithParamInterface<LocaleCase> {};

// The suffix of each instance's name is the locale's first five characters, pt_BR or en_US.
INSTANTIATE_TEST_SUITE_P(
    Locales, ValesRelatorioLocaleTest,
    ::testing::Values(LocaleCase{"pt_BR.UTF-8",
                                 "Código;Nome;Vales em aberto;Mais antigo;Créditos;Débitos;Saldo\r\n"
                                 "7;\"ANA; \"\"PAULA\"\"\";1;01/03/2019;1234,50;34,50;1200,00\r\n"
                                 "8;BRUNO;1;02/03/2019;10,00;0,00;10,00\r\n",
                                 "Data;Hora;Nº Vale;Código;Nome;Valor;Operador;Conferência\r\n"
                                 "05/03/2019;10:00:00;102;7;ANA;34,50;MARIA;Falta saída no caixa\r\n",
                                 "Nome do Cliente;Nº Nota;Emissão;Credito R$;Debito R$\r\n"
                                 "ANA;101;;1234,50;\r\n"
                                 "ANA;102;05/03/2019;;34,50\r\n",
                                 "SALDOS DE VALES EM ABERTO EM 31/03/2019"},
                      LocaleCase{"en_US.UTF-8",
                                 "Código,Nome,Vales em aberto,Mais antigo,Créditos,Débitos,Saldo\r\n"
                                 "7,\"ANA; \"\"PAULA\"\"\",1,3/1/2019,1234.50,34.50,1200.00\r\n"
                                 "8,BRUNO,1,3/2/2019,10.00,0.00,10.00\r\n",
                                 "Data,Hora,Nº Vale,Código,Nome,Valor,Operador,Conferência\r\n"
                                 "3/5/2019,10:00:00,102,7,ANA,34.50,MARIA,Falta saída no caixa\r\n",
                                 "Nome do Cliente,Nº Nota,Emissão,Credito R$,Debito R$\r\n"
                                 "ANA,101,,1234.50,\r\n"
                                 "ANA,102,3/5/2019,,34.50\r\n",
                                 "SALDOS DE VALES EM ABERTO EM 3/31/2019"}),
    [](const auto& info) { return std::string(info.param.locale).substr(0, 5); });

// Each CSV must equal the expected text byte for byte: a UTF-8 byte-order mark, then
// CRLF-terminated rows. Afterwards only the three outputs may remain in the folder.
TEST_P(ValesRelatorioLocaleTest, EachReportGoesToCsvAsTheLocalesSpreadsheetOpensIt) {
    const LocaleCase& c = GetParam();
    const QByteArray bom("\xEF\xBB\xBF");
    const struct {
        QStringList args;
        const char* csv;
    } runs[] = {
        {{"saldos", "--em", "2019-03-31", "-o", Path("saldos.csv")}, c.saldosCsv},
        {{"baixas", "--de", "2019-03-01", "--ate", "2019-03-31", "-o", Path("baixas.csv")}, c.baixasCsv},
        {{"cliente", "7", "--de", "2019-03-01", "--ate", "2019-03-31", "-o", Path("cliente.csv")},
         c.clienteCsv},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.args.join(u' ').toStdString());
        const Result result = Run(run.args, c.locale);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // The output path is always the last argument.
        EXPECT_EQ(QString::fromUtf8(Read(run.args.last())), QString::fromUtf8(bom + run.csv));
    }
    EXPECT_EQ(Left(), QStringList({"baixas.csv", "cliente.csv", "saldos.csv"}));
}

TEST_P(ValesRelatorioLocaleTest, EachReportGoesToPdfWithThePagesThePreviewSaves) {
    const LocaleCase& c = GetParam();
    // All three runs must succeed before any page is inspected.
    ASSERT_EQ(Run({"saldos", "--em", "2019-03-31", "-o", Path("saldos.pdf")}, c.locale).exitCode, 0);
    ASSERT_EQ(Run({"baixas", "--de", "2019-03-01", "--ate", "2019-03-31", "-o", Path("baixas.pdf")}, c.locale)
                  .exitCode,
              0);
    ASSERT_EQ(Run({"cliente", "7", "--de", "2019-03-01", "--ate", "2019-03-31", "-o", Path("cliente.pdf")},
                  c.locale)
                  .exitCode,
              0);

    const std::vector<PdfPage> saldos = ReadPdfWords(Path("saldos.pdf"));
    ASSERT_EQ(saldos.size(), 1u);
    // saldos prints on a single page of 210 by 297, within half a unit.
    EXPECT_NEAR(saldos[0].size.width(), 210, 0.5);
    EXPECT_NEAR(saldos[0].size.height(), 297, 0.5);
    // The title's date follows the locale: 31/03/2019 in pt_BR, 3/31/2019 in en_US.
    EXPECT_EQ(saldos[0].LineFrom(QStringLiteral("SALDOS")), QString::fromUtf8(c.title));
    EXPECT_EQ(saldos[0].LineFrom(QStringLiteral("LOJA")), "LOJA CENTRO");
    // Two customers have open vales on the date, 7 and 8.
    EXPECT_EQ(saldos[0].LineFrom(QStringLiteral("Quantidade")), "Quantidade de Clientes => 2");

    const std::vector<PdfPage> baixas = ReadPdfWords(Path("baixas.pdf"));
    ASSERT_EQ(baixas.size(), 1u);
    EXPECT_EQ(baixas[0].LineFrom(QStringLiteral("Divergências:")), "Divergências: 1");
    EXPECT_EQ(baixas[0].LineFrom(QStringLiteral("Falta")), "Falta saída no caixa");

    const std::vector<PdfPage> cliente = ReadPdfWords(Path("cliente.pdf"));
    ASSERT_EQ(cliente.size(), 1u);
    // Customer 7 has two entries in March, 101 and 102.
    EXPECT_EQ(cliente[0].LineFrom(QStringLiteral("Quantidade")), "Quantidade de Lançamentos => 2");
    EXPECT_EQ(Left(), QStringList({"baixas.pdf", "cliente.pdf", "saldos.pdf"}));
    // Written through a temporary file of the owner's alone, the report still gets a new file's permissions.
    QFile fresh(Path("fresh"));
    ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
    // The fresh file in the same folder shows the permissions a new file gets here, and saldos.pdf
    // must match them.
    EXPECT_EQ(QFileInfo(Path("saldos.pdf")).permissions(), fresh.permissions());
}

TEST_F(ValesRelatorioTest, HelpPrintsTheUsage) {
    const Result result = Run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    // The usage lists each report with its arguments, including the optional --em for saldos.
    EXPECT_TRUE(result.out.contains(QStringLiteral("vales-relatorio saldos  [--em AAAA-MM-DD] -o ARQUIVO")));
    EXPECT_TRUE(result.out.contains(QStringLiteral("vales-relatorio cliente CODIGO --de AAAA-MM-DD")));
}

// Every bad command line must exit with 2, name the problem on stderr, print nothing on stdout and
// create no file. 2019-02-30 matches the format but is rejected because February has no 30th.
TEST_F(ValesRelatorioTest, AWrongCallExitsWithTwoSaysWhatIsWrongAndWritesNothing) {
    const QString out = Path("x.pdf");
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{}, "falta o relatório"},
        {{"extrato", "-o", out}, "relatório desconhecido \"extrato\""},
        {{"saldos"}, "falta -o ARQUIVO"},
        {{"saldos", "-o"}, "-o: falta o valor"},
        {{"saldos", "-o", Path("x.txt")}, "deve terminar em .pdf ou .csv"},
        {{"saldos", "--em", "31/03/2019", "-o", out}, "--em: data inválida \"31/03/2019\""},
        {{"saldos", "--em", "2019-02-30", "-o", out}, "--em: data inválida"},
        {{"saldos", "--de", "2019-03-01", "-o", out}, "saldos: use --em"},
        {{"saldos", "--em", "2019-03-01", "--em", "2019-03-02", "-o", out}, "--em dado duas vezes"},
        {{"saldos", "-o", out, "--verbose"}, "opção desconhecida \"--verbose\""},
        {{"saldos", "-o", out, "demais"}, "argumento a mais \"demais\""},
        {{"baixas", "--ate", "2019-03-31", "-o", out}, "baixas: falta --de"},
        {{"baixas", "--de", "2019-03-01", "-o", out}, "baixas: falta --ate"},
        {{"baixas", "--em", "2019-03-01", "-o", out}, "baixas: use --de e --ate"},
        {{"cliente", "--de", "2019-03-01", "--ate", "2019-03-31", "-o", out}, "falta o CODIGO"},
        {{"cliente", "ANA", "--de", "2019-03-01", "--ate", "2019-03-31", "-o", out},
         "código de cliente inválido"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Result result = Run(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.says))) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_TRUE(Left().isEmpty()) << Left().join(u' ').toStdString();
}

TEST_F(ValesRelatorioTest, AnUnreachableServerExitsWithOneAndLeavesAnExistingFileAsItWas) {
    {
        QFile old(Path("saldos.pdf"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the report of last month");
    }
    // A port nothing listens on: the connection is refused at once.
    WriteIni(1);
    // One target already exists and one does not. A failed connection must neither overwrite the
    // first nor create the second.
    for (const char* name : {"saldos.pdf", "novo.csv"}) {
        SCOPED_TRACE(name);
        const Result result = Run({"saldos", "-o", Path(name)});
        EXPECT_EQ(result.exitCode, 1);
        // The error names the server taken from Admin.ini.
        EXPECT_TRUE(result.err.contains(QStringLiteral("127.0.0.1"))) << result.err.toStdString();
    }
    EXPECT_EQ(Read(Path("saldos.pdf")), "the report of last month");
    EXPECT_EQ(Left(), QStringList({"saldos.pdf"}));
}

TEST_F(ValesRelatorioTest, AFailingStatementExitsWithOneAndLeavesNoFile) {
    // Dropping caixa makes the baixas statement fail after the connection succeeds. The error must
    // name the table, and no output file may remain for either format.
    db.exec("DROP TABLE caixa");
    for (const char* name : {"baixas.pdf", "baixas.csv"}) {
        SCOPED_TRACE(name);
        const Result result = Run({"baixas", "--de", "2019-03-01", "--ate", "2019-03-31", "-o", Path(name)});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QStringLiteral("caixa"))) << result.err.toStdString();
    }
    EXPECT_TRUE(Left().isEmpty()) << Left().join(u' ').toStdString();
}

TEST_F(ValesRelatorioTest, AFolderThatCannotBeWrittenExitsWithOne) {
    // A file where the folder should be: no user, not even the administrator, can write into it.
    {
        QFile notAFolder(Path("arquivo"));
        ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    }
    // arquivo is a file, so neither output can be created inside it; sem-pasta does not exist at
    // all. All three runs must exit with 1 and the same message.
    for (const char* name : {"arquivo/saldos.pdf", "arquivo/saldos.csv", "sem-pasta/saldos.pdf"}) {
        SCOPED_TRACE(name);
        const Result result = Run({"saldos", "--em", "2019-03-31", "-o", Path(name)});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QStringLiteral("não foi possível gravar")))
            << result.err.toStdString();
    }
    // Only the file made here remains.
    EXPECT_EQ(Left(), QStringList({"arquivo"}));
}

} // namespace
