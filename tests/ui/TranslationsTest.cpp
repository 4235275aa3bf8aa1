// Qt's own dialogs and buttons in the user's language, through the real widgets.

#include "platform/ui/Translations.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

#include <string>

namespace {

// What the operator reads on a widget: its text without the accelerator's "&".
QStringList ReadTexts(const QWidget& dialog) {
    QStringList texts;
    for (const auto* button : dialog.findChildren<QAbstractButton*>())
        texts << QString(button->text()).remove(u'&');
    for (const auto* label : dialog.findChildren<QLabel*>())
        texts << QString(label->text()).remove(u'&');
    return texts;
}

struct Language {
    const char* locale;
    bool catalogueFound;
    // Print dialog: its caption, its print button, the button that opens the options, the printer's
    // properties.
    QString print, options, properties;
    // "Save as" file dialog: its accept and cancel buttons, the folder's label.
    QString save, cancel, lookIn;
    // A box's standard buttons.
    QString yes, no;
};

void PrintTo(const Language& l, std::ostream* os) {
    *os << l.locale;
}

class QtTranslations : public testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        // Another language installed first: the one asked for replaces it, it is not added to it.
        InstallQtTranslations(QLocale(QStringLiteral("pt_BR")));
        const QString file = InstallQtTranslations(QLocale(QString::fromLatin1(GetParam().locale)));
        EXPECT_EQ(!file.isEmpty(), GetParam().catalogueFound) << file.toStdString();
    }
    // The next test starts from Qt's own English.
    void TearDown() override { InstallQtTranslations(QLocale::c()); }
};

TEST_P(QtTranslations, ThePrintDialogReadsInTheLanguage) {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    const QStringList texts = ReadTexts(dialog);

    EXPECT_EQ(dialog.windowTitle(), GetParam().print);
    for (const QString& expected : {GetParam().print, GetParam().options, GetParam().properties})
        EXPECT_TRUE(texts.contains(expected))
            << expected.toStdString() << " not in " << texts.join(u'|').toStdString();
}

TEST_P(QtTranslations, TheSaveAsFileDialogReadsInTheLanguage) {
    // The dialog the preview opens for "save as PDF": Qt's own, not the desktop's.
    QFileDialog dialog(nullptr, QStringLiteral("Salvar como PDF"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList texts = ReadTexts(dialog);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Salvar como PDF")) << "the program's own caption stays";
    for (const QString& expected : {GetParam().save, GetParam().cancel, GetParam().lookIn})
        EXPECT_TRUE(texts.contains(expected))
            << expected.toStdString() << " not in " << texts.join(u'|').toStdString();
}

TEST_P(QtTranslations, AMessageBoxsStandardButtonsReadInTheLanguage) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("vales"), QStringLiteral("Confirma a baixa?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(u'&'), GetParam().yes);
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(u'&'), GetParam().no);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(u'&'), GetParam().cancel);
    EXPECT_EQ(box.text(), QStringLiteral("Confirma a baixa?"));
}

INSTANTIATE_TEST_SUITE_P(Locales, QtTranslations,
                         testing::Values(Language{"pt_BR", true, "Imprimir", "Opções >>", "Propriedades",
                                                  "Salvar", "Cancelar", "Procurar em:", "Sim", "Não"},
                                         Language{"en_US", true, "Print", "Options >>", "Properties", "Save",
                                                  "Cancel", "Look in:", "Yes", "No"},
                                         // Qt has no Greek catalogue: its own English.
                                         Language{"el_GR", false, "Print", "Options >>", "Properties", "Save",
                                                  "Cancel", "Look in:", "Yes", "No"}),
                         [](const auto& info) { return std::string(info.param.locale); });

} // namespace
