/*
 * Edits the title of the selected area in a rich-text box and keeps three things in step with it:
 * the title's file, the keys of the area's section and the area image. Typing redraws the image at
 * once but leaves the file to a timer, while a choice of font, size, colour or style saves and
 * redraws straight away and drops the waiting save. A held save belongs to one section of one
 * project and has to be written before another area is loaded into the box. Two flags, m_loading
 * and m_formatting, keep the program's own changes from passing for the user's.
 */
#include "areas/text/tframetitle.h"
#include "ui_tframetitle.h"

#include "shell/languagetexts.h"
#include "areas/text/breakerlayout.h"
#include "areas/text/renderedframes.h"
#include "areas/text/textareacontext.h"
#include "areas/text/titlerenderer.h"
#include "link/fieldranges.h"
#include "model/projectfile.h"
#include "platform/choicelists.h"
#include "platform/errors.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/integertext.h"
#include "platform/richtext.h"
#include "platform/updown.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace TextAreaContext;

namespace {

const QString kBcolor = u"bcolor"_s;
const QString kWordspace = u"wordspace"_s;
// Holds the size as text, taken from the size box. The font name is not in it; that is read from
// "font".
const QString kWordfont = u"wordfont"_s;
// A list parted by slashes that is only read here, in LoadTitleArea: position 1 is the font name,
// 2 the colour's place in the list, 4 bold, 5 italic and the rest from 6 underline.
const QString kFont = u"font"_s;
// Holds the name of the title's file, by which a held save finds its target.
const QString kDir = u"dir"_s;

} // namespace

// Starting values are set before the handlers are connected further down, so building the frame
// neither saves nor draws a title.
TFrameTitle::TFrameTitle(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameTitle>())
{
    ui->setupUi(this);
    setObjectName(u"FrameTitle1"_s);
    installFontSubstitutes();
    // The entry effects, numbered by their position.
    ui->CombScrWay->addItems(LanguageTexts::builtinEntryEffects());
    ui->CombScrWay->setCurrentIndex(1);
    for (int i = 1; i <= 20; ++i)
        ui->CombCycleNum->addItem(QString::number(i));
    ui->CombCycleNum->setCurrentIndex(0);
    for (int i = 1; i <= 20; ++i)
        ui->CombCycleSpeed->addItem(i == 1 ? u"1(最快)"_s : i == 20 ? u"20(最慢)"_s : QString::number(i));
    ui->CombCycleSpeed->setCurrentIndex(2);
    ChoiceLists::fillFontNames(ui->CombFontName);
    // A typed size is applied by Enter, never added to the list.
    ui->CombFontSize->setInsertPolicy(QComboBox::NoInsert);
    ui->CombFontSize->addItems(sizeList());
    ui->CombFontSize->setCurrentIndex(3);
    NumericKeyFilter::install(ui->CombFontSize);
    // Both colour lists use the order of sevenColors(), and the position chosen is what gets
    // stored and looked up, so that order is part of the project's data.
    ChoiceLists::makeColorList(ui->CombFontColor, sevenColors());
    ChoiceLists::makeColorList(ui->CombBackColor, sevenColors());
    ui->CombFontColor->setCurrentIndex(1);
    ui->CombBackColor->setCurrentIndex(0);
    NumericKeyFilter::install(ui->EdtSleepTime);
    ui->UpDown1->setAssociate(ui->EdtSleepTime);
    // The stay time typed is held to the arrows' range, which the stored field takes whole.
    constexpr FieldRange stay = FieldRanges::StayTime.within(0, 100);
    ui->UpDown1->setRange(int(stay.min), int(stay.max));
    NumericHold::install(ui->EdtSleepTime, int(stay.min), int(stay.max));
    ui->EdtSleepTime->setText(u"1"_s);
    ui->CheckBContinu->setChecked(true);
    ui->UpDown2->setAssociate(ui->Edit1);
    ui->UpDown2->setRange(-10, 10);
    NumericHold::install(ui->Edit1, -10, 10);
    ui->Edit1->setText(u"1"_s);

    QTextEdit *box = ui->RichEdtTitle;
    // The title shows in the lines of the program's line breaker at the box's width: a change
    // lays out its paragraph once, and a run without a break point costs no more than its length.
    box->document()->setDocumentLayout(new BreakerTextLayout(box->document()));
    // The device belongs to the layout object, so it has to be set after the new layout is
    // installed. The document owns that layout from then on.
    box->document()->documentLayout()->setPaintDevice(&layoutDevice());
    // A scroll bar that came and went would change the width the lines are broken to as the text
    // grew past the box.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QTextCharFormat start;
    start.setFontFamilies(QStringList{u"宋体"_s});
    start.setFontPointSize(11.25); // 15 pixels
    start.setForeground(QColor(255, 0, 0));
    box->setCurrentCharFormat(start);
    box->installEventFilter(this);
    box->setContextMenuPolicy(Qt::CustomContextMenu);

    // A single-shot timer that holdSave starts again at each change, so it runs out only after a
    // pause in the typing.
    m_saveTimer = new QTimer(this);
    m_saveTimer->setObjectName(u"TitleSaveTimer"_s);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(SaveDelayMs);
    connect(m_saveTimer, &QTimer::timeout, this, &TFrameTitle::saveHeldTitle);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    // The edit is the receiver, so a slot can be one of its own member functions or a lambda. What
    // a menu entry changes in the text reaches RichEdtTitleChange through textChanged, like
    // typing.
    const auto item = [this](const QString &name, const QString &text, auto slot) {
        QAction *a = PopupMenu1->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, ui->RichEdtTitle, slot);
        return a;
    };
    N2 = item(u"N2"_s, u"剪切(&C)"_s, &QTextEdit::cut);
    N3 = item(u"N3"_s, u"复制(&C)"_s, &QTextEdit::copy);
    N4 = item(u"N4"_s, u"粘贴(&P)"_s, &QTextEdit::paste);
    N5 = item(u"N5"_s, u"删除(&D)"_s, [this] { ui->RichEdtTitle->textCursor().removeSelectedText(); });
    N6 = item(u"N6"_s, u"全选(&S)"_s, &QTextEdit::selectAll);
    connect(box, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(ui->RichEdtTitle->mapToGlobal(at)); });

    // User choices only: loading sets these controls without running their handlers.
    const auto user = [this](QComboBox *c, void (TFrameTitle::*handler)()) {
        connect(c, &QComboBox::activated, this, handler);
    };
    user(ui->CombScrWay, &TFrameTitle::CombScrWayChange);
    user(ui->CombCycleNum, &TFrameTitle::CombScrWayChange);
    user(ui->CombCycleSpeed, &TFrameTitle::CombScrWayChange);
    user(ui->CombFontColor, &TFrameTitle::Colorchange);
    user(ui->CombBackColor, &TFrameTitle::Blodchange);
    connect(ui->CombFontName, &QComboBox::textActivated, this, &TFrameTitle::Fontselchange);
    connect(ui->CombFontSize, &QComboBox::textActivated, this, &TFrameTitle::Sizechange);
    // Digits typed into the size box change nothing until Enter; a size that is in the list is
    // applied by the box's own activation on Enter.
    connect(ui->CombFontSize->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (ui->CombFontSize->findText(ui->CombFontSize->currentText()) < 0)
            Sizechange();
    });
    // clicked comes from the user alone; setChecked does not emit it, so no test of m_loading is
    // needed here.
    connect(ui->CheckBContinu, &QCheckBox::clicked, this, &TFrameTitle::CombScrWayChange);
    // textChanged also fires when the program sets the text, and LoadTitleArea does not block this
    // edit's signals. Without the test, a load would write the five effect keys back while the
    // controls are half filled.
    connect(ui->EdtSleepTime, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            CombScrWayChange();
    });
    connect(ui->Edit1, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            Edit1Change();
    });
    connect(ui->Title_fat, &QToolButton::clicked, this, &TFrameTitle::Bblod);
    connect(ui->Title_xie, &QToolButton::clicked, this, &TFrameTitle::Italic);
    connect(ui->Title_under, &QToolButton::clicked, this, &TFrameTitle::Underline);
    connect(box, &QTextEdit::textChanged, this, &TFrameTitle::RichEdtTitleChange);
    connect(box, &QTextEdit::selectionChanged, this, &TFrameTitle::RichEdtTitleSelectionChange);
}

// Text still waiting for the timer is written here. The box and the timer can be used, since
// members and child objects are destroyed only after this body.
TFrameTitle::~TFrameTitle()
{
    saveHeldTitle();
}

QTextEdit *TFrameTitle::titleBox() const
{
    return ui->RichEdtTitle;
}

const Ui::TFrameTitle &TFrameTitle::controls() const
{
    return *ui;
}

// Gives the area's section and the file its title belongs in, or nothing without an area or a
// project. Handlers that got a Target may therefore dereference project(). Screen 1, page 2, area
// 3, taken from s, p and a, gives a file name ending in 123.rtf.
std::optional<TFrameTitle::Target> TFrameTitle::preamble() const
{
    const auto area = selectedArea();
    if (!area || !project())
        return std::nullopt;
    Target t;
    t.section = area->section;
    t.fileName = u"字幕"_s + QString::number(area->s) + QString::number(area->p) + QString::number(area->a) + u".rtf"_s;
    t.path = RenderedFrames::projectFile(projectFolder(), t.fileName);
    return t;
}

// Merging changes the selected text when there is a selection, otherwise just the format of what
// is typed next. Unchecking the buttons from code does not run styleHandler.
void TFrameTitle::clearStyle()
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    ui->RichEdtTitle->mergeCurrentCharFormat(format);
    for (QAbstractButton *button : {ui->Title_fat, ui->Title_xie, ui->Title_under})
        button->setChecked(false);
}

WinColor TFrameTitle::backColor() const
{
    return RenderedFrames::backgroundColor(ui->CombBackColor->currentIndex());
}

// Throws when the text typed into the size box is no whole number. In formatHandler that happens
// before anything is saved, so the title and its keys stay as they were.
int TFrameTitle::sizeValue() const
{
    return strToInt(ui->CombFontSize->currentText());
}

// Throws when the file cannot be written, so it has to be called inside guarded().
void TFrameTitle::saveTitle(const QString &path)
{
    // A title file outside "File" (a damaged "dir") is never written.
    if (path.isEmpty())
        return;
    if (!RichText::save(*ui->RichEdtTitle->document(), path))
        throw UserError(u"Cannot create file \""_s + QDir::toNativeSeparators(path) + u"\""_s);
}

// Draws the document in the box and the background chosen in the list, not the stored ones, so the
// image shows typing that has not reached the file yet.
void TFrameTitle::drawFromBox(const QString &section)
{
    const QTextDocument &title = *ui->RichEdtTitle->document();
    const WinColor background = backColor();
    drawIntoAreaImage(section, [&](const RenderContext &ctx, QImage *image) {
        ::DrawTitleArea(ctx, section, background, title, image);
    });
}

// Only one section can be waiting. The project and its folder are noted with it, so that
// saveHeldTitle can tell whether the same project is still open. Starting the timer again puts the
// save off until SaveDelayMs after the latest change.
void TFrameTitle::holdSave(const QString &section)
{
    if (!m_heldSection.isEmpty() && m_heldSection != section)
        saveHeldTitle();
    m_heldSection = section;
    m_heldProject = project();
    m_heldFolder = projectFolder();
    m_saveTimer->start();
}

bool TFrameTitle::titleSaveHeld() const
{
    return !m_heldSection.isEmpty();
}

void TFrameTitle::saveHeldTitle()
{
    m_saveTimer->stop();
    if (m_heldSection.isEmpty())
        return;
    // The section is taken out before the save, so a second call that arrives meanwhile, for
    // example from a loss of focus, finds nothing to do. A save that fails is not tried again by
    // itself.
    const QString section = std::exchange(m_heldSection, QString());
    // Only into the project the text was typed in: its "dir" names the file.
    IniFile *ini = project();
    if (!ini || ini != m_heldProject || projectFolder() != m_heldFolder)
        return;
    guarded(this, [&] {
        // The file is found through the "dir" of the held section and not through preamble(),
        // because another area may already be selected by now.
        saveTitle(RenderedFrames::projectFile(m_heldFolder, ini->readString(section, kDir, QString())));
    });
}

void TFrameTitle::hideEvent(QHideEvent *event)
{
    saveHeldTitle();
    QFrame::hideEvent(event);
}

// Acts on an empty box only, so a loaded title keeps its own formats. The format goes to the empty
// paragraph as well as to the typing position, with signals blocked so that this does not count as
// a change of the title.
void TFrameTitle::startTyping(int size)
{
    if (!ui->RichEdtTitle->document()->isEmpty())
        return;
    // Typed text carries the font the frame shows, so the file names it too.
    QTextCharFormat start;
    start.setFontFamilies(QStringList{ui->CombFontName->currentText()});
    start.setFontPointSize(size);
    start.setForeground(sevenColors().value(ui->CombFontColor->currentIndex(), Qt::black));
    const QSignalBlocker block(ui->RichEdtTitle);
    QTextCursor(ui->RichEdtTitle->document()).setBlockCharFormat(start);
    ui->RichEdtTitle->setCurrentCharFormat(start);
}

// Reads the title from the given file, unlike drawFromBox, so text still held in the box is not in
// the picture.
void TFrameTitle::DrawTitleArea(const QString &areaSection, WinColor background, const QString &titleFile)
{
    drawIntoAreaImage(areaSection, [&](const RenderContext &ctx, QImage *image) {
        ::DrawTitleArea(ctx, areaSection, background, titleFile, image);
    });
}

void TFrameTitle::applyToSelection(const QTextCharFormat &format)
{
    QTextEdit *box = ui->RichEdtTitle;
    // With a selection, mergeCurrentCharFormat changes the selected text itself, so nothing more
    // is needed.
    if (box->textCursor().hasSelection()) {
        box->mergeCurrentCharFormat(format);
        return;
    }
    // Nothing selected: the whole text and the typing format take the attribute; the cursor,
    // the selection and the focus stay where they are, so the next key types where it did.
    QTextCursor all(box->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    box->mergeCurrentCharFormat(format);
}

// The shared path of the font, size and colour choices: apply the format, save the file, redraw,
// then write the keys. An error in applying or saving ends it before a key is written. writeSize
// adds the size and the spacing to those keys.
void TFrameTitle::formatHandler(const std::function<void(const Target &)> &apply, bool writeSize)
{
    guarded(this, [&] {
        const auto t = preamble();
        if (!t)
            return;
        IniFile &ini = *project();
        TitleEdited = true;
        // A stored background that differs from the list means the user has just picked a new
        // background, so the text format is left alone. With 0 stored and 2 chosen, apply is
        // skipped, the area is drawn on colour 2, and 2 is stored below. Picking the stored colour
        // again does run apply.
        const int stored = ini.readInteger(t->section, kBcolor, 0);
        {
            // Applying a format makes the box emit textChanged; with this flag set,
            // RichEdtTitleChange returns at once. The guard clears the flag even when apply
            // throws, otherwise later typing would be ignored.
            m_formatting = true;
            const auto done = qScopeGuard([this] { m_formatting = false; });
            if (stored == ui->CombBackColor->currentIndex())
                apply(*t);
        }
        // The full save that follows covers the text that was waiting, so the held save is dropped
        // instead of running a second time.
        m_saveTimer->stop();
        m_heldSection.clear();
        saveTitle(t->path);
        drawFromBox(t->section);
        IniFile::Batch batch(ini);
        if (writeSize) {
            ini.writeString(t->section, kWordfont, ui->CombFontSize->currentText());
            // A spacing edit emptied to type anew keeps the spacing stored.
            if (const QString spacing = NumericHold::text(ui->Edit1); IniFile::toInteger(spacing))
                ini.writeString(t->section, kWordspace, spacing);
        }
        // Written this late because the comparison above needs the old value.
        ini.writeString(t->section, kBcolor, QString::number(ui->CombBackColor->currentIndex()));
        ini.writeString(t->section, kDir, t->fileName);
        batch.end();
    });
}

// Merges the family alone, so sizes, colours and styles that vary within the title survive.
void TFrameTitle::Fontselchange()
{
    formatHandler(
        [this](const Target &) {
            QTextCharFormat f;
            f.setFontFamilies(QStringList{ui->CombFontName->currentText()});
            applyToSelection(f);
        },
        false);
}

void TFrameTitle::Sizechange()
{
    formatHandler(
        [this](const Target &) {
            QTextCharFormat f;
            f.setFontPointSize(sizeValue());
            applyToSelection(f);
        },
        true);
}

void TFrameTitle::Colorchange()
{
    formatHandler(
        [this](const Target &) {
            QTextCharFormat f;
            f.setForeground(sevenColors().value(ui->CombFontColor->currentIndex(), Qt::black));
            applyToSelection(f);
        },
        false);
}

// Runs for the background list. A new background leaves the text as it is, by the comparison in
// formatHandler; choosing the stored one again gives the selection, or the whole title, the font,
// size, colour and styles shown in the frame.
void TFrameTitle::Blodchange()
{
    formatHandler(
        [this](const Target &) {
            QTextCharFormat f;
            f.setFontPointSize(sizeValue());
            f.setFontFamilies(QStringList{ui->CombFontName->currentText()});
            f.setForeground(sevenColors().value(ui->CombFontColor->currentIndex(), Qt::black));
            f.setFontWeight(ui->Title_fat->isChecked() ? QFont::Bold : QFont::Normal);
            f.setFontItalic(ui->Title_xie->isChecked());
            f.setFontUnderline(ui->Title_under->isChecked());
            applyToSelection(f);
        },
        false);
}

// Here which picks the attribute: 0 bold, 1 italic, anything else underline. The path is that of
// formatHandler with one difference: without a selection it returns before saving or drawing,
// where the font and colour choices would format the whole title.
void TFrameTitle::styleHandler(int which)
{
    guarded(this, [&] {
        const auto t = preamble();
        if (!t)
            return;
        IniFile &ini = *project();
        TitleEdited = true;
        if (ini.readInteger(t->section, kBcolor, 0) == ui->CombBackColor->currentIndex()) {
            // With nothing selected the button only changes its state.
            if (!ui->RichEdtTitle->textCursor().hasSelection())
                return;
            QTextCharFormat f;
            if (which == 0)
                f.setFontWeight(ui->Title_fat->isChecked() ? QFont::Bold : QFont::Normal);
            else if (which == 1)
                f.setFontItalic(ui->Title_xie->isChecked());
            else
                f.setFontUnderline(ui->Title_under->isChecked());
            m_formatting = true;
            ui->RichEdtTitle->mergeCurrentCharFormat(f);
            m_formatting = false;
        }
        m_saveTimer->stop();
        m_heldSection.clear();
        saveTitle(t->path);
        drawFromBox(t->section);
        IniFile::Batch batch(ini);
        ini.writeString(t->section, kBcolor, QString::number(ui->CombBackColor->currentIndex()));
        ini.writeString(t->section, kDir, t->fileName);
        batch.end();
    });
}

void TFrameTitle::Bblod()
{
    styleHandler(0);
}

void TFrameTitle::Italic()
{
    styleHandler(1);
}

void TFrameTitle::Underline()
{
    styleHandler(2);
}

void TFrameTitle::Edit1Change()
{
    guarded(this, [&] {
        const auto t = preamble();
        if (!t)
            return;
        // The result is dropped on purpose: the call throws on text that is no whole number,
        // before the batch begins and either key is written.
        strToInt(NumericHold::text(ui->Edit1));
        IniFile &ini = *project();
        IniFile::Batch batch(ini);
        ini.writeString(t->section, kWordspace, NumericHold::text(ui->Edit1));
        // A size that is no whole number is not stored: the next load would not read it.
        if (IniFile::toInteger(ui->CombFontSize->currentText()))
            ini.writeString(t->section, kWordfont, ui->CombFontSize->currentText());
        batch.end();
    });
}

// Writes all five keys whichever control changed, the lists by position. The conversion of the
// stay time comes last, so an error there does not hold back the other four.
void TFrameTitle::CombScrWayChange()
{
    guarded(this, [&] {
        const auto t = preamble();
        if (!t)
            return;
        IniFile &ini = *project();
        ini.writeInteger(t->section, u"ScrWay"_s, ui->CombScrWay->currentIndex());
        ini.writeInteger(t->section, u"BolContinu"_s, ui->CheckBContinu->isChecked() ? 1 : 0);
        ini.writeInteger(t->section, u"CycleNum"_s, ui->CombCycleNum->currentIndex());
        ini.writeInteger(t->section, u"CycleSpeed"_s, ui->CombCycleSpeed->currentIndex());
        ini.writeInteger(t->section, u"SleepTime"_s, strToInt(NumericHold::text(ui->EdtSleepTime)));
    });
}

// Shows a text format in the style buttons and in the font lists, with signals blocked so that
// nothing is applied back to the text. The second argument of fontOf supplies what the format does
// not name. Sizes are rounded to whole points: 11.25 shows as 11.
void TFrameTitle::followFormat(const QTextCharFormat &format)
{
    const FontSpec spec = RichText::fontOf(format, {u"宋体"_s, 11, 0x0000FF});
    ui->Title_fat->setChecked(spec.bold);
    ui->Title_xie->setChecked(spec.italic);
    ui->Title_under->setChecked(spec.underline);
    const QSignalBlocker b1(ui->CombFontSize), b2(ui->CombFontName), b3(ui->CombFontColor);
    ui->CombFontSize->setEditText(QString::number(qRound(spec.pointSize)));
    ui->CombFontName->setEditText(spec.name);
    const QList<QColor> colours = sevenColors();
    // A colour that is not in the list leaves the choice as it was.
    for (int i = 0; i < colours.size(); ++i)
        if (WinColors::fromRgb(colours[i].rgb()) == spec.color) {
            ui->CombFontColor->setCurrentIndex(i);
            break;
        }
}

// Reached through textChanged and by a direct call at the end of a load. The image is redrawn each
// time, while the file is only put on hold, and only once TitleEdited is set. A load clears that
// flag first, so showing a title does not schedule a save.
void TFrameTitle::RichEdtTitleChange()
{
    if (m_formatting)
        return; // the formatting handler saves and redraws itself
    guarded(this, [&] {
        const auto t = preamble();
        if (!t)
            return;
        IniFile &ini = *project();
        // Any change a user makes (typing, the pop-up menu, dragging text) is saved; the load's
        // own change is not.
        if (!m_loading && sender())
            TitleEdited = true;
        const QString size = ui->CombFontSize->currentText();
        const bool sizeValid = IniFile::toInteger(size).has_value();
        // Compared with the stored size first, so typing does not write the project file at every
        // key.
        if (!m_loading && sizeValid && ini.readString(t->section, kWordfont, QString()) != size)
            ini.writeString(t->section, kWordfont, size);
        // The stored spacing wins over the edit. An emptied edit gives no number, counts as
        // different and is refilled. The edit's signals are blocked, or Edit1Change would write
        // the value straight back.
        const int spacing = ini.readInteger(t->section, kWordspace, 0);
        if (IniFile::toInteger(ui->Edit1->text()) != spacing) {
            const QSignalBlocker blockSpacing(ui->Edit1);
            ui->Edit1->setText(QString::number(spacing));
        }
        // The typed text is written once the keys stop (or on a switch, a hide, a send).
        if (TitleEdited)
            holdSave(t->section);
        {
            // Text typed next takes the colour chosen in the list, but the font from the list only
            // where the current format names none, so typing inside a passage keeps that passage's
            // font.
            QTextCharFormat typing;
            typing.setForeground(sevenColors().value(ui->CombFontColor->currentIndex(), Qt::black));
            if (!ui->RichEdtTitle->currentCharFormat().hasProperty(QTextFormat::FontFamilies))
                typing.setFontFamilies(QStringList{ui->CombFontName->currentText()});
            const QSignalBlocker block(ui->RichEdtTitle);
            ui->RichEdtTitle->mergeCurrentCharFormat(typing);
        }
        drawFromBox(t->section);
        // Comes after the merge above, so the controls show the format the next character will
        // have.
        followFormat(ui->RichEdtTitle->currentCharFormat());
    });
}

void TFrameTitle::RichEdtTitleKeyDown()
{
    TitleEdited = true;
}

// saveHeldTitle takes the file name from "dir", so the key has to be there before the timer runs
// out. Comparing first avoids a write at every key.
void TFrameTitle::RichEdtTitleKeyUp()
{
    guarded(this, [&] {
        const auto t = preamble();
        if (!t)
            return;
        TitleEdited = true;
        // The area was drawn by the change itself; the key only makes sure "dir" names the file.
        IniFile &ini = *project();
        if (ini.readString(t->section, kDir, QString()) != t->fileName)
            ini.writeString(t->section, kDir, t->fileName);
    });
}

// With nothing selected the controls stay as they are, so moving the cursor does not undo a font
// or style chosen for typing. An empty title has no style to show, so the three buttons go up.
void TFrameTitle::RichEdtTitleSelectionChange()
{
    if (ui->RichEdtTitle->document()->isEmpty()) {
        ui->Title_fat->setChecked(false);
        ui->Title_xie->setChecked(false);
        ui->Title_under->setChecked(false);
        return;
    }
    if (!ui->RichEdtTitle->textCursor().hasSelection())
        return;
    followFormat(RichText::selectionFormat(ui->RichEdtTitle->textCursor()));
}

// The filter runs before the box handles the event, so TitleEdited is set by the time a key
// changes the text. Releases made by a key held down are skipped. Events are passed on, not
// consumed, or the box would get no keys.
bool TFrameTitle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->RichEdtTitle) {
        if (event->type() == QEvent::KeyPress)
            RichEdtTitleKeyDown();
        else if (event->type() == QEvent::FocusOut)
            saveHeldTitle(); // the user turned to another control or window
        else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            RichEdtTitleKeyUp();
    }
    return QFrame::eventFilter(watched, event);
}

void TFrameTitle::LoadTitleArea(const QString &areaSection)
{
    // The title typed into the area shown before is written before another one loads.
    saveHeldTitle();
    IniFile *ini = project();
    if (!ini)
        return;
    // The spacing and stay time edits are not among the blocked controls below; their handlers
    // test this flag instead. It is cleared on every way out.
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    const QSignalBlocker b1(ui->CombFontName), b2(ui->CombFontSize), b3(ui->CombFontColor), b4(ui->CombBackColor),
        b5(ui->CombScrWay), b6(ui->CombCycleNum), b7(ui->CombCycleSpeed), b8(ui->CheckBContinu);
    const QString spacing = QString::number(ini->readInteger(areaSection, u"wordSpace"_s, 0));
    ui->Edit1->setText(spacing);
    QString size = ini->readString(areaSection, kWordfont, u"11"_s);
    if (!IniFile::toInteger(size))
        size = u"11"_s; // a damaged size does not stop the load
    // The default shows the layout: "11/宋体/1/0/0/0/0" gives 宋体 at position 1, colour 1 at position
    // 2, and 0 for bold, italic and underline at 4, 5 and 6. The size is not taken from here but
    // from "wordfont".
    const QStringList font = ini->readString(areaSection, kFont, u"11/宋体/1/0/0/0/0"_s).split(u'/');
    ChoiceLists::selectText(ui->CombFontSize, size);
    ChoiceLists::selectText(ui->CombFontName, font.value(1, u"宋体"_s));
    const int colour = font.value(2, u"1"_s).toInt();
    // A stored position outside 0 to 6 falls back to 1 for the text and, below, to 0 for the
    // background, so the lists are not left without a choice.
    ui->CombFontColor->setCurrentIndex(colour >= 0 && colour < 7 ? colour : 1);
    const int back = ini->readInteger(areaSection, kBcolor, 0);
    ui->CombBackColor->setCurrentIndex(back >= 0 && back < 7 ? back : 0);
    const QString path = RenderedFrames::projectFile(projectFolder(), ini->readString(areaSection, kDir, QString()));
    // Has to be cleared before RichEdtTitleChange is called below, which would otherwise hold a
    // save of the title just loaded.
    TitleEdited = false;
    QTextCharFormat base;
    base.setFontPointSize(size.toInt());
    ui->RichEdtTitle->document()->setDefaultFont(FontMetricsProvider::qtFont({u"宋体"_s, qreal(size.toInt())}));
    {
        // Clearing and loading would each run the change handler on a half-filled box. It is
        // called once by hand when the text is complete. A missing file leaves the box empty.
        const QSignalBlocker block(ui->RichEdtTitle);
        ui->RichEdtTitle->clear();
        if (RenderedFrames::fileExists(path))
            RichText::load(path, *ui->RichEdtTitle->document());
        ui->RichEdtTitle->moveCursor(QTextCursor::Start);
    }
    startTyping(size.toInt());
    RichEdtTitleChange();
    // RichEdtTitleChange has just set the buttons and the size from the text's format. From here
    // on, the values stored in the section are put back over them.
    ui->Title_fat->setChecked(font.value(4) == u"1"_s);
    ui->Title_xie->setChecked(font.value(5) == u"1"_s);
    // Everything from position 6 on is joined again and must be exactly "1": a tail of "1/0"
    // leaves the button up. The min keeps sliced within a list shorter than six entries, which
    // gives an empty text and an unchecked button.
    ui->Title_under->setChecked(font.sliced(std::min<qsizetype>(6, font.size())).join(u'/') == u"1"_s);
    ui->CombScrWay->setCurrentIndex(ini->readInteger(areaSection, u"ScrWay"_s, 0));
    ui->CombCycleNum->setCurrentIndex(ini->readInteger(areaSection, u"CycleNum"_s, 0));
    ui->CombCycleSpeed->setCurrentIndex(ini->readInteger(areaSection, u"CycleSpeed"_s, 0));
    ui->CheckBContinu->setChecked(ini->readInteger(areaSection, u"BolContinu"_s, 1) != 0);
    ChoiceLists::selectText(ui->CombFontSize, size);
    ui->Edit1->setText(spacing);
    // This can change the stay time edit, so it has to stay within the reach of m_loading.
    ui->UpDown1->setPosition(ini->readInteger(areaSection, u"SleepTime"_s, 0));
}
