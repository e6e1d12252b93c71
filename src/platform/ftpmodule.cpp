// The FTP transfer module (libquor_ftp.so): one passive download through libcurl. Loaded by
// FtpClient on first use; links nothing of the program's own libraries.

#include "platform/ftpmodule.h"

#include <curl/curl.h>
#include <mutex>

namespace {

struct Context {
    const FtpTransfer *transfer;
    bool writeStopped = false;
};

// libcurl calls this also while no data arrives. A nonzero result ends curl_easy_perform with an
// error, which is how the abort flag of the other thread takes effect.
int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *abort = static_cast<Context *>(user)->transfer->abort;
    return abort && *abort ? 1 : 0;
}

size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *c = static_cast<Context *>(user);
    const qint64 n = qint64(size * count);
    if (!c->transfer->write || !c->transfer->write(data, n)) {
        c->writeStopped = true;
        // A count smaller than the one offered makes libcurl give up with a write error.
        return 0;
    }
    return size_t(n);
}

void init()
{
    // perform() calls init() again, so the global setup has to be guarded against running twice.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool perform(const FtpTransfer &transfer, QString *error)
{
    init();
    CURL *curl = curl_easy_init();
    if (!curl) {
        *error = QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT));
        return false;
    }
    Context context{&transfer};
    curl_easy_setopt(curl, CURLOPT_URL, transfer.url.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, transfer.user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, transfer.password.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // Extended passive mode is tried first; libcurl falls back to PASV when the server refuses it.
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, transfer.connectTimeoutSeconds);
    // Less than 1 byte per second over stallSeconds counts as a stall and fails the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, transfer.stallSeconds);
    // Keeps libcurl from using signals for timeouts, which do not mix with running on a worker
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &context);
    // The progress callback is off by default; without this line the abort flag would not be
    // looked at.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
        *error = QString::fromUtf8(curl_easy_strerror(result));
        return false;
    }
    return true;
}

const FtpModule table{init, perform};

} // namespace

// C linkage keeps the symbol unmangled, so that it matches the string in FtpModuleEntry.
extern "C" Q_DECL_EXPORT const void *quor_ftp_module_v1()
{
    return &table;
}
