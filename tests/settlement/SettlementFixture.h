#pragma once
// The settlement's forms on a database of their own: the data module is made directly and its connection
// pointed at the test database. Every statement sent and every message box is recorded, preview windows
// left open are closed afterwards, and the operator's name is set as start-up sets it.

#include "platform/report/PreviewWindow.h"
#include "tests/support/DataModuleFixture.h"
#include "vouchers/UVales.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class SettlementTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        Usuario = QStringLiteral("OPERADOR");
    }

    void TearDown() override {
        for (ReportPreviewWindow* window : OpenPreviews())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Usuario.clear();
        DataModuleTest::TearDown();
    }

    // Preview windows on the screen now.
    static std::vector<ReportPreviewWindow*> OpenPreviews() {
        std::vector<ReportPreviewWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<ReportPreviewWindow*>(w); preview && preview->isVisible())
                found.push_back(preview);
        return found;
    }

    // Forms of class T that exist now.
    template <class T> static int LiveForms() {
        int count = 0;
        for (QWidget* w : QApplication::allWidgets())
            if (dynamic_cast<T*>(w))
                ++count;
        return count;
    }

    // A text as a literal of the test's own statements: its Latin-1 bytes in hex, which no server mode
    // reads differently; NULL for none.
    static std::string Text(const std::optional<QString>& text) {
        if (!text)
            return "NULL";
        const QByteArray bytes = text->toLatin1();
        return bytes.isEmpty() ? std::string("''") : "0x" + bytes.toHex().toStdString();
    }
};
