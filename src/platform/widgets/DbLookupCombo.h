#pragma once

#include "platform/widgets/DbControls.h"

#include <QComboBox>

namespace ui {

// A drop-down list over a list dataset (ListSource): shows the list field, keeps the key field.
// Choosing an item moves the list dataset to that row and, when a data field is set, writes the
// key into it; setting the key value does the same lookup. A key with no row shows no text.
class DbLookupCombo : public QComboBox, public FieldLink {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget* parent = nullptr);
    ~DbLookupCombo() override;

    void setListSource(data::DataSource* source);
    data::DataSource* listSource() const;
    void setKeyField(const QString& field);
    void setListField(const QString& field);
    const QString& keyField() const { return keyField_; }
    const QString& listField() const { return listField_; }

    QVariant keyValue() const { return key_; }
    void setKeyValue(const QVariant& key);
    // The text shown ("a category is shown" means this is not empty).
    QString text() const { return currentText(); }

signals:
    // The user chose an item (the list was closed with a choice).
    void closeUp();

protected:
    void refresh() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    class ListLink;
    void rebuild();
    void showKey(const QVariant& key, bool moveList);
    void chosen(int index);

    std::unique_ptr<ListLink> list_;
    QString keyField_;
    QString listField_;
    QVariant key_;
    bool loading_ = false;
};

} // namespace ui
