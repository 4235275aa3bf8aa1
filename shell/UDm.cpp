/*
 * Holds the program's single database connection and the data sets built on it, and opens that
 * connection from settings found beside the executable. The constructor only configures:
 * connection options, the configuracao table's declared fields and the Filial query.
 * DataModuleCreate, hooked to OnCreate, reads port, server and database from the LOCAL section,
 * installs the enciphered password and opens. The file also provides free helpers for the
 * password, memory trimming and decimal rounding.
 */
#include "shell/UDm.h"

#include "platform/sys/Cipher.h"
#include "platform/sys/CommandLine.h"
#include "platform/sys/IniFiles.h"
#include "platform/sys/ProcessMemory.h"
#include "platform/sys/Regional.h"
#include "platform/sys/SecretFile.h"
#include "platform/ui/Application.h"
#include "shell/DbPassword.h"

#include <algorithm>
#include <optional>
#include <vector>

// Null until something assigns it. The receipt report checks it before reaching for MyConnection1.
TDM* DM = nullptr;

// MyConnection1 is declared before tbConfiguracao and tbFilial, so it is constructed first and the
// .get() passed to them is not null. Reordering those declarations in the class would hand them a
// null connection.
TDM::TDM(QObject* owner)
    : TDataModule(owner, QStringLiteral("DM"))
    , MyConnection1(std::make_unique<TMyConnection>())
    , tbConfiguracao(std::make_unique<TMyTable>(QStringLiteral("DM"), QStringLiteral("tbConfiguracao"),
                                                MyConnection1.get()))
    , tbFilial(
          std::make_unique<TMyQuery>(QStringLiteral("DM"), QStringLiteral("tbFilial"), MyConnection1.get())) {
    MyConnection1->ConnectionTimeout = 120;
    MyConnection1->Pooling = true;
    MyConnection1->Username = QStringLiteral("root");
    MyConnection1->LoginPrompt = false;

    tbConfiguracao->TableName = QStringLiteral("configuracao");
    tbConfiguracaoControle = tbConfiguracao->AddField<TAutoIncField>("Controle");
    tbConfiguracaoNome = tbConfiguracao->AddField<TStringField>("Nome", 50);
    tbConfiguracaoEndereco = tbConfiguracao->AddField<TStringField>("Endereco", 50);
    tbConfiguracaoBairro = tbConfiguracao->AddField<TStringField>("Bairro", 40);
    tbConfiguracaoNumero = tbConfiguracao->AddField<TStringField>("Numero", 4);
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
    tbConfiguracaoemail02 = tbConfiguracao->AddField<TStringField>("email02", 50);
    tbConfiguracaonomeresponsavel = tbConfiguracao->AddField<TStringField>("nomeresponsavel", 50);
    tbConfiguracaonomefantasia = tbConfiguracao->AddField<TStringField>("nomefantasia", 50);

    tbFilial->SQL.SetText(QStringLiteral("Select * from Filial"));
    tbFilialCodigofilial = tbFilial->AddField<TIntegerField>("Codigofilial");
    tbFilialNomefilial = tbFilial->AddField<TStringField>("Nomefilial", 50);

    // Only hooks the opening step. Nothing connects until OnCreate fires and DataModuleCreate
    // runs.
    OnCreate = [this](TObject* sender) { DataModuleCreate(sender); };
}

TDM::~TDM() = default;

QString TDM::SettingsPath() {
    // For an executable in folder F, this is F's path followed by Admin.ini.
    return ExtractFilePath(ApplicationExeName()) + QStringLiteral("Admin.ini");
}

QString TDM::PasswordPath() {
    return QStringLiteral(VALES_DB_PASSWORD_FILE);
}

// When the file at path can be read, its bytes are sealed as the password. When ReadSecretFile
// returns nothing, the cipher built into the program is sealed instead.
SealedText DatabasePassword(const QString& path) {
    if (std::optional<std::vector<unsigned char>> own = ReadSecretFile(path)) {
        SealedText password = SealedText::FromEnciphered(*own);
        // Zeroes the read buffer once it is sealed, so the file's bytes do not linger in freed
        // memory.
        std::fill(own->begin(), own->end(), static_cast<unsigned char>(0));
        return password;
    }
    return SealedText::FromEnciphered(kDbPasswordCipher);
}

void TDM::DataModuleCreate(TObject* Sender) {
    (void)Sender;
    // Missing keys give port 0 and an empty server and database, and the connection is still
    // attempted with them.
    const TIniFile ini(SettingsPath());
    const int porta = ini.ReadInteger(QStringLiteral("LOCAL"), QStringLiteral("PORTA"), 0);
    const QString servidor = ini.ReadString(QStringLiteral("LOCAL"), QStringLiteral("SERVIDOR"), QString());
    const QString banco = ini.ReadString(QStringLiteral("LOCAL"), QStringLiteral("BANCO"), QString());

    // Closing first makes the following Open use the new port, server, database and password.
    MyConnection1->Close();
    MyConnection1->Port = porta;
    MyConnection1->Server = servidor;
    MyConnection1->Database = banco;
    // The password stays enciphered until the moment it is needed.
    MyConnection1->Password = DatabasePassword(PasswordPath());
    MyConnection1->Open();
}

void TrimAppMemorySize() {
    try {
        HANDLE MainHandle = OpenProcess(PROCESS_ALL_ACCESS, false, GetCurrentProcessId());
        // Passing (SIZE_T)-1 for both sizes asks Windows to remove as many pages as possible from
        // the process's working set.
        SetProcessWorkingSetSize(MainHandle, static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
        CloseHandle(MainHandle);
    } catch (...) {
        // Trimming is a courtesy to the system: nothing of it is ever reported.
    }
    // Runs whether or not the trimming succeeded.
    Application->ProcessMessages();
}

double Round2(double rNumero, int iDesc) {
    // What "%10.<iDesc>f" writes, read back: the width and the separator do not change the value.
    const QString sFormat = FormatFixed(rNumero, iDesc, 10);
    // Parsing the fixed-point text back gives the rounded number: 1234.5678 with iDesc 2 is
    // written as 1234.57 and read back as 1234.57.
    return StrToFloat(sFormat);
}
