/*
 * Edits the rich text of one text page and saves it as the page's file plus four settings in the
 * project, after which the area's frame redraws the page. Text wraps at the width of the selected
 * area and is laid out by BreakerTextLayout. Changes of text and caret go to mirrorSelection,
 * which sets the toolbar and remembers what it set in m_shown; the toolbar's handlers format the
 * text and drop that memory. PageModified gathers changes from many signals, also those fired by
 * loading, and showEvent clears it, so a page is loaded before the window is shown.
 */
#include "areas/text/ttextpaperform.h"
#include "ui_ttextpaperform.h"

#include "areas/text/breakerlayout.h"
#include "areas/text/pagelist.h"
#include "areas/text/textareacontext.h"
#include "areas/text/tframetext.h"
#include "platform/appdirs.h"
#include "platform/choicelists.h"
#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/integertext.h"
#include "platform/prompts.h"
#include "platform/richtext.h"
#include "platform/updown.h"
#include "screen/tproform.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;
using namespace TextAreaContext;

LazyWindow<TTextPaperForm> TextPaperForm;

TTextPaperForm::TTextPaperForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TTextPaperForm>())
{
    ui->setupUi(this);
    setObjectName(u"TextPaperForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    RichEdit1 = ui->RichEdit1;
    installFontSubstitutes();
    const QString icon = AppDirs::current().programFile(u"Image/Logo.ico"_s);
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));

    setUpFormatLists(ui->CombFontName, ui->CombFontSize, ui->CombFontColor, ui->CombBackColor);
    ui->UpDLineSpace->setAssociate(ui->EditLineSpace);
    ui->UpDLineSpace->setRange(-10, 100);
    ui->UpDLineSpace->setPosition(0);
    ui->UpDScrSpace->setAssociate(ui->EditScrSpace);
    ui->UpDScrSpace->setRange(-100, 100);
    ui->UpDScrSpace->setPosition(0);
    ui->UpDown1->setAssociate(ui->Edit1);
    ui->UpDown1->setRange(-10, 10);
    ui->UpDown1->setPosition(0);
    // One alignment at a time; all three are up only while the editor opens, before the cursor
    // shows its paragraph's.
    m_alignment = alignmentGroup(this, {ui->ToolBLeft, ui->ToolBCenter, ui->ToolBRight});

    // The display lines are the renderer's: the program's line breaker places them.
    RichEdit1->document()->setDocumentLayout(new BreakerTextLayout(RichEdit1->document()));
    // The paint device belongs to the layout object, so it is set after the new layout is
    // installed; set earlier, it would go to the layout being replaced. The document owns the
    // layout and deletes it.
    RichEdit1->document()->documentLayout()->setPaintDevice(&layoutDevice());
    RichEdit1->document()->setDocumentMargin(0);
    RichEdit1->setLineWrapMode(QTextEdit::FixedPixelWidth);
    RichEdit1->setAcceptRichText(true);
    setBackground(0);
    RichEdit1->document()->setDefaultFont(FontMetricsProvider::qtFont({u"宋体"_s, 9, 0x0000FF}));
    startTyping();

    // The connections come last, so the starting values set above run no handler.
    connect(ui->ToolButNew, &QToolButton::clicked, this, [this] { ToolButNewClick(); });
    connect(ui->ToolButOpen, &QToolButton::clicked, this, [this] { ToolButOpenClick(); });
    connect(ui->ToolButSave, &QToolButton::clicked, this, [this] { ToolButSaveClick(); });
    connect(ui->ToolButSelectAll, &QToolButton::clicked, RichEdit1, &QTextEdit::selectAll);
    connect(ui->ToolButCopy, &QToolButton::clicked, RichEdit1, &QTextEdit::copy);
    connect(ui->ToolButCut, &QToolButton::clicked, RichEdit1, &QTextEdit::cut);
    connect(ui->ToolButPaste, &QToolButton::clicked, RichEdit1, &QTextEdit::paste);
    // textCursor() returns a copy, but the copy edits the shared document, so the widget follows.
    // Without a selection nothing is removed.
    connect(ui->ToolButDel, &QToolButton::clicked, this, [this] { RichEdit1->textCursor().removeSelectedText(); });
    connect(ui->ToolButBackOff, &QToolButton::clicked, RichEdit1, &QTextEdit::undo);
    connect(ui->ToolBBold, &QToolButton::clicked, this, [this] { ToolBBoldClick(); });
    connect(ui->ToolBItalic, &QToolButton::clicked, this, [this] { ToolBItalicClick(); });
    connect(ui->ToolBUnder, &QToolButton::clicked, this, [this] { ToolBUnderClick(); });
    connect(ui->ToolBLeft, &QToolButton::clicked, this, [this] { ToolBLeftClick(); });
    connect(ui->ToolBCenter, &QToolButton::clicked, this, [this] { ToolBCenterClick(); });
    connect(ui->ToolBRight, &QToolButton::clicked, this, [this] { ToolBRightClick(); });
    // The user's choices only: the selection's mirror sets these boxes without applying them.
    connect(ui->CombFontName, &QComboBox::textActivated, this, [this] { CombFontNameChange(); });
    // Typing in an editable box arrives through textEdited, which setEditText does not fire; that
    // keeps mirrorSelection from formatting the text it has just read.
    connect(ui->CombFontName->lineEdit(), &QLineEdit::textEdited, this, [this] { CombFontNameChange(); });
    connect(ui->CombFontSize, &QComboBox::textActivated, this, [this] { CombFontSizeChange(); });
    connect(ui->CombFontSize->lineEdit(), &QLineEdit::textEdited, this, [this] { CombFontSizeChange(); });
    // activated fires even when the entry already shown is picked again, so the same colour can be
    // given to another selection.
    connect(ui->CombFontColor, &QComboBox::activated, this, [this] { CombFontColorChange(); });
    // Unlike the font boxes, this one also reacts to values set by the program: setPageSettings
    // relies on it to paint the background.
    connect(ui->CombBackColor, &QComboBox::currentIndexChanged, this, [this] { CombBackColorChange(); });
    connect(ui->EditLineSpace, &QLineEdit::textChanged, this, [this] { EditLineSpaceChange(); });
    // This value and the one in Edit1 change nothing in the editor's view; they are only marked
    // here and written by savePage.
    connect(ui->EditScrSpace, &QLineEdit::textChanged, this, [this] { PageModified = true; });
    connect(ui->Edit1, &QLineEdit::textChanged, this, [this] { PageModified = true; });
    connect(RichEdit1, &QTextEdit::textChanged, this, [this] { RichEdit1Change(); });
    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, [this] { RichEdit1SelectionChange(); });
}

TTextPaperForm::~TTextPaperForm() = default;

void TTextPaperForm::setBackground(int index)
{
    QPalette pal = RichEdit1->palette();
    // An index outside the list, such as -1 for no choice, falls back to black.
    pal.setColor(QPalette::Base, sevenColors().value(index, Qt::black));
    RichEdit1->setPalette(pal);
}

void TTextPaperForm::loadPageFile(const QString &path)
{
    // Clearing first means that a page without a file opens blank instead of showing the previous
    // page's text.
    RichEdit1->clear();
    if (RenderedFrames::fileExists(path))
        RichText::load(path, *RichEdit1->document());
    startTyping();
    // Loaded paragraphs bring their own line spacing, so the page's value is laid over them again.
    // Setting the box to the number it already holds would fire no signal, hence the direct call.
    EditLineSpaceChange();
}

void TTextPaperForm::setPageSettings(int backColor, int lineSpace, int scrSpace)
{
    // Valid indexes are 0 to 6, one for each of the seven colours; 7 or -1 becomes 0.
    ui->CombBackColor->setCurrentIndex(backColor >= 0 && backColor < 7 ? backColor : 0);
    ui->UpDLineSpace->setPosition(lineSpace);
    ui->UpDScrSpace->setPosition(scrSpace);
}

void TTextPaperForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    resize(769, 400);
    int areaWidth = 0;
    if (const auto area = selectedArea(); area && project()) {
        const int k = selectedPage();
        // The word spacing is read here because setPageSettings does not carry it; a page without
        // the key gets 0.
        ui->UpDown1->setPosition(
            project()->readInteger(PageList::pageSection(area->section, k), PageKeys::WordSpace, 0));
        areaWidth = RenderedFrames::areaWidth(*project(), area->section);
    }
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int panelWidth = areaWidth + scroll + 5;
    // Centres by the area's width alone. With a window 769 wide, an area of 400 and a scroll bar
    // of 17, left is 369 / 2 = 184 and the panel is 422 wide. The edit inside starts at 2 and is
    // 420 wide, so it ends exactly at the panel's edge. An area as wide as the window or wider
    // starts at 0.
    const int left = areaWidth < width() ? (width() - areaWidth) / 2 : 0;
    ui->Panel1->setGeometry(left, 0, panelWidth, 310);
    RichEdit1->setGeometry(2, 2, areaWidth + 3 + scroll, 306);
    // The text breaks at the renderer's width: the area's width + 3 pixels.
    RichEdit1->setLineWrapColumnOrWidth(areaWidth + 3);
    if (auto *layout = qobject_cast<BreakerTextLayout *>(RichEdit1->document()->documentLayout()))
        layout->setAlignWidth(areaWidth); // centred and right-aligned lines within the area
    setBackground(ui->CombBackColor->currentIndex());
    showDown(m_alignment, nullptr);
    ui->CombFontColor->setCurrentIndex(1);
    // The two lines above changed controls without going through mirrorSelection, so its memory no
    // longer holds; emptied, it makes the next call set the controls anew.
    m_shown.reset();
    // Must stay last: setting the word spacing above can fire textChanged and so raise this flag,
    // and closing an untouched page would then ask about saving.
    PageModified = false;
}

void TTextPaperForm::startTyping()
{
    // An empty text is typed in red 宋体 9, as the editor starts; clearing the edit would
    // otherwise leave black (unseen on the black background) in the widget's own font.
    if (!RichEdit1->document()->isEmpty())
        return;
    QTextCharFormat start;
    start.setFontFamilies(QStringList{u"宋体"_s});
    start.setFontPointSize(9);
    start.setForeground(QColor(255, 0, 0));
    // The paragraph mark too, or a click into the empty text would take its format back. Not an
    // undo step: the text was just cleared or loaded.
    QTextDocument *doc = RichEdit1->document();
    // The previous state is put back instead of plain true, so a document with undo already off
    // stays that way. Switching undo off also empties Qt's undo stack.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor(doc).setBlockCharFormat(start);
    doc->setUndoRedoEnabled(undo);
    RichEdit1->setCurrentCharFormat(start);
}

void TTextPaperForm::ToolButNewClick()
{
    // Only the text goes: the page stays selected, so a later save writes the emptied text to that
    // page's file.
    RichEdit1->clear();
    startTyping();
}

void TTextPaperForm::ToolButOpenClick()
{
    const QString path = Prompts::openFile(this, QString(), QString(), u"RTF 文件(*.rtf)|*.rtf|文本文件(*.txt)|*.txt"_s);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Prompts::error(this, u"Cannot open file \""_s + QDir::toNativeSeparators(path) + u"\""_s);
        return;
    }
    // Only the content is taken over. The chosen path is not kept, and savePage still writes to
    // the selected page's own file.
    RichText::read(file.readAll(), *RichEdit1->document());
}

// Works in a fixed order: page file, then settings, then redraw. It reports trouble by throwing
// UserError, so callers wrap it in guarded() and clear PageModified only when that returns true.
void TTextPaperForm::savePage()
{
    const auto area = selectedArea();
    IniFile *ini = project();
    if (!area || !ini)
        return;
    const int k = selectedPage();
    const QString page = PageList::pageSection(area->section, k);
    const QString file = PageList::pageFilePath(*ini, projectFolder(), area->section, k);
    // A "dir" that is not a plain file name in "File" is never written over.
    if (file.isEmpty())
        throw UserError(u"页面文件名无效，无法保存。"_s);
    if (!RichText::save(*RichEdit1->document(), file))
        throw UserError(u"Cannot create file \""_s + QDir::toNativeSeparators(file) + u"\""_s);
    // All three texts are converted before the batch starts, so no setting is written until each
    // has its number. The page file is already on disk at this point.
    const int lineSpace = strToInt(ui->EditLineSpace->text());
    const int wordSpace = strToInt(ui->Edit1->text());
    const int scrSpace = strToInt(ui->EditScrSpace->text());
    IniFile::Batch batch(*ini);
    ini->writeInteger(page, PageKeys::Backcolor, ui->CombBackColor->currentIndex());
    ini->writeInteger(page, PageKeys::LineSpace, lineSpace);
    ini->writeInteger(page, PageKeys::WordSpace, wordSpace);
    ini->writeInteger(page, PageKeys::ScrSpace, scrSpace);
    batch.end();
    // Drawing comes after the file and the settings are written; without the main window or its
    // text frame, saving ends here.
    if (ProForm && ProForm->FrameText1)
        ProForm->FrameText1->DrawPage(area->section, file, k);
}

void TTextPaperForm::ToolButSaveClick()
{
    if (!anyNodeSelected())
        return;
    // After a failed save the flag stays up, so closing the window asks again.
    if (guarded(this, [&] { savePage(); }))
        PageModified = false;
}

void TTextPaperForm::done(int result)
{
    // Closing asks first when the page was changed; the window closes whatever the answer.
    if (!m_closing && isVisible()) {
        // While the question is open another close request can come in; with this flag set it
        // skips the block and goes straight to QDialog::done, so the user is not asked twice.
        m_closing = true;
        if (PageModified &&
            Prompts::message(this, u"文本已修改是否保存？"_s, u"提示"_s, PromptIcon::Question, PromptButtons::YesNo) ==
                PromptAnswer::Yes &&
            anyNodeSelected()) {
            if (guarded(this, [&] { savePage(); }))
                PageModified = false;
        }
        RichEdit1->verticalScrollBar()->setValue(0);
        RichEdit1->horizontalScrollBar()->setValue(0);
        m_closing = false;
    }
    QDialog::done(result);
}

void TTextPaperForm::closeEvent(QCloseEvent *event)
{
    // The event is refused because done() does the closing itself. This way the title bar's button
    // meets the same question as every other route through done().
    event->ignore();
    done(QDialog::Rejected);
}

void TTextPaperForm::applyCharFormat(const QTextCharFormat &format)
{
    m_shown.reset(); // the controls now show the user's choice
    // Merging changes only the properties set in the format, so a click on bold leaves font, size
    // and colour alone. With no selection it sets the format for the text typed next. The memory
    // is dropped before this call because the merge can fire textChanged, and with it
    // mirrorSelection, before it returns.
    RichEdit1->mergeCurrentCharFormat(format);
}

void TTextPaperForm::ToolBBoldClick()
{
    QTextCharFormat f;
    // The button has already toggled when clicked arrives, so isChecked() is the state the user
    // wants, not the one being left.
    f.setFontWeight(ui->ToolBBold->isChecked() ? QFont::Bold : QFont::Normal);
    applyCharFormat(f);
}

void TTextPaperForm::ToolBItalicClick()
{
    QTextCharFormat f;
    f.setFontItalic(ui->ToolBItalic->isChecked());
    applyCharFormat(f);
}

void TTextPaperForm::ToolBUnderClick()
{
    QTextCharFormat f;
    f.setFontUnderline(ui->ToolBUnder->isChecked());
    applyCharFormat(f);
}

void TTextPaperForm::setAlignment(Qt::Alignment alignment)
{
    m_shown.reset();
    QTextBlockFormat f;
    f.setAlignment(alignment);
    // Applies to every paragraph the selection touches, or to the caret's own when nothing is
    // selected. Other paragraph properties, such as line spacing, stay.
    RichEdit1->textCursor().mergeBlockFormat(f);
}

void TTextPaperForm::ToolBLeftClick()
{
    setAlignment(Qt::AlignLeft);
}

void TTextPaperForm::ToolBCenterClick()
{
    setAlignment(Qt::AlignHCenter);
}

void TTextPaperForm::ToolBRightClick()
{
    setAlignment(Qt::AlignRight);
}

void TTextPaperForm::CombFontNameChange()
{
    QTextCharFormat f;
    // Runs on each keystroke too, so a partly typed name is applied as it stands.
    f.setFontFamilies(QStringList{ui->CombFontName->currentText()});
    applyCharFormat(f);
}

void TTextPaperForm::CombFontSizeChange()
{
    guarded(this, [&] {
        const QString text = ui->CombFontSize->currentText();
        // The box is empty for a moment when the user deletes the old size to type a new one; the
        // text keeps its size until there is something to convert.
        if (text.isEmpty())
            return;
        QTextCharFormat f;
        f.setFontPointSize(strToInt(text));
        applyCharFormat(f);
    });
}

void TTextPaperForm::CombFontColorChange()
{
    QTextCharFormat f;
    // The index counts in the full list of seven colours, black included, unlike in the table
    // title dialog. No choice gives black.
    f.setForeground(sevenColors().value(ui->CombFontColor->currentIndex(), Qt::black));
    applyCharFormat(f);
    // Gives the keyboard back to the text, so typing goes on in the new colour.
    RichEdit1->setFocus();
}

void TTextPaperForm::CombBackColorChange()
{
    setBackground(ui->CombBackColor->currentIndex());
    // Also set when the program changes the box; showEvent clears it before the user starts.
    PageModified = true;
}

void TTextPaperForm::EditLineSpaceChange()
{
    // The line spacing shows as the renderer draws it: that many pixels between two lines.
    const auto value = IniFile::toInteger(ui->EditLineSpace->text());
    // Text that gives no number, as can happen halfway through typing, leaves the spacing as it
    // was.
    if (!value)
        return;
    // A cursor of its own selects the whole document, so the user's caret and selection stay where
    // they are.
    QTextCursor all(RichEdit1->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setLineHeight(*value, QTextBlockFormat::LineDistanceHeight);
    // The format change makes the edit fire textChanged, and RichEdit1Change then marks the page,
    // which is why this method does not set PageModified itself.
    all.mergeBlockFormat(f);
}

// Brings the toolbar in line with the text at the caret. A caret move passes full and reads font,
// colour and alignment; a text change passes false and reads the font only, leaving the colour box
// and alignment buttons untouched.
void TTextPaperForm::mirrorSelection(bool full)
{
    Shown now;
    now.font = RichText::fontOf(RichText::selectionFormat(RichEdit1->textCursor()), {u"宋体"_s, 9, 0x0000FF});
    if (full) {
        // Stays 0, the first entry, when the text's colour is none of the seven.
        now.colour = 0;
        const QList<QColor> colours = sevenColors();
        for (int i = 0; i < colours.size(); ++i)
            if (WinColors::fromRgb(colours[i].rgb()) == now.font.color) {
                now.colour = i;
                break;
            }
        const Qt::Alignment a = RichEdit1->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // The numbers index the buttons array below: 0 left, 1 centre, 2 right. Right-aligned text
        // gives 2 and presses ToolBRight; justified text counts as left.
        now.alignment = (a & Qt::AlignHCenter) ? 1 : (a & Qt::AlignRight) ? 2 : 0;
    } else if (m_shown) {
        // Copied from the last call so that the comparison below sees a difference only if the
        // font changed.
        now.colour = m_shown->colour;
        now.alignment = m_shown->alignment;
    }
    // Most keys and cursor moves leave the format as it was: then no control is touched.
    if (m_shown && *m_shown == now)
        return;
    // Moving between two words that differ only in colour skips this block and leaves the font
    // controls alone.
    if (!m_shown || !(m_shown->font == now.font)) {
        const QSignalBlocker b1(ui->CombFontSize), b2(ui->CombFontName);
        ui->ToolBBold->setChecked(now.font.bold);
        ui->ToolBItalic->setChecked(now.font.italic);
        ui->ToolBUnder->setChecked(now.font.underline);
        // A box that shows the value already (the user is typing it) is left as it is, so the
        // typing goes on where it was.
        const QString size = QString::number(qRound(now.font.pointSize));
        // The box shows whole points: 10.5 appears as 11, while the text itself keeps 10.5.
        if (ui->CombFontSize->currentText() != size)
            ui->CombFontSize->setEditText(size);
        if (ui->CombFontName->currentText() != now.font.name)
            ui->CombFontName->setEditText(now.font.name);
    }
    if (full) {
        const QSignalBlocker b3(ui->CombFontColor);
        ui->CombFontColor->setCurrentIndex(now.colour);
        QToolButton *const buttons[] = {ui->ToolBLeft, ui->ToolBCenter, ui->ToolBRight};
        showDown(m_alignment, buttons[now.alignment]);
    }
    // Remembered for the next call's comparison, so it is stored only after the controls have been
    // set.
    m_shown = now;
}

void TTextPaperForm::RichEdit1Change()
{
    // Runs on every change of the text, typing included, hence the short form without the colour
    // search.
    mirrorSelection(false);
    PageModified = true;
}

void TTextPaperForm::RichEdit1SelectionChange()
{
    // The caret may have entered another paragraph or colour, so everything is read again.
    mirrorSelection(true);
}
