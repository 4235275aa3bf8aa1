// TrimAppMemorySize gives memory back without a word and then handles what waits in the event queue.

#include "shell/UDm.h"

#include "tests/support/ResidentMemory.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class EventCounter : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            ++received;
            return true;
        }
        return QObject::event(e);
    }
    int received = 0;
};

TEST(TrimAppMemorySize, HandlesTheWaitingEventsAndNeverThrows) {
    EventCounter counter;
    bool queuedCallRan = false;
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    QMetaObject::invokeMethod(
        &counter, [&] { queuedCallRan = true; }, Qt::QueuedConnection);

    EXPECT_NO_THROW(TrimAppMemorySize());

    EXPECT_EQ(counter.received, 2);
    EXPECT_TRUE(queuedCallRan);
    // Called again with nothing waiting: still nothing to report.
    EXPECT_NO_THROW(TrimAppMemorySize());
}

// What the routine is for: heap the program has freed goes back to the system. A block allocated after
// the freed ones keeps the heap from shrinking on its own, as in a program that goes on running.
TEST(TrimAppMemorySize, GivesFreedHeapBackToTheSystem) {
    constexpr std::size_t kBlock = 256;
    constexpr std::size_t kBlocks = 256 * 1024; // 64 MiB in small blocks
    constexpr std::size_t kTotal = kBlock * kBlocks;

    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(kBlocks);
    const std::size_t baseline = ResidentBytes();
    for (std::size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(std::make_unique<char[]>(kBlock));
        std::memset(blocks.back().get(), 0x5A, kBlock);
    }
    const auto pin = std::make_unique<char[]>(kBlock);
    ASSERT_GT(ResidentBytes(), baseline + kTotal / 2) << "the blocks never became resident";

    blocks.clear();
    const std::size_t beforeTrim = ResidentBytes();
    ASSERT_GT(beforeTrim, baseline + kTotal / 2) << "freeing alone already gave the memory back";

    TrimAppMemorySize();

    const std::size_t afterTrim = ResidentBytes();
    EXPECT_LT(afterTrim + kTotal / 2, beforeTrim)
        << "resident before the trim " << beforeTrim << ", after " << afterTrim;
}

} // namespace
