/*
 * Joins fixed relative names to one of two root folders given at construction. Nothing here
 * touches the disk, so callers must create folders and check for files themselves. Longer paths
 * are built from shorter ones, so changing imageDir or frameFolder moves everything below it.
 */
#include "wizard/wizardfiles.h"

#include "platform/appdirs.h"

using namespace Qt::Literals::StringLiterals;

WizardFiles::WizardFiles(QString programDir, QString writableDir)
    : m_program(std::move(programDir)), m_writable(std::move(writableDir))
{
}

WizardFiles WizardFiles::of(const AppDirs &dirs)
{
    return WizardFiles(dirs.program(), dirs.writable());
}

QString WizardFiles::wizardIni() const
{
    return m_writable + u"/Configuration Files/Project.ini"_s;
}

QString WizardFiles::imageDir() const
{
    return m_writable + u"/Configuration Files/Image"_s;
}

QString WizardFiles::textFile(int area) const
{
    return imageDir() + u"/字幕"_s + QString::number(area) + u".rtf"_s;
}

QString WizardFiles::frameFolder(int area) const
{
    return imageDir() + u"/zimu/zimu"_s + QString::number(area);
}

QString WizardFiles::frameName(int area) const
{
    return u"字幕"_s + QString::number(area);
}

// Area 2, frame 3 gives "zimu/zimu2/字幕2b3.bmp" under imageDir, the "b" + number + ".bmp" ending
// that TMyThread also expects.
QString WizardFiles::frameFile(int area, int frame) const
{
    return frameFolder(area) + u'/' + frameName(area) + u'b' + QString::number(frame) + u".bmp"_s;
}

QString WizardFiles::clockDir() const
{
    return imageDir() + u"/Clock"_s;
}

// Lies outside clockDir, so it does not overwrite the dial face, which is also called clock.bmp.
QString WizardFiles::lastHandPicture() const
{
    return m_writable + u"/Configuration Files/clock.bmp"_s;
}

// Under the writable folder's own "Image", not under imageDir.
QString WizardFiles::secondTextCopy() const
{
    return m_writable + u"/Image/字幕2.rtf"_s;
}

QString WizardFiles::templatePicture(int number) const
{
    return m_program + u"/Configuration Files/Image/M"_s + QString::number(number) + u".jpg"_s;
}

QString WizardFiles::testPicture() const
{
    return m_program + u"/Image/1.bmp"_s;
}

QString WizardFiles::clockPicture() const
{
    return m_program + u"/Configuration Files/Image/sj.bmp"_s;
}

QString WizardFiles::dialPicture() const
{
    return m_program + u"/Configuration Files/Image/bp.bmp"_s;
}

QString WizardFiles::scanVariants() const
{
    return m_program + u"/Configuration Files/saomiao.ini"_s;
}
