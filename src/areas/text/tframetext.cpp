/*
 * Ties the page list of the selected area, and the effect controls beside it, to the page sections
 * and page files of the project. A button or an edit looks up the selected area and the project
 * afresh, makes its change inside guarded(), mostly through PageList, and then brings the tree up
 * to date. A change of the current page runs the other way: its keys go into the controls and the
 * page is drawn into the area image. Loading has to silence the controls' handlers first, or
 * showing a page would write it. The tree holds captions only; a page is known by its row.
 */
#include "areas/text/tframetext.h"
#include "ui_tframetext.h"

#include "shell/languagetexts.h"
#include "shell/languageinuse.h"
#include "areas/text/pagelist.h"
#include "areas/text/tablefile.h"
#include "areas/text/textareacontext.h"
#include "areas/text/ttableform.h"
#include "areas/text/ttextpaperform.h"
#include "link/fieldranges.h"
#include "model/projecttree.h"
#include "platform/errors.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/integertext.h"
#include "platform/prompts.h"
#include "platform/richtext.h"
#include "platform/updown.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;
using namespace TextAreaContext;

namespace {

// Captions and patterns alternate between the bars, each pattern after its caption. The first pair
// takes in the extensions of the other three.
const QString kPictureFilter = u"All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Image File (*.jpeg)|*.jpeg|"
                               u"Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg"_s;

// The caption comes without its number, which addPage appends. An unknown type gives a null
// string.
QString typeCaption(int type)
{
    switch (type) {
    case TextPage:
        return u"文本"_s;
    case PicturePage:
        return u"图片"_s;
    case TablePage:
        return u"表格"_s;
    default:
        return {};
    }
}

// The picture a user chose, stretched to the area; a message and a null image when it does not
// decode.
QImage choosePicture(QWidget *parent, const Area &area, const IniFile &ini)
{
    // A cancelled dialog returns the same null image as a picture that does not decode, only
    // without the message, so callers stop on one test in both cases.
    const QString path = Prompts::openFile(parent, QString(), QString(), kPictureFilter);
    if (path.isEmpty())
        return {};
    const QImage picture = PageList::stretchedPicture(path, RenderedFrames::areaWidth(ini, area.section),
                                                      RenderedFrames::areaHeight(ini, area.section));
    if (picture.isNull())
        Prompts::error(parent, u"Bitmap image is not valid"_s);
    return picture;
}

} // namespace

// The lists and starting values are set before the connections at the end are made, so building
// the frame runs no effect handler and writes nothing to the project.
TFrameText::TFrameText(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameText>())
{
    ui->setupUi(this);
    setObjectName(u"FrameText1"_s);
    // The entry effects, numbered by their position.
    ui->CombScrWay->addItems(LanguageTexts::builtinEntryEffects());
    ui->CombScrWay->setCurrentIndex(0);
    // What is stored is the position in the list, not the number shown: the entry "3" is written
    // as 2. Inserting or reordering entries would change the meaning of stored pages.
    for (int i = 1; i <= 15; ++i)
        ui->CombCycleNum->addItem(QString::number(i));
    ui->CombCycleNum->setCurrentIndex(0);
    for (int i = 1; i <= 20; ++i)
        ui->CombCycleSpeed->addItem(i == 1 ? u"1(最快)"_s : i == 20 ? u"20(最慢)"_s : QString::number(i));
    ui->CombCycleSpeed->setCurrentIndex(2);
    NumericKeyFilter::install(ui->EdtSleepTime);
    ui->UpDown1->setAssociate(ui->EdtSleepTime);
    // The stay time typed is held to the arrows' range, which the stored field takes whole.
    constexpr FieldRange stay = FieldRanges::StayTime.within(0, 100);
    ui->UpDown1->setRange(int(stay.min), int(stay.max));
    NumericHold::install(ui->EdtSleepTime, int(stay.min), int(stay.max));
    ui->EdtSleepTime->setText(u"1"_s);
    ui->CheckBContinu->setChecked(true);
    ui->TreeVText->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->TreeVText->installEventFilter(this);
    // The selected page stays marked when the list loses the focus, in the button-shadow colour.
    ui->TreeVText->setStyleSheet(u"QTreeWidget::item:selected:active { background: palette(highlight); }"
                                 u"QTreeWidget::item:selected:!active { background: palette(dark); }"_s);

    connect(ui->ToolButText, &QToolButton::clicked, this, [this] { ToolButTextClick(); });
    connect(ui->ToolButImage, &QToolButton::clicked, this, [this] { ToolButImageClick(); });
    connect(ui->ToolButTable, &QToolButton::clicked, this, [this] { ToolButTableClick(); });
    connect(ui->ToolButUp, &QToolButton::clicked, this, [this] { ToolButUpClick(); });
    connect(ui->ToolButDown, &QToolButton::clicked, this, [this] { ToolButDownClick(); });
    connect(ui->ToolButDel, &QToolButton::clicked, this, [this] { ToolButDelClick(); });
    connect(ui->TreeVText, &QTreeWidget::currentItemChanged, this, [this] { TreeVTextChange(); });
    connect(ui->TreeVText, &QTreeWidget::itemDoubleClicked, this, [this] { TreeVTextDblClick(); });
    // Only a user's choice writes: setting a list's index from the program is silent.
    for (QComboBox *box : {ui->CombScrWay, ui->CombCycleNum, ui->CombCycleSpeed})
        connect(box, &QComboBox::activated, this, [this] { CombScrWayChange(); });
    attachEffectEvents(true);
}

TFrameText::~TFrameText() = default;

QTreeWidget *TFrameText::pageList() const
{
    return ui->TreeVText;
}

const Ui::TFrameText &TFrameText::controls() const
{
    return *ui;
}

// Row 0 is page 1, which leaves 0 to say that no page is current. Moving, deleting, opening and
// the effect handler stop on that 0.
int TFrameText::selectedPage() const
{
    QTreeWidgetItem *item = ui->TreeVText->currentItem();
    return item ? ui->TreeVText->indexOfTopLevelItem(item) + 1 : 0;
}

// Needed because textChanged also fires when the program sets the text. The connections name the
// member function itself, not a lambda as in the constructor, since both the disconnect and
// Qt::UniqueConnection must recognise it; the latter keeps a second call with true from doubling
// the handler.
void TFrameText::attachEffectEvents(bool on)
{
    if (on) {
        connect(ui->EdtSleepTime, &QLineEdit::textChanged, this, &TFrameText::CombScrWayChange, Qt::UniqueConnection);
        connect(ui->CheckBContinu, &QCheckBox::clicked, this, &TFrameText::CombScrWayChange, Qt::UniqueConnection);
    } else {
        disconnect(ui->EdtSleepTime, &QLineEdit::textChanged, this, &TFrameText::CombScrWayChange);
        disconnect(ui->CheckBContinu, &QCheckBox::clicked, this, &TFrameText::CombScrWayChange);
    }
}

void TFrameText::ToolButTextClick()
{
    addPage(TextPage);
}

void TFrameText::ToolButImageClick()
{
    addPage(PicturePage);
}

void TFrameText::ToolButTableClick()
{
    addPage(TablePage);
}

// The order lets a failure leave nothing half made: the picture is chosen first, then the page
// file is written, then the keys, and the tree node comes last. From the moment the file exists,
// each failing step removes it again.
void TFrameText::addPage(int type)
{
    guarded(this, [&] {
        const auto area = selectedArea();
        IniFile *ini = project();
        if (!area || !ini)
            return;
        const int count = ui->TreeVText->topLevelItemCount();
        const int k = count + 1;
        // k numbers the page within the area and n within its own type. With pages text, picture,
        // text, a new text page gets k = 4 and, counting from 1 past two matches, n = 3, so its
        // caption ends in 3.
        int n = 1;
        for (int i = 1; i <= count; ++i)
            if (ini->readInteger(PageList::pageSection(area->section, i), PageKeys::Type, 0) == type)
                ++n;
        QImage picture;
        if (type == PicturePage) {
            picture = choosePicture(this, *area, *ini);
            if (picture.isNull())
                return;
        }
        const QString folder = PageList::fileFolder(projectFolder());
        const QString stem = PageList::stem(type);
        const QString ext = PageList::extension(type);
        const auto number = PageList::FindFreeFileNumber(folder, stem, ext);
        if (!number) {
            Prompts::error(this, u"文件夹中的"_s + stem + ext + u"文件编号已全部用完，无法再添加。"_s);
            return;
        }
        const QString name = stem + QString::number(*number) + ext;
        const QString path = QDir(folder).filePath(name);
        // Each type starts with a file that can be opened at once: an empty document, the picture
        // already stretched to the area, or a table made with blank(5, 5).
        bool written = false;
        if (type == TextPage) {
            QTextDocument empty;
            written = RichText::save(empty, path);
        } else if (type == PicturePage) {
            written = Canvas::saveBitmap(picture, path);
        } else {
            written = TableFile::blank(5, 5).save(path);
        }
        if (!written)
            throw UserError(u"Cannot create file \""_s + QDir::toNativeSeparators(path) + u"\""_s);
        // A new page takes the effects the controls show at this moment, which may be those loaded
        // from the page selected last.
        PageEffects effects;
        effects.scrWay = ui->CombScrWay->currentIndex();
        effects.continuous = ui->CheckBContinu->isChecked();
        effects.cycleNum = ui->CombCycleNum->currentIndex();
        effects.cycleSpeed = ui->CombCycleSpeed->currentIndex();
        try {
            // strToInt throws on text that is no number. The file is already on the disk here, so
            // it is removed before the error goes on to guarded().
            effects.sleepTime = strToInt(NumericHold::text(ui->EdtSleepTime));
        } catch (const UserError &) {
            QFile::remove(path);
            throw;
        }
        try {
            PageList::writeNewPage(*ini, area->section, k, type, name, effects);
        } catch (const UserError &) {
            QFile::remove(path); // the keys did not reach the disk: no orphan file
            throw;
        }
        // The node is added without moving the selection, so nothing is drawn.
        const QSignalBlocker block(ui->TreeVText);
        ui->TreeVText->addTopLevelItem(new QTreeWidgetItem(QStringList{typeCaption(type) + QString::number(n)}));
    });
}

void TFrameText::TreeVTextDblClick()
{
    const int k = selectedPage();
    if (k > 0)
        openPage(k);
}

// The settings of page k are loaded before its editor opens, because LoadPageSettings also hands
// the background and spacings to the text editor. The page type stored in the project, not the
// caption in the tree, decides which editor is used.
void TFrameText::openPage(int k)
{
    guarded(this, [&] {
        const auto area = selectedArea();
        IniFile *ini = project();
        if (!area || !ini || k < 1)
            return;
        const QString page = PageList::pageSection(area->section, k);
        const int type = ini->readInteger(page, PageKeys::Type, 0);
        LoadPageSettings(area->section, k);
        const QString file = PageList::pageFilePath(*ini, projectFolder(), area->section, k);
        if (type == TextPage && TextPaperForm) {
            TextPaperForm->loadPageFile(file);
            runModal(TextPaperForm);
        } else if (type == PicturePage) {
            // The new picture replaces the contents of the page's existing file, so no key changes
            // and only a redraw is needed. A cancelled dialog keeps the old picture.
            const QImage picture = choosePicture(this, *area, *ini);
            if (picture.isNull())
                return;
            if (file.isEmpty())
                throw UserError(u"页面文件名无效，无法保存图片。"_s);
            if (!Canvas::saveBitmap(picture, file))
                throw UserError(u"Cannot create file \""_s + QDir::toNativeSeparators(file) + u"\""_s);
            DrawPage(area->section, file, k);
        } else if (type == TablePage && TableForm) {
            // A file the grid refuses opens as a page without a file: the grid keeps nothing
            // of the table opened before, which a save would write over this page's file.
            if (!RenderedFrames::fileExists(file) || !TableForm->loadTableFile(file))
                TableForm->resetTable();
            runModal(TableForm);
        }
    });
}

// Only the captions change places in the tree, since a row stands for a page number and swapPages
// has already exchanged the pages in the project. Moving page 2 up gives k = 2 and j = 1: rows 1
// and 0 swap captions and row 0 becomes current. When swapPages returns false, the tree is left as
// it was.
void TFrameText::movePage(int delta)
{
    guarded(this, [&] {
        const auto area = selectedArea();
        IniFile *ini = project();
        const int k = selectedPage();
        if (!area || !ini || k < 1)
            return;
        const int j = k + delta;
        if (!PageList::swapPages(*ini, area->section, k, j))
            return;
        QTreeWidgetItem *a = ui->TreeVText->topLevelItem(k - 1);
        QTreeWidgetItem *b = ui->TreeVText->topLevelItem(j - 1);
        if (!a || !b)
            return;
        const QString t = a->text(0);
        a->setText(0, b->text(0));
        b->setText(0, t);
        ui->TreeVText->setCurrentItem(b); // loads and draws the moved page
    });
}

void TFrameText::ToolButUpClick()
{
    movePage(-1);
}

void TFrameText::ToolButDownClick()
{
    movePage(1);
}

// The list is read again from the project instead of losing one row, so that rows and captions
// match the page sections as deletePage leaves them.
void TFrameText::ToolButDelClick()
{
    guarded(this, [&] {
        const auto area = selectedArea();
        IniFile *ini = project();
        const int k = selectedPage();
        if (!area || !ini || k < 1)
            return;
        PageList::deletePage(*ini, projectFolder(), area->section, k);
        rebuildList();
    });
}

// The tree's signals are blocked so that clearing and filling it do not load and draw pages on the
// way. The list is cleared before the test, so without an area or a project it ends up empty
// instead of showing the pages of another area.
void TFrameText::rebuildList()
{
    const auto area = selectedArea();
    IniFile *ini = project();
    const QSignalBlocker block(ui->TreeVText);
    ui->TreeVText->clear();
    if (!area || !ini)
        return;
    for (const QString &label : ProjectTree::pageLabels(*ini, area->s, area->p, area->a))
        ui->TreeVText->addTopLevelItem(new QTreeWidgetItem(QStringList{label}));
    // No page is current afterwards: selectedPage gives 0, and a change in the effect controls
    // writes nothing until a page is chosen.
    ui->TreeVText->setCurrentItem(nullptr);
}

// Runs when the user picks another page and when movePage sets the current item. addPage and
// rebuildList block the tree's signals, so they do not come through here.
void TFrameText::TreeVTextChange()
{
    guarded(this, [&] {
        const auto area = selectedArea();
        IniFile *ini = project();
        if (!area || !ini)
            return;
        const int k = selectedPage();
        LoadPageSettings(area->section, k);
        DrawPage(area->section, PageList::pageFilePath(*ini, projectFolder(), area->section, k), k);
    });
}

void TFrameText::LoadPageSettings(const QString &areaSection, int k)
{
    IniFile *ini = project();
    if (!ini)
        return;
    const QString page = PageList::pageSection(areaSection, k);
    // The detaching here and the attaching at the end belong together: a return added between them
    // would leave the stay time and the check box without their handler.
    attachEffectEvents(false);
    const QSignalBlocker b1(ui->CombScrWay), b2(ui->CombCycleNum), b3(ui->CombCycleSpeed);
    ui->CombScrWay->setCurrentIndex(ini->readInteger(page, PageKeys::ScrWay, 0));
    // A page without this key loads as checked; the other effect keys fall back to 0.
    ui->CheckBContinu->setChecked(ini->readInteger(page, PageKeys::BolContinu, 1) != 0);
    ui->CombCycleNum->setCurrentIndex(ini->readInteger(page, PageKeys::CycleNum, 0));
    ui->CombCycleSpeed->setCurrentIndex(ini->readInteger(page, PageKeys::CycleSpeed, 0));
    // The stay time is set through the up-down tied to the edit, so the edit's textChanged must
    // still be detached here.
    ui->UpDown1->setPosition(ini->readInteger(page, PageKeys::SleepTime, 0));
    if (TextPaperForm)
        TextPaperForm->setPageSettings(ini->readInteger(page, PageKeys::Backcolor, 0),
                                       ini->readInteger(page, PageKeys::LineSpace, 0),
                                       ini->readInteger(page, PageKeys::ScrSpace, 0));
    attachEffectEvents(true);
}

// All five keys are written whichever control changed, the lists by position. The stay time is
// converted last, so text that is no number stops that key alone.
void TFrameText::CombScrWayChange()
{
    guarded(this, [&] {
        const auto area = selectedArea();
        IniFile *ini = project();
        const int k = selectedPage();
        if (!area || !ini || k < 1)
            return;
        const QString page = PageList::pageSection(area->section, k);
        ini->writeInteger(page, PageKeys::ScrWay, ui->CombScrWay->currentIndex());
        ini->writeInteger(page, PageKeys::BolContinu, ui->CheckBContinu->isChecked() ? 1 : 0);
        ini->writeInteger(page, PageKeys::CycleNum, ui->CombCycleNum->currentIndex());
        ini->writeInteger(page, PageKeys::CycleSpeed, ui->CombCycleSpeed->currentIndex());
        ini->writeInteger(page, PageKeys::SleepTime, strToInt(NumericHold::text(ui->EdtSleepTime)));
    });
}

// drawIntoAreaImage supplies the context and the image; the lambda adds what is to be drawn. It
// captures the arguments and the placeholder by reference, so it must not be kept beyond this
// call.
void TFrameText::DrawPage(const QString &areaSection, const QString &pageFile, int k)
{
    const QString placeholder = languageTexts().MianForm_ToolBAddText;
    drawIntoAreaImage(areaSection, [&](const RenderContext &ctx, QImage *image) {
        PageList::DrawPage(ctx, areaSection, pageFile, k, image, placeholder);
    });
}

// Delete acts on release, and true keeps that event from the tree. The rebuilt list has no current
// page, so another release deletes nothing until a page is chosen again.
bool TFrameText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->TreeVText && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        ToolButDelClick();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
