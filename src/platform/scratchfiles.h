#pragma once
// Files made again before every use (the frames of the data-making pass): while a ScratchFiles
// scope lives on a thread, Canvas::saveBitmap on that thread writes its files straight, without
// waiting for the disk, where it otherwise replaces a file whole and syncs it. A sync a file would
// make a pass of thousands of frames wait on the disk for each. A file that cannot be written
// whole is removed.

class QByteArray;
class QString;

class ScratchFiles {
public:
    ScratchFiles();
    ~ScratchFiles();
    ScratchFiles(const ScratchFiles &) = delete;
    ScratchFiles &operator=(const ScratchFiles &) = delete;

    // True while a scope is open on the calling thread.
    static bool active();

    // Writes a scratch file straight, over what it held in place: emptying it first would free its
    // blocks, which costs far more on a disk that discards them at once (and has ext4 write it out
    // at the close). No sync. A file that cannot be written whole is removed.
    static bool write(const QString &path, const QByteArray &bytes);
};
