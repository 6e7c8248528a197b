/*
 * Fills a drop-down from a list dataset and keeps one key selected. rebuild adds one item per
 * record, in record order, with the list field's display text as the item text and the key field's
 * value as the item data; the link's change notifications and each setter call it, and it ends by
 * reselecting the remembered key. showKey finds and selects the item for a key and can move the
 * list dataset to it. chosen handles a user's pick: it writes the key into the bound field,
 * selects it and emits closeUp. loading_ is set while items change so that chosen ignores those
 * changes.
 */
#include "platform/widgets/DbLookupCombo.h"

#include "platform/widgets/FieldText.h"
#include "platform/widgets/Guard.h"

#include <QKeyEvent>

namespace ui {

namespace {
// Both null are equal and one null is unequal. When both convert to numbers they are compared as
// doubles, so QVariant(3) and QVariant("3.0") match. Otherwise the text forms are compared.
bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA), db = b.toDouble(&okB);
    if (okA && okB)
        return da == db;
    return a.toString() == b.toString();
}
} // namespace

class DbLookupCombo::ListLink : public data::DataLink {
public:
    explicit ListLink(DbLookupCombo* combo) : combo_(combo) {}
    void activeChanged() override { combo_->rebuild(); }
    void datasetChanged() override { combo_->rebuild(); }

private:
    DbLookupCombo* combo_;
};

DbLookupCombo::DbLookupCombo(QWidget* parent)
    : QComboBox(parent)
    , list_(std::make_unique<ListLink>(this))
{
    ui::onSignal(this, &QComboBox::activated, this, [this](int index) { chosen(index); });
}

DbLookupCombo::~DbLookupCombo() = default;

void DbLookupCombo::setListSource(data::DataSource* source)
{
    list_->setDataSource(source);
    rebuild();
}

data::DataSource* DbLookupCombo::listSource() const
{
    return list_->dataSource();
}

void DbLookupCombo::setKeyField(const QString& field)
{
    keyField_ = field;
    rebuild();
}

void DbLookupCombo::setListField(const QString& field)
{
    listField_ = field;
    rebuild();
}

void DbLookupCombo::rebuild()
{
    loading_ = true;
    clear();
    data::Dataset* ds = list_->dataset();
    // Without an active dataset that has both fields, the combo stays empty and no key can be
    // found.
    if (ds && ds->isActive() && ds->hasField(keyField_) && ds->hasField(listField_)) {
        const int k = ds->fieldIndex(keyField_), l = ds->fieldIndex(listField_);
        for (int r = 0; r < ds->recordCount(); ++r)
            addItem(textoDoValor(ds->value(r, l), ds->fieldType(l), ds->displayFormat(l), false), ds->value(r, k));
    }
    loading_ = false;
    // moveList is false, so a rebuild never moves the list dataset.
    showKey(key_, false);
}

void DbLookupCombo::showKey(const QVariant& key, bool moveList)
{
    key_ = key;
    int found = -1;
    // The first matching item wins when keys repeat. With no match, found stays -1 and
    // setCurrentIndex(-1) clears the text.
    for (int i = 0; i < count() && found < 0; ++i)
        if (sameKey(itemData(i), key))
            found = i;
    loading_ = true;
    setCurrentIndex(found);
    loading_ = false;
    data::Dataset* ds = list_->dataset();
    // moveTo(found) relies on item i being record i, which holds because rebuild adds every record
    // in order.
    if (moveList && found >= 0 && ds && ds->isActive() && ds->recNo() != found)
        ds->moveTo(found);
}

void DbLookupCombo::setKeyValue(const QVariant& key)
{
    showKey(key, true);
}

void DbLookupCombo::refresh()
{
    // bound: the field's key, none without a dataset (closed, or its source disabled); an
    // unbound combo keeps the key it was given
    if (!dataField().isEmpty())
        showKey(fieldValue(), column() >= 0);
}

void DbLookupCombo::chosen(int index)
{
    if (loading_ || index < 0)
        return;
    const QVariant key = itemData(index);
    if (!dataField().isEmpty()) {
        // When the edit is refused, the previous key is selected again, so the combo does not show
        // a value the field never took.
        if (!beginEdit()) {
            showKey(key_, false);
            return;
        }
        dataset()->setValue(column(), key);
    }
    showKey(key, true);
    emit closeUp();
}

void DbLookupCombo::keyPressEvent(QKeyEvent* e)
{
    // Enter and Escape belong to the window (next control, close)
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    QComboBox::keyPressEvent(e);
}

} // namespace ui
