// The client-side order of a data set: text in the order of the user's language, under the regional
// settings in force, on rows read from the server.

#include "tests/data/DataFixture.h"

#include "platform/sys/Regional.h"

#include <QLocale>

#include <string>
#include <vector>

namespace {

using Listing = std::vector<std::string>;

const QLocale kPtBr(QLocale::Portuguese, QLocale::Brazil);
const QLocale kEnUs(QLocale::English, QLocale::UnitedStates);
const QLocale kSvSe(QLocale::Swedish, QLocale::Sweden);

class ClientOrderTest : public DataTest {
protected:
    void SetUp() override {
        // Inserted out of note order, so that the physical order is neither the statement's nor the names'.
        db.exec(
            "INSERT INTO vales (codigonota, nomecliente, credito) VALUES "
            "(13, 'ÉRICA', 70), (1, 'ZULMIRA', 20), (9, 'ANA', 90), (2, 'ÉRICA', 50), (3, 'beatriz', 30), "
            "(4, 'ÁLVARO', 50), (5, 'ANA', 10), (6, NULL, 40), (7, 'JOSÉ', 30), (8, 'BRUNO', 20), "
            "(10, 'JOSE', 30), (11, 'ana', 50), (12, 'JOSEFA', 60), (14, NULL, 20), (15, 'ÖRJAN', 60)");
    }

    std::unique_ptr<TMyQuery> Vales(const QString& serverOrder) {
        auto q =
            Query("SELECT controle, codigonota, nomecliente, credito FROM vales ORDER BY " + serverOrder);
        q->AddField<TIntegerField>("controle");
        q->AddField<TFloatField>("codigonota");
        q->AddField<TStringField>("nomecliente", 50);
        q->AddField<TFloatField>("credito");
        return q;
    }

    // The rows in display order, as "note:name".
    static Listing Rows(TMyQuery& q) {
        Listing out;
        for (q.First(); !q.Eof(); q.Next())
            out.push_back(
                (q.FieldByName("codigonota")->AsString() + u':' + q.FieldByName("nomecliente")->AsString())
                    .toStdString());
        return out;
    }
};

TEST_F(ClientOrderTest, NamesFollowTheLanguageOfTheRegionalSettings) {
    struct Case {
        const char* serverOrder;
        const char* index;
        Listing expected;
    };
    // Accents weigh less than letters, lower case sorts with its letter (just before its upper case), rows
    // equal in the whole order keep the server's order, nulls come first (last when descending).
    const Case cases[] = {
        {"codigonota",
         "nomecliente",
         {"6:", "14:", "4:ÁLVARO", "11:ana", "5:ANA", "9:ANA", "3:beatriz", "8:BRUNO", "2:ÉRICA", "13:ÉRICA",
          "10:JOSE", "7:JOSÉ", "12:JOSEFA", "15:ÖRJAN", "1:ZULMIRA"}},
        {"codigonota DESC",
         "nomecliente",
         {"14:", "6:", "4:ÁLVARO", "11:ana", "9:ANA", "5:ANA", "3:beatriz", "8:BRUNO", "13:ÉRICA", "2:ÉRICA",
          "10:JOSE", "7:JOSÉ", "12:JOSEFA", "15:ÖRJAN", "1:ZULMIRA"}},
        {"codigonota",
         "nomecliente DESC",
         {"1:ZULMIRA", "15:ÖRJAN", "12:JOSEFA", "7:JOSÉ", "10:JOSE", "2:ÉRICA", "13:ÉRICA", "8:BRUNO",
          "3:beatriz", "5:ANA", "9:ANA", "11:ana", "4:ÁLVARO", "6:", "14:"}},
        {"codigonota",
         "nomecliente DESC;credito DESC",
         {"1:ZULMIRA", "15:ÖRJAN", "12:JOSEFA", "7:JOSÉ", "10:JOSE", "13:ÉRICA", "2:ÉRICA", "8:BRUNO",
          "3:beatriz", "9:ANA", "5:ANA", "11:ana", "4:ÁLVARO", "6:", "14:"}},
        {"codigonota",
         "credito;nomecliente",
         {"5:ANA", "14:", "8:BRUNO", "1:ZULMIRA", "3:beatriz", "10:JOSE", "7:JOSÉ", "6:", "4:ÁLVARO",
          "11:ana", "2:ÉRICA", "12:JOSEFA", "15:ÖRJAN", "13:ÉRICA", "9:ANA"}},
        {"codigonota DESC",
         "credito DESC;nomecliente DESC",
         {"9:ANA", "13:ÉRICA", "15:ÖRJAN", "12:JOSEFA", "2:ÉRICA", "11:ana", "4:ÁLVARO", "6:", "7:JOSÉ",
          "10:JOSE", "3:beatriz", "1:ZULMIRA", "8:BRUNO", "14:", "5:ANA"}},
    };
    for (const QLocale& locale : {kPtBr, kEnUs}) {
        const ScopedFormatSettings settings(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " ORDER BY " + c.serverOrder + ", index " + c.index);
            auto q = Vales(c.serverOrder);
            q->SetIndexFieldNames(c.index);
            q->Open();
            EXPECT_EQ(Rows(*q), c.expected);

            // Ordering an open data set gives the same as opening it ordered.
            auto reordered = Vales(c.serverOrder);
            reordered->Open();
            reordered->SetIndexFieldNames(c.index);
            EXPECT_EQ(Rows(*reordered), c.expected);
        }
    }
}

TEST_F(ClientOrderTest, TheOrderIsTheLanguagesOwnNotAFixedOne) {
    // Swedish puts Ö after Z.
    const ScopedFormatSettings settings(kSvSe);
    auto q = Vales("codigonota");
    q->SetIndexFieldNames("nomecliente");
    q->Open();
    EXPECT_EQ(Rows(*q),
              (Listing{"6:", "14:", "4:ÁLVARO", "11:ana", "5:ANA", "9:ANA", "3:beatriz", "8:BRUNO", "2:ÉRICA",
                       "13:ÉRICA", "10:JOSE", "7:JOSÉ", "12:JOSEFA", "1:ZULMIRA", "15:ÖRJAN"}));
}

TEST_F(ClientOrderTest, APostedRowGoesWhereTheLanguagePutsIt) {
    const ScopedFormatSettings settings(kPtBr);
    auto q = Vales("codigonota");
    q->SetIndexFieldNames("nomecliente");
    q->Open();

    q->Last(); // ZULMIRA
    q->Edit();
    q->FieldByName("nomecliente")->SetAsString("ágata");
    q->Post();
    EXPECT_EQ(q->FieldByName("codigonota")->AsInteger(), 1);
    EXPECT_EQ(q->RecNo(), 3); // after the two nulls, before ÁLVARO

    q->Append();
    q->FieldByName("codigonota")->SetAsFloat(16);
    q->FieldByName("nomecliente")->SetAsString("Éder");
    q->Post();
    EXPECT_EQ(q->FieldByName("nomecliente")->AsString(), "Éder");
    EXPECT_EQ(q->RecNo(), 10); // after BRUNO, before ÉRICA

    // Where the posts put the rows is where a full ordering puts them.
    const Listing posted = Rows(*q);
    q->SetIndexFieldNames("");
    q->SetIndexFieldNames("nomecliente");
    EXPECT_EQ(Rows(*q), posted);
}

TEST_F(ClientOrderTest, ReorderingAfterADeleteLeavesTheDeletedRowOut) {
    const ScopedFormatSettings settings(kPtBr);
    auto q = Vales("codigonota");
    q->Open();
    q->SetRecNo(4); // note 4, ÁLVARO
    q->Delete();
    q->SetIndexFieldNames("nomecliente");
    EXPECT_EQ(Rows(*q), (Listing{"6:", "14:", "11:ana", "5:ANA", "9:ANA", "3:beatriz", "8:BRUNO", "2:ÉRICA",
                                 "13:ÉRICA", "10:JOSE", "7:JOSÉ", "12:JOSEFA", "15:ÖRJAN", "1:ZULMIRA"}));
    q->SetIndexFieldNames("");
    EXPECT_EQ(Rows(*q), (Listing{"1:ZULMIRA", "2:ÉRICA", "3:beatriz", "5:ANA", "6:", "7:JOSÉ", "8:BRUNO",
                                 "9:ANA", "10:JOSE", "11:ana", "12:JOSEFA", "13:ÉRICA", "14:", "15:ÖRJAN"}));
}

// Run by a test entry of its own with the process's locale set from the environment, as the shop's
// desktop sets it: no regional settings are replaced here.
class SystemLocaleOrderTest : public ClientOrderTest {};

TEST_F(SystemLocaleOrderTest, NamesFollowTheLocaleOfTheEnvironment) {
    ASSERT_EQ(QLocale::system().collation().name().toStdString(), "pt_BR") << "run with LC_ALL=pt_BR.UTF-8";
    auto q = Vales("codigonota");
    q->SetIndexFieldNames("nomecliente");
    q->Open();
    EXPECT_EQ(Rows(*q),
              (Listing{"6:", "14:", "4:ÁLVARO", "11:ana", "5:ANA", "9:ANA", "3:beatriz", "8:BRUNO", "2:ÉRICA",
                       "13:ÉRICA", "10:JOSE", "7:JOSÉ", "12:JOSEFA", "15:ÖRJAN", "1:ZULMIRA"}));
}

} // namespace
