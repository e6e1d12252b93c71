/*
 * Edits the table of a text page in a dialog: cell formats, merged cells, rows and columns, with
 * loading from a file and saving to the selected page. The grid model holds the table and the
 * edits change it in place. Format controls go through forEachSelected and changes of structure
 * through structureEdit, while EasyGrid1SelectCell works the other way and shows a cell's format
 * in the tool bars. The Modified flag links the edits to done(), which offers to save before the
 * form closes. saveTable throws when it cannot write, so its callers run it inside guarded.
 */
#include "areas/text/ttableform.h"
#include "ui_ttableform.h"

#include "areas/text/pagelist.h"
#include "areas/text/tablegridmodel.h"
#include "areas/text/textareacontext.h"
#include "areas/text/tframetext.h"
#include "areas/text/ttabletitleform.h"
#include "platform/appdirs.h"
#include "platform/choicelists.h"
#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/integertext.h"
#include "platform/prompts.h"
#include "platform/updown.h"
#include "screen/tproform.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;
using namespace TextAreaContext;

LazyWindow<TTableForm> TableForm;

namespace {

// Maps a colour list's index to its colour. The change handlers use it to write a cell and
// EasyGrid1SelectCell to find the index again, so both directions must keep the same mapping.
WinColor sevenColor(int index)
{
    return RenderedFrames::backgroundColor(index);
}

} // namespace

TTableForm::TTableForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TTableForm>())
{
    ui->setupUi(this);
    setObjectName(u"TableForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    installFontSubstitutes();
    const QString icon = AppDirs::current().programFile(u"Image/Logo.ico"_s);
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    setUpFormatLists(ui->CombFontName, ui->CombFontSize, ui->CombFontColor, ui->CombBackColor);
    // One alignment at a time; all three are up for a cell whose alignment is none of them.
    m_alignment = alignmentGroup(this, {ui->ToolBLeft, ui->ToolBCenter, ui->ToolBRight});

    m_grid = new TableGridModel(this);
    // Attach the model before connecting to the view's selectionModel() below: a Qt view gets a
    // new selection model when a model is set, and a connection to the earlier one would no longer
    // fire.
    m_grid->attach(ui->EasyGrid1);
    connect(m_grid, &TableGridModel::cellTextEdited, this, [this] { Modified = true; });
    // A cell the user selects (by mouse, or by keys from another cell); the view's own choice of
    // a first current cell when it gets the focus is no selection of the user's.
    connect(ui->EasyGrid1, &QTableView::pressed, this,
            [this](const QModelIndex &index) { EasyGrid1SelectCell(index.column(), index.row()); });
    connect(ui->EasyGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (current.isValid() && previous.isValid() && ui->EasyGrid1->hasFocus())
                    EasyGrid1SelectCell(current.column(), current.row());
            });

    connect(ui->ToolBOpen, &QToolButton::clicked, this, [this] { ToolBOpenClick(); });
    connect(ui->ToolBSave, &QToolButton::clicked, this, [this] { ToolBSaveClick(); });
    connect(ui->ToolBTableTitle, &QToolButton::clicked, this, [this] { ToolBTableTitleClick(); });
    connect(ui->ToolBSetMerges, &QToolButton::clicked, this, [this] { ToolBSetMergesClick(); });
    connect(ui->ToolBDeleteMerges, &QToolButton::clicked, this, [this] { ToolBDeleteMergesClick(); });
    connect(ui->ToolBAddRow, &QToolButton::clicked, this, [this] { ToolBAddRowClick(); });
    connect(ui->ToolBAddCol, &QToolButton::clicked, this, [this] { ToolBAddColClick(); });
    connect(ui->ToolBDelRow, &QToolButton::clicked, this, [this] { ToolBDelRowClick(); });
    connect(ui->ToolBDelCol, &QToolButton::clicked, this, [this] { ToolBDelColClick(); });
    connect(ui->ToolBLeft, &QToolButton::clicked, this, [this] { ToolBLeftClick(); });
    connect(ui->ToolBCenter, &QToolButton::clicked, this, [this] { ToolBCenterClick(); });
    connect(ui->ToolBRight, &QToolButton::clicked, this, [this] { ToolBRightClick(); });
    connect(ui->ToolBItalic, &QToolButton::clicked, this, [this] { ToolBItalicClick(); });
    connect(ui->ToolBUnderline, &QToolButton::clicked, this, [this] { ToolBUnderlineClick(); });
    connect(ui->ToolBBold, &QToolButton::clicked, this, [this] { ToolBBoldClick(); });
    // textActivated, activated, textEdited and clicked come from the user's actions, not from
    // setCurrentIndex, setEditText or setChecked. EasyGrid1SelectCell can therefore fill the
    // controls without formatting the cells again.
    connect(ui->CombFontName, &QComboBox::textActivated, this, [this] { CombFontNameChange(); });
    connect(ui->CombFontName->lineEdit(), &QLineEdit::textEdited, this, [this] { CombFontNameChange(); });
    connect(ui->CombFontSize, &QComboBox::textActivated, this, [this] { CombFontSizeChange(); });
    connect(ui->CombFontSize->lineEdit(), &QLineEdit::textEdited, this, [this] { CombFontSizeChange(); });
    connect(ui->CombFontColor, &QComboBox::activated, this, [this] { CombFontColorChange(); });
    connect(ui->CombBackColor, &QComboBox::activated, this, [this] { CombBackColorChange(); });
}

TTableForm::~TTableForm() = default;

bool TTableForm::loadTableFile(const QString &path)
{
    // Loaded into a local table first, so a file that is refused leaves the table in the grid as
    // it was.
    TableFile table;
    if (table.load(path) != TableFile::Status::Ok || !table.bannerValid()) {
        Prompts::error(this, u"该文件不是一个合法的报表文件。"_s);
        return false;
    }
    m_grid->setTable(std::move(table));
    return true;
}

void TTableForm::resetTable()
{
    m_grid->setTable(TableFile::blank(5, 5));
}

void TTableForm::showEvent(QShowEvent *event)
{
    // Whatever filled the table before the form is shown does not count as a change.
    QDialog::showEvent(event);
    Modified = false;
}

// Runs edit on each cell of the selected rectangle, both borders included: columns 1 to 2 and rows
// 0 to 1 make four cells. The table is changed in place, so edit may alter a cell but must not add
// or remove rows or columns.
void TTableForm::forEachSelected(const std::function<void(TableCell &)> &edit)
{
    const GridRect r = m_grid->selection();
    TableFile &t = m_grid->table();
    for (int row = r.top; row <= r.bottom; ++row)
        for (int col = r.left; col <= r.right; ++col) {
            // The selection may reach outside the table; such positions are passed over.
            if (col < 0 || row < 0 || col >= t.colCount() || row >= t.rowCount())
                continue;
            edit(t.cell(col, row));
            m_grid->invalidateCell(col, row);
        }
    Modified = true;
}

void TTableForm::CombFontColorChange()
{
    const WinColor c = sevenColor(ui->CombFontColor->currentIndex());
    forEachSelected([c](TableCell &cell) { cell.setFontColor(c); });
}

void TTableForm::CombBackColorChange()
{
    const WinColor c = sevenColor(ui->CombBackColor->currentIndex());
    forEachSelected([c](TableCell &cell) { cell.setFillColor(c); });
}

void TTableForm::CombFontSizeChange()
{
    guarded(this, [&] {
        // Runs for each key typed, so typing 12 first sets size 1 and then 12. The text is
        // converted before any cell is touched, so a conversion that throws leaves the whole
        // selection unchanged.
        const int size = strToInt(ui->CombFontSize->currentText());
        forEachSelected([size](TableCell &cell) { cell.setFontSize(size); });
    });
}

void TTableForm::CombFontNameChange()
{
    // Cells hold the font name as GBK bytes; EasyGrid1SelectCell decodes them again for display.
    const QByteArray name = Gbk::encode(ui->CombFontName->currentText());
    forEachSelected([&name](TableCell &cell) { cell.fontName = name; });
}

void TTableForm::ToolBLeftClick()
{
    // Alignment modes 3, 4 and 5 are left, centre and right; EasyGrid1SelectCell tests for the
    // same numbers.
    forEachSelected([](TableCell &cell) { cell.setAlignMode(3); });
}

void TTableForm::ToolBCenterClick()
{
    forEachSelected([](TableCell &cell) { cell.setAlignMode(4); });
}

void TTableForm::ToolBRightClick()
{
    forEachSelected([](TableCell &cell) { cell.setAlignMode(5); });
}

// Changes one style bit and keeps the others, cell by cell, so a mixed selection keeps its
// differences. Bit 0 is italic, 1 underline and 2 bold: style 5 with underline switched on becomes
// 7, and with bold switched off becomes 1.
void TTableForm::setStyleBit(int bit, bool on)
{
    forEachSelected([bit, on](TableCell &cell) {
        const int style = cell.fontStyle();
        cell.setFontStyle(on ? style | (1 << bit) : style & ~(1 << bit));
    });
}

void TTableForm::ToolBItalicClick()
{
    // Qt toggles a checkable button before it emits clicked, so isChecked() is already the state
    // the user wants.
    setStyleBit(0, ui->ToolBItalic->isChecked());
}

void TTableForm::ToolBUnderlineClick()
{
    setStyleBit(1, ui->ToolBUnderline->isChecked());
}

void TTableForm::ToolBBoldClick()
{
    setStyleBit(2, ui->ToolBBold->isChecked());
}

// Common path for edits that may change the table's size or its merged blocks. The selection is
// read before the edit, and the model is refreshed before new indexes are taken from it, since
// those must fit the new size.
void TTableForm::structureEdit(const std::function<void(TableFile &, GridRect)> &edit)
{
    const GridRect rect = m_grid->selection();
    edit(m_grid->table(), rect);
    m_grid->refresh();
    // The selection stays where it was (within the table), so the next edit works on it.
    const TableFile &t = m_grid->table();
    // Limits the old rectangle to the new size, right and bottom first, so that left and top
    // cannot pass them. With columns 3 to 4 of five selected and deleted, three remain, and both
    // left and right become 2.
    const int right = std::min(rect.right, t.colCount() - 1), bottom = std::min(rect.bottom, t.rowCount() - 1);
    const int left = std::min(rect.left, right), top = std::min(rect.top, bottom);
    // NoUpdate moves the current cell without touching the selection; the next call then selects
    // the whole rectangle.
    ui->EasyGrid1->selectionModel()->setCurrentIndex(m_grid->index(top, left), QItemSelectionModel::NoUpdate);
    ui->EasyGrid1->selectionModel()->select(QItemSelection(m_grid->index(top, left), m_grid->index(bottom, right)),
                                            QItemSelectionModel::ClearAndSelect);
    // The current cell may now be another one (a new row or column, a merged block): the tool bars
    // show it.
    EasyGrid1SelectCell(left, top);
    Modified = true;
}

void TTableForm::ToolBSetMergesClick()
{
    structureEdit([this](TableFile &t, GridRect r) {
        // The question is passed in as a callback, so the grid code can ask the user without
        // knowing this window.
        TableGrid::setMerges(t, r, [this] {
            return Prompts::question(
                this, u"合并的单元格中有多个单元格有数据，合并后只保留第一个单元格的数据，是否继续？"_s, u"提示"_s);
        });
    });
}

void TTableForm::ToolBDeleteMergesClick()
{
    structureEdit([](TableFile &t, GridRect r) { TableGrid::deleteMerges(t, r); });
}

void TTableForm::ToolBAddRowClick()
{
    structureEdit([](TableFile &t, GridRect r) { TableGrid::insertRows(t, r); });
}

void TTableForm::ToolBAddColClick()
{
    structureEdit([](TableFile &t, GridRect r) { TableGrid::insertCols(t, r); });
}

void TTableForm::ToolBDelRowClick()
{
    structureEdit([](TableFile &t, GridRect r) { TableGrid::deleteRows(t, r); });
}

void TTableForm::ToolBDelColClick()
{
    structureEdit([](TableFile &t, GridRect r) { TableGrid::deleteCols(t, r); });
}

// Shows the format of one cell in the tool bars, column first and row second. Positions outside
// the table are ignored.
void TTableForm::EasyGrid1SelectCell(int col, int row)
{
    const TableFile &t = m_grid->table();
    if (col < 0 || row < 0 || col >= t.colCount() || row >= t.rowCount())
        return;
    const TableCell &cell = t.cell(col, row);
    const int align = cell.alignMode();
    // Any other alignment mode passes nullptr, which leaves all three buttons up.
    showDown(m_alignment, align == 3   ? ui->ToolBLeft
                          : align == 4 ? ui->ToolBCenter
                          : align == 5 ? ui->ToolBRight
                                       : nullptr);
    // The masks 1, 2 and 4 are the bits 0, 1 and 2 that setStyleBit writes.
    ui->ToolBItalic->setChecked(cell.fontStyle() & 1);
    ui->ToolBUnderline->setChecked(cell.fontStyle() & 2);
    ui->ToolBBold->setChecked(cell.fontStyle() & 4);
    // Filling the lists changes their index and text; the blockers keep those signals from
    // reaching any listener until the method returns.
    const QSignalBlocker b1(ui->CombFontColor), b2(ui->CombBackColor), b3(ui->CombFontSize), b4(ui->CombFontName);
    // The first equal colour is chosen. A colour that is none of the seven leaves the list on its
    // previous entry.
    for (int i = 0; i < 7; ++i)
        if (sevenColor(i) == cell.fontColor()) {
            ui->CombFontColor->setCurrentIndex(i);
            break;
        }
    for (int i = 0; i < 7; ++i)
        if (sevenColor(i) == cell.fillColor()) {
            ui->CombBackColor->setCurrentIndex(i);
            break;
        }
    ui->CombFontSize->setEditText(QString::number(cell.fontSize()));
    ui->CombFontName->setEditText(Gbk::decode(cell.fontName));
    Modified = true;
}

// Writes the table to the file of the selected page. Without a selected area or an open project it
// returns quietly; an unusable file name or a failed write throws UserError.
void TTableForm::saveTable()
{
    const auto area = selectedArea();
    IniFile *ini = project();
    if (!area || !ini)
        return;
    const int k = selectedPage();
    const QString file = PageList::pageFilePath(*ini, projectFolder(), area->section, k);
    // A "dir" that is not a plain file name in "File" is never written over.
    if (file.isEmpty())
        throw UserError(u"页面文件名无效，无法保存。"_s);
    if (!m_grid->table().save(file))
        throw UserError(u"Cannot create file \""_s + QDir::toNativeSeparators(file) + u"\""_s);
    // The page is drawn only after the write has succeeded, because DrawPage is given the path of
    // that file.
    if (ProForm && ProForm->FrameText1)
        ProForm->FrameText1->DrawPage(area->section, file, k);
}

void TTableForm::ToolBSaveClick()
{
    // Taking the focus from the grid closes an open cell editor, and Qt's item delegates commit
    // the typed text at that moment, so it is part of what gets saved.
    ui->CombFontColor->setFocus();
    if (!anyNodeSelected())
        return;
    // The button stays disabled during the save, so a second click cannot start another one while
    // a message is open.
    ui->ToolBSave->setEnabled(false);
    // Modified is cleared only when guarded reports success, so a failed save is offered again on
    // closing.
    if (guarded(this, [&] { saveTable(); }))
        Modified = false;
    ui->ToolBSave->setEnabled(true);
}

void TTableForm::done(int result)
{
    // The prompt runs its own event loop, in which the form can be closed again; m_closing sends
    // such a nested call straight to QDialog::done instead of asking twice. A form that is not
    // visible closes without a question.
    if (!m_closing && isVisible()) {
        m_closing = true;
        // Must come before the test of Modified: text committed from an open cell editor sets that
        // flag through cellTextEdited.
        ui->CombFontColor->setFocus();
        if (Modified &&
            Prompts::message(this, u"表格已修改是否保存？"_s, u"提示"_s, PromptIcon::Question, PromptButtons::YesNo) ==
                PromptAnswer::Yes &&
            anyNodeSelected()) {
            if (guarded(this, [&] { saveTable(); }))
                Modified = false;
        }
        m_closing = false;
    }
    QDialog::done(result);
}

void TTableForm::closeEvent(QCloseEvent *event)
{
    // The event is ignored and the closing left to done(), so the title bar's close button leads
    // to the same question as the dialog's other ways out.
    event->ignore();
    done(QDialog::Rejected);
}

void TTableForm::ToolBOpenClick()
{
    const QString path = Prompts::openFile(this, QString(), QString(), u"RTF 文件(*.grd)|*.grd"_s);
    // A cancelled file dialog gives an empty path, and the current table stays.
    if (!path.isEmpty())
        loadTableFile(path);
}

void TTableForm::ToolBTableTitleClick()
{
    if (TableTitleForm)
        runModal(TableTitleForm);
}
