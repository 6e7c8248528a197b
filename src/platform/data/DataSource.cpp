/*
 * Keeps a DataSource and its DataLinks registered with each other and passes dataset events to the
 * links, then to the source's own Qt signals. Registration goes only through addLink and
 * removeLink, which also set or clear the link's back pointer, so a link's source_ and the
 * source's list agree. Loops over the links walk a copy and, except in the destructor, check
 * membership again before each call, because a link's callback may leave the source or make
 * another link leave. Whichever side is destroyed first unhooks the other.
 */
#include "platform/data/DataSource.h"

#include <algorithm>

namespace data {

// ---- DataLink --------------------------------------------------------------------------------

DataLink::~DataLink()
{
    // A link destroyed while registered leaves the list, so the source never calls it afterwards.
    if (source_)
        source_->removeLink(this);
}

void DataLink::setDataSource(DataSource* source)
{
    if (source == source_)
        return;
    // removeLink and addLink set source_ themselves; activeChanged fires even when the new source
    // is nullptr, so the control sees the dataset vanish.
    if (source_)
        source_->removeLink(this);
    if (source)
        source->addLink(this);
    activeChanged();
}

Dataset* DataLink::dataset() const
{
    // A disabled source hides its dataset from the controls even though dataset_ is still set.
    return source_ && source_->isEnabled() ? source_->dataset() : nullptr;
}

// ---- DataSource ------------------------------------------------------------------------------

DataSource::DataSource(QObject* parent)
    : QObject(parent)
{
}

DataSource::DataSource(Dataset* dataset, QObject* parent)
    : QObject(parent)
{
    setDataset(dataset);
}

DataSource::~DataSource()
{
    if (dataset_)
        dataset_->detach(this);
    // The pointer is cleared before the callback, so the link already sees no source; the copy
    // keeps the loop valid if the callback changes links_.
    const std::vector<DataLink*> links = links_;
    for (DataLink* link : links) {
        link->source_ = nullptr;
        link->activeChanged();
    }
}

void DataSource::setDataset(Dataset* dataset)
{
    if (dataset == dataset_)
        return;
    if (dataset_)
        dataset_->detach(this);
    dataset_ = dataset;
    if (dataset_)
        dataset_->attach(this);
    // Nothing is told while disabled, since the links would not see this dataset anyway.
    if (enabled_)
        notify(Event::Active);
}

void DataSource::datasetDestroyed()
{
    // Called from the dataset's destructor, so no detach is sent back to a dataset that is going.
    dataset_ = nullptr;
    if (enabled_)
        notify(Event::Active);
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // the links see the dataset appear or vanish
    const std::vector<DataLink*> links = links_;
    for (DataLink* link : links) {
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            link->activeChanged();
    }
    emit activeChanged();
}

Dataset::State DataSource::state() const
{
    return dataset_ && enabled_ ? dataset_->state() : Dataset::State::Inactive;
}

bool DataSource::edit()
{
    if (!dataset_ || !enabled_)
        return false;
    // Only a browsing dataset is put into Edit here; Dataset::edit turns that into an insert when
    // the dataset is empty. An inactive dataset returns false.
    if (autoEdit_ && dataset_->state() == Dataset::State::Browse)
        dataset_->edit();
    return dataset_->isEditing();
}

void DataSource::updateData()
{
    if (!enabled_)
        return;
    const std::vector<DataLink*> links = links_;
    for (DataLink* link : links) {
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            link->updateData();
    }
}

void DataSource::addLink(DataLink* link)
{
    // A second registration of the same link is ignored, so each link is told once per event.
    if (std::find(links_.begin(), links_.end(), link) == links_.end())
        links_.push_back(link);
    link->source_ = this;
}

void DataSource::removeLink(DataLink* link)
{
    // Every occurrence is erased; the back pointer is cleared only when it still points here, so a
    // link that already moved on keeps its new source.
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
    if (link->source_ == this)
        link->source_ = nullptr;
}

void DataSource::notify(Event event, int column)
{
    // Events raised while disabled are dropped, not queued: enabling later sends only
    // activeChanged.
    if (!enabled_)
        return;
    // a link may leave (its control closing) while the others are told
    const std::vector<DataLink*> links = links_;
    for (DataLink* link : links) {
        if (std::find(links_.begin(), links_.end(), link) == links_.end())
            continue;
        switch (event) {
        case Event::Active: link->activeChanged(); break;
        case Event::Dataset: link->datasetChanged(); break;
        case Event::Scrolled: link->scrolled(); break;
        case Event::Record: link->recordChanged(column); break;
        case Event::State: link->stateChanged(); break;
        }
    }
    // The signals fire after every link is told, so code on the signals sees controls that are
    // already up to date.
    switch (event) {
    case Event::Active: emit activeChanged(); break;
    case Event::Dataset: emit datasetChanged(); break;
    case Event::Scrolled: emit scrolled(); break;
    case Event::Record: emit recordChanged(column); break;
    case Event::State: emit stateChanged(); break;
    }
}

} // namespace data
