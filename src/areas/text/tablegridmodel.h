#pragma once
// The table editor's grid: a table file shown cell by cell in a QTableView. Row 0 and column 0
// are the title row and column (shown, not editable); merged blocks show as spans; a cell shows
// its text in its colours, font and alignment, and typing changes its text.

#include "areas/text/tablefile.h"
#include "areas/text/tablegrid.h"

#include <QAbstractTableModel>

class QTableView;

class TableGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableGridModel(QObject *parent = nullptr);

    TableFile &table() { return m_table; }
    const TableFile &table() const { return m_table; }
    // Replaces the table and refreshes the view (spans, column widths, row heights).
    void setTable(TableFile table);
    // Call after a structure edit of table().
    void refresh();
    // Repaints one cell after an attribute edit.
    void invalidateCell(int col, int row);

    void attach(QTableView *view);
    // The selected rectangle (the current cell when nothing is selected).
    GridRect selection() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void cellTextEdited();

private:
    void applyViewGeometry();

    TableFile m_table;
    QTableView *m_view = nullptr;
};
