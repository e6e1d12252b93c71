#pragma once
// The command file of the USB-disk export: the folder "MIRDO" at the top of the disk, its
// subfolders, and "FILEPRO/USBODEFT.MRP", whose lines the controller card reads from the disk
// and carries out: the header, one record per request (made by the controller link while the
// export records) and "FILETAIL", each line followed by CR LF.

#include <QByteArray>
#include <QList>
#include <QString>

namespace UsbCommandFile {

inline const QString FolderName = QStringLiteral("MIRDO");
inline const QString CommandFolder = QStringLiteral("FILEPRO");
inline const QString FileName = QStringLiteral("USBODEFT.MRP");
inline constexpr char Trailer[] = "FILETAIL";

// The first line, the same in every file: "FILEHEAD", "9999", 18 "f", "20110102122030", 90 "f".
QByteArray header();

// The export folder on a disk mounted at `disk`.
QString folderOn(const QString &disk);

// Makes the export folder, its "Image" with "Image/Clock" inside, and "FILEPRO", in this order.
// A folder that exists is left as it is; one that cannot be made is passed over.
void makeFolders(const QString &usbFolder);

// Writes `lines`, each followed by CR LF, as "FILEPRO/USBODEFT.MRP" of the export folder: first
// under a temporary name in FILEPRO, renamed over the old file once complete, so that the disk
// never holds half a file. False, with the reason in `error`, when it could not be written; the
// old file then stays as it was.
bool write(const QString &usbFolder, const QList<QByteArray> &lines, QString *error = nullptr);

} // namespace UsbCommandFile
