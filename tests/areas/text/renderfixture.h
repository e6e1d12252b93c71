/*
 * Gives rendering tests a throwaway project on disk and the means to inspect the bitmaps drawn
 * from it. A test fills the ini and the "File" folder, renders through one of the two contexts,
 * then checks frameFiles() and the pixels colorsIn() gathers. Both contexts share one ini and
 * project and differ only in the metrics pointer.
 */
#pragma once
// A project folder with its "File" folder, its Project.ini and a frames folder.
#include "areas/text/renderedframes.h"
#include "platform/inifile.h"
#include "platform/richtext.h"

#include "fakemetrics.h"
#include "tempdir.h"

#include <QDir>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

// Makes folder and returns folder + name.
inline QString madeIn(const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    return folder + name;
}

// Members initialise in declaration order and build on those above them, so reordering them would
// read members not yet constructed.
struct RenderFixture {
    TempDir dir;
    QString project = dir.path() + u"/Project"_s;
    // Creating "File" also creates the project folder, so "File/../Project.ini" has real folders
    // to resolve through.
    IniFile ini{madeIn(project + u"/File"_s, u"/../Project.ini"_s)};
    QString frames = madeIn(dir.path() + u"/frames/"_s, QString());
    FakeMetrics fake;
    RenderContext fakeCtx{ini, project, &fake};
    RenderContext realCtx{ini, project, nullptr};

    // Writes a rich text file into "File" with one paragraph per text, all in one format.
    QString richFile(const QString &name, const QStringList &paragraphs, const FontSpec &font)
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(QTextBlockFormat(), RichText::charFormatOf(font));
            else
                cursor.setBlockCharFormat(RichText::charFormatOf(font));
            cursor.insertText(paragraphs[i], RichText::charFormatOf(font));
        }
        const QString path = project + u"/File/"_s + name;
        RichText::save(doc, path);
        return path;
    }

    QStringList frameFiles() const { return QDir(frames).entryList(QDir::Files, QDir::Name); }
};

inline QSet<WinColor> colorsIn(const QImage &image, const QRect &rect = {})
{
    // QRect's bottom() and right() are inclusive, hence the <= in both loops.
    const QRect r = rect.isNull() ? image.rect() : rect;
    QSet<WinColor> colors;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            colors.insert(Canvas::pixel(image, x, y));
    return colors;
}
