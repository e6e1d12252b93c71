// The editors' hot paths through the real windows: one character typed into a long title (2,000
// and 10,000 characters: what a key costs while the user types, the save at the end of the burst
// counted apart), one character typed into a long page of the page editor (mixed and Chinese-only
// text, beside a bare QTextEdit holding the same text), a long title without any break point loaded
// by selecting its area, and a table editor save of a 40 x 30 table with the page redrawn.
#include "app/tmainform.h"
#include "areas/text/renderedframes.h"
#include "areas/text/tablefile.h"
#include "areas/text/tablegridmodel.h"
#include "areas/text/textareacontext.h"
#include "areas/text/tframetext.h"
#include "areas/text/tframetitle.h"
#include "areas/text/ttableform.h"
#include "areas/text/ttabletitleform.h"
#include "areas/text/ttextpaperform.h"
#include "model/openproject.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "shell/languageinuse.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Windows {
    QTemporaryDir dir;
    Windows()
    {
        static int argc = 1;
        static char name[] = "bench_editors";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            new QApplication(argc, argv);
        }
        const QString root = dir.path();
        AppDirs::setCurrent(AppDirs(root + u"/prog"_s, root + u"/user"_s, root + u"/scratch"_s));
        ShowForm = new TShowForm;
        ProForm = new TProForm;
        TreeVForm = new TTreeVForm;
        MainForm = new TMainForm;
        TextPaperForm = new TTextPaperForm;
        TableForm = new TTableForm;
        TableTitleForm = new TTableTitleForm;
        languageInUse().Texts.loadAll(nullptr);
        QDir().mkpath(root + u"/p/File"_s);
        QFile f(root + u"/p/Project.ini"_s);
        f.open(QIODevice::WriteOnly);
        f.write("[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=S1\r\nScrWidth=256\r\nScrHeigth=64\r\nactnum=1\r\n"
                "[Scr1j1]\r\nname=P1\r\n");
        f.close();
        MainForm->LoadProject(root + u"/p/Project.ini"_s);
        openProject().ProjectLoaded = true;
        TreeVForm->selectNode(TreeVForm->TreeView1->topLevelItem(0)->child(0));
    }
    QTreeWidgetItem *area(int i) { return TreeVForm->TreeView1->topLevelItem(0)->child(0)->child(i); }
};

void send(QWidget *w, QEvent::Type type, const QString &text)
{
    QKeyEvent e(type, 0, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

QString longText(int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += i % 3 ? QChar(u'字') : QChar(u'a' + i % 26);
    return text;
}

// Chinese only: one script, so Qt's own layout takes the text in few runs.
QString chineseText(int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(0x4E00 + (i * 37) % 0x5000);
    return text;
}

void BM_TitleKey(benchmark::State &state)
{
    Windows w;
    MainForm->ToolBAddTitleClick();
    QTextEdit *box = ProForm->FrameTitle1->titleBox();
    box->setPlainText(longText(int(state.range(0)))); // saved once: the next keys run as a user's
    box->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        send(box, QEvent::KeyPress, u"x"_s);
        send(box, QEvent::KeyRelease, u"x"_s);
    }
}
BENCHMARK(BM_TitleKey)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The end of a burst: one key, then the held title written (once per burst, not per key).
void BM_TitleBurstEnd(benchmark::State &state)
{
    Windows w;
    MainForm->ToolBAddTitleClick();
    QTextEdit *box = ProForm->FrameTitle1->titleBox();
    box->setPlainText(longText(int(state.range(0))));
    box->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        send(box, QEvent::KeyPress, u"x"_s);
        send(box, QEvent::KeyRelease, u"x"_s);
        ProForm->FrameTitle1->saveHeldTitle();
    }
}
BENCHMARK(BM_TitleBurstEnd)->Arg(10000)->Unit(benchmark::kMillisecond);

// One key into a long page of the page editor (its handlers on the change and the cursor move).
void BM_PageKey(benchmark::State &state)
{
    Windows w;
    MainForm->ToolBAddTextClick();
    ProForm->FrameText1->ToolButTextClick();
    QTextEdit *box = TextPaperForm->RichEdit1;
    box->setPlainText(longText(int(state.range(0))));
    box->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        send(box, QEvent::KeyPress, u"x"_s);
        send(box, QEvent::KeyRelease, u"x"_s);
    }
}
BENCHMARK(BM_PageKey)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same key into a page of Chinese only, in the editor's own typing format.
void BM_PageKeyChinese(benchmark::State &state)
{
    Windows w;
    MainForm->ToolBAddTextClick();
    ProForm->FrameText1->ToolButTextClick();
    QTextEdit *box = TextPaperForm->RichEdit1;
    box->clear();
    box->textCursor().insertText(chineseText(int(state.range(0))));
    box->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        send(box, QEvent::KeyPress, u"x"_s);
        send(box, QEvent::KeyRelease, u"x"_s);
    }
}
BENCHMARK(BM_PageKeyChinese)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The peer: a bare QTextEdit as wide as the page editor, holding the same text.
void BM_BareTextEditKey(benchmark::State &state)
{
    Windows w;
    QTextEdit box;
    box.setLineWrapMode(QTextEdit::FixedPixelWidth);
    box.setLineWrapColumnOrWidth(259);
    box.resize(280, 300);
    box.setPlainText(state.range(1) ? chineseText(int(state.range(0))) : longText(int(state.range(0))));
    box.moveCursor(QTextCursor::End);
    for (auto _ : state) {
        send(&box, QEvent::KeyPress, u"x"_s);
        send(&box, QEvent::KeyRelease, u"x"_s);
    }
}
BENCHMARK(BM_BareTextEditKey)
    ->Args({2000, 0})
    ->Args({10000, 0})
    ->Args({2000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// A title file of one run of letters without any break point, loaded by selecting its area.
void BM_TitleLoadUnbroken(benchmark::State &state)
{
    Windows w;
    MainForm->ToolBAddTitleClick();
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                     "\\pard\\f0\\fs22 ";
    for (int i = 0; i < state.range(0); ++i)
        rtf += char('a' + i % 26);
    rtf += "\\par\r\n}\r\n";
    ProForm->FrameTitle1->saveHeldTitle(); // the adder's own save, before the file is written
    QFile f(RenderedFrames::projectFile(TextAreaContext::projectFolder(), u"字幕111.rtf"_s));
    f.open(QIODevice::WriteOnly);
    f.write(rtf);
    f.close();
    QTreeWidgetItem *program = TreeVForm->TreeView1->topLevelItem(0)->child(0);
    for (auto _ : state) {
        TreeVForm->selectNode(program);
        TreeVForm->selectNode(w.area(0));
        ProForm->FrameTitle1->titleBox()->selectAll();
    }
    if (ProForm->FrameTitle1->titleBox()->document()->characterCount() < state.range(0))
        state.SkipWithError("the title did not load");
}
BENCHMARK(BM_TitleLoadUnbroken)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TableSave(benchmark::State &state)
{
    Windows w;
    MainForm->ToolBAddTextClick();
    ProForm->FrameText1->ToolButTableClick();
    ProForm->FrameText1->pageList()->setCurrentItem(ProForm->FrameText1->pageList()->topLevelItem(0));
    TableFile t = TableFile::blank(41, 31);
    for (int c = 1; c < 41; ++c)
        for (int r = 1; r < 31; ++r)
            t.cell(c, r).foreText = QByteArray::number(c * 100 + r);
    TableForm->grid()->setTable(t);
    for (auto _ : state)
        TableForm->ToolBSaveClick();
}
BENCHMARK(BM_TableSave)->Unit(benchmark::kMillisecond);

} // namespace
