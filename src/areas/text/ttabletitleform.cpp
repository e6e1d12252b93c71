/*
 * Edits the title of the selected table page. Each show reads the text, the visibility flag and
 * the font from the page's section of the project, and OK writes the same three keys back. The
 * font is one string of six fields split by slashes, in the order name, size, colour index, bold,
 * italic, underline, so showEvent and ButSureClick must agree on that order. Both look up the
 * selected area and page afresh and do nothing without an area or a project.
 */
#include "areas/text/ttabletitleform.h"
#include "ui_ttabletitleform.h"

#include "areas/text/pagelist.h"
#include "areas/text/textareacontext.h"
#include "areas/text/ttableform.h"
#include "platform/choicelists.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;
using namespace TextAreaContext;

LazyWindow<TTableTitleForm> TableTitleForm;

namespace {

const QString kTitleText = u"TableTitleText"_s;
const QString kCheckTable = u"checktable"_s;
const QString kFont = u"font"_s;

// Selects the item equal to text; none when the list does not hold it.
void selectExact(QComboBox *box, const QString &text)
{
    // findText gives -1 for a missing entry, which deselects. An editable box still shows the
    // stored text then, so a font or size outside the list survives an OK unchanged.
    const int i = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    box->setCurrentIndex(i);
    if (i < 0 && box->isEditable())
        box->setEditText(text);
}

} // namespace

TTableTitleForm::TTableTitleForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TTableTitleForm>())
{
    ui->setupUi(this);
    setObjectName(u"TableTitleForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ChoiceLists::fillFontNames(ui->CombFontName);
    ChoiceLists::selectText(ui->CombFontName, u"宋体"_s);
    ui->CombFontSize->addItems(sizeList());
    ui->CombFontSize->setCurrentIndex(3);
    // The saved colour number counts in this shortened list: 0 here is entry 1 of sevenColors().
    QList<QColor> colours = sevenColors();
    colours.removeFirst(); // the colour table without black
    ChoiceLists::makeColorList(ui->CombFontColor, colours);
    ui->CombFontColor->setCurrentIndex(0);
    connect(ui->ButSure, &QPushButton::clicked, this, [this] { ButSureClick(); });
}

// Defined here because the unique_ptr can delete the Ui class only where its full type is known.
TTableTitleForm::~TTableTitleForm() = default;

void TTableTitleForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const auto area = selectedArea();
    IniFile *ini = project();
    if (!area || !ini)
        return;
    const QString page = PageList::pageSection(area->section, selectedPage());
    ui->EditTableTitle->setText(ini->readString(page, kTitleText, u"表格"_s));
    ui->CheckBTitle->setChecked(ini->readBool(page, kCheckTable, true));
    // value() gives an empty string for a missing field, and that converts to 0. So "宋体/12/2/1"
    // loads as 宋体, size 12, colour 2, bold, with italic and underline off.
    const QStringList f = ini->readString(page, kFont, u"宋体/11/0/0/0/0"_s).split(u'/');
    selectExact(ui->CombFontName, f.value(0));
    selectExact(ui->CombFontSize, f.value(1));
    const int colour = f.value(2).toInt();
    // A number outside the list shows no colour; an OK then writes -1, which loads as no colour
    // again.
    ui->CombFontColor->setCurrentIndex(colour >= 0 && colour < ui->CombFontColor->count() ? colour : -1);
    ui->TolBold->setChecked(f.value(3).toInt() != 0);
    ui->TolItalic->setChecked(f.value(4).toInt() != 0);
    ui->TolUnder->setChecked(f.value(5).toInt() != 0);
}

void TTableTitleForm::ButSureClick()
{
    guarded(this, [&] {
        const auto area = selectedArea();
        IniFile *ini = project();
        if (!area || !ini)
            return;
        const QString page = PageList::pageSection(area->section, selectedPage());
        const auto flag = [](bool on) { return on ? u"1"_s : u"0"_s; };
        IniFile::Batch batch(*ini);
        ini->writeString(page, kTitleText, ui->EditTableTitle->text());
        ini->writeString(page, kCheckTable, flag(ui->CheckBTitle->isChecked()));
        ini->writeString(page, kFont,
                         ui->CombFontName->currentText() + u"/"_s + ui->CombFontSize->currentText() + u"/"_s +
                             QString::number(ui->CombFontColor->currentIndex()) + u"/"_s +
                             flag(ui->TolBold->isChecked()) + u"/"_s + flag(ui->TolItalic->isChecked()) + u"/"_s +
                             flag(ui->TolUnder->isChecked()));
        batch.end();
        if (TableForm)
            TableForm->setModified(true);
    });
    // Stands outside the guarded block, whose early return leaves only the lambda, so the dialog
    // closes even without an area or a project.
    close();
}
