/*
 * Shows a dataset in a table view. DatasetModel maps the dataset's rows and the configured columns
 * to cells. BandedHeaderView draws optional band captions above the column captions. DbGrid wires
 * these together with a CursorLink. The dataset's current record drives the grid through
 * followDataset, and a current-cell change made by the user moves the dataset with moveTo;
 * syncing_ keeps the first from triggering the second. The model caches each column's field index
 * and rebuilds that cache on reset.
 */
#include "platform/widgets/DbGrid.h"

#include <QStyle>

#include "platform/widgets/FieldText.h"
#include "platform/widgets/Guard.h"

#include <QKeyEvent>
#include <QPainter>

namespace ui {

// ---------------------------------------------------------------------------------------------
// DatasetModel

DatasetModel::DatasetModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void DatasetModel::setColumns(std::vector<GridColumn> columns)
{
    // The column list is swapped inside a model reset, so views never see the new count against
    // the old one. reset then rebuilds fieldColumns_ for the new list.
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
    reset();
}

void DatasetModel::setColumnVisible(int column, bool visible)
{
    // Out-of-range columns are ignored. Only the flag changes here; the view's hidden state is set
    // by the caller.
    if (column >= 0 && column < int(columns_.size()))
        columns_[size_t(column)].visible = visible;
}

int DatasetModel::columnOf(const QString& field) const
{
    // Compares without case and returns the first column on the field, or -1 when none shows it.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void DatasetModel::setFocusedRow(int row)
{
    if (row == focusedRow_)
        return;
    const int old = focusedRow_;
    focusedRow_ = row;
    const int last = columnCount() - 1;
    // The old and the new focused rows are both repainted because their colours depend on
    // focusedRow_. Rows outside the current count are skipped.
    if (old >= 0 && old < rowCount())
        emit dataChanged(index(old, 0), index(old, last));
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, last));
}

void DatasetModel::reset()
{
    beginResetModel();
    fieldColumns_.clear();
    data::Dataset* ds = dataset();
    for (const GridColumn& c : columns_)
        fieldColumns_.push_back(ds && ds->isActive() ? ds->fieldIndex(c.field) : -1);
    endResetModel();
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    data::Dataset* ds = dataset();
    return parent.isValid() || !ds || !ds->isActive() ? 0 : ds->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    data::Dataset* ds = dataset();
    // Rows at or past the dataset's current record count give no data.
    if (!index.isValid() || !ds || !ds->isActive() || index.row() >= ds->recordCount())
        return {};
    const GridColumn& col = columns_[size_t(index.column())];
    const int f = fieldColumns_[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        if (f < 0)
            return {};
        // The text uses the field's display format, with false as for an unfocused control.
        return textoDoValor(ds->value(index.row(), f), ds->fieldType(f), ds->displayFormat(f), false);
    case Qt::TextAlignmentRole: {
        const int type = f >= 0 ? ds->fieldType(f).id() : 0;
        // Int, LongLong and Double fields are right-aligned. Other types, and columns without a
        // field, are left-aligned.
        const bool number = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::FontRole:
        if (col.bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        const bool focused = index.row() == focusedRow_;
        // The style callback wins for each colour it sets. Otherwise the column's own colour is
        // used, and an invalid colour leaves the view's default.
        if (style_) {
            const CellStyle s = style_(index.row(), index.column(), focused);
            const auto& c = role == Qt::BackgroundRole ? s.background : s.foreground;
            if (c)
                return *c;
        }
        const QColor& c = role == Qt::BackgroundRole ? col.background : col.foreground;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        const GridColumn& c = columns_[size_t(section)];
        // An empty caption falls back to the field name.
        return c.caption.isEmpty() ? c.field : c.caption;
    }
    return {};
}

void DatasetModel::activeChanged()
{
    reset();
}

void DatasetModel::datasetChanged()
{
    reset();
}

void DatasetModel::recordChanged(int)
{
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive())
        return;
    // A changed record count (rows added or removed) needs a full reset. Otherwise only the
    // current record's row is repainted.
    if (rowCount() != ds->recordCount()) {
        reset();
        return;
    }
    const int row = ds->recNo();
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// ---------------------------------------------------------------------------------------------
// BandedHeaderView

BandedHeaderView::BandedHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

void BandedHeaderView::setBands(std::vector<GridBand> bands, std::function<int(int)> bandOf)
{
    bands_ = std::move(bands);
    bandOf_ = std::move(bandOf);
    updateGeometry();
    viewport()->update();
}

QSize BandedHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // With bands the header is twice as tall: the bands go in the upper half and the column
    // captions in the lower half.
    if (!bands_.empty())
        s.setHeight(s.height() * 2);
    return s;
}

void BandedHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (bands_.empty()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // the column caption in the lower half; the bands are painted over the upper half
    const QRect lower(rect.left(), rect.top() + rect.height() / 2, rect.width(), rect.height() - rect.height() / 2);
    QHeaderView::paintSection(painter, lower, logicalIndex);
}

void BandedHeaderView::paintEvent(QPaintEvent* e)
{
    QHeaderView::paintEvent(e);
    if (bands_.empty() || !bandOf_)
        return;
    QPainter painter(viewport());
    const int h = height() / 2;
    // runs of adjacent visible sections of one band
    int start = -1, band = -2;
    auto paintRun = [&](int first, int last, int b) {
        if (first < 0)
            return;
        // A run spans from the left edge of its first visual section to the right edge of its
        // last.
        const int x1 = sectionViewportPosition(logicalIndex(first));
        const int x2 = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = QRect(x1, 0, x2 - x1, h);
        opt.section = 0;
        opt.textAlignment = Qt::AlignCenter;
        // A band index out of range, -1 included, paints a header cell with no caption.
        opt.text = b >= 0 && b < int(bands_.size()) ? bands_[size_t(b)].caption : QString();
        style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    };
    int lastVisual = -1;
    for (int v = 0; v < count(); ++v) {
        const int logical = logicalIndex(v);
        // Hidden sections are skipped without closing the run, so a band continues across them.
        if (isSectionHidden(logical))
            continue;
        const int b = bandOf_(logical);
        if (b != band) {
            paintRun(start, lastVisual, band);
            start = v;
            band = b;
        }
        lastVisual = v;
    }
    // Paints the last run, which the loop leaves open.
    paintRun(start, lastVisual, band);
}

// ---------------------------------------------------------------------------------------------
// DbGrid

class DbGrid::CursorLink : public data::DataLink {
public:
    explicit CursorLink(DbGrid* grid) : grid_(grid) {}
    // Every notice from the dataset makes the grid follow its current record.
    void activeChanged() override { grid_->followDataset(); }
    void datasetChanged() override { grid_->followDataset(); }
    void scrolled() override { grid_->followDataset(); }
    void recordChanged(int) override { grid_->followDataset(); }

private:
    DbGrid* grid_;
};

DbGrid::DbGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new DatasetModel(this))
    , header_(new BandedHeaderView(this))
    , cursor_(std::make_unique<CursorLink>(this))
{
    setHorizontalHeader(header_);
    setModel(model_);
    // The grid is read-only, selects one whole row, and lets Tab leave it.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    // the grid shows the focused row in its own colours (cell styles decide them): the cells of the
    // selected row are painted as any other, with their model colours
    setStyleSheet(QStringLiteral("QTableView { selection-background-color: transparent; selection-color: black; }"));
    setItemDelegate(new CellDelegate(this));
    // A header click is passed on as titleClicked with the section number.
    onSignal(header_, &QHeaderView::sectionClicked, this, [this](int section) { emit titleClicked(section); });
    onSignal(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // syncing_ marks current-index changes made by followDataset itself, which must not move
        // the dataset again.
        if (syncing_ || !current.isValid())
            return;
        // The column is remembered even when the dataset does not move, so following the record
        // keeps it.
        selectedColumn_ = current.column();
        model_->setFocusedRow(current.row());
        data::Dataset* ds = model_->dataset();
        try {
            // The dataset is moved only when its row differs from the new current row.
            if (ds && ds->isActive() && ds->recNo() != current.row())
                ds->moveTo(current.row());
        } catch (...) {
            // the dataset could not leave its row (a text that is no value, an aborted scroll):
            // the grid goes back to it
            followDataset();
            // Rethrown after the grid returns to the dataset's row, so the error still reaches the
            // caller.
            throw;
        }
    });
}

DbGrid::~DbGrid()
{
    // the links leave their source before the model goes
    cursor_->setDataSource(nullptr);
    model_->setDataSource(nullptr);
}

void DbGrid::setDataSource(data::DataSource* source)
{
    model_->setDataSource(source);
    cursor_->setDataSource(source);
    // Follows at once so the grid shows the new source's current row.
    followDataset();
}

void DbGrid::setColumns(std::vector<GridColumn> columns, std::vector<GridBand> bands)
{
    model_->setColumns(std::move(columns));
    const auto& cols = model_->columns();
    for (int i = 0; i < int(cols.size()); ++i) {
        // Each column's visibility is applied to the view. A width of 0 or less keeps the view's
        // own width.
        setColumnHidden(i, !cols[size_t(i)].visible);
        if (cols[size_t(i)].width > 0)
            setColumnWidth(i, cols[size_t(i)].width);
    }
    // bandOf reads the model's columns when painting, so it sees later changes. Sections outside
    // the list have no band (-1).
    header_->setBands(std::move(bands), [this](int section) {
        const auto& c = model_->columns();
        return section >= 0 && section < int(c.size()) ? c[size_t(section)].band : -1;
    });
    followDataset();
}

const std::vector<GridBand>& DbGrid::bands() const
{
    return header_->bands();
}

QString DbGrid::fullCaption(int column) const
{
    const auto& cols = model_->columns();
    if (column < 0 || column >= int(cols.size()))
        return QString();
    const GridColumn& c = cols[size_t(column)];
    const QString propria = c.caption.isEmpty() ? c.field : c.caption;
    const auto& b = bands();
    // A band caption, when there is one, prefixes the column's caption with a space: band "Price"
    // and column "Sale" give "Price Sale".
    if (c.band >= 0 && c.band < int(b.size()) && !b[size_t(c.band)].caption.isEmpty())
        return b[size_t(c.band)].caption + QLatin1Char(' ') + propria;
    return propria;
}

bool DbGrid::setColumnVisible(const QString& field, bool visible)
{
    // Every column on the field changes, not only the first; false when there is none.
    bool found = false;
    const auto& cols = model_->columns();
    for (int i = 0; i < int(cols.size()); ++i) {
        if (cols[size_t(i)].field.compare(field, Qt::CaseInsensitive) == 0) {
            model_->setColumnVisible(i, visible);
            setColumnHidden(i, !visible);
            found = true;
        }
    }
    return found;
}

bool DbGrid::isColumnVisible(const QString& field) const
{
    const int column = model_->columnOf(field);
    // Only the first column on the field decides.
    return column >= 0 && !isColumnHidden(column);
}

void DbGrid::CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem sem(option);
    // Clearing the selected state makes the delegate paint the current row like any other row, in
    // the model's colours.
    sem.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, sem, index);
}

void DbGrid::followDataset()
{
    data::Dataset* ds = model_->dataset();
    const int row = ds && ds->isActive() ? ds->recNo() : -1;
    model_->setFocusedRow(row);
    // With no current record, or a row past the model's count, the view's current index is left as
    // it is.
    if (row < 0 || row >= model_->rowCount())
        return;
    syncing_ = true;
    // The remembered column is clamped to the last one, then moved right past hidden columns; the
    // last column is used even if hidden. Example: selectedColumn_ 5 with 4 columns gives 3.
    int column = std::min(selectedColumn_, model_->columnCount() - 1);
    while (column < model_->columnCount() - 1 && isColumnHidden(column))
        ++column;
    setCurrentIndex(model_->index(row, column));
    scrollTo(model_->index(row, column));
    syncing_ = false;
}

int DbGrid::selectedColumn() const
{
    return selectedColumn_;
}

void DbGrid::setSelectedColumn(int column)
{
    selectedColumn_ = column;
    // With no current index row 0 is used; with no rows only the column is remembered.
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (model_->rowCount() == 0)
        return;
    syncing_ = true;
    setCurrentIndex(model_->index(row, column));
    syncing_ = false;
}

void DbGrid::advanceColumn()
{
    const int count = model_->columnCount();
    if (count == 0)
        return;
    int next = selectedColumn();
    for (int step = 0; step < count; ++step) {
        // Wraps from the last column to the first. If every column is hidden, count steps end back
        // on the starting column.
        next = next >= count - 1 ? 0 : next + 1;
        if (!isColumnHidden(next))
            break;
    }
    setSelectedColumn(next);
}

void DbGrid::keyPressEvent(QKeyEvent* e)
{
    // Enter and Escape belong to the window
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    // Only a double click on a cell emits rowDoubleClicked; empty space below the rows does not.
    if (indexAt(e->position().toPoint()).isValid())
        emit rowDoubleClicked();
}

} // namespace ui
