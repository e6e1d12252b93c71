#include "wizard/preparetemplate.h"

#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/richtext.h"
#include "platform/scratchfiles.h"
#include "wizard/wizardini.h"
#include "wizard/wizardtextframes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace WizardTemplates;

namespace WizardPrepare {

namespace {

UserError cannotCreateFile(const QString &path)
{
    return UserError(u"Cannot create file \""_s + QDir::toNativeSeparators(path) + u"\""_s);
}

// The wizard's texts are made again from its fields before every preview and send and read only
// by them: a file already holding the bytes is left alone, another is written as a scratch file.
bool writeScratch(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
        return true;
    return ScratchFiles::write(path, bytes);
}

} // namespace

bool saveWizardText(const QTextDocument &text, int pointSize, const QString &path)
{
    FontSpec defaults;
    defaults.name = u"宋体"_s;
    defaults.pointSize = pointSize > 0 ? pointSize : 10;
    defaults.color = 0x0000FF; // the field's red
    const std::unique_ptr<QTextDocument> doc(text.clone());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        cursor.setBlockCharFormat(RichText::charFormatOf(RichText::fontOf(block.charFormat(), defaults)));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            QTextCursor c(doc.get());
            c.setPosition(frag.position());
            c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            QTextCharFormat format = frag.charFormat();
            format.merge(RichText::charFormatOf(RichText::fontOf(frag.charFormat(), defaults)));
            c.setCharFormat(format);
        }
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeScratch(path, RichText::write(*doc));
}

void PrepareTemplate(const WizardFiles &files, IniFile &wizardIni, WizardTemplate t, const ScreenSize &size,
                     const QTextDocument &firstText, const QTextDocument &secondText, bool makingSendData)
{
    const int width = heldWidth(size.width);
    const int height = heldHeight(size.height);
    WizardIni::writeTemplate(wizardIni, templateAreas(t, width, height));

    const int font1 = wizardIni.readInteger(u"Scan1"_s, u"font"_s, 0);
    const int font2 = wizardIni.readInteger(u"Scan2"_s, u"font"_s, 0);
    if (!saveWizardText(firstText, font1, files.textFile(1)))
        throw cannotCreateFile(files.textFile(1));
    if (!saveWizardText(secondText, font2, files.textFile(2)))
        throw cannotCreateFile(files.textFile(2));

    const int count = WizardIni::areaCount(wizardIni);
    for (int i = 1; i <= count; ++i) {
        const QString folder = files.frameFolder(i);
        if (!QDir().mkpath(folder))
            throw CreateDirError(u"Area"_s);
        // The frames are written over the ones of the last preview or send; those the new text
        // no longer has go afterwards (emptying the folder first would free every block on the
        // disk and allocate it again).
        int frames = 0;
        const TemplateArea area = WizardIni::readArea(wizardIni, i);
        if (area.isText()) {
            const WizardText::FrameSettings settings{area.width, area.height, area.height, area.font};
            QString failed;
            frames = WizardText::RenderTextFrames(files.textFile(i), folder, files.frameName(i), settings,
                                                  makingSendData, &failed);
            if (frames < 0)
                throw cannotCreateFile(failed);
        }
        QDir dir(folder);
        const QStringList present = dir.entryList({u"*.bmp"_s}, QDir::Files | QDir::Hidden | QDir::System);
        QSet<QString> kept;
        for (int k = 1; k <= frames; ++k)
            kept.insert(QFileInfo(files.frameFile(i, k)).fileName());
        for (const QString &name : present)
            if (!kept.contains(name))
                QFile::remove(dir.filePath(name)); // one that cannot be deleted stays
    }
}

} // namespace WizardPrepare
