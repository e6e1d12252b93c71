/*
 * Fetches one file over FTP into a QSaveFile. The module's perform() runs on a worker thread and
 * hands each piece to a write callback, while the calling thread turns a local event loop and
 * polls a byte counter for progress. The two threads share a Transfer: its atomics may be read
 * during the transfer, its plain result fields only after wait(). The target is replaced by
 * commit() at the very end, so a failed transfer leaves an existing file as it was.
 */
#include "platform/ftpclient.h"
#include "platform/ftpmodule.h"
#include "platform/modules.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Transfer {
    FtpTransfer request;
    QSaveFile *file = nullptr;
    std::atomic<qint64> bytes{0};
    bool writeFailed = false;
    bool ok = false;
    QString error;
    std::atomic<bool> abort{false};
};

} // namespace

bool FtpClient::download(const QString &remotePath, const QString &localPath, const Progress &progress)
{
    m_error.clear();
    QUrl url(m_login.server);
    if (!url.isValid() || url.scheme().compare(QLatin1String("ftp"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty()) {
        m_error = QStringLiteral("no FTP server is set");
        return false;
    }
    url.setPath(remotePath);
    // A login embedded in the server address is dropped; user and password travel in their own
    // request fields.
    url.setUserInfo({});
    // libcurl comes with the module, loaded at the first download.
    QString missing;
    const FtpModule *module = Modules::load<FtpModule>(FtpModuleName, FtpModuleEntry, &missing);
    if (!module) {
        m_error = u"the FTP module cannot be loaded: "_s + missing;
        return false;
    }
    module->init();

    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->request.url = url.toEncoded();
    transfer->request.user = m_login.user.toUtf8();
    transfer->request.password = m_login.password.toUtf8();
    transfer->request.connectTimeoutSeconds = ConnectTimeoutSeconds;
    transfer->request.stallSeconds = StallSeconds;
    transfer->request.abort = &transfer->abort;
    transfer->file = &file;
    Transfer *t = transfer.get();
    // Runs on the worker. A short write, as on a full disk, returns false and so stops the
    // transfer; writeFailed makes the file's error the one reported.
    transfer->request.write = [t](const char *data, qint64 n) {
        if (t->file->write(data, n) != n) {
            t->writeFailed = true;
            return false;
        }
        t->bytes += n;
        return true;
    };

    QEventLoop loop;
    std::atomic<bool> done{false};
    QThread *worker = QThread::create([transfer, module, &done, &loop] {
        transfer->ok = module->perform(transfer->request, &transfer->error);
        // done is set before quit is posted, so the loop woken by it finds the condition met; any
        // other wake-up goes round again.
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    // Progress is polled on this thread, so the caller's callback never runs on the worker.
    QTimer tick;
    // No count equals -1, so the first tick reports even 0 bytes.
    qint64 shown = -1;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = transfer->bytes;
        if (progress && now != shown) {
            shown = now;
            progress(now);
        }
    });
    tick.start(100);
    worker->start();
    while (!done) {
        // A program that is quitting runs no event loop: the transfer is abandoned at once.
        if (loop.exec() < 0) {
            transfer->abort = true;
            break;
        }
    }
    // The worker uses loop, done and file of this stack frame, so it must have ended before any
    // return, after an abort too.
    worker->wait();
    delete worker;
    tick.stop();
    // Reports what arrived since the last tick.
    if (progress && transfer->bytes != shown)
        progress(transfer->bytes);

    if (!transfer->ok || transfer->writeFailed) {
        m_error = transfer->writeFailed ? file.errorString() : transfer->error;
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}
