#pragma once
// The settlement's forms on a database of their own: the data module is made directly and its connection
// pointed at the test database. Every statement sent and every message box is recorded, preview windows
// left open are closed afterwards, and the operator's name is set as start-up sets it.

#include "platform/data/MyConnection.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/Application.h"
#include "shell/UDm.h"
#include "tests/support/TestDatabase.h"
#include "vouchers/UVales.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class SettlementTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ServerAddress server = TestServer();
        dm_ = std::make_unique<TDM>(nullptr);
        DM = dm_.get();
        TMyConnection& connection = *DM->MyConnection1;
        connection.Server = QString::fromStdString(server.host);
        connection.Port = static_cast<int>(server.port);
        connection.Database = QString::fromStdString(db.name());
        connection.Password = QString::fromStdString(server.password);
        connection.SetStatementObserver([this](const QString& sql) { sent << sql; });
        connection.Open();
        Usuario = QStringLiteral("OPERADOR");
    }

    void TearDown() override {
        for (ReportPreviewWindow* window : OpenPreviews())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dm_.reset();
        DM = nullptr;
        Usuario.clear();
        TMyConnection::ClearPool();
        std::size_t errors = 0;
        for (const MessageBoxCall& call : boxes.Calls())
            if (call.isErrorBox && ++errors > expectedErrorBoxes)
                ADD_FAILURE() << "error box: " << call.text.toStdString();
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

    TestDatabase db;
    QStringList sent;
    ScopedMessageBoxRecorder boxes;
    // Error boxes a test expects; any more fail it.
    std::size_t expectedErrorBoxes = 0;

private:
    std::unique_ptr<TDM> dm_;
};
