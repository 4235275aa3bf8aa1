// What the server receives when the operator types hostile text: read back from the server's own general
// log, every search statement is its fixed text around exactly one string literal, and that literal, read as
// the server reads literals, holds the operator's text and nothing else.

#include "tests/vouchers/ValesFixture.h"

#include "platform/sys/SysUtils.h"

#include <mysql.h>

namespace {

// Reads the string literal at the start of `text` as the server does (backslash escapes on): returns its
// value and sets `end` past the closing quote; `end` stays -1 when the literal never closes.
QString ReadLiteral(const QString& text, qsizetype& end) {
    end = -1;
    if (!text.startsWith(u'\''))
        return {};
    QString value;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar e = text[++i];
            value += e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e == u'0' ? QChar(u'\0') : e;
        } else if (c == u'\'') {
            if (i + 1 < text.size() && text[i + 1] == u'\'') {
                value += u'\'';
                ++i;
            } else {
                end = i + 1;
                return value;
            }
        } else {
            value += c;
        }
    }
    return value;
}

class StatementLogTest : public ValesTest {
protected:
    void SetUp() override {
        ValesTest::SetUp();
        db.exec("SET GLOBAL log_output = 'TABLE'");
        db.exec("SET GLOBAL general_log = 1");
    }
    void TearDown() override {
        db.exec("SET GLOBAL general_log = 0");
        db.exec("SET GLOBAL log_output = 'FILE'");
        ValesTest::TearDown();
    }

    // The statements this window's connection sent since the log was last emptied.
    QStringList Logged() {
        const unsigned long id = mysql_thread_id(DM->MyConnection1->Handle());
        QStringList out;
        for (const auto& row : db.rows("SELECT CONVERT(argument USING utf8mb4) FROM mysql.general_log WHERE "
                                       "command_type = 'Query' AND thread_id = " +
                                       std::to_string(id) + " ORDER BY event_time"))
            out << QString::fromStdString(row[0].value_or(""));
        return out;
    }
};

TEST_F(StatementLogTest, OperatorTextReachesTheServerOnlyAsTheOneLiteralOfItsSearch) {
    struct SearchCase {
        TSpeedButton* button;
        QString prefix; // up to the literal
        QString wildcard;
        QString suffix; // after the literal
    };
    const SearchCase searches[] = {
        {FrmVales->SpeedButton1, "SELECT * FROM Vales WHERE Codigocliente LIKE(", "",
         ") ORDER BY CODIGOCLIENTE"},
        {FrmVales->SpeedButton3, "SELECT * FROM Vales WHERE NOMEcliente LIKE(", "%",
         ") ORDER BY NomeCliente"},
        {FrmVales->SpeedButton6, "SELECT * FROM Vales WHERE Codigonota LIKE(", "", ") ORDER BY Codigonota"},
    };
    const QString texts[] = {
        QStringLiteral("O'BRIEN"),
        QStringLiteral("x'); DROP TABLE vales; -- "),
        QStringLiteral("%' OR '1'='1"),
        QStringLiteral("ends with a backslash\\"),
        QStringLiteral("\\'; SELECT 1; #"),
        QStringLiteral("\\\\' OR 1=1 /*"),
        QStringLiteral("\"double\" `back` ;"),
        QStringLiteral("linha\nnova\ttab"),
        QStringLiteral("JOSÉ ÁVILA ÇÃO Ω"),
        QString(3000, u'\''),
    };
    for (const SearchCase& s : searches) {
        for (const QString& text : texts) {
            SCOPED_TRACE(s.prefix.toStdString() + " / " + text.left(40).toStdString());
            db.exec("TRUNCATE TABLE mysql.general_log");
            Search(s.button, text);
            QString statement;
            for (const QString& logged : Logged())
                if (logged.startsWith(QStringLiteral("SELECT * FROM Vales WHERE")))
                    statement = logged;
            ASSERT_TRUE(statement.startsWith(s.prefix)) << statement.left(200).toStdString();
            ASSERT_TRUE(statement.endsWith(s.suffix)) << statement.right(200).toStdString();
            const QString middle =
                statement.mid(s.prefix.size(), statement.size() - s.prefix.size() - s.suffix.size());
            qsizetype end = -1;
            const QString value = ReadLiteral(middle, end);
            ASSERT_GT(end, 0) << "the literal never closes";
            // Only a collation may follow the literal, nothing the text could have brought in.
            const QString rest = middle.mid(end);
            EXPECT_TRUE(rest.isEmpty() || rest == QStringLiteral(" COLLATE utf8mb4_general_ci"))
                << rest.toStdString();
            // The pattern the server gets: the text as typed, a backslash standing for itself.
            // As the edit holds it: the edit turns what is typed into upper case.
            QString pattern = Trim(FrmVales->edtLocalizar->Text());
            pattern.replace(u'\\', QStringLiteral("\\\\"));
            EXPECT_EQ(value, pattern + s.wildcard);
        }
    }
    EXPECT_EQ(*db.value("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                        "TABLE_NAME = 'vales'"),
              "1");
}

} // namespace
