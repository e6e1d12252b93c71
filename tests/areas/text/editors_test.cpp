// The page list, the page editor, the table editor with its title dialog and the title frame,
// driven through their windows on a temporary project.

#include "app/tmainform.h"
#include "model/openproject.h"
#include "shell/languageinuse.h"
#include "areas/text/breakerlayout.h"
#include "areas/text/pagelist.h"
#include "areas/text/tablefile.h"
#include "areas/text/tablegridmodel.h"
#include "areas/text/textareacontext.h"
#include "areas/text/textpagerenderer.h"
#include "areas/text/tframetext.h"
#include "areas/text/tframetitle.h"
#include "areas/text/ttableform.h"
#include "areas/text/ttabletitleform.h"
#include "areas/text/ttextpaperform.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/linebreaker.h"
#include "platform/richtext.h"
#include "platform/updown.h"
#include "screen/areaimage.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "scriptedprompts.h"
#include "tempdir.h"
#include "userinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QThreadPool>
#include <QTimer>
#include <QFileInfo>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

namespace {

class TextEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppDirs::setCurrent(AppDirs(dir.file(u"prog"_s), dir.file(u"user"_s), dir.file(u"scratch"_s)));
        ShowForm = new TShowForm;
        ProForm = new TProForm;
        TreeVForm = new TTreeVForm;
        MainForm = new TMainForm;
        TextPaperForm = new TTextPaperForm;
        TableForm = new TTableForm;
        TableTitleForm = new TTableTitleForm;
        languageInUse().Texts.loadAll(nullptr);
        projectFile = dir.write(u"p/Project.ini"_s, "[scrnum]\r\nscrnum=1\r\n"
                                                    "[Scr1]\r\nname=S1\r\nScrWidth=256\r\nScrHeigth=64\r\nactnum=1\r\n"
                                                    "[Scr1j1]\r\nname=P1\r\n");
        QDir().mkpath(dir.file(u"p/File"_s));
        MainForm->LoadProject(projectFile);
        openProject().ProjectLoaded = true;
        TreeVForm->selectNode(program());
        TextAreaContext::setModalRunner([this](QDialog *d) {
            d->show();
            if (modal)
                modal(d);
            if (d->isVisible())
                d->close();
        });
    }
    void TearDown() override
    {
        TextAreaContext::setModalRunner(nullptr);
        // Image conversion leaves pool threads behind; end them, so the leak check at exit runs.
        QThreadPool::globalInstance()->waitForDone();
        for (QWidget *w : std::initializer_list<QWidget *>{TableTitleForm, TableForm, TextPaperForm, MainForm,
                                                           TreeVForm, ProForm, ShowForm})
            delete w;
        TableTitleForm = nullptr;
        TableForm = nullptr;
        TextPaperForm = nullptr;
        MainForm = nullptr;
        TreeVForm = nullptr;
        ProForm = nullptr;
        ShowForm = nullptr;
    }
    static QTreeWidgetItem *program() { return TreeVForm->TreeView1->topLevelItem(0)->child(0); }
    static TFrameText *frame() { return ProForm->FrameText1; }
    static QTreeWidget *pages() { return frame()->pageList(); }
    template <typename T> static T *in(QWidget *w, const QString &name)
    {
        T *c = w->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    static void click(QWidget *w, const QString &name) { in<QToolButton>(w, name)->click(); }
    IniFile &ini() { return *openProject().ProjectIni; }
    QString key(const QString &section, const QString &k) { return ini().readString(section, k, u"(none)"_s); }
    QStringList captions()
    {
        QStringList out;
        for (int i = 0; i < pages()->topLevelItemCount(); ++i)
            out.append(pages()->topLevelItem(i)->text(0));
        return out;
    }
    QStringList files()
    {
        QStringList out = QDir(dir.file(u"p/File"_s)).entryList(QDir::Files, QDir::Name);
        return out;
    }
    QString picture(const QString &name, const char *format, QColor colour)
    {
        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = dir.file(name);
        img.save(path, format);
        return path;
    }
    static QImage areaPicture(const QString &section) { return TreeVForm->findAreaImage(section)->picture(); }

    TempDir dir;
    QString projectFile;
    ScriptedPrompts prompts;
    std::function<void(QDialog *)> modal;
};

void mouse(QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &up);
    }
}

} // namespace

TEST_F(TextEditors, PageListAddsMovesAndDeletesPagesWithTheirFilesAndKeys)
{
    MainForm->ToolBAddTextClick();
    MainForm->ToolBAddTextClick();
    TreeVForm->selectNode(program()->child(0));
    const int w = ini().readInteger(u"Scr1j1t1"_s, u"with"_s, 0);
    const int h = ini().readInteger(u"Scr1j1t1"_s, u"heigth"_s, 0);

    // A cancelled picture dialog changes nothing.
    const QByteArray empty = readBytes(projectFile);
    prompts.expectFile({});
    click(frame(), u"ToolButImage"_s);
    EXPECT_EQ(readBytes(projectFile), empty);
    // So does a picture that does not decode, after its message.
    prompts.expectFile(dir.write(u"bad.jpg"_s, "no picture")).expect(u"Bitmap image is not valid"_s);
    click(frame(), u"ToolButImage"_s);
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(readBytes(projectFile), empty);
    EXPECT_TRUE(files().isEmpty());

    prompts.expectFile(picture(u"a.JpEg"_s, "JPEG", Qt::green));
    click(frame(), u"ToolButImage"_s);
    click(frame(), u"ToolButText"_s);
    prompts.expectFile(picture(u"b.bmp"_s, "BMP", Qt::blue));
    click(frame(), u"ToolButImage"_s);
    click(frame(), u"ToolButTable"_s);
    EXPECT_EQ(captions(), QStringList({u"图片1"_s, u"文本1"_s, u"图片2"_s, u"表格1"_s}));
    TreeVForm->selectNode(program()->child(1));
    click(frame(), u"ToolButText"_s);
    EXPECT_EQ(files(), QStringList({u"图0.bmp"_s, u"图1.bmp"_s, u"文0.rtf"_s, u"文1.rtf"_s, u"表0.grd"_s}));
    EXPECT_EQ(key(u"Scr1j1t2"_s, u"Nnum"_s), u"1"_s);
    EXPECT_EQ(ini().readSectionValues(u"Scr1j1t2n1"_s).join(u';'),
              u"type=2;dir=文1.rtf;ScrWay=0;BolContinu=1;CycleNum=0;CycleSpeed=2;SleepTime=1"_s);
    EXPECT_EQ(QImage(dir.file(u"p/File/图0.bmp"_s)).size(), QSize(w, h));
    EXPECT_EQ(QImage(dir.file(u"p/File/图1.bmp"_s)).size(), QSize(w, h));
    TableFile table;
    EXPECT_EQ(table.load(dir.file(u"p/File/表0.grd"_s)), TableFile::Status::Ok);

    // Back in the first area: the list is refilled, the first page selected and drawn.
    TreeVForm->selectNode(program()->child(0));
    EXPECT_EQ(captions(), QStringList({u"图片1"_s, u"文本1"_s, u"图片2"_s, u"表格1"_s}));
    EXPECT_EQ(frame()->selectedPage(), 1);
    EXPECT_GT(qGreen(areaPicture(u"Scr1j1t1"_s).pixel(w / 2, h / 2)), 200);
    EXPECT_EQ(key(u"Scr1j1t1"_s, u"Nnum"_s), u"4"_s);

    // Moves: the first page up changes nothing; down swaps the sections key for key.
    const QByteArray before = readBytes(projectFile);
    click(frame(), u"ToolButUp"_s);
    EXPECT_EQ(readBytes(projectFile), before);
    click(frame(), u"ToolButDown"_s);
    EXPECT_EQ(frame()->selectedPage(), 2);
    EXPECT_EQ(key(u"Scr1j1t1n1"_s, u"dir"_s), u"文0.rtf"_s);
    EXPECT_EQ(key(u"Scr1j1t1n2"_s, u"dir"_s), u"图0.bmp"_s);
    EXPECT_EQ(captions(), QStringList({u"文本1"_s, u"图片1"_s, u"图片2"_s, u"表格1"_s}));
    pages()->setCurrentItem(pages()->topLevelItem(3));
    const QByteArray last = readBytes(projectFile);
    click(frame(), u"ToolButDown"_s);
    EXPECT_EQ(readBytes(projectFile), last);

    // Delete page 2 of 4 with the Delete key: only its own file goes.
    pages()->setCurrentItem(pages()->topLevelItem(1));
    QKeyEvent del(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(pages(), &del);
    EXPECT_EQ(captions(), QStringList({u"文本1"_s, u"图片1"_s, u"表格1"_s}));
    EXPECT_EQ(key(u"Scr1j1t1"_s, u"Nnum"_s), u"3"_s);
    EXPECT_EQ(key(u"Scr1j1t1n2"_s, u"dir"_s), u"图1.bmp"_s);
    EXPECT_EQ(key(u"Scr1j1t1n3"_s, u"dir"_s), u"表0.grd"_s);
    EXPECT_FALSE(ini().sectionExists(u"Scr1j1t1n4"_s));
    EXPECT_EQ(files(), QStringList({u"图1.bmp"_s, u"文0.rtf"_s, u"文1.rtf"_s, u"表0.grd"_s}));

    // Effect controls write the selected page's five keys; with no page selected nothing.
    pages()->setCurrentItem(pages()->topLevelItem(0));
    in<QLineEdit>(frame(), u"EdtSleepTime"_s)->setText(u"999999999"_s); // held to the arrows' 0 to 100
    EXPECT_EQ(key(u"Scr1j1t1n1"_s, u"SleepTime"_s), u"100"_s);
    in<QLineEdit>(frame(), u"EdtSleepTime"_s)->setText(u"7"_s);
    EXPECT_EQ(key(u"Scr1j1t1n1"_s, u"SleepTime"_s), u"7"_s);
    prompts.expect(u"不是有效的整数值"_s);
    in<QLineEdit>(frame(), u"EdtSleepTime"_s)->setText(u""_s);
    EXPECT_EQ(key(u"Scr1j1t1n1"_s, u"SleepTime"_s), u"7"_s);
    EXPECT_TRUE(prompts.allAnswered());
}

// The picture button's dialog, the program's own, lists the pictures of a folder, whatever the case
// of their extension, and no other file; the picture chosen there becomes a page.
TEST_F(TextEditors, PictureDialogListsThePicturesOfAFolder)
{
    MainForm->ToolBAddTextClick();
    TreeVForm->selectNode(program()->child(0));
    dir.write(u"mixed/notes.txt"_s, "not a picture");
    dir.write(u"mixed/clip.gif"_s, "GIF89a");
    dir.write(u"mixed/movie.avi"_s, "RIFF");
    picture(u"mixed/a.jpeg"_s, "JPEG", Qt::green);
    const QString chosen = picture(u"mixed/b.BMP"_s, "BMP", Qt::blue);
    picture(u"mixed/c.jpg"_s, "JPEG", Qt::red);
    prompts.showOpenDialogs().expectFile(chosen);
    click(frame(), u"ToolButImage"_s);
    EXPECT_TRUE(prompts.allAnswered());
    QStringList listed = prompts.listed();
    listed.sort();
    EXPECT_EQ(listed, QStringList({u"a.jpeg"_s, u"b.BMP"_s, u"c.jpg"_s}));
    EXPECT_EQ(captions(), QStringList({u"图片1"_s}));
    EXPECT_EQ(files(), QStringList({u"图0.bmp"_s}));
}

TEST_F(TextEditors, PageEditorSavesTheFileAndKeysAndAsksOnlyAfterAChange)
{
    MainForm->ToolBAddTextClick();
    click(frame(), u"ToolButText"_s);
    pages()->setCurrentItem(pages()->topLevelItem(0)); // adding selects nothing
    const QString file = dir.file(u"p/File/文0.rtf"_s);

    // Open and close asks nothing; after a save closing asks nothing either.
    frame()->TreeVTextDblClick();
    EXPECT_TRUE(prompts.seen().isEmpty());
    modal = [](QDialog *d) {
        typeText(in<QTextEdit>(d, u"RichEdit1"_s), u"ab"_s);
        in<QToolButton>(d, u"ToolButSave"_s)->click();
    };
    frame()->TreeVTextDblClick();
    EXPECT_TRUE(prompts.seen().isEmpty());
    const QByteArray page = readBytes(file);

    // Each kind of change alone makes closing ask; No writes nothing.
    const QList<std::function<void(QDialog *)>> changes = {
        [](QDialog *d) { typeText(in<QTextEdit>(d, u"RichEdit1"_s), u"x"_s); },
        [](QDialog *d) {
            in<QTextEdit>(d, u"RichEdit1"_s)->selectAll();
            in<QToolButton>(d, u"ToolBBold"_s)->click();
        },
        [](QDialog *d) { in<QToolButton>(d, u"ToolBCenter"_s)->click(); },
        [](QDialog *d) { in<QComboBox>(d, u"CombBackColor"_s)->setCurrentIndex(3); },
        [](QDialog *d) { in<QLineEdit>(d, u"Edit1"_s)->setText(u"2"_s); },
        [](QDialog *d) { in<QLineEdit>(d, u"EditScrSpace"_s)->setText(u"2"_s); },
        [](QDialog *d) { in<QLineEdit>(d, u"EditLineSpace"_s)->setText(u"3"_s); },
    };
    for (qsizetype i = 0; i < changes.size(); ++i) {
        modal = changes[i];
        prompts.expect(u"文本已修改是否保存？"_s, PromptAnswer::No);
        frame()->TreeVTextDblClick();
        EXPECT_TRUE(prompts.allAnswered()) << i;
        EXPECT_EQ(readBytes(file), page) << i;
    }

    // Type, colour, save: the file, the four keys, the first screenful in the area image.
    modal = [](QDialog *d) {
        auto *edit = in<QTextEdit>(d, u"RichEdit1"_s);
        edit->clear();
        typeText(edit, u"中文 LED 屏"_s);
        in<QComboBox>(d, u"CombBackColor"_s)->setCurrentIndex(3); // blue
        in<QLineEdit>(d, u"EditScrSpace"_s)->setText(u"2"_s);
        edit->selectAll();
        auto *colour = in<QComboBox>(d, u"CombFontColor"_s);
        colour->setCurrentIndex(5); // yellow
        emit colour->activated(5);
        in<QToolButton>(d, u"ToolButSave"_s)->click();
    };
    frame()->TreeVTextDblClick();
    QTextDocument doc;
    ASSERT_TRUE(RichText::load(file, doc));
    EXPECT_EQ(doc.toPlainText(), u"中文 LED 屏"_s);
    EXPECT_EQ(key(u"Scr1j1t1n1"_s, u"Backcolor"_s), u"3"_s);
    EXPECT_EQ(key(u"Scr1j1t1n1"_s, u"ScrSpace"_s), u"2"_s);
    EXPECT_EQ(key(u"Scr1j1t1n1"_s, u"LineSpace"_s), u"0"_s);
    EXPECT_EQ(key(u"Scr1j1t1n1"_s, u"wordSpace"_s), u"0"_s);
    const QImage shown = areaPicture(u"Scr1j1t1"_s);
    QSet<QRgb> colours;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            colours.insert(shown.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(colours, (QSet<QRgb>{0x0000FF, 0xFFFF00}));
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1) & 0xFFFFFF, 0x0000FFu);

    // A "dir" that leaves the "File" folder is never written: the save refuses with a message.
    ini().writeString(u"Scr1j1t1n1"_s, u"dir"_s, u"..\\Project.ini"_s);
    const QByteArray project = readBytes(projectFile);
    modal = [this](QDialog *d) {
        typeText(in<QTextEdit>(d, u"RichEdit1"_s), u"z"_s);
        prompts.expect(u"页面文件名无效"_s);
        in<QToolButton>(d, u"ToolButSave"_s)->click();
        prompts.expect(u"文本已修改是否保存？"_s, PromptAnswer::No);
    };
    frame()->TreeVTextDblClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(readBytes(projectFile), project);
}

TEST_F(TextEditors, AreaImageDoubleClickOpensThePageAndAResizeRedrawsIt)
{
    MainForm->ToolBAddTextClick();
    click(frame(), u"ToolButText"_s);
    click(frame(), u"ToolButText"_s);
    pages()->setCurrentItem(pages()->topLevelItem(1));
    AreaImage *image = TreeVForm->findAreaImage(u"Scr1j1t1"_s);
    ASSERT_TRUE(image);

    // A double click on the area's image opens the selected page, page 2, in the page editor.
    QString opened;
    modal = [&opened](QDialog *d) {
        opened = d->objectName();
        auto *edit = in<QTextEdit>(d, u"RichEdit1"_s);
        edit->setHtml(
            u"<p style='font-family:宋体; font-size:12px; color:#ffff00'>双击打开 LED 第二页，全部文字。</p>"_s);
        in<QToolButton>(d, u"ToolButSave"_s)->click();
    };
    mouse(image, QEvent::MouseButtonPress, {20, 10}, Qt::LeftButton);
    mouse(image, QEvent::MouseButtonRelease, {20, 10}, Qt::NoButton);
    mouse(image, QEvent::MouseButtonDblClick, {20, 10}, Qt::LeftButton);
    mouse(image, QEvent::MouseButtonRelease, {20, 10}, Qt::NoButton);
    EXPECT_EQ(opened, u"TextPaperForm"_s);
    const QString file = dir.file(u"p/File/文1.rtf"_s);
    QTextDocument doc;
    ASSERT_TRUE(RichText::load(file, doc));
    EXPECT_TRUE(doc.toPlainText().startsWith(u"双击打开"_s));

    // A resize from the bottom-right corner: the mouse-up draws the page's first screenful at
    // the new size (inside the aqua frame).
    modal = nullptr;
    const QSize before = image->size();
    const QPoint corner(before.width() - 1, before.height() - 1);
    mouse(image, QEvent::MouseButtonPress, corner, Qt::LeftButton); // voided by the double click
    mouse(image, QEvent::MouseButtonRelease, corner, Qt::NoButton);
    mouse(image, QEvent::MouseMove, corner, Qt::NoButton); // hovering finds the edges
    mouse(image, QEvent::MouseButtonPress, corner, Qt::LeftButton);
    mouse(image, QEvent::MouseMove, corner - QPoint(20, 10), Qt::LeftButton);
    mouse(image, QEvent::MouseButtonRelease, corner - QPoint(20, 10), Qt::NoButton);
    const QSize after(ini().readInteger(u"Scr1j1t1"_s, u"with"_s, 0), ini().readInteger(u"Scr1j1t1"_s, u"heigth"_s, 0));
    EXPECT_EQ(after, before - QSize(20, 10));
    QImage expected;
    const RenderContext ctx{ini(), dir.file(u"p"_s), nullptr};
    PageList::DrawPage(ctx, u"Scr1j1t1"_s, file, 2, &expected, QString());
    const QImage shown = areaPicture(u"Scr1j1t1"_s);
    ASSERT_EQ(shown.size(), after);
    ASSERT_EQ(expected.size(), after);
    EXPECT_EQ(shown.copy(1, 1, after.width() - 2, after.height() - 2).convertToFormat(QImage::Format_RGB32),
              expected.copy(1, 1, after.width() - 2, after.height() - 2).convertToFormat(QImage::Format_RGB32));
    QSet<QRgb> colours;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            colours.insert(expected.pixel(x, y));
    EXPECT_GT(colours.size(), 1); // the text is drawn
}

TEST_F(TextEditors, PageEditorBreaksItsLinesWhereTheRendererBreaks)
{
    MainForm->ToolBAddTextClick();
    click(frame(), u"ToolButText"_s);
    pages()->setCurrentItem(pages()->topLevelItem(0));
    const QString latin = u"LED display controller, office fine-tuned, version 2.0: "_s;
    const QString mixed = u"欢迎使用LED显示屏控制系统，本系统支持中文和English混合排版。注意：请勿断电！"
                          u"Supercalifragilisticexpialidocious长单词，以及（括号）和“引号”。"_s;
    for (const int width : {64, 100, 250}) {
        SCOPED_TRACE(width);
        ini().writeInteger(u"Scr1j1t1"_s, u"with"_s, width);
        QStringList editorLines, rendererLines;
        modal = [&](QDialog *d) {
            auto *edit = in<QTextEdit>(d, u"RichEdit1"_s);
            edit->clear();
            QTextCursor c(edit->document());
            c.insertText(latin, RichText::charFormatOf({u"宋体"_s, 9, 0x0000FF}));
            c.insertText(mixed, RichText::charFormatOf({u"宋体"_s, 12, 0x00FFFF, true}));
            c.insertText(u"\u2028第二行，"_s + mixed.left(30), RichText::charFormatOf({u"黑体"_s, 10, 0x00FF00}));
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            c.insertBlock(centred);
            c.insertText(mixed.mid(10), RichText::charFormatOf({u"宋体"_s, 9, 0x0000FF, false, true}));
            for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
                for (const auto &[start, end] : BreakerTextLayout::blockLines(b))
                    editorLines.append(b.text().mid(start, end - start).remove(QChar::LineSeparator));
            const FontMetricsProvider metrics;
            for (const DisplayLine &line : breakLines(RichText::paragraphs(*edit->document()), width + 3, metrics)) {
                QString text;
                for (const RichText::Char &ch : line.chars)
                    text += ch.text;
                rendererLines.append(text);
            }
        };
        prompts.expect(u"文本已修改是否保存？"_s, PromptAnswer::No);
        frame()->TreeVTextDblClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_GT(rendererLines.size(), 3);
        EXPECT_EQ(editorLines, rendererLines);
    }
}

TEST_F(TextEditors, TableEditorFormatsSavesAndAsksAndTheTitleDialogWritesItsKeys)
{
    MainForm->ToolBAddTextClick();
    click(frame(), u"ToolButTable"_s);
    pages()->setCurrentItem(pages()->topLevelItem(0));
    const QString file = dir.file(u"p/File/表0.grd"_s);

    // Close without edits asks nothing.
    frame()->TreeVTextDblClick();
    EXPECT_TRUE(prompts.seen().isEmpty());

    modal = [this](QDialog *d) {
        auto *grid = in<QTableView>(d, u"EasyGrid1"_s);
        TableGridModel *model = TableForm->grid();
        model->setData(model->index(1, 1), u"甲"_s, Qt::EditRole);
        model->setData(model->index(1, 2), u"乙"_s, Qt::EditRole);
        grid->setCurrentIndex(model->index(1, 1));
        in<QToolButton>(d, u"ToolBItalic"_s)->click();    // bold
        in<QToolButton>(d, u"ToolBUnderline"_s)->click(); // italic
        grid->setCurrentIndex(model->index(2, 1));
        in<QToolButton>(d, u"ToolBBold"_s)->click(); // underline
        grid->setCurrentIndex(model->index(3, 3));
        auto *back = in<QComboBox>(d, u"CombBackColor"_s);
        back->setCurrentIndex(2);
        emit back->activated(2);
        grid->selectionModel()->select(QItemSelection(model->index(1, 1), model->index(1, 2)),
                                       QItemSelectionModel::ClearAndSelect);
        prompts.expect(u"是否继续"_s, PromptAnswer::Yes);
        in<QToolButton>(d, u"ToolBSetMerges"_s)->click();
        grid->selectionModel()->select(model->index(4, 4), QItemSelectionModel::ClearAndSelect);
        in<QToolButton>(d, u"ToolBAddRow"_s)->click();
        in<QToolButton>(d, u"ToolBDelCol"_s)->click();
        // The title dialog writes its keys and marks the editor changed.
        TableForm->setModified(false);
        in<QToolButton>(d, u"ToolBTableTitle"_s)->click();
    };
    TextAreaContext::setModalRunner([this](QDialog *d) {
        d->show();
        if (d == TableTitleForm) {
            in<QLineEdit>(d, u"EditTableTitle"_s)->setText(u"销售表"_s);
            in<QCheckBox>(d, u"CheckBTitle"_s)->setChecked(false);
            in<QToolButton>(d, u"TolItalic"_s)->setChecked(true);
            TableTitleForm->ButSureClick();
            return;
        }
        modal(d);
        prompts.expect(u"表格已修改是否保存？"_s, PromptAnswer::Yes);
        d->close();
    });
    frame()->TreeVTextDblClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(key(u"Scr1j1t1n1"_s, u"TableTitleText"_s), u"销售表"_s);
    EXPECT_EQ(key(u"Scr1j1t1n1"_s, u"checktable"_s), u"0"_s);
    EXPECT_EQ(key(u"Scr1j1t1n1"_s, u"font"_s), u"宋体/11/0/0/1/0"_s);

    TableFile saved;
    ASSERT_EQ(saved.load(file), TableFile::Status::Ok);
    EXPECT_EQ(saved.rowCount(), 6);
    EXPECT_EQ(saved.colCount(), 4);
    EXPECT_EQ(saved.cell(1, 1).fontStyle(), 3);
    EXPECT_EQ(saved.cell(1, 2).fontStyle(), 4);
    EXPECT_EQ(Gbk::decode(saved.cell(1, 1).foreText), u"甲"_s);
    EXPECT_TRUE(saved.cell(2, 1).foreText.isEmpty());
    EXPECT_EQ(saved.cell(2, 1).mergeLeft(), 1);
    EXPECT_EQ(saved.cell(3, 3).fillColor(), 0x00FF00u);
    TableFile again;
    ASSERT_EQ(again.read(saved.write()), TableFile::Status::Ok);
    EXPECT_EQ(again.write(), readBytes(file));

    // A file the grid refuses leaves the grid as it was.
    const QByteArray grid = TableForm->grid()->table().write();
    prompts.expect(u"该文件不是一个合法的报表文件。"_s);
    EXPECT_FALSE(TableForm->loadTableFile(dir.write(u"bad.grd"_s, "Discovery? no")));
    EXPECT_EQ(TableForm->grid()->table().write(), grid);
}

TEST_F(TextEditors, TableEditorAlignmentButtonsShowTheCurrentCellsOneAlignment)
{
    MainForm->ToolBAddTextClick();
    click(frame(), u"ToolButTable"_s);
    pages()->setCurrentItem(pages()->topLevelItem(0));
    QList<QString> shown, expected;
    modal = [&](QDialog *d) {
        auto *grid = in<QTableView>(d, u"EasyGrid1"_s);
        TableGridModel *model = TableForm->grid();
        model->table().cell(2, 1).setAlignMode(5);
        model->table().cell(3, 1).setAlignMode(7); // none of the three, as a file may hold
        const auto cell = [&](int col, int row) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(row, col)).center());
        };
        const auto button = [&](const QString &name) { QTest::mouseClick(in<QToolButton>(d, name), Qt::LeftButton); };
        // Which of 居左, 居中, 居右 are down ("L", "C", "R", "-" for up), and the bold button.
        const auto note = [&](const char *expect) {
            QString s;
            for (const char *name : {"ToolBLeft", "ToolBCenter", "ToolBRight", "ToolBItalic"})
                s += in<QToolButton>(d, QString::fromLatin1(name))->isChecked() ? QChar::fromLatin1(name[5]) : u'-';
            shown.append(s);
            expected.append(QString::fromLatin1(expect));
        };
        cell(1, 1); // a new cell: centred
        note("-C--");
        button(u"ToolBRight"_s);
        note("--R-");
        button(u"ToolBRight"_s); // a second click leaves it down
        note("--R-");
        button(u"ToolBLeft"_s);
        note("L---");
        button(u"ToolBItalic"_s); // bold
        note("L--I");
        cell(3, 1);
        note("----");
        button(u"ToolBCenter"_s);
        note("-C--");
        // A column inserted at the left, bold cell: the current cell is the new one.
        cell(1, 1);
        note("L--I");
        button(u"ToolBAddCol"_s);
        note("-C--");
        cell(2, 1); // the cell that moved right
        note("L--I");
        button(u"ToolBAddRow"_s);
        note("-C--");
        button(u"ToolBDelRow"_s);
        note("L--I");
        button(u"ToolBDelCol"_s);
        note("--R-"); // the right-aligned cell, back next to the new column
    };
    prompts.expect(u"表格已修改是否保存？"_s, PromptAnswer::No);
    frame()->TreeVTextDblClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(shown, expected);
}

TEST_F(TextEditors, TablePageWhoseFileIsRefusedOpensBlankAndNeverTakesAnotherPagesTable)
{
    MainForm->ToolBAddTextClick();
    click(frame(), u"ToolButTable"_s);
    click(frame(), u"ToolButTable"_s);
    ASSERT_EQ(pages()->topLevelItemCount(), 2);
    const QString first = PageList::pageFilePath(ini(), dir.file(u"p"_s), u"Scr1j1t1"_s, 1);
    const QString second = PageList::pageFilePath(ini(), dir.file(u"p"_s), u"Scr1j1t1"_s, 2);
    ASSERT_NE(first, second);

    // The first page gets a table with a text in it.
    pages()->setCurrentItem(pages()->topLevelItem(0));
    modal = [this](QDialog *) {
        TableGridModel *model = TableForm->grid();
        model->setData(model->index(1, 1), u"甲"_s, Qt::EditRole);
        prompts.expect(u"表格已修改是否保存？"_s, PromptAnswer::Yes);
    };
    frame()->TreeVTextDblClick();
    const QByteArray firstBytes = readBytes(first);
    ASSERT_TRUE(firstBytes.contains(Gbk::encode(u"甲"_s)));

    // The second page's file is damaged: the refusal is shown, the grid is blank, and closing
    // without an edit leaves the damaged file as it was.
    const QByteArray damaged("Discovery? no");
    {
        QFile f(second);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
    }
    pages()->setCurrentItem(pages()->topLevelItem(1));
    QByteArray shown;
    modal = [&](QDialog *) {
        shown = TableForm->grid()->table().write();
        EXPECT_FALSE(TableForm->modified());
    };
    prompts.expect(u"该文件不是一个合法的报表文件。"_s);
    frame()->TreeVTextDblClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(shown, TableFile::blank(5, 5).write());
    EXPECT_FALSE(shown.contains(Gbk::encode(u"甲"_s)));
    EXPECT_EQ(readBytes(second), damaged);

    // An edit saved there writes the new table to the second page's file, nothing of the first.
    modal = [this](QDialog *) {
        TableGridModel *model = TableForm->grid();
        model->setData(model->index(2, 2), u"乙"_s, Qt::EditRole);
        prompts.expect(u"表格已修改是否保存？"_s, PromptAnswer::Yes);
    };
    prompts.expect(u"该文件不是一个合法的报表文件。"_s);
    frame()->TreeVTextDblClick();
    EXPECT_TRUE(prompts.allAnswered());
    TableFile saved;
    ASSERT_EQ(saved.load(second), TableFile::Status::Ok);
    EXPECT_EQ(Gbk::decode(saved.cell(2, 2).foreText), u"乙"_s);
    EXPECT_TRUE(saved.cell(1, 1).foreText.isEmpty());
    EXPECT_EQ(readBytes(first), firstBytes);
}

TEST_F(TextEditors, CorpusTablesOpenAndSaveUnchanged)
{
    QDirIterator it(QStringLiteral(QUOR_TABLE_CORPUS), QDir::Files);
    int checked = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        TableFile probe;
        if (probe.load(path) != TableFile::Status::Ok || !probe.bannerValid())
            continue;
        ASSERT_TRUE(TableForm->loadTableFile(path)) << path.toStdString();
        EXPECT_EQ(TableForm->grid()->table().write(), readBytes(path)) << path.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(TextEditors, TitleFrameLoadsDefaultsSavesUserEditsAndLoadingWritesNothing)
{
    MainForm->ToolBAddTitleClick();
    MainForm->ToolBAddTitleClick();
    TFrameTitle *title = ProForm->FrameTitle1;
    TreeVForm->selectNode(program()->child(0));
    EXPECT_TRUE(title->titleBox()->toPlainText().isEmpty());
    EXPECT_EQ(in<QComboBox>(title, u"CombFontSize"_s)->currentText(), u"11"_s);
    EXPECT_EQ(in<QComboBox>(title, u"CombFontName"_s)->currentText(), u"宋体"_s);
    EXPECT_EQ(in<QComboBox>(title, u"CombFontColor"_s)->currentIndex(), 1);
    EXPECT_EQ(in<QComboBox>(title, u"CombBackColor"_s)->currentIndex(), 0);
    EXPECT_EQ(in<QLineEdit>(title, u"Edit1"_s)->text(), u"0"_s);
    EXPECT_EQ(in<QComboBox>(title, u"CombScrWay"_s)->currentIndex(), 3);
    EXPECT_EQ(in<QComboBox>(title, u"CombCycleSpeed"_s)->currentText(), u"5"_s);
    EXPECT_TRUE(in<QCheckBox>(title, u"CheckBContinu"_s)->isChecked());
    EXPECT_FALSE(ini().valueExists(u"Scr1j1t1"_s, u"wordfont"_s));

    // The first key writes "wordfont" and "dir"; the end of the keys creates the title file.
    typeText(title->titleBox(), u"欢迎"_s);
    title->saveHeldTitle();
    const QString file = dir.file(u"p/File/字幕111.rtf"_s);
    QTextDocument doc;
    ASSERT_TRUE(RichText::load(file, doc));
    EXPECT_EQ(doc.toPlainText(), u"欢迎"_s);
    EXPECT_EQ(key(u"Scr1j1t1"_s, u"wordfont"_s), u"11"_s);
    EXPECT_EQ(key(u"Scr1j1t1"_s, u"dir"_s), u"字幕111.rtf"_s);

    // Bold with nothing selected toggles the button only; with a selection it saves.
    const QByteArray unbold = readBytes(file);
    in<QToolButton>(title, u"Title_fat"_s)->click();
    EXPECT_EQ(readBytes(file), unbold);
    title->titleBox()->selectAll();
    in<QToolButton>(title, u"Title_xie"_s)->click();
    ASSERT_TRUE(RichText::load(file, doc));
    EXPECT_TRUE(doc.begin().begin().fragment().charFormat().fontItalic());

    // The pop-up menu's cut saves the file.
    title->titleBox()->selectAll();
    title->N2->trigger();
    title->saveHeldTitle();
    ASSERT_TRUE(RichText::load(file, doc));
    EXPECT_TRUE(doc.toPlainText().isEmpty());
    title->N4->trigger();
    title->saveHeldTitle();
    ASSERT_TRUE(RichText::load(file, doc));
    EXPECT_EQ(doc.toPlainText(), u"欢迎"_s);

    // A pause beyond the frame's range is stored held to it (narrower than the card's 1310).
    in<QLineEdit>(title, u"EdtSleepTime"_s)->setText(u"999999999"_s);
    EXPECT_EQ(key(u"Scr1j1t1"_s, u"SleepTime"_s), u"100"_s);

    // Spacing 5 by the arrows.
    in<QLineEdit>(title, u"Edit1"_s)->setText(u"4"_s);
    title->findChild<UpDown *>(u"UpDown2"_s)->stepUp();
    EXPECT_EQ(key(u"Scr1j1t1"_s, u"wordspace"_s), u"5"_s);

    // Switching between the two title areas leaves the project file as it is.
    const QByteArray before = readBytes(projectFile);
    TreeVForm->selectNode(program()->child(1));
    TreeVForm->selectNode(program()->child(0));
    EXPECT_EQ(readBytes(projectFile), before);
    EXPECT_EQ(title->titleBox()->toPlainText(), u"欢迎"_s);
    EXPECT_EQ(in<QLineEdit>(title, u"Edit1"_s)->text(), u"5"_s);

    // A size that the list does not hold is kept; a damaged one loads as 11.
    ini().writeString(u"Scr1j1t2"_s, u"wordfont"_s, u"abc"_s);
    ini().writeString(u"Scr1j1t2"_s, u"font"_s, u"11/Some Face/2/0/1/0/1"_s);
    TreeVForm->selectNode(program()->child(1));
    EXPECT_EQ(in<QComboBox>(title, u"CombFontSize"_s)->currentText(), u"11"_s);
    EXPECT_GE(in<QComboBox>(title, u"CombFontName"_s)->findText(u"Some Face"_s), 0);
    EXPECT_TRUE(in<QToolButton>(title, u"Title_fat"_s)->isChecked());
    EXPECT_FALSE(in<QToolButton>(title, u"Title_xie"_s)->isChecked());
    EXPECT_TRUE(in<QToolButton>(title, u"Title_under"_s)->isChecked());
}

// The sizes of every character of a saved title, in order.
static QList<qreal> savedSizes(const QString &file)
{
    QTextDocument doc;
    EXPECT_TRUE(RichText::load(file, doc));
    QList<qreal> sizes;
    for (const RichText::Char &c : RichText::characters(doc))
        sizes.append(c.font.pointSize);
    return sizes;
}

// Red pixels of a widget as painted (the title's typing colour).
static int redPixels(QWidget *w)
{
    const QImage img = w->grab().toImage();
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            red += qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 80 && qBlue(img.pixel(x, y)) < 80;
    return red;
}

// Keys go where the focus is, as a user's do.
static void typeIntoFocus(const QString &text)
{
    for (QChar c : text)
        typeText(QApplication::focusWidget(), QString(c));
}

static void pressEnter()
{
    QWidget *w = QApplication::focusWidget();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    QApplication::sendEvent(w, &up);
}

TEST_F(TextEditors, TitleSizeTypedChangesNothingUntilEnterThenTheWholeTitleOrTheSelection)
{
    MainForm->ToolBAddTitleClick();
    TFrameTitle *title = ProForm->FrameTitle1;
    TreeVForm->selectNode(program()->child(0));
    QTextEdit *box = title->titleBox();
    typeText(box, u"欢迎光临"_s);
    title->saveHeldTitle();
    const QString file = dir.file(u"p/File/字幕111.rtf"_s);
    const QByteArray typed = readBytes(file);

    ProForm->show();
    ProForm->activateWindow();
    QApplication::processEvents();
    auto *sizes = in<QComboBox>(title, u"CombFontSize"_s);
    QLineEdit *sizeEdit = sizes->lineEdit();
    sizes->setFocus(); // the box takes the keys and hands them to its edit
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), sizes);

    // Digits typed (one in the list and two that are not): the title, its file and the focus stay.
    QByteArray before = typed;
    QString stored = u"11"_s;
    for (const QString &size : {u"14"_s, u"100"_s}) {
        SCOPED_TRACE(size.toStdString());
        sizeEdit->selectAll();
        typeIntoFocus(size);
        EXPECT_EQ(sizes->currentText(), size);
        EXPECT_EQ(box->toPlainText(), u"欢迎光临"_s);
        EXPECT_FALSE(box->textCursor().hasSelection());
        EXPECT_EQ(QApplication::focusWidget(), sizes);
        title->saveHeldTitle();
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(key(u"Scr1j1t1"_s, u"wordfont"_s), stored);

        // Enter applies it to the whole title: nothing replaced, nothing selected, focus kept.
        pressEnter();
        EXPECT_EQ(box->toPlainText(), u"欢迎光临"_s);
        EXPECT_GT(redPixels(box->viewport()), 0); // the box still shows the title
        EXPECT_FALSE(box->textCursor().hasSelection());
        EXPECT_EQ(QApplication::focusWidget(), sizes);
        const qreal pt = size.toInt();
        EXPECT_EQ(savedSizes(file), QList<qreal>(4, pt));
        EXPECT_EQ(key(u"Scr1j1t1"_s, u"wordfont"_s), size);
        EXPECT_EQ(sizes->findText(u"100"_s), -1); // a typed size is not added to the list
        before = readBytes(file);
        stored = size;
    }

    // A size chosen from the list applies to the selection only.
    QTextCursor two(box->document());
    two.setPosition(0);
    two.setPosition(2, QTextCursor::KeepAnchor);
    box->setTextCursor(two);
    sizes->setCurrentIndex(sizes->findText(u"20"_s));
    emit sizes->textActivated(u"20"_s);
    EXPECT_EQ(savedSizes(file), (QList<qreal>{20, 20, 100, 100}));
    EXPECT_EQ(box->toPlainText(), u"欢迎光临"_s);
    ProForm->hide();
}

TEST_F(TextEditors, TitleFileNamesTheFontTheFrameShows)
{
    MainForm->ToolBAddTitleClick();
    MainForm->ToolBAddTitleClick();
    TFrameTitle *title = ProForm->FrameTitle1;
    ini().writeString(u"Scr1j1t2"_s, u"font"_s, u"11/黑体/1/0/0/0/0"_s);
    const struct {
        int area;
        QString file, font;
    } cases[] = {{0, u"p/File/字幕111.rtf"_s, u"宋体"_s}, {1, u"p/File/字幕112.rtf"_s, u"黑体"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.font.toStdString());
        TreeVForm->selectNode(program()->child(c.area));
        EXPECT_EQ(in<QComboBox>(title, u"CombFontName"_s)->currentText(), c.font);
        typeText(title->titleBox(), u"Ab 屏"_s);
        title->saveHeldTitle();
        QTextDocument doc;
        ASSERT_TRUE(RichText::load(dir.file(c.file), doc));
        EXPECT_EQ(doc.toPlainText(), u"Ab 屏"_s);
        for (const RichText::Char &ch : RichText::characters(doc))
            EXPECT_EQ(ch.font.name, c.font) << ch.text.toStdString();
        EXPECT_FALSE(readBytes(dir.file(c.file)).contains("MS Sans Serif"));
    }
    // Shown again (as after a restart), the frame names the same font.
    TreeVForm->selectNode(program()->child(0));
    title->titleBox()->moveCursor(QTextCursor::End);
    title->titleBox()->selectAll();
    EXPECT_EQ(in<QComboBox>(title, u"CombFontName"_s)->currentText(), u"宋体"_s);
}

TEST_F(TextEditors, TypedTitleIsSavedAtTheEndOfTheKeysOnASwitchAHideAndBeforeASend)
{
    MainForm->ToolBAddTitleClick();
    MainForm->ToolBAddTitleClick();
    TFrameTitle *title = ProForm->FrameTitle1;
    ProForm->show();
    auto *timer = title->findChild<QTimer *>(u"TitleSaveTimer"_s);
    ASSERT_NE(timer, nullptr);
    const QString first = dir.file(u"p/File/字幕111.rtf"_s), second = dir.file(u"p/File/字幕112.rtf"_s);
    const auto saved = [](const QString &file) {
        QTextDocument doc;
        return RichText::load(file, doc) ? doc.toPlainText() : u"(no file)"_s;
    };
    TreeVForm->selectNode(program()->child(0));
    const QImage empty = areaPicture(u"Scr1j1t1"_s);

    // Keys draw the area from what is typed at once; the file waits for the keys to stop.
    typeText(title->titleBox(), u"ab"_s);
    EXPECT_NE(areaPicture(u"Scr1j1t1"_s), empty);
    EXPECT_EQ(saved(first), u"(no file)"_s);
    EXPECT_TRUE(title->titleSaveHeld());
    EXPECT_TRUE(timer->isActive());
    EXPECT_GT(timer->interval(), 0);
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(saved(first), u"ab"_s);
    EXPECT_FALSE(title->titleSaveHeld());

    // A switch to another area writes the title of the one left.
    typeText(title->titleBox(), u"c"_s);
    TreeVForm->selectNode(program()->child(1));
    EXPECT_EQ(saved(first), u"abc"_s);
    EXPECT_EQ(title->titleBox()->toPlainText(), QString());

    // Hiding the frame writes it; so does the main window before a send, a preview or another
    // project reads the files.
    typeText(title->titleBox(), u"x"_s);
    title->hide();
    EXPECT_EQ(saved(second), u"x"_s);
    title->show();
    typeText(title->titleBox(), u"y"_s);
    EXPECT_EQ(saved(second), u"x"_s);
    MainForm->saveHeldEdits();
    EXPECT_EQ(saved(second), u"xy"_s);
    EXPECT_FALSE(timer->isActive());

    // Typed into one project, a title never lands in another one opened meanwhile.
    typeText(title->titleBox(), u"z"_s);
    const QString other = dir.write(u"q/Project.ini"_s, "[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=S1\r\nScrWidth=256\r\n"
                                                        "ScrHeigth=64\r\nactnum=1\r\n[Scr1j1]\r\nname=P1\r\n");
    MainForm->LoadProject(other);
    EXPECT_EQ(saved(second), u"xyz"_s);
    EXPECT_FALSE(QFileInfo::exists(dir.file(u"q/File/字幕112.rtf"_s)));
    ProForm->hide();
}

TEST_F(TextEditors, PageEditorAlignmentButtonsAreOneAtATimeAndFollowTheParagraph)
{
    MainForm->ToolBAddTextClick();
    click(frame(), u"ToolButText"_s);
    pages()->setCurrentItem(pages()->topLevelItem(0));
    QList<QList<bool>> states;
    QList<Qt::Alignment> alignments;
    modal = [&](QDialog *d) {
        auto *edit = in<QTextEdit>(d, u"RichEdit1"_s);
        QToolButton *buttons[] = {in<QToolButton>(d, u"ToolBLeft"_s), in<QToolButton>(d, u"ToolBCenter"_s),
                                  in<QToolButton>(d, u"ToolBRight"_s)};
        const auto note = [&] {
            states.append({buttons[0]->isChecked(), buttons[1]->isChecked(), buttons[2]->isChecked()});
            alignments.append(edit->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        };
        typeText(edit, u"ab"_s);
        buttons[1]->click();
        note();
        buttons[2]->click();
        note();
        buttons[2]->click(); // a second click leaves it down
        note();
        // A second paragraph, left-aligned: the cursor moving between the two shows each one's.
        QTextCursor c(edit->document());
        c.movePosition(QTextCursor::End);
        QTextBlockFormat left;
        left.setAlignment(Qt::AlignLeft);
        c.insertBlock(left);
        c.insertText(u"cd"_s);
        edit->setTextCursor(c);
        note();
        edit->moveCursor(QTextCursor::Start);
        note();
    };
    prompts.expect(u"文本已修改是否保存？"_s, PromptAnswer::No);
    frame()->TreeVTextDblClick();
    EXPECT_EQ(states, (QList<QList<bool>>{{false, true, false},
                                          {false, false, true},
                                          {false, false, true},
                                          {true, false, false},
                                          {false, false, true}}));
    EXPECT_EQ(alignments, (QList<Qt::Alignment>{Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft,
                                                 Qt::AlignRight}));
}

// The format controls of the page editor as a user reads them.
struct ShownFormat {
    bool bold = false, italic = false, underline = false;
    QString name, size;
    int colour = -1;
    bool operator==(const ShownFormat &) const = default;
};

static ShownFormat shownFormat(QDialog *d)
{
    const auto down = [d](const QString &name) { return d->findChild<QToolButton *>(name)->isChecked(); };
    const auto box = [d](const QString &name) { return d->findChild<QComboBox *>(name); };
    return {down(u"ToolBBold"_s),
            down(u"ToolBItalic"_s),
            down(u"ToolBUnder"_s),
            box(u"CombFontName"_s)->currentText(),
            box(u"CombFontSize"_s)->currentText(),
            box(u"CombFontColor"_s)->currentIndex()};
}

static void PrintTo(const ShownFormat &f, std::ostream *os)
{
    *os << (f.bold ? "B" : "-") << (f.italic ? "I" : "-") << (f.underline ? "U" : "-") << ' ' << f.name.toStdString()
        << ' ' << f.size.toStdString() << " colour " << f.colour;
}

// The editor comes up as the active window with the keys in its text. (The offscreen platform
// activates a window shown again only after another one was active meanwhile.)
static QTextEdit *activeEditor(QDialog *d)
{
    d->activateWindow();
    QApplication::processEvents();
    if (!d->isActiveWindow())
        focusElsewhereAndBack(d, [] {});
    auto *edit = d->findChild<QTextEdit *>(u"RichEdit1"_s);
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit);
    return edit;
}

// The runs of a saved page, paragraph marks left out: each run's text, its size and "b" when bold.
static QStringList savedRuns(const QString &file)
{
    QTextDocument doc;
    EXPECT_TRUE(RichText::load(file, doc));
    QStringList runs;
    QString last;
    for (const RichText::Char &c : RichText::characters(doc)) {
        if (c.text == u"\r"_s) {
            last.clear();
            continue;
        }
        const QString format = u'/' + QString::number(c.font.pointSize) + (c.font.bold ? u"b"_s : QString());
        if (format == last)
            runs.last().insert(runs.last().size() - format.size(), c.text);
        else
            runs.append(c.text + format);
        last = format;
    }
    return runs;
}

TEST_F(TextEditors, PageEditorControlsShowTheSelectionsFormatWhicheverWayItWasMade)
{
    MainForm->ToolBAddTextClick();
    click(frame(), u"ToolButText"_s);
    pages()->setCurrentItem(pages()->topLevelItem(0));
    const ShownFormat aaa{false, false, false, u"宋体"_s, u"11"_s, 1};
    const ShownFormat bbb{true, true, true, u"黑体"_s, u"16"_s, 2};
    struct Case {
        const char *how;
        int from; // where the cursor stands before the keys
        QList<QPair<Qt::Key, Qt::KeyboardModifiers>> keys;
        QString selected;
        ShownFormat shown;
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {"Shift+Left x3 from the end",
         7,
         {{Qt::Key_Left, shift}, {Qt::Key_Left, shift}, {Qt::Key_Left, shift}},
         u"BBB"_s,
         bbb},
        {"Shift+Right x3 after the space",
         4,
         {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}},
         u"BBB"_s,
         bbb},
        {"Ctrl+Shift+Left from the end", 7, {{Qt::Key_Left, ctrlShift}}, u"BBB"_s, bbb},
        {"Shift+Left x2 from the end", 7, {{Qt::Key_Left, shift}, {Qt::Key_Left, shift}}, u"BB"_s, bbb},
        {"Shift+Left x4 from the end",
         7,
         {{Qt::Key_Left, shift}, {Qt::Key_Left, shift}, {Qt::Key_Left, shift}, {Qt::Key_Left, shift}},
         u" BBB"_s,
         aaa},
        {"End, Shift+Home", 2, {{Qt::Key_End, {}}, {Qt::Key_Home, shift}}, u"AAA BBB"_s, aaa},
        {"Home, Shift+End", 2, {{Qt::Key_Home, {}}, {Qt::Key_End, shift}}, u"AAA BBB"_s, aaa},
        {"the cursor after the space, nothing selected", 4, {}, QString(), aaa},
        {"the cursor at the end, nothing selected", 7, {}, QString(), bbb},
    };
    modal = [&](QDialog *d) {
        QTextEdit *edit = activeEditor(d);
        edit->clear();
        QTextCursor c(edit->document());
        c.insertText(u"AAA "_s, RichText::charFormatOf({u"宋体"_s, 11, 0x0000FF}));
        c.insertText(u"BBB"_s, RichText::charFormatOf({u"黑体"_s, 16, 0x00FF00, true, true, true}));
        for (const Case &k : cases) {
            SCOPED_TRACE(k.how);
            QTextCursor at(edit->document());
            at.setPosition(0);
            edit->setTextCursor(at); // from a plain cursor elsewhere, as after a click
            at.setPosition(k.from);
            edit->setTextCursor(at);
            for (const auto &[key, modifiers] : k.keys)
                QTest::keyClick(edit, key, modifiers);
            ASSERT_EQ(edit->textCursor().selectedText(), k.selected);
            EXPECT_EQ(shownFormat(d), k.shown);
        }
    };
    prompts.expect(u"文本已修改是否保存？"_s, PromptAnswer::No);
    frame()->TreeVTextDblClick();
    EXPECT_TRUE(prompts.allAnswered());
}

// The title frame's B, I and U show a selection's own format whichever way it was made, so the
// bold of a word selected right to left comes off with one click.
TEST_F(TextEditors, TitleButtonsShowTheSelectionsFormatWhicheverWayItWasMade)
{
    MainForm->ToolBAddTitleClick();
    TFrameTitle *title = ProForm->FrameTitle1;
    TreeVForm->selectNode(program()->child(0));
    QTextEdit *box = title->titleBox();
    {
        QTextCursor c(box->document());
        c.insertText(u"AAA "_s, RichText::charFormatOf({u"宋体"_s, 11, 0x0000FF}));
        c.insertText(u"BBB"_s, RichText::charFormatOf({u"宋体"_s, 11, 0x0000FF, true, true, true}));
    }
    auto *bold = in<QToolButton>(title, u"Title_fat"_s);
    auto *italic = in<QToolButton>(title, u"Title_xie"_s);
    auto *underline = in<QToolButton>(title, u"Title_under"_s);
    struct Case {
        const char *how;
        int from;
        Qt::Key key;
    };
    const Case cases[] = {{"Shift+Left x3 from the end", 7, Qt::Key_Left},
                          {"Shift+Right x3 after the space", 4, Qt::Key_Right}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.how);
        QTextCursor at(box->document());
        at.setPosition(k.from);
        box->setTextCursor(at);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, k.key, Qt::ShiftModifier);
        ASSERT_EQ(box->textCursor().selectedText(), u"BBB"_s);
        EXPECT_TRUE(bold->isChecked());
        EXPECT_TRUE(italic->isChecked());
        EXPECT_TRUE(underline->isChecked());
    }
    QTextCursor at(box->document());
    at.setPosition(7);
    box->setTextCursor(at);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    bold->click();
    title->saveHeldTitle();
    QTextDocument doc;
    ASSERT_TRUE(RichText::load(dir.file(u"p/File/字幕111.rtf"_s), doc));
    QTextCursor last(&doc);
    last.movePosition(QTextCursor::End);
    EXPECT_EQ(doc.toPlainText(), u"AAA BBB"_s);
    EXPECT_NE(last.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(last.charFormat().fontItalic());
}

TEST_F(TextEditors, PageEditorSizeTypedAndBoldClickedApplyToASelectionMadeRightToLeft)
{
    MainForm->ToolBAddTextClick();
    click(frame(), u"ToolButText"_s);
    // Narrow enough that "Hello" opens the second line of "AAAA Hello"; written while the area is
    // not shown, so its frame shows (and keeps) this width.
    TreeVForm->selectNode(program());
    ini().writeInteger(u"Scr1j1t1"_s, u"with"_s, 64);
    TreeVForm->selectNode(program()->child(0));
    pages()->setCurrentItem(pages()->topLevelItem(0));
    const QString file = dir.file(u"p/File/文0.rtf"_s);
    const auto typeSize = [](QDialog *d, const QString &digits, QStringList *shown) {
        auto *sizes = in<QComboBox>(d, u"CombFontSize"_s);
        sizes->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), sizes);
        QTest::keyClick(sizes, Qt::Key_A, Qt::ControlModifier); // the typing replaces the box's text
        for (const QChar digit : digits) {
            QTest::keyClick(sizes, Qt::Key(Qt::Key_0 + digit.digitValue()));
            // What the box shows: the digits typed, then in brackets the list's completion
            // offered after them (selected, so the next digit replaces it).
            const QLineEdit *line = sizes->lineEdit();
            const QString text = line->text();
            shown->append(line->hasSelectedText()
                              ? text.left(line->selectionStart()) + u'[' + line->selectedText() + u']'
                              : text);
        }
    };

    // A new line typed at 11 pt, its last word selected with Shift+Left, 24 typed into 大小 and
    // Enter: the box shows each digit as typed, and the word is 24 pt.
    QStringList shown;
    QString selected;
    modal = [&](QDialog *d) {
        QTextEdit *edit = activeEditor(d);
        QTest::keyClicks(edit, u"Top"_s);
        QTest::keyClick(edit, Qt::Key_Return);
        QStringList typing;
        typeSize(d, u"11"_s, &typing);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        edit->setFocus();
        QTest::keyClicks(edit, u"AAA BBB"_s);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        shown.append(in<QComboBox>(d, u"CombFontSize"_s)->currentText());
        typeSize(d, u"24"_s, &shown);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        shown.append(in<QComboBox>(d, u"CombFontSize"_s)->currentText());
        selected = edit->textCursor().selectedText();
        QTest::mouseClick(in<QToolButton>(d, u"ToolButSave"_s), Qt::LeftButton);
        EXPECT_EQ(savedRuns(file), (QStringList{u"Top/9"_s, u"AAA /11"_s, u"BBB/24"_s}));
        // The first digit mended in place (Home, Delete, 1): the typing stays where it is.
        QWidget *box = QApplication::focusWidget();
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_1);
        shown.append(in<QComboBox>(d, u"CombFontSize"_s)->currentText());
        QTest::mouseClick(in<QToolButton>(d, u"ToolButSave"_s), Qt::LeftButton);
    };
    frame()->TreeVTextDblClick();
    EXPECT_EQ(shown, (QStringList{u"11"_s, u"2[0]"_s, u"24"_s, u"24"_s, u"14"_s}));
    EXPECT_EQ(selected, u"BBB"_s);
    EXPECT_EQ(savedRuns(file), (QStringList{u"Top/9"_s, u"AAA /11"_s, u"BBB/14"_s}));

    // "Hello" at 12 pt after a 16 pt space, selected with End and Shift+Home: 20 typed into 大小
    // makes it 20 pt, the space keeps its 16.
    shown.clear();
    modal = [&](QDialog *d) {
        QTextEdit *edit = activeEditor(d);
        edit->clear();
        QTextCursor c(edit->document());
        c.insertText(u"AAAA "_s, RichText::charFormatOf({u"宋体"_s, 16, 0x0000FF}));
        c.insertText(u"Hello"_s, RichText::charFormatOf({u"宋体"_s, 12, 0x0000FF}));
        edit->setTextCursor(c);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
        ASSERT_EQ(edit->textCursor().selectedText(), u"Hello"_s);
        shown.append(in<QComboBox>(d, u"CombFontSize"_s)->currentText());
        typeSize(d, u"20"_s, &shown);
        QTest::mouseClick(in<QToolButton>(d, u"ToolButSave"_s), Qt::LeftButton);
    };
    frame()->TreeVTextDblClick();
    EXPECT_EQ(shown, (QStringList{u"12"_s, u"2[0]"_s, u"20"_s}));
    EXPECT_EQ(savedRuns(file), (QStringList{u"AAAA /16"_s, u"Hello/20"_s}));

    // Bold taken off a bold word selected right to left after plain text, and put back.
    QList<bool> down;
    modal = [&](QDialog *d) {
        QTextEdit *edit = activeEditor(d);
        edit->clear();
        QTextCursor c(edit->document());
        c.insertText(u"AAA "_s, RichText::charFormatOf({u"宋体"_s, 11, 0x0000FF}));
        c.insertText(u"BBB"_s, RichText::charFormatOf({u"宋体"_s, 11, 0x0000FF, true}));
        edit->setTextCursor(c);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        auto *bold = in<QToolButton>(d, u"ToolBBold"_s);
        down.append(bold->isChecked());
        QTest::mouseClick(bold, Qt::LeftButton);
        down.append(bold->isChecked());
        QTest::mouseClick(in<QToolButton>(d, u"ToolButSave"_s), Qt::LeftButton);
        EXPECT_EQ(savedRuns(file), (QStringList{u"AAA BBB/11"_s}));
        QTest::mouseClick(bold, Qt::LeftButton);
        down.append(bold->isChecked());
        QTest::mouseClick(in<QToolButton>(d, u"ToolButSave"_s), Qt::LeftButton);
    };
    frame()->TreeVTextDblClick();
    EXPECT_EQ(down, (QList<bool>{true, false, true}));
    EXPECT_EQ(savedRuns(file), (QStringList{u"AAA /11"_s, u"BBB/11b"_s}));
    EXPECT_TRUE(prompts.seen().isEmpty());
}

TEST_F(TextEditors, LongTitleWithoutABreakPointShowsInTheLineBreakersLinesAtTheBoxWidth)
{
    // A title file of one run without any break point: the title box lays it out with the program's
    // line breaker (no line ends with an opening bracket, as in the rich edit control), which looks
    // no further than a line's width for each line, where Qt's word wrap measures the rest of the
    // run again for every line: the load stays linear in the run.
    MainForm->ToolBAddTitleClick();
    const FontSpec bold{u"宋体"_s, 11, 0x0000FF, true};
    QString run;
    for (int i = 0; i < 3000; ++i)
        run += i % 5 == 4 ? QChar(u'(') : QChar(u'a' + i % 26);
    {
        QTextDocument doc;
        QTextCursor(&doc).insertText(run, RichText::charFormatOf(bold));
        ASSERT_TRUE(RichText::save(doc, dir.file(u"p/File/字幕111.rtf"_s)));
    }
    TFrameTitle *title = ProForm->FrameTitle1;
    QTextEdit *box = title->titleBox();
    ProForm->show();
    box->show();
    TreeVForm->selectNode(program());
    TreeVForm->selectNode(program()->child(0));
    ASSERT_EQ(box->toPlainText(), run);

    const FontMetricsProvider metrics;
    auto breakerLines = [&](const QString &text) {
        std::vector<LineBreaker::Char> chars;
        for (QStringView ch : LineBreaker::codePoints(text))
            chars.push_back({ch, metrics.charWidth(bold, ch)});
        const int width = box->viewport()->width() - 2 * int(box->document()->documentMargin());
        QList<QPair<int, int>> lines;
        for (const LineBreaker::Line &line : LineBreaker::breakParagraph(chars, width))
            lines.append({int(line.start), int(line.end)});
        return lines;
    };
    const QList<QPair<int, int>> loaded = breakerLines(run);
    EXPECT_GT(loaded.size(), 20);
    EXPECT_EQ(BreakerTextLayout::blockLines(box->document()->begin()), loaded);

    // Typed text breaks the same way.
    box->moveCursor(QTextCursor::End);
    typeText(box, u"xyz"_s);
    ASSERT_EQ(box->toPlainText(), run + u"xyz"_s);
    EXPECT_EQ(BreakerTextLayout::blockLines(box->document()->begin()), breakerLines(run + u"xyz"_s));
    ProForm->hide();
}

// The number edits of the text and title frames as a user types into them: a number is held to
// the edit's range, below it as above it, stored at once and shown so once Tab leaves the edit;
// an edit emptied (or left on a "-") stores nothing, says why, and shows the value stored once
// Tab leaves it. The next selection of the area shows the same.
TEST_F(TextEditors, NumberEditsHoldTheirRangeAndShowTheStoredValueWhenLeftWithoutANumber)
{
    MainForm->ToolBAddTextClick();
    click(frame(), u"ToolButText"_s);
    MainForm->ToolBAddTitleClick();
    ProForm->show();
    ProForm->activateWindow();
    QApplication::processEvents();
    const auto key = [](QWidget *to, int code, const QString &text, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(to, &release);
        QApplication::processEvents();
    };
    struct Case {
        int area; // 0: the text area, 1: the title area
        const char16_t *edit, *typed, *shown;
        int messages; // texts on the way that are no whole number
        const char16_t *section, *key;
    };
    const Case cases[] = {
        {0, u"EdtSleepTime", u"7", u"7", 0, u"Scr1j1t1n1", u"SleepTime"},
        {0, u"EdtSleepTime", u"", u"7", 1, u"Scr1j1t1n1", u"SleepTime"},
        {0, u"EdtSleepTime", u"999", u"100", 0, u"Scr1j1t1n1", u"SleepTime"},
        {0, u"EdtSleepTime", u"", u"100", 1, u"Scr1j1t1n1", u"SleepTime"},
        {1, u"EdtSleepTime", u"9", u"9", 0, u"Scr1j1t2", u"SleepTime"},
        {1, u"EdtSleepTime", u"", u"9", 1, u"Scr1j1t2", u"SleepTime"},
        // 字间距 counts from -10 to 10.
        {1, u"Edit1", u"3", u"3", 0, u"Scr1j1t2", u"wordspace"},
        {1, u"Edit1", u"", u"3", 1, u"Scr1j1t2", u"wordspace"},
        {1, u"Edit1", u"-99", u"-10", 1, u"Scr1j1t2", u"wordspace"},
        {1, u"Edit1", u"-5", u"-5", 1, u"Scr1j1t2", u"wordspace"},
        {1, u"Edit1", u"-11", u"-10", 1, u"Scr1j1t2", u"wordspace"},
        {1, u"Edit1", u"-", u"-10", 1, u"Scr1j1t2", u"wordspace"},
        {1, u"Edit1", u"-99999999999", u"-10", 1, u"Scr1j1t2", u"wordspace"},
        {1, u"Edit1", u"99", u"10", 0, u"Scr1j1t2", u"wordspace"},
        {1, u"Edit1", u"", u"10", 1, u"Scr1j1t2", u"wordspace"},
    };
    for (const Case &c : cases) {
        const QString shown = QString::fromUtf16(c.shown);
        SCOPED_TRACE((QString::fromUtf16(c.edit) + u" \""_s + QString::fromUtf16(c.typed) + u'"').toStdString());
        TreeVForm->selectNode(program()->child(c.area));
        QApplication::processEvents();
        QWidget *owner = c.area == 0 ? static_cast<QWidget *>(frame()) : ProForm->FrameTitle1;
        ASSERT_TRUE(owner->isVisible());
        auto *edit = in<QLineEdit>(owner, QString::fromUtf16(c.edit));
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        for (int i = 0; i < c.messages; ++i)
            prompts.expect(u"不是有效的整数值"_s);
        key(edit, Qt::Key_A, {}, Qt::ControlModifier); // the typing replaces the whole text
        if (QStringView(c.typed).isEmpty())
            key(edit, Qt::Key_Backspace, u"\b"_s);
        for (const QChar ch : QStringView(c.typed))
            key(edit, ch == u'-' ? int(Qt::Key_Minus) : Qt::Key_0 + ch.digitValue(), QString(ch));
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(this->key(QString::fromUtf16(c.section), QString::fromUtf16(c.key)), shown);
        key(edit, Qt::Key_Tab, u"\t"_s);
        EXPECT_FALSE(edit->hasFocus());
        EXPECT_EQ(edit->text(), shown);
        EXPECT_EQ(this->key(QString::fromUtf16(c.section), QString::fromUtf16(c.key)), shown);
        TreeVForm->selectNode(program()->child(1 - c.area));
        TreeVForm->selectNode(program()->child(c.area));
        EXPECT_EQ(edit->text(), shown);
    }
    ProForm->hide();
}
