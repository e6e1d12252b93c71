// Typing through the real windows, the way a user types: the main window, the tree, the screen
// window and the property window are shown on a real display (run it under Xvfb), a long text is
// put into the title box, the page editor or a bare QTextEdit (the peer), and xdotool types keys
// at a fixed interval into the focused box. Prints the CPU a key (the process' CPU over the burst
// less its idle rate) and the longest stall of the event loop (a 1 ms timer's longest gap).
//
//   typing_window title|page|bare <length> [keys=40] [interval ms=100]
//                [mixed|han|latin|sample|marked]
//   typing_window titleload <letters>  (a title file of one unbroken run: load and select)
// QUOR_TITLE_QT_LAYOUT=1 gives the title box Qt's own layout back, as it was; QUOR_SHOT=file.png
// saves the window after the keys; QUOR_HOLD=seconds keeps it open that long after.
#include "app/tmainform.h"
#include "areas/text/renderedframes.h"
#include "areas/text/textareacontext.h"
#include "areas/text/tframetext.h"
#include "areas/text/tframetitle.h"
#include "areas/text/ttableform.h"
#include "areas/text/ttabletitleform.h"
#include "areas/text/ttextpaperform.h"
#include "model/openproject.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/richtext.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "shell/languageinuse.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace {

// The page editor's break width for the harness' text area (the screen's 256 pixels + 3).
constexpr int PageBreakWidth = 259;

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

QString longText(int length, const QString &kind)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        if (kind == u"han"_s)
            text += QChar(0x4E00 + (i * 37) % 0x5000);
        else if (kind == u"latin"_s)
            text += i % 6 == 5 ? QChar(u' ') : QChar(u'a' + i % 26);
        else if (kind == u"sample"_s || kind == u"marked"_s) {
            // Plain text of many kinds (ligature pairs, tabs, line separators, kana, Hangul,
            // Greek, Cyrillic, full-width signs); "marked" adds what has to be shaped.
            static const QString plain = u"office fine-tuned, 2.0:\t欢迎使用LED显示屏（括号）“引号”。\x2028"
                                         u"ひらがなカタカナ 한국어 Ελληνικά Кириллица ＡＢＣ１２３ ffi fl "_s;
            static const QString marked = u"e\x0301 مرحبا بالعالم ก่า "_s;
            const QString &from = kind == u"marked"_s && i % 120 >= 80 ? marked : plain;
            text += from[i % from.size()];
        } else
            text += i % 3 ? QChar(u'字') : QChar(u'a' + i % 26); // as the editors' bench types
    }
    return text;
}

// Runs the event loop for ms milliseconds.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The longest gap between two ticks of a 1 ms timer while it runs.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        return double(m_longest) / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

class KeyCounter : public QObject {
public:
    int keys = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++keys;
        return false;
    }
};

struct Project {
    QTemporaryDir dir;
    QString root = dir.path();
    Project()
    {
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
        MainForm->show();
        program()->setSelected(true);
        TreeVForm->selectNode(program());
        settle(500);
    }
    static QTreeWidgetItem *program() { return TreeVForm->TreeView1->topLevelItem(0)->child(0); }
};

// Types keys with xdotool at the interval; returns the wall time the burst took.
double typeKeys(int keys, int interval)
{
    QStringList args{u"key"_s, u"--delay"_s, QString::number(interval)};
    for (int i = 0; i < keys; ++i)
        args << u"x"_s;
    QProcess xdotool;
    QElapsedTimer wall;
    wall.start();
    xdotool.start(u"xdotool"_s, args);
    QEventLoop loop;
    QObject::connect(&xdotool, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec();
    settle(300); // the last key's paint
    return double(wall.nsecsElapsed()) / 1e6;
}

// Types two bursts of keys with xdotool into the focused box: the first for the CPU a key (the
// process' CPU less its idle rate), the second with a 1 ms timer for the longest stall (the
// timer's own wake-ups would count as CPU in the first).
int typeInto(QWidget *box, int keys, int interval)
{
    box->window()->raise();
    box->window()->activateWindow();
    box->setFocus();
    settle(1500);
    if (!box->hasFocus())
        std::fprintf(stderr, "warning: the box has no focus\n");
    KeyCounter counter;
    box->installEventFilter(&counter);

    double c0 = cpuMs();
    QElapsedTimer wall;
    wall.start();
    settle(2000);
    const double idleRate = (cpuMs() - c0) / (double(wall.nsecsElapsed()) / 1e6);

    c0 = cpuMs();
    const double ms = typeKeys(keys, interval);
    const double cpu = cpuMs() - c0 - idleRate * ms;
    const int typed = counter.keys;

    StallMeter stalls;
    stalls.start();
    typeKeys(keys, interval);
    const double stall = stalls.stop();
    if (const QString shot = qEnvironmentVariable("QUOR_SHOT"); !shot.isEmpty())
        box->window()->grab().save(shot); // what the user sees after the keys
    std::printf("keys %d (of %d)  CPU a key %.2f ms  longest stall %.1f ms  (idle %.1f ms CPU/s)\n", typed, keys,
                cpu / std::max(1, typed), stall, idleRate * 1000);
    if (auto *edit = qobject_cast<QTextEdit *>(box); edit && qEnvironmentVariableIntValue("QUOR_DIAG"))
        for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next()) {
            const QTextLayout *l = b.layout();
            const QTextLine last = l->lineAt(l->lineCount() - 1);
            std::printf("block at %d length %d: %d lines, last ends at %d; page width %g\n", b.position(), b.length(),
                        l->lineCount(), last.textStart() + last.textLength(), edit->document()->pageSize().width());
        }
    std::fflush(stdout);
    if (const int hold = qEnvironmentVariableIntValue("QUOR_HOLD"); hold > 0)
        settle(hold * 1000); // the window stays for a look by hand
    return counter.keys == 2 * keys ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        std::fprintf(stderr, "typing_window title|page|bare|titleload <length> [keys] [interval] [kind]\n");
        return 2;
    }
    const QString mode = a[1];
    const int length = a[2].toInt();
    const int keys = a.size() > 3 ? a[3].toInt() : 40;
    const int interval = a.size() > 4 ? a[4].toInt() : 100;
    const QString kind = a.size() > 5 ? a[5] : u"mixed"_s;
    const QString text = longText(length, kind);

    if (mode == u"bare"_s) {
        // As wide as the page editor of the harness' text area, breaking at the same width.
        QTextEdit edit;
        edit.setLineWrapMode(QTextEdit::FixedPixelWidth);
        edit.setLineWrapColumnOrWidth(PageBreakWidth);
        edit.resize(PageBreakWidth + 21, 306);
        edit.show();
        QTextCursor(edit.document()).insertText(text, RichText::charFormatOf({u"宋体"_s, 9, 0x0000FF}));
        edit.moveCursor(QTextCursor::End);
        return typeInto(&edit, keys, interval);
    }

    Project project;
    if (qEnvironmentVariableIntValue("QUOR_TITLE_QT_LAYOUT")) {
        // The title box as it was: Qt's own layout (word wrap at the box's width).
        QTextDocument *doc = ProForm->FrameTitle1->titleBox()->document();
        doc->setDocumentLayout(nullptr);
        doc->documentLayout()->setPaintDevice(&TextAreaContext::layoutDevice());
        std::printf("(the title box with Qt's own layout)\n");
    }
    if (mode == u"title"_s) {
        MainForm->ToolBAddTitleClick();
        settle(300);
        QTextEdit *box = ProForm->FrameTitle1->titleBox();
        box->setFocus();
        QTextCursor(box->document()).insertText(text, RichText::charFormatOf({u"宋体"_s, 11, 0x0000FF}));
        box->moveCursor(QTextCursor::End);
        settle(1100); // the first save (0.8 s after the change) is behind us
        return typeInto(box, keys, interval);
    }
    if (mode == u"page"_s) {
        // (the area is as wide as the screen: PageBreakWidth less the renderer's 3 pixels)
        MainForm->ToolBAddTextClick();
        settle(300);
        TextAreaContext::setModalRunner([](QDialog *d) { d->show(); });
        ProForm->FrameText1->ToolButTextClick();
        QTreeWidget *pages = ProForm->FrameText1->pageList();
        pages->setCurrentItem(pages->topLevelItem(0));
        ProForm->FrameText1->TreeVTextDblClick();
        QTextEdit *box = TextPaperForm->RichEdit1;
        QTextCursor(box->document()).insertText(text, RichText::charFormatOf({u"宋体"_s, 9, 0x0000FF}));
        box->moveCursor(QTextCursor::End);
        return typeInto(box, keys, interval);
    }
    if (mode == u"titleload"_s) {
        // A title file of one unbroken run of `length` letters, then
        // the program selected again: the title frame loads it.
        MainForm->ToolBAddTitleClick();
        settle(300);
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                         "{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\cf1\\lang2052\\f0\\fs22 ";
        for (int i = 0; i < length; ++i)
            rtf += char('a' + i % 26); // no break point anywhere
        rtf += "\\par\r\n}\r\n";
        ProForm->FrameTitle1->saveHeldTitle(); // the adder's own save, before the file is written
        const QString file = RenderedFrames::projectFile(TextAreaContext::projectFolder(), u"字幕111.rtf"_s);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(rtf);
        f.close();
        QTreeWidgetItem *title = Project::program()->child(0);
        TreeVForm->selectNode(Project::program());
        settle(300);
        StallMeter stalls;
        stalls.start();
        QElapsedTimer wall;
        wall.start();
        const double c0 = cpuMs();
        TreeVForm->selectNode(title);
        QTextEdit *box = ProForm->FrameTitle1->titleBox();
        if (box->document()->isEmpty()) // (the selection of the shown tree can come late)
            ProForm->FrameTitle1->LoadTitleArea(u"Scr1j1t1"_s);
        QApplication::processEvents();
        const double loadMs = double(wall.nsecsElapsed()) / 1e6;
        box->selectAll();
        QApplication::processEvents();
        const double selectMs = double(wall.nsecsElapsed()) / 1e6;
        // Whatever Qt lays out later, when the loop is idle, counts too.
        settle(1500);
        std::printf("%d letters (%d loaded): select the title %.0f ms, then select all %.0f ms; CPU with the "
                    "1.5 s after %.0f ms, longest stall %.0f ms\n",
                    length, box->document()->characterCount() - 1, loadMs, selectMs - loadMs, cpuMs() - c0,
                    stalls.stop());
        return 0;
    }
    std::fprintf(stderr, "unknown mode\n");
    return 2;
}
