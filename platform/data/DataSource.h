#pragma once
// Connects a data set to its views (grids, detail data sets): they subscribe here and are told when the
// data set opens, closes, moves or changes a value.

#include <functional>
#include <vector>

class TDataSet;

enum class TDataEvent {
    DataSetChange, // opened, closed, re-read or re-ordered: everything may differ
    DataSetScroll, // the current row moved
    RecordChange,  // a value of the current row changed
    StateChange,   // browse, edit or insert began or ended
};

class TMyDataSource {
public:
    explicit TMyDataSource(TDataSet* dataSet = nullptr);
    ~TMyDataSource();
    TMyDataSource(const TMyDataSource&) = delete;
    TMyDataSource& operator=(const TMyDataSource&) = delete;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);

    using Listener = std::function<void(TDataEvent)>;
    // Returns a token for Unsubscribe. `gone` runs when this data source is destroyed while the subscriber
    // still listens, so that the subscriber forgets it instead of unsubscribing from a dead object.
    int Subscribe(Listener listener, std::function<void()> gone = {});
    void Unsubscribe(int token);

    // Called by the data set. Every listener hears every event, also when an earlier one fails; the first
    // failure is raised again once all have been told, so it is reported once.
    void Notify(TDataEvent event);
    void DataSetDestroyed();

private:
    struct Subscriber {
        int token;
        Listener listener;
        std::function<void()> gone;
    };
    bool Subscribed(int token) const;

    TDataSet* dataSet_ = nullptr;
    std::vector<Subscriber> listeners_;
    int nextToken_ = 1;
};
