/*
 * Builds, for one test at a time, the global windows and the files they work on, and takes both
 * down again. SetUp points the program at a temporary folder before it creates the windows; a test
 * then calls openProject, which writes the project and its content files, loads them and selects
 * the program node. The static helpers reach the result through the global TreeVForm, so they need
 * an opened project. Mouse input goes straight to a widget as synthetic events.
 */
#pragma once
// The windows of the simulated screen on a temporary program folder (with the border patterns)
// and a project of one 128 x 64 screen whose program holds a text area with a rich-text and a
// table page, a title area and a time area.

#include "app/tmainform.h"
#include "model/openproject.h"
#include "areas/text/tablefile.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/inifile.h"
#include "platform/richtext.h"
#include "screen/areaimage.h"
#include "screen/previewcontrol.h"
#include "screen/tproform.h"
#include "screen/treadypreviewform.h"
#include "screen/tshowform.h"

#include "tempdir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(dir.file(u"prog/Image/liushui"_s));
        const QDir patterns(QStringLiteral(QUOR_DATA_DIR) + u"/Image/liushui"_s);
        // Tests overwrite and delete pattern files, so they work on copies. QFile::copy creates no
        // folders, which is why mkpath comes first.
        for (const QString &name : patterns.entryList(QDir::Files))
            QFile::copy(patterns.filePath(name), dir.file(u"prog/Image/liushui/"_s + name));
        // Set before the first window exists, so that any path looked up from here on lies in the
        // temporary folder.
        AppDirs::setCurrent(AppDirs(dir.file(u"prog"_s), dir.file(u"user"_s), dir.file(u"scratch"_s)));
        ShowForm = new TShowForm;
        ProForm = new TProForm;
        TreeVForm = new TTreeVForm;
        ReadyPreviewForm = new TReadyPreviewForm;
        MainForm = new TMainForm;
        MainForm->ApplyLanguage(); // the built-in texts and lists
        MainForm->ConnectTreeKeys();
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that failed part way, when MainForm may still be null.
        if (MainForm) {
            MainForm->FormCloseQuery();
            PreviewControl::stop(MainForm->previewHost()); // the flag outlives the window
        }
        // The windows go in the reverse order of their creation. The pointers are global, so they
        // are cleared below to leave none dangling for the next test.
        delete MainForm;
        delete ReadyPreviewForm;
        delete TreeVForm;
        delete ProForm;
        delete ShowForm;
        MainForm = nullptr;
        ReadyPreviewForm = nullptr;
        TreeVForm = nullptr;
        ProForm = nullptr;
        ShowForm = nullptr;
    }

    // Writes and opens the project; display: the program's running border.
    void openProject(bool border = false, const QByteArray &extra = {})
    {
        // The areas touch without overlapping: area 1 spans x 4 to 64 (4 + 60), where area 2
        // starts, and area 3 begins at y 32 (4 + 28). The tests' expected positions rest on these
        // numbers.
        QByteArray text = "[scrnum]\r\nscrnum=1\r\n"
                          "[Scr1]\r\nname=S1\r\nScrWidth=128\r\nScrHeigth=64\r\nactnum=1\r\n"
                          "[Scr1j1]\r\nname=P1\r\nDnum=3\r\n"
                          "[Scr1j1t1]\r\nname=T\r\ntype=2\r\nleft=4\r\ntop=4\r\nwith=60\r\nheigth=28\r\nNnum=2\r\n"
                          "[Scr1j1t1n1]\r\ntype=2\r\ndir=p1.rtf\r\nScrWay=1\r\nSleepTime=1\r\nCycleNum=0\r\n"
                          "[Scr1j1t1n2]\r\ntype=4\r\ndir=t.tab\r\nScrWay=6\r\nCycleNum=0\r\nCycleSpeed=0\r\n"
                          "[Scr1j1t2]\r\nname=Title\r\ntype=5\r\nleft=64\r\ntop=4\r\nwith=60\r\nheigth=28\r\n"
                          "dir=title.rtf\r\nScrWay=1\r\nDelayTime=100\r\nCycleSpeed=0\r\n"
                          "[Scr1j1t3]\r\nname=Time\r\ntype=6\r\nleft=4\r\ntop=32\r\nwith=120\r\nheigth=28\r\n";
        // The search text must match the literal above byte for byte; otherwise nothing is
        // replaced and no display key is written.
        text.replace("[Scr1j1]\r\nname=P1\r\nDnum=3\r\n",
                     border ? "[Scr1j1]\r\nname=P1\r\nDnum=3\r\ndisplay=1\r\nplay=12\r\nspeed=4\r\nlswidth=8\r\n"
                              "lsheigth=4\r\nlspath=liushui\\zsj\r\n"
                            : "[Scr1j1]\r\nname=P1\r\nDnum=3\r\ndisplay=0\r\n");
        // Appended after the last section, so extra has to open with its own section header. Dnum
        // stays 3 unless the test raises it.
        text += extra;
        projectFile = dir.write(u"p/Project.ini"_s, text);
        QDir().mkpath(dir.file(u"p/File"_s));
        richText(u"p1.rtf"_s, u"天地玄黄"_s);
        richText(u"title.rtf"_s, u"宇宙洪荒日月盈昃辰宿列张"_s);
        TableFile table = TableFile::blank(2, 2);
        for (TableCell &c : table.cells)
            c.setFillColor(0x00FF00);
        dir.write(u"p/File/t.tab"_s, table.write());
        MainForm->LoadProject(projectFile);
        ::openProject().ProjectLoaded = true;
        TreeVForm->selectNode(program());
    }
    void richText(const QString &name, const QString &text) const
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        FontSpec font;
        font.name = u"宋体"_s;
        font.pointSize = 12;
        font.color = 0x0000FF;
        cursor.insertText(text, RichText::charFormatOf(font));
        RichText::save(doc, dir.file(u"p/File/"_s + name));
    }

    IniFile &ini() const { return *::openProject().ProjectIni; }
    static QTreeWidgetItem *screenNode() { return TreeVForm->TreeView1->topLevelItem(0); }
    static QTreeWidgetItem *program() { return screenNode()->child(0); }
    // Areas count from 1 as in the section names, so area(2) is child 1 and belongs to Scr1j1t2.
    static QTreeWidgetItem *area(int a) { return program()->child(a - 1); }
    static AreaImage *image(int a) { return TreeVForm->findAreaImage(u"Scr1j1t"_s + QString::number(a)); }

    static void mouse(QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        // The global point follows from where the target is now: once a drag has moved an area
        // from left 64 to 66, local x 32 means x 98 in its parent.
        QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    TempDir dir;
    QString projectFile;
};
