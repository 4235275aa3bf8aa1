#pragma once
// The period report as the operator reaches it: the data module on a database of its own, the main window,
// and its menu entry bound as the program binds it. A test acts inside the options dialog through the
// application's modal hook; the preview window it opens hands its pages to the test and is closed.

#include "app/EntryPoints.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportHooks.h"
#include "platform/sys/Regional.h"
#include "reports/UOpContasReceberInd.h"
#include "reports/URptCobrancaGeral1.h"
#include "tests/support/DataModuleFixture.h"
#include "vouchers/UVales.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline const QLocale kEnUs(QLocale::English, QLocale::UnitedStates);
inline const QLocale kPtBr(QLocale::Portuguese, QLocale::Brazil);

class ReportsTest : public DataModuleTest {
protected:
    // One row of `vales`; an empty optional is NULL.
    struct Vale {
        double nota = 1;
        double cliente = 1;
        QString nome = QStringLiteral("CLIENTE");
        std::optional<QDate> data = QDate(2019, 3, 10);
        std::optional<QDate> pago = std::nullopt;
        std::optional<double> credito = 10;
        std::optional<double> debito = std::nullopt;
    };

    // Under the locale `locale` unless a test sets another before SetUp.
    explicit ReportsTest(const QLocale& locale = kPtBr)
        : format_(std::make_unique<ScopedFormatSettings>(locale)) {}

    void SetUp() override {
        DataModuleTest::SetUp();
        window_ = std::make_unique<TFrmVales>(nullptr);
        FrmVales = window_.get();
        FrmVales->DoCreate();
        BindEntryPoints(FrmVales);
        sent.clear();
    }

    void TearDown() override {
        window_.reset();
        FrmVales = nullptr;
        DataModuleTest::TearDown();
    }

    // A text as a literal of the test's own statements: its Latin-1 bytes in hex.
    static std::string Text(const QString& text) {
        return "X'" + text.toLatin1().toHex().toStdString() + "'";
    }
    static std::string Number(std::optional<double> value) {
        return value ? QString::number(*value, 'f', 2).toStdString() : std::string("NULL");
    }
    static std::string Day(std::optional<QDate> day) {
        return day ? "'" + day->toString(Qt::ISODate).toStdString() + "'" : std::string("NULL");
    }

    void AddVale(const Vale& v) {
        db.exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, data, datapago, credito, debito, "
                "baixado) VALUES (" +
                Number(v.nota) + ", " + Number(v.cliente) + ", " + Text(v.nome) + ", " + Day(v.data) + ", " +
                Day(v.pago) + ", " + Number(v.credito) + ", " + Number(v.debito) + ", 'N')");
    }
    void AddCliente(double codigo, const QString& nome) {
        db.exec("INSERT INTO cliente (CodigoCliente, Nome) VALUES (" + Number(codigo) + ", " + Text(nome) +
                ")");
    }
    void AddStore(const QString& nome) {
        db.exec("INSERT INTO configuracao (Nome) VALUES (" + Text(nome) + ")");
    }

    // Opens the dialog from the menu and runs `act` inside it. Every preview the run opens gives its pages
    // to `previews` and is closed again (or handed to `inPreview` first).
    void OpenDialog(const std::function<void(TOpOpContasReceberInd&)>& act,
                    const std::function<void(ReportPreviewWindow&)>& inPreview = {}) {
        const ReportHooks::ScopedPreviewShownHook previewHook([&](ReportPreviewWindow& window) {
            previews.push_back(window.Pages());
            if (inPreview)
                inPreview(window);
            window.close();
        });
        const ScopedModalHook modal([&](TForm& form) {
            auto* dialog = dynamic_cast<TOpOpContasReceberInd*>(&form);
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        FrmVales->ValesIndividualnoPeriodo1->Click();
    }

    // Opens a report's options dialog of kind `Dialog` from its menu entry and runs `act` inside it; the
    // previews it opens are handled as OpenDialog does.
    template <class Dialog>
    void OpenFromMenu(TMenuItem* entry, const std::function<void(Dialog&)>& act,
                      const std::function<void(ReportPreviewWindow&)>& inPreview = {}) {
        const ReportHooks::ScopedPreviewShownHook previewHook([&](ReportPreviewWindow& window) {
            previews.push_back(window.Pages());
            if (inPreview)
                inPreview(window);
            window.close();
        });
        const ScopedModalHook modal([&](TForm& form) {
            auto* dialog = dynamic_cast<Dialog*>(&form);
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        entry->Click();
    }

    // The report for the customer first in name order and the period, printed with "&Imprime".
    PageModel Print(QDate from, QDate to) {
        previews.clear();
        OpenDialog([&](TOpOpContasReceberInd& d) {
            d.DTI->Date = DateTimeFromQDate(from);
            d.DTF->Date = DateTimeFromQDate(to);
            d.BitBtn1->Click();
        });
        if (previews.size() != 1) {
            ADD_FAILURE() << previews.size() << " previews";
            return {};
        }
        return previews.front();
    }

    // Every text the control printed on the page, top to bottom.
    static QStringList TextsOf(const Page& page, const char* control) {
        QStringList out;
        for (const PageText* t : page.TextsOf(QLatin1String(control)))
            out << t->text;
        return out;
    }
    static QString TextOf(const Page& page, const char* control) {
        const PageText* t = page.FindText(QLatin1String(control));
        return t ? t->text : QStringLiteral("<none>");
    }

    std::vector<PageModel> previews;

private:
    std::unique_ptr<ScopedFormatSettings> format_;
    std::unique_ptr<TFrmVales> window_;
};
