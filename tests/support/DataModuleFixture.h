#pragma once
// The data module as start-up makes it, but on a database of its own: made directly, its connection
// pointed at the test database and opened. Every statement the connection sends and every message box is
// recorded; a test fails on an error box it did not expect. Fixtures of the forms build on this one.

#include "platform/data/MyConnection.h"
#include "platform/ui/Application.h"
#include "shell/UDm.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>

class DataModuleTest : public ::testing::Test {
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
    }

    // Fixtures that build windows on the data module free them first, then call this.
    void TearDown() override {
        dm_.reset();
        DM = nullptr;
        TMyConnection::ClearPool();
        std::size_t errors = 0;
        for (const MessageBoxCall& call : boxes.Calls())
            if (call.isErrorBox && ++errors > expectedErrorBoxes)
                ADD_FAILURE() << "error box: " << call.text.toStdString();
    }

    TestDatabase db;
    ScopedMessageBoxRecorder boxes;
    // Error boxes a test expects; any more fail it.
    std::size_t expectedErrorBoxes = 0;
    QStringList sent;

private:
    std::unique_ptr<TDM> dm_;
};
