/*
 * Tests the data source's listener list without a server: Subscribe returns an id that Unsubscribe
 * takes, Notify calls listeners in the order they subscribed, and an optional second callback to
 * Subscribe runs when the source is destroyed.
 */
#include "platform/data/DataSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Each listener runs though those before it threw; only the first exception reaches the caller and
// the later ones are dropped.
TEST(DataSourceNotification, EveryListenerHearsEachEventAndTheFirstFailureIsRaisedOnce) {
    TMyDataSource source;
    std::vector<int> heard;
    source.Subscribe([&](TDataEvent) {
        heard.push_back(1);
        throw std::runtime_error("first fails");
    });
    source.Subscribe([&](TDataEvent) {
        heard.push_back(2);
        throw std::runtime_error("second fails too");
    });
    source.Subscribe([&](TDataEvent) { heard.push_back(3); });

    try {
        source.Notify(TDataEvent::DataSetScroll);
        FAIL() << "the failure was swallowed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first fails");
    }
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3}));
}

TEST(DataSourceNotification, AListenerRemovedWhileOthersAreToldIsNotCalledAgain) {
    TMyDataSource source;
    std::vector<int> heard;
    int second = 0;
    source.Subscribe([&](TDataEvent) {
        heard.push_back(1);
        // second is captured by reference, so by the time Notify runs it holds the id returned
        // below.
        source.Unsubscribe(second);
    });
    second = source.Subscribe([&](TDataEvent) { heard.push_back(2); });
    source.Notify(TDataEvent::DataSetChange);
    EXPECT_EQ(heard, std::vector<int>{1});
}

TEST(DataSourceNotification, ASourceThatIsDestroyedTellsItsRemainingSubscribers) {
    auto source = std::make_unique<TMyDataSource>();
    int gone = 0;
    const int left = source->Subscribe([](TDataEvent) {}, [&] { gone += 10; });
    source->Subscribe([](TDataEvent) {}, [&] { gone += 1; });
    source->Unsubscribe(left);
    source.reset();
    // Only the still-subscribed listener's end callback ran: 1, not 11.
    EXPECT_EQ(gone, 1);
}

} // namespace
