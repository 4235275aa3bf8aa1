#pragma once
// What the soak counters report: one line "TRY customer outcome shown errors" per "&Baixa" they pressed and
// "DONE" when their time was up, read back once every counter has ended.

#include <gtest/gtest.h>

#include <QProcess>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

struct Try {
    int customer = 0;
    std::string outcome;
    std::string shown; // the amount the dialog showed, "-" when none opened
    int errors = 0;
};

// Waits for every counter (each runs `seconds`, with room to finish its last try), checks that it ended
// normally and reported to the end, and adds its tries to `tries`. A fatal failure ends the calling test
// when it checks HasFatalFailure().
inline void ReadTries(std::vector<std::unique_ptr<QProcess>>& counters, int seconds,
                      std::vector<Try>& tries) {
    for (auto& p : counters) {
        ASSERT_TRUE(p->waitForFinished((seconds + 120) * 1000)) << "a counter hung";
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        std::istringstream out(p->readAllStandardOutput().toStdString());
        bool done = false;
        for (std::string word; out >> word;) {
            if (word == "DONE") {
                done = true;
                continue;
            }
            ASSERT_EQ(word, "TRY");
            Try t;
            out >> t.customer >> t.outcome >> t.shown >> t.errors;
            tries.push_back(t);
        }
        EXPECT_TRUE(done) << "a counter stopped before its time was up";
    }
}
