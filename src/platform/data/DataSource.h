#pragma once

#include "platform/data/Dataset.h"

#include <QObject>

#include <vector>

namespace data {

class DataSource;

// What a data-aware control implements to follow a dataset through a DataSource. Every call
// has an empty default; a control overrides what it needs. A link leaves its source when it is
// destroyed.
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* dataSource() const { return source_; }
    // Registers with the source (leaving the one before); nullptr leaves it.
    void setDataSource(DataSource* source);
    // The dataset behind the source, or nullptr when there is none or the source is disabled.
    Dataset* dataset() const;

    // The dataset opened or closed, or the source was enabled, disabled or given another dataset.
    virtual void activeChanged() {}
    // Rows appeared or vanished, or many values changed at once: read everything again.
    virtual void datasetChanged() {}
    // Another row is the current one.
    virtual void scrolled() {}
    // A value of the current row changed: one column, or -1 for the whole row (post, cancel).
    virtual void recordChanged(int column) {}
    // The dataset went to another state (Browse, Edit, Insert).
    virtual void stateChanged() {}
    // The dataset is about to post (or to leave the row): write the text being typed into its
    // field now. May throw to stop the post (a text that is no valid value).
    virtual void updateData() {}

private:
    friend class DataSource;
    DataSource* source_ = nullptr;
};

// Links one dataset to its data-aware controls. Controls register a DataLink; the source tells
// them when the current row, a field value or the state changes, and asks them to write their
// pending text before the dataset posts. A control's first user edit calls edit(), which puts
// the dataset into Edit when autoEdit allows. A disabled source shows its controls no dataset.
// The same signals are there for code that is not a control (enabling rules).
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(Dataset* dataset, QObject* parent = nullptr);
    ~DataSource() override;

    Dataset* dataset() const { return dataset_; }
    void setDataset(Dataset* dataset);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }

    // The dataset's state as the controls see it: Inactive without a dataset or when disabled.
    Dataset::State state() const;
    // A control's first user edit: a browsing dataset goes into Edit (Insert when it is empty)
    // when autoEdit is on. Returns whether the dataset is being edited now, i.e. whether the
    // control may take the keystroke.
    bool edit();

    // Asks every link to write its pending text into the dataset (the dataset calls this before
    // it posts).
    void updateData();

    const std::vector<DataLink*>& links() const { return links_; }

signals:
    void activeChanged();
    void datasetChanged();
    void scrolled();
    void recordChanged(int column);
    void stateChanged();

private:
    friend class Dataset;
    friend class DataLink;

    void addLink(DataLink* link);
    void removeLink(DataLink* link);
    void datasetDestroyed();

    // Forwarded from the dataset (only while enabled).
    enum class Event { Active, Dataset, Scrolled, Record, State };
    void notify(Event event, int column = -1);

    Dataset* dataset_ = nullptr;
    std::vector<DataLink*> links_;
    bool enabled_ = true;
    bool autoEdit_ = true;
};

} // namespace data
