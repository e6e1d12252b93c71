/*
 * Builds the command file's first line, its folders and the file itself; makeFolders has to run
 * before write, which opens its file inside the command folder and creates no folder.
 */
#include "tools/usbcommandfile.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace UsbCommandFile {

QByteArray header()
{
    return "FILEHEAD"
           "9999" +
           QByteArray(18, 'f') + "20110102122030" + QByteArray(90, 'f');
}

QString folderOn(const QString &disk)
{
    return QDir(disk).filePath(FolderName);
}

void makeFolders(const QString &usbFolder)
{
    const QDir top(usbFolder);
    // Parents come before children, because mkdir makes one level at a time.
    for (const QString &folder :
         {usbFolder, top.filePath(u"Image"_s), top.filePath(u"Image/Clock"_s), top.filePath(CommandFolder)})
        QDir().mkdir(folder);
}

bool write(const QString &usbFolder, const QList<QByteArray> &lines, QString *error)
{
    QSaveFile file(QDir(usbFolder).filePath(CommandFolder + u'/' + FileName));
    bool ok = file.open(QIODevice::WriteOnly);
    for (const QByteArray &line : lines) {
        if (!ok)
            break;
        // A short write counts as a failure and ends the loop, so commit is not reached.
        ok = file.write(line) == line.size() && file.write("\r\n", 2) == 2;
    }
    ok = ok && file.commit();
    if (!ok) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
    }
    return ok;
}

} // namespace UsbCommandFile
