#include "platform/serialport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSerialPortInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int BaudTable[] = {50,   75,   110,  134,  150,   300,   600,   1200,  1800,
                             2400, 4800, 7200, 9600, 19200, 38400, 57600, 115200};

QMutex overridesMutex;
QHash<int, QString> &overrides()
{
    static QHash<int, QString> map;
    return map;
}

SerialPort *current = nullptr;

} // namespace

int SerialPort::codeOfBaud(int baud)
{
    for (int i = 0; i < int(std::size(BaudTable)); ++i) {
        if (BaudTable[i] == baud)
            return i;
    }
    return -1;
}

int SerialPort::baudOfCode(int code)
{
    if (code < 0 || code >= int(std::size(BaudTable)))
        return -1;
    return BaudTable[code];
}

SerialPort &SerialPort::instance()
{
    static TtySerialPort standard;
    return current ? *current : standard;
}

SerialPort *SerialPort::setInstance(SerialPort *port)
{
    SerialPort *previous = current;
    current = port;
    return previous;
}

QString SerialPortMap::deviceFor(int port)
{
    {
        QMutexLocker lock(&overridesMutex);
        const auto it = overrides().constFind(port);
        if (it != overrides().constEnd())
            return it.value();
    }
    const QByteArray env =
        qgetenv(QByteArray(QByteArrayLiteral("QUORVALINE_COM") + QByteArray::number(port)).constData());
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    if (port >= 1 && port <= 4)
        return u"/dev/ttyS"_s + QString::number(port - 1);
    if (port >= 5 && port <= 12)
        return u"/dev/ttyUSB"_s + QString::number(port - 5);
    if (port >= 13 && port <= MaxPort)
        return u"/dev/ttyACM"_s + QString::number(port - 13);
    return {};
}

int SerialPortMap::portFor(const QString &device)
{
    const QString wanted = QFileInfo(device).absoluteFilePath();
    for (int k = 1; k <= MaxPort; ++k) {
        const QString dev = deviceFor(k);
        if (!dev.isEmpty() && QFileInfo(dev).absoluteFilePath() == wanted)
            return k;
    }
    return 0;
}

void SerialPortMap::setDevice(int port, const QString &device)
{
    QMutexLocker lock(&overridesMutex);
    if (device.isEmpty())
        overrides().remove(port);
    else
        overrides().insert(port, device);
}

namespace {

std::optional<QList<int>> &fixedPortList()
{
    static std::optional<QList<int>> list;
    return list;
}

} // namespace

void SerialPortMap::setPortList(std::optional<QList<int>> ports)
{
    QMutexLocker lock(&overridesMutex);
    fixedPortList() = std::move(ports);
}

QList<int> SerialPortMap::availablePorts()
{
    {
        QMutexLocker lock(&overridesMutex);
        if (const std::optional<QList<int>> &fixed = fixedPortList()) {
            QList<int> ports = *fixed;
            std::sort(ports.begin(), ports.end());
            return ports;
        }
    }
    QList<int> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const int k = portFor(info.systemLocation());
        if (k > 0 && !ports.contains(k))
            ports.append(k);
    }
    // Overridden ports (a pseudo-terminal is not listed by the system) count when their device exists.
    for (int k = 1; k <= MaxPort; ++k) {
        if (!ports.contains(k) && QFileInfo::exists(deviceFor(k))) {
            // A device put behind the port by the test map or by QUORVALINE_COM<k>.
            const bool fromEnvironment =
                qEnvironmentVariableIsSet((QByteArrayLiteral("QUORVALINE_COM") + QByteArray::number(k)).constData());
            QMutexLocker lock(&overridesMutex);
            if (overrides().contains(k) || fromEnvironment)
                ports.append(k);
        }
    }
    std::sort(ports.begin(), ports.end());
    return ports;
}

namespace {

// A write that the line takes nothing of for this long ends; the request then times out. Enough
// for 4 KB at 9600 baud; a healthy line needs far less.
constexpr int StallMs = 5000;
// A lock file older than this whose holder keeps no lock on it is stale (QLockFile's rule).
constexpr qint64 StaleLockMs = 30000;

speed_t speedConstant(int baud)
{
    switch (baud) {
    case 50:
        return B50;
    case 75:
        return B75;
    case 110:
        return B110;
    case 134:
        return B134;
    case 150:
        return B150;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 1800:
        return B1800;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0; // no constant: set through the kernel's own speed field
    }
}

// The kernel's terminal settings with a free speed field (TCGETS2/TCSETS2), for a rate without
// a constant (7200). Declared here: the kernel's header clashes with <termios.h>.
struct KernelTermios {
    tcflag_t c_iflag, c_oflag, c_cflag, c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
    speed_t c_ispeed, c_ospeed;
};
constexpr tcflag_t KernelCbaud = 0010017;
constexpr tcflag_t KernelBother = 0010000;

bool setOtherSpeed(int fd, int baud)
{
#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__arm__))
    KernelTermios tio{};
    if (::ioctl(fd, _IOR('T', 0x2A, KernelTermios), &tio) != 0)
        return false;
    tio.c_cflag = (tio.c_cflag & ~KernelCbaud) | KernelBother;
    tio.c_ispeed = tio.c_ospeed = speed_t(baud);
    return ::ioctl(fd, _IOW('T', 0x2B, KernelTermios), &tio) == 0;
#else
    Q_UNUSED(fd);
    Q_UNUSED(baud);
    return false;
#endif
}

// The lock on the file behind fd that QLockFile takes: nobody removes a lock file so held.
bool lockNatively(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(fd, F_SETLK, &whole) == 0;
}

QByteArray lockContents()
{
    static const QByteArray tail = QCoreApplication::applicationName().toUtf8() + '\n' +
                                   QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                                   QSysInfo::bootUniqueId() + '\n';
    return QByteArray::number(::getpid()) + '\n' + tail;
}

// A lock file whose program is gone (on this machine), or that is old, and that nobody holds
// locked, is removed. True when it was.
bool removeStaleLock(const QByteArray &path)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    const QByteArray host = lines.value(2);
    const bool gone = ok && pid > 0 && (host.isEmpty() || host == QSysInfo::machineHostName().toUtf8()) &&
                      ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    const QDateTime modified = QFileInfo(file).lastModified();
    const bool old = modified.isValid() && qAbs(modified.msecsTo(QDateTime::currentDateTime())) > StaleLockMs;
    if (!gone && !old)
        return false;
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool removed = lockNatively(fd) && ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace

struct TtySerialPort::Line {
    int fd = -1;
    int lockFd = -1;
    QByteArray lockPath;
    termios saved{};
    QByteArray received; // read from the line, not yet taken
    qsizetype taken = 0; // bytes of `received` already taken
    QSocketNotifier *notifier = nullptr;
    ReceiveCallback callback;
    qsizetype threshold = 1;

    qsizetype waiting() const { return received.size() - taken; }

    // Lets the line go: settings back, exclusive use ended, lock file removed. A close may come
    // from the notifier's own signal: then the notifier is deleted once that has returned.
    void release(bool fromSignal = true)
    {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->disconnect();
            if (fromSignal)
                notifier->deleteLater();
            else
                delete notifier;
            notifier = nullptr;
        }
        if (fd >= 0) {
            ::tcsetattr(fd, TCSANOW, &saved);
            ::ioctl(fd, TIOCNXCL);
            ::close(fd);
            fd = -1;
        }
        if (lockFd >= 0) {
            ::unlink(lockPath.constData());
            ::close(lockFd);
            lockFd = -1;
        }
        received.clear();
        taken = 0;
        callback = nullptr;
    }
};

QString TtySerialPort::lockFileFor(const QString &device)
{
    // QSerialPort's places, in its order: the first readable folder where the file is, or that
    // is writable.
    QString name = device;
    if (name.startsWith(u"/dev/"_s))
        name = name.mid(5);
    name.replace(u'/', u'_');
    name.prepend(u"/LCK.."_s);
    static const QStringList folders = {u"/var/lock"_s, u"/etc/locks"_s, u"/var/spool/locks"_s, u"/var/spool/uucp"_s,
                                        QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
    for (const QString &folder : folders) {
        const QString path = folder + name;
        const QByteArray native = QFile::encodeName(folder);
        if (::access(native.constData(), R_OK) != 0)
            continue;
        if (::access(QFile::encodeName(path).constData(), F_OK) == 0 || ::access(native.constData(), W_OK) == 0)
            return path;
    }
    return {};
}

TtySerialPort::TtySerialPort() = default;

TtySerialPort::~TtySerialPort()
{
    for (Line *line : std::as_const(m_ports)) {
        line->release(false);
        delete line;
    }
}

TtySerialPort::Line *TtySerialPort::find(int port) const
{
    Line *line = m_ports.value(port, nullptr);
    return line && line->fd >= 0 ? line : nullptr;
}

int TtySerialPort::open(int port)
{
    const QString device = SerialPortMap::deviceFor(port);
    if (device.isEmpty())
        return BadPort;
    Line *&line = m_ports[port];
    if (!line)
        line = new Line;
    // Opening a port this program holds starts it afresh.
    line->release();

    const QString lockFile = lockFileFor(device);
    if (lockFile.isEmpty())
        return InUseOrMissing;
    line->lockPath = QFile::encodeName(lockFile);
    for (int attempt = 0; attempt < 2 && line->lockFd < 0; ++attempt) {
        line->lockFd = ::open(line->lockPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (line->lockFd < 0 && !(errno == EEXIST && attempt == 0 && removeStaleLock(line->lockPath)))
            return InUseOrMissing;
    }
    const QByteArray contents = lockContents();
    if (!lockNatively(line->lockFd) ||
        ::write(line->lockFd, contents.constData(), contents.size()) != contents.size()) {
        line->release();
        return InUseOrMissing;
    }

    line->fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (line->fd < 0) {
        const int error = errno;
        line->release();
        return (error == ENOENT || error == ENXIO || error == ENODEV || error == EACCES || error == EPERM ||
                error == EBUSY)
                   ? InUseOrMissing
                   : Failed;
    }
    termios tio{};
    if (::ioctl(line->fd, TIOCEXCL) != 0 || ::tcgetattr(line->fd, &tio) != 0) {
        ::close(line->fd); // not a terminal: nothing to give back
        line->fd = -1;
        line->release();
        return Failed;
    }
    line->saved = tio;
    // Raw bytes both ways, reads never wait.
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(line->fd, TCSANOW, &tio) != 0) {
        line->release();
        return Failed;
    }
    line->notifier = new QSocketNotifier(line->fd, QSocketNotifier::Read);
    QObject::connect(line->notifier, &QSocketNotifier::activated, line->notifier, [this, port] { readLine(port); });
    return Ok;
}

int TtySerialPort::close(int port)
{
    Line *line = find(port);
    if (!line)
        return Failed;
    // write() has put everything onto the line already.
    line->release();
    return Ok;
}

int TtySerialPort::setBaud(int port, int baudCode, int lineMode)
{
    Line *line = find(port);
    const int baud = baudOfCode(baudCode);
    if (!line || baud < 0 || lineMode != Line8N1)
        return Failed;
    termios tio{};
    if (::tcgetattr(line->fd, &tio) != 0)
        return Failed;
    // 8 data bits, no parity, 1 stop bit, no flow control.
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    const speed_t speed = speedConstant(baud);
    if (speed != B0) {
        if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0)
            return Failed;
        return ::tcsetattr(line->fd, TCSANOW, &tio) == 0 ? Ok : Failed;
    }
    if (::tcsetattr(line->fd, TCSANOW, &tio) != 0)
        return Failed;
    return setOtherSpeed(line->fd, baud) ? Ok : Failed;
}

int TtySerialPort::setReceiveCallback(int port, ReceiveCallback callback, int threshold)
{
    Line *line = find(port);
    if (!line)
        return Failed;
    line->callback = std::move(callback);
    line->threshold = std::max(1, threshold);
    return Ok;
}

void TtySerialPort::readLine(int port)
{
    Line *line = find(port);
    if (!line)
        return;
    if (line->taken > 0 && line->taken == line->received.size()) {
        line->received.clear();
        line->taken = 0;
    }
    bool arrived = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(line->fd, buffer, sizeof buffer);
        if (n > 0) {
            line->received.append(buffer, n);
            arrived = true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A raw line reads 0 bytes when nothing more waits. Woken with nothing to read at all,
        // or failing, the device went away (a hang-up): stop listening, or the notifier would
        // fire without end. What was read stays to be taken.
        if ((n == 0 && !arrived) || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
            line->notifier->setEnabled(false);
        break;
    }
    if (arrived && line->callback && line->waiting() >= line->threshold) {
        // The callback may close the port: it runs from a copy.
        const ReceiveCallback callback = line->callback;
        callback(port);
    }
}

int TtySerialPort::bytesQueued(int port)
{
    Line *line = find(port);
    return line ? int(std::min<qsizetype>(line->waiting(), INT_MAX)) : 0;
}

int TtySerialPort::readByte(int port)
{
    Line *line = find(port);
    if (!line || line->waiting() == 0)
        return -1;
    return int(static_cast<unsigned char>(line->received.at(line->taken++)));
}

int TtySerialPort::write(int port, QByteArrayView bytes)
{
    Line *line = find(port);
    if (!line)
        return Failed;
    // Everything is handed to the line before the return, so that a frame counts as sent also
    // when no event loop runs before the next wait or the close. A line that takes nothing for a
    // while (a stalled device) ends the attempt; the request then times out.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(line->fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return done > 0 ? int(done) : Failed;
        pollfd wait{line->fd, POLLOUT, 0};
        if (::poll(&wait, 1, StallMs) <= 0)
            break;
    }
    return int(bytes.size());
}
