#include "platform/ftpclient.h"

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
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

struct Transfer {
    QByteArray url;
    QByteArray user;
    QByteArray password;
    QSaveFile *file = nullptr;
    std::atomic<qint64> bytes{0};
    bool writeFailed = false;
    CURLcode result = CURLE_OK;
    long responseCode = 0;
    std::atomic<bool> abort{false};
};

int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer *>(user)->abort ? 1 : 0;
}

size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const qint64 n = qint64(size * count);
    if (t->file->write(data, n) != n) {
        t->writeFailed = true;
        return 0;
    }
    t->bytes += n;
    return size_t(n);
}

void ensureGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

bool FtpClient::download(const QString &remotePath, const QString &localPath, const Progress &progress)
{
    m_error.clear();
    ensureGlobalInit();
    QUrl url(m_login.server);
    if (!url.isValid() || url.scheme().compare(QLatin1String("ftp"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty()) {
        m_error = QStringLiteral("no FTP server is set");
        return false;
    }
    url.setPath(remotePath);
    url.setUserInfo({});

    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->url = url.toEncoded();
    transfer->user = m_login.user.toUtf8();
    transfer->password = m_login.password.toUtf8();
    transfer->file = &file;

    QEventLoop loop;
    std::atomic<bool> done{false};
    QThread *worker = QThread::create([transfer, &done, &loop] {
        CURL *curl = curl_easy_init();
        if (!curl) {
            transfer->result = CURLE_FAILED_INIT;
        } else {
            curl_easy_setopt(curl, CURLOPT_URL, transfer->url.constData());
            curl_easy_setopt(curl, CURLOPT_USERNAME, transfer->user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, transfer->password.constData());
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
            curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StallSeconds);
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, transfer.get());
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, transfer.get());
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            transfer->result = curl_easy_perform(curl);
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer->responseCode);
            curl_easy_cleanup(curl);
        }
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    // Progress is polled on this thread, so the caller's callback never runs on the worker.
    QTimer tick;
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
    worker->wait();
    delete worker;
    tick.stop();
    if (progress && transfer->bytes != shown)
        progress(transfer->bytes);

    if (transfer->result != CURLE_OK || transfer->writeFailed) {
        m_error = transfer->writeFailed ? file.errorString()
                                        : QString::fromUtf8(curl_easy_strerror(transfer->result));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}
