#pragma once

#include "platform/data/DataSource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

namespace ui {

// One column of a grid: the field it shows and how.
struct GridColumn {
    QString field;
    QString caption;                // empty: the field name
    bool visible = true;
    int band = -1;                  // index into the grid's bands, -1 for none
    int width = 0;                  // 0: as the header and contents need
    bool bold = false;
    QColor background;              // invalid: the view's colours
    QColor foreground;
    QString objectName;
};

// A caption drawn above a run of columns.
struct GridBand {
    QString caption;
};

// Colours of one cell, decided by the window (custom cell drawing). Unset members keep the
// column's or the view's colours.
struct CellStyle {
    std::optional<QColor> background;
    std::optional<QColor> foreground;
};

// A read-only table model over a dataset, through its data source: one row per visible row of
// the dataset, one column per grid column, the fields' display formats.
class DatasetModel : public QAbstractTableModel, public data::DataLink {
    Q_OBJECT
public:
    explicit DatasetModel(QObject* parent = nullptr);

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    int columnOf(const QString& field) const;   // -1 when not shown
    void setColumnVisible(int column, bool visible);
    // Custom cell colours: (dataset row, grid column, the row is the focused one) -> style.
    void setCellStyle(std::function<CellStyle(int row, int column, bool focused)> style) { style_ = std::move(style); }
    void setFocusedRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // DataLink
    void activeChanged() override;
    void datasetChanged() override;
    void recordChanged(int column) override;

private:
    void reset();
    std::vector<GridColumn> columns_;
    std::vector<int> fieldColumns_;    // dataset column of each grid column (-1 when absent)
    std::function<CellStyle(int, int, bool)> style_;
    int focusedRow_ = -1;
};

// A header that draws band captions above the column captions.
class BandedHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit BandedHeaderView(QWidget* parent = nullptr);
    void setBands(std::vector<GridBand> bands, std::function<int(int section)> bandOf);
    const std::vector<GridBand>& bands() const { return bands_; }

protected:
    QSize sizeHint() const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<GridBand> bands_;
    std::function<int(int)> bandOf_;
};

// A grid on a data source: the current row follows the dataset and the dataset follows the
// selected row; title clicks and double clicks are signals; Enter moves the selected column one
// to the right, wrapping to the first.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    DatasetModel* gridModel() const { return model_; }
    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return model_->dataSource(); }
    void setColumns(std::vector<GridColumn> columns, std::vector<GridBand> bands = {});
    const std::vector<GridColumn>& columns() const { return model_->columns(); }
    const std::vector<GridBand>& bands() const;
    // The column's caption as a list shows it out of the grid: the band's caption, when the column
    // has a band with one, before the column's own ("Criação Data").
    QString fullCaption(int column) const;
    // Shows or hides the column of a field (every column of it); false when the grid has none.
    bool setColumnVisible(const QString& field, bool visible);
    bool isColumnVisible(const QString& field) const;

    // The selected column (the focused one), as a grid column index.
    int selectedColumn() const;
    void setSelectedColumn(int column);
    // Moves the selected column one to the right, from the last column back to the first.
    void advanceColumn();

signals:
    void titleClicked(int column);
    void rowDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    class CursorLink;
    // paints a selected cell like the others: its colours come from the model
    class CellDelegate : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    };
    void followDataset();
    DatasetModel* model_;
    BandedHeaderView* header_;
    std::unique_ptr<CursorLink> cursor_;
    bool syncing_ = false;
    int selectedColumn_ = 0;   // kept across reopening, as the grid's focused column
};

} // namespace ui
