#pragma once
// The table editor (TableForm): the modal window in which a user edits the table of one table
// page on its grid EasyGrid1 (texts, colours, fonts, styles, alignment, merged cells, rows and
// columns) and opens the table title dialog. Saving writes the page's table file and redraws the
// page into the area image.

#include "platform/lazywindow.h"
#include "areas/text/tablegrid.h"

#include <QDialog>
#include <memory>

class QButtonGroup;
class TableGridModel;
class TableFile;

namespace Ui {
class TTableForm;
}

class TTableForm : public QDialog {
    Q_OBJECT
public:
    explicit TTableForm(QWidget *parent = nullptr);
    ~TTableForm() override;

    // The opener's load: the table file into the grid. A file the grid refuses shows
    // "该文件不是一个合法的报表文件。" and leaves the grid as it was; returns false then.
    bool loadTableFile(const QString &path);
    // A blank table for a page without a file.
    void resetTable();
    TableGridModel *grid() const { return m_grid; }
    bool modified() const { return Modified; }
    void setModified(bool on) { Modified = on; }

    void ToolBOpenClick();
    void ToolBSaveClick();
    void ToolBTableTitleClick();
    void ToolBSetMergesClick();
    void ToolBDeleteMergesClick();
    void ToolBAddRowClick();
    void ToolBAddColClick();
    void ToolBDelRowClick();
    void ToolBDelColClick();
    void ToolBLeftClick();
    void ToolBCenterClick();
    void ToolBRightClick();
    void ToolBItalicClick();    // bold
    void ToolBUnderlineClick(); // italic
    void ToolBBoldClick();      // underline
    void CombFontNameChange();
    void CombFontSizeChange();
    void CombFontColorChange();
    void CombBackColorChange();
    void EasyGrid1SelectCell(int col, int row);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void saveTable();
    void forEachSelected(const std::function<void(class TableCell &)> &edit);
    void setStyleBit(int bit, bool on);
    void structureEdit(const std::function<void(TableFile &, GridRect)> &edit);

    bool Modified = false;
    bool m_closing = false;
    QButtonGroup *m_alignment = nullptr;
    TableGridModel *m_grid = nullptr;
    std::unique_ptr<Ui::TTableForm> ui;
};

extern LazyWindow<TTableForm> TableForm;
