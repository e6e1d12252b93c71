#include "wizard/wizardtitlecopy.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;
using WizardTemplates::WizardTemplate;

namespace WizardTitleCopy {

bool hasSecondTitle(WizardTemplate t)
{
    return t != WizardTemplate::T11 && t != WizardTemplate::T21 && t != WizardTemplate::T22;
}

QString projectTitleName(int screen, int area)
{
    return u"字幕"_s + QString::number(screen) + u'1' + QString::number(area) + u".rtf"_s;
}

namespace {

bool copyWhole(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFile::NoError)
        return false;
    QSaveFile target(to);
    return target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size() && target.commit();
}

} // namespace

bool CopyTitleTexts(const WizardFiles &files, const QString &fileFolder, int screen, WizardTemplate t)
{
    QDir().mkpath(fileFolder);
    bool ok = copyWhole(files.textFile(1), fileFolder + u'/' + projectTitleName(screen, 1));
    if (hasSecondTitle(t))
        ok = copyWhole(files.textFile(2), fileFolder + u'/' + projectTitleName(screen, 2)) && ok;
    return ok;
}

} // namespace WizardTitleCopy
