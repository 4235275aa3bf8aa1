// vales-relatorio: one report written to a file, with no window, for month-end scripts. It reads the same
// Admin.ini beside it and logs in as the voucher program does.
//
//   exit 0: the file is written; 2: a wrong call (what is wrong goes to standard error); 1: a database or
//   file error (its message goes to standard error). A run that fails leaves no file behind, and an
//   existing file is replaced only by a complete one.

#include "platform/report/CsvExport.h"
#include "platform/report/QuickRpt.h"
#include "platform/sys/CommandLine.h"
#include "platform/sys/Regional.h"
#include "platform/ui/Application.h"
#include "platform/ui/Translations.h"
#include "reports/URptBaixasPeriodo.h"
#include "reports/URptCobrancaGeral1.h"
#include "reports/URptSaldosAberto.h"
#include "shell/UDm.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// Exit statuses: kWrongCall for any WrongCall thrown while parsing the arguments, kFailed for any
// other std::exception thrown by Run.
constexpr int kWrongCall = 2;
constexpr int kFailed = 1;

const char* const kUsage =
    "Uso:\n"
    "  vales-relatorio saldos  [--em AAAA-MM-DD] -o ARQUIVO\n"
    "  vales-relatorio baixas  --de AAAA-MM-DD --ate AAAA-MM-DD -o ARQUIVO\n"
    "  vales-relatorio cliente CODIGO --de AAAA-MM-DD --ate AAAA-MM-DD -o ARQUIVO\n"
    "\n"
    "saldos: os saldos de vales em aberto no dia (hoje sem --em).\n"
    "baixas: as baixas do periodo conferidas com o caixa.\n"
    "cliente: os vales do cliente no periodo.\n"
    "ARQUIVO terminado em .pdf recebe as paginas do relatorio; em .csv, as linhas, separadas como a\n"
    "planilha do usuario as abre.\n";

// A call the program cannot run: exit 2 with the reason.
class WrongCall : public std::runtime_error {
public:
    // The reason is stored as UTF-8 via toStdString, and main turns it back with fromStdString, so
    // accented messages print intact. main catches it only around ParseCall.
    explicit WrongCall(const QString& reason)
        : std::runtime_error(reason.toStdString()) {}
};

// Holds the parsed arguments; an option that was not given stays empty. After ParseCall returns:
// cliente is set only for "cliente", em only for "saldos", de and ate for both other reports, and
// output is non-empty with a .pdf or .csv suffix.
struct Call {
    QString report;
    std::optional<double> cliente;
    std::optional<QDate> em;
    std::optional<QDate> de;
    std::optional<QDate> ate;
    QString output;
};

// Needs both tests: the pattern rejects any text not shaped as four, two and two digits, and
// isValid rejects impossible days. For example, "2024-02-30" fits the pattern but is no valid
// date, so it throws "--de: data inválida".
QDate ParseDay(const QString& option, const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!shape.match(text).hasMatch() || !day.isValid())
        throw WrongCall(option + QStringLiteral(": data inválida \"") + text +
                        QStringLiteral("\" (use AAAA-MM-DD)"));
    return day;
}

Call ParseCall(const QStringList& args) {
    if (args.isEmpty())
        throw WrongCall(QStringLiteral("falta o relatório (saldos, baixas ou cliente)"));
    Call call;
    call.report = args[0];
    if (call.report != QLatin1String("saldos") && call.report != QLatin1String("baixas") &&
        call.report != QLatin1String("cliente"))
        throw WrongCall(QStringLiteral("relatório desconhecido \"") + call.report +
                        QStringLiteral("\" (saldos, baixas ou cliente)"));
    // Options may come in any order and are checked against each other only after the loop. Index
    // 0 is the report name, so the loop starts at 1.
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                throw WrongCall(arg + QStringLiteral(": falta o valor"));
            // Advancing i here consumes the value, so the loop does not examine it again as an
            // argument. Any text is taken as the value, even one starting with '-'.
            return args[++i];
        };
        // Maps the three date options to their fields, so the duplicate test and the date parsing
        // are shared.
        std::optional<QDate>* day = arg == QLatin1String("--em")    ? &call.em
                                    : arg == QLatin1String("--de")  ? &call.de
                                    : arg == QLatin1String("--ate") ? &call.ate
                                                                    : nullptr;
        if (day) {
            // A repeated date option is rejected rather than silently overwriting the first value.
            if (*day)
                throw WrongCall(arg + QStringLiteral(" dado duas vezes"));
            *day = ParseDay(arg, value());
        } else if (arg == QLatin1String("-o")) {
            if (!call.output.isEmpty())
                throw WrongCall(QStringLiteral("-o dado duas vezes"));
            call.output = value();
            // Catches an explicit empty argument such as -o "", which would otherwise look the
            // same as -o never given.
            if (call.output.isEmpty())
                throw WrongCall(QStringLiteral("-o: o nome do arquivo está vazio"));
        } else if (arg.startsWith(u'-') && arg.size() > 1 && !arg[1].isDigit()) {
            throw WrongCall(QStringLiteral("opção desconhecida \"") + arg + u'"');
        } else if (call.report == QLatin1String("cliente") && !call.cliente) {
            bool ok = false;
            const double codigo = arg.toDouble(&ok);
            if (!ok)
                throw WrongCall(QStringLiteral("código de cliente inválido \"") + arg + u'"');
            call.cliente = codigo;
        } else {
            throw WrongCall(QStringLiteral("argumento a mais \"") + arg + u'"');
        }
    }

    // These checks run after the loop, so "--ate X --de Y" and "--de Y --ate X" are equivalent.
    const bool saldos = call.report == QLatin1String("saldos");
    if (call.report == QLatin1String("cliente") && !call.cliente)
        throw WrongCall(QStringLiteral("cliente: falta o CODIGO do cliente"));
    if (saldos && (call.de || call.ate))
        throw WrongCall(QStringLiteral("saldos: use --em, não --de nem --ate"));
    if (!saldos && call.em)
        throw WrongCall(call.report + QStringLiteral(": use --de e --ate, não --em"));
    if (!saldos && !call.de)
        throw WrongCall(call.report + QStringLiteral(": falta --de"));
    if (!saldos && !call.ate)
        throw WrongCall(call.report + QStringLiteral(": falta --ate"));
    if (call.output.isEmpty())
        throw WrongCall(QStringLiteral("falta -o ARQUIVO"));
    // The suffix is lowercased, so "saida.PDF" is accepted. Run repeats the same test to choose
    // the format.
    const QString suffix = QFileInfo(call.output).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("csv"))
        throw WrongCall(QStringLiteral("-o: o arquivo deve terminar em .pdf ou .csv"));
    return call;
}

// Writes the file through a temporary one beside it, renamed over the target only when complete.
class OutputFile {
public:
    // Stores an absolute path, so the temporary file and the error messages refer to the target's
    // own directory.
    explicit OutputFile(const QString& path)
        : path_(QFileInfo(path).absoluteFilePath()) {}

    void WritePdf(BandedReport& report) {
        // The temporary file goes in the target's directory, so the rename stays on one
        // filesystem. It is still auto-removed, so if SaveToPdf or the rename throws, no partial
        // file is left.
        QTemporaryFile temporary(QFileInfo(path_).absolutePath() +
                                 QStringLiteral("/.vales-relatorio-XXXXXX.pdf"));
        if (!temporary.open())
            throw std::runtime_error(CannotWrite(temporary.errorString()));
        // Closed before the report is saved, since the report writes the file by its name.
        temporary.close();
        report.SaveToPdf(temporary.fileName());
        // The temporary file is the owner's alone; the report gets the permissions a new file gets.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(QFile::encodeName(temporary.fileName()).constData(), 0666 & ~mask);
        // The writer replaced the file's contents; renaming keeps an existing target whole until then.
        if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                        QFile::encodeName(path_).constData()) != 0)
            throw std::runtime_error(CannotWrite(QString::fromLocal8Bit(std::strerror(errno))));
        // Only after the rename succeeds is auto-removal turned off, so the temporary object's
        // destructor no longer acts on the file.
        temporary.setAutoRemove(false);
    }

    void WriteBytes(const QByteArray& bytes) {
        // QSaveFile writes beside the target and replaces it only on commit. A short write or a
        // failed commit throws, and the existing file is left untouched.
        QSaveFile file(path_);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw std::runtime_error(CannotWrite(file.errorString()));
    }

private:
    std::string CannotWrite(const QString& reason) const {
        return (QStringLiteral("não foi possível gravar ") + QDir::toNativeSeparators(path_) +
                QStringLiteral(": ") + reason)
            .toStdString();
    }

    QString path_;
};

void Run(const Call& call) {
    // The data module logs in as the voucher program does; its password never leaves it.
    auto dm = std::make_unique<TDM>(nullptr);
    // The global DM is set before DataModuleCreate and before any report is built, so code that
    // reaches the data module through the global uses this one. The unique_ptr deletes it when Run
    // returns.
    DM = dm.get();
    dm->DataModuleCreate(nullptr);

    OutputFile output(call.output);
    // ParseCall guarantees the suffix is either pdf or csv, so anything other than pdf means CSV.
    const bool pdf = QFileInfo(call.output).suffix().toLower() == QLatin1String("pdf");
    if (call.report == QLatin1String("saldos")) {
        TRptSaldosAberto report(nullptr);
        report.FormCreate(nullptr);
        // Without --em, the balances are computed as of the current date.
        report.SetDataSaldo(DateTimeFromQDate(call.em.value_or(QDate::currentDate())));
        report.Saldos->Open();
        // Returns the void call, ending the branch, so the CSV export below runs only for .csv
        // files.
        if (pdf)
            return output.WritePdf(*report.QuickRep1);
        output.WriteBytes(
            CsvOf(*report.Saldos, {{QStringLiteral("Código"), report.Saldoscodigocliente, CsvKind::Number},
                                   {QStringLiteral("Nome"), report.Saldosnome, CsvKind::Text},
                                   {QStringLiteral("Vales em aberto"), report.Saldosabertos, CsvKind::Number},
                                   {QStringLiteral("Mais antigo"), report.Saldosmaisantigo, CsvKind::Date},
                                   {QStringLiteral("Créditos"), report.Saldoscreditos, CsvKind::Amount},
                                   {QStringLiteral("Débitos"), report.Saldosdebitos, CsvKind::Amount},
                                   {QStringLiteral("Saldo"), report.Saldossaldo, CsvKind::Amount}}));
    } else if (call.report == QLatin1String("baixas")) {
        TRptBaixasPeriodo report(nullptr);
        report.FormCreate(nullptr);
        report.SetPeriodo(DateTimeFromQDate(*call.de), DateTimeFromQDate(*call.ate));
        report.Baixas->Open();
        if (pdf)
            return output.WritePdf(*report.QuickRep1);
        // The totals of each day are left out: a spreadsheet sums the lines itself.
        output.WriteBytes(CsvOf(*report.Baixas,
                                {{QStringLiteral("Data"), report.Baixasdata, CsvKind::Date},
                                 {QStringLiteral("Hora"), report.Baixashora, CsvKind::Text},
                                 {QStringLiteral("Nº Vale"), report.Baixascodigonota, CsvKind::Number},
                                 {QStringLiteral("Código"), report.Baixascodigocliente, CsvKind::Number},
                                 {QStringLiteral("Nome"), report.Baixasnome, CsvKind::Text},
                                 {QStringLiteral("Valor"), report.Baixasvalor, CsvKind::Amount},
                                 {QStringLiteral("Operador"), report.Baixasusuario, CsvKind::Text},
                                 {QStringLiteral("Conferência"), report.Baixasconferencia, CsvKind::Text}},
                                [&] { return report.Baixaslinha->AsFloat() == 0; }));
    } else {
        TRptCobrancaGeral report(nullptr);
        report.FormCreate(nullptr);
        // Closed first so that the parameters set next take effect when the query is opened below.
        report.CobrancaGeral->Close();
        // The client code was parsed as a double, so it is bound as a float.
        report.CobrancaGeral->ParamByName(QStringLiteral("MCliente"))->SetAsFloat(*call.cliente);
        report.CobrancaGeral->ParamByName(QStringLiteral("DataI"))->SetAsDate(DateTimeFromQDate(*call.de));
        report.CobrancaGeral->ParamByName(QStringLiteral("DataF"))->SetAsDate(DateTimeFromQDate(*call.ate));
        // The caption, which shows the period in the user's date format, appears only in the PDF;
        // the CSV has no title.
        report.QRLabel1->Caption = QStringLiteral("Relatório de Vales Por Cliente no Período: ") +
                                   DateToStr(DateTimeFromQDate(*call.de)) + QStringLiteral(" à ") +
                                   DateToStr(DateTimeFromQDate(*call.ate));
        report.CobrancaGeral->Open();
        if (pdf)
            return output.WritePdf(*report.QuickRep1);
        // The columns as the report prints them: its "Emissão" is the payment date.
        output.WriteBytes(
            CsvOf(*report.CobrancaGeral,
                  {{QStringLiteral("Nome do Cliente"), report.CobrancaGeralnomecliente, CsvKind::Text},
                   {QStringLiteral("Nº Nota"), report.CobrancaGeralcodigonota, CsvKind::Number},
                   {QStringLiteral("Emissão"), report.CobrancaGeraldatapago, CsvKind::Date},
                   {QStringLiteral("Credito R$"), report.CobrancaGeralcredito, CsvKind::Amount},
                   {QStringLiteral("Debito R$"), report.CobrancaGeraldebito, CsvKind::Amount}}));
    }
}

void PrintError(const QString& text) {
    // toLocal8Bit encodes the message for the user's terminal.
    std::fprintf(stderr, "vales-relatorio: %s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv) {
    InitCommandLine(argc, argv);
    QStringList args;
    for (int i = 1; i <= ParamCount(); ++i)
        args << ParamStr(i);
    // --help or -h anywhere wins over every other argument, even invalid ones, and exits 0 with
    // the usage text on standard output.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Call call;
    try {
        // The arguments are parsed before Qt starts, so a wrong call exits 2 without creating the
        // application.
        call = ParseCall(args);
    } catch (const WrongCall& wrong) {
        PrintError(QString::fromStdString(wrong.what()));
        std::fputs(kUsage, stderr);
        return kWrongCall;
    }

    // No window is ever shown: the pages are laid out and written without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char fallbackName[] = "vales-relatorio";
    // Qt receives only the program name, so no report argument can be taken as a Qt option. The
    // fallback name covers an empty argv.
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    // The Qt application lives in main's scope, so that it is gone before the program's globals are.
    QApplication qtApplication(qtArgc, qtArgv);
    Application->Initialize(qtArgc, qtArgv);
    // Whatever Qt itself says (a printer's or a file's error) in the user's language, as the program does.
    InstallQtTranslations();
    try {
        // Every error from the database, the report or the file ends here with status 1. Because
        // the target is replaced only by the final rename or commit, a failed run leaves no output
        // file.
        Run(call);
    } catch (const std::exception& error) {
        PrintError(QString::fromStdString(error.what()));
        return kFailed;
    }
    return 0;
}
