#include "platform/data/DataSource.h"

#include "platform/data/DataSet.h"

#include <algorithm>
#include <exception>

TMyDataSource::TMyDataSource(TDataSet* dataSet) {
    SetDataSet(dataSet);
}

TMyDataSource::~TMyDataSource() {
    if (dataSet_)
        dataSet_->DetachSource(this);
    // Subscribers may outlive this source (a grid owned by the window): they are told it is gone.
    const auto subscribers = std::move(listeners_);
    listeners_.clear();
    for (const Subscriber& s : subscribers)
        if (s.gone)
            s.gone();
}

void TMyDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet_ == dataSet)
        return;
    if (dataSet_)
        dataSet_->DetachSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->AttachSource(this);
    Notify(TDataEvent::DataSetChange);
}

void TMyDataSource::DataSetDestroyed() {
    dataSet_ = nullptr;
    try {
        Notify(TDataEvent::DataSetChange);
    } catch (...) {
        // A data set being destroyed cannot report a view's failure; the views show nothing now anyway.
    }
}

int TMyDataSource::Subscribe(Listener listener, std::function<void()> gone) {
    const int token = nextToken_++;
    listeners_.push_back({token, std::move(listener), std::move(gone)});
    return token;
}

void TMyDataSource::Unsubscribe(int token) {
    std::erase_if(listeners_, [token](const Subscriber& l) { return l.token == token; });
}

bool TMyDataSource::Subscribed(int token) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [token](const Subscriber& l) { return l.token == token; });
}

void TMyDataSource::Notify(TDataEvent event) {
    // A listener may subscribe or unsubscribe others while being told: work on a copy, and skip those
    // that left in the meantime.
    const auto listeners = listeners_;
    std::exception_ptr first;
    for (const Subscriber& l : listeners) {
        if (!Subscribed(l.token))
            continue;
        try {
            l.listener(event);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}
