// The serial lines on a pseudo-terminal: bytes both ways, the lock file other programs see while
// a port is held, ports held elsewhere refused, stale locks taken over, settings given back.

#include "platform/serialport.h"
#include "tempdir.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Port = 7;

// A pseudo-terminal behind port 7; the test keeps the device side open to compare its settings.
struct Pty {
    int master = -1;
    int slave = -1;
    QString device;
    Pty()
    {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            device = QString::fromLocal8Bit(name);
        SerialPortMap::setDevice(Port, device);
    }
    ~Pty()
    {
        SerialPortMap::setDevice(Port, {});
        ::close(master);
        ::close(slave);
    }
    QByteArray readAll() const
    {
        QByteArray bytes;
        char buffer[256];
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        return bytes;
    }
};

termios settingsOf(int fd)
{
    termios tio{};
    ::tcgetattr(fd, &tio);
    return tio;
}

bool sameSettings(const termios &a, const termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

QByteArray lockOf(const Pty &pty)
{
    QFile file(TtySerialPort::lockFileFor(pty.device));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SerialPort, BytesGoBothWaysAndTheLineIsGivenBackAsItWas)
{
    Pty pty;
    ASSERT_FALSE(pty.device.isEmpty());
    const termios before = settingsOf(pty.slave);
    TtySerialPort serial;
    ASSERT_EQ(serial.open(Port), SerialPort::Ok);
    EXPECT_TRUE(lockOf(pty).startsWith(QByteArray::number(::getpid()) + '\n'));
    for (const int baud : {115200, 9600, 7200})
        EXPECT_EQ(serial.setBaud(Port, SerialPort::codeOfBaud(baud), SerialPort::Line8N1), SerialPort::Ok) << baud;
    EXPECT_EQ(serial.setBaud(Port, SerialPort::codeOfBaud(9600), 0), SerialPort::Failed);
    const termios open = settingsOf(pty.slave);
    EXPECT_EQ(open.c_cflag & (CSIZE | PARENB | CSTOPB), tcflag_t(CS8));
    EXPECT_EQ(open.c_lflag & (ICANON | ECHO), tcflag_t(0));

    // Bytes written are on the line when write() returns, as they are (no translation).
    EXPECT_EQ(serial.write(Port, QByteArrayView("\x00\r\n\xff", 4)), 4);
    EXPECT_EQ(pty.readAll(), QByteArray("\x00\r\n\xff", 4));

    // The callback runs once the threshold of bytes waits; the bytes are read one by one.
    QEventLoop loop;
    int calls = 0;
    serial.setReceiveCallback(
        Port,
        [&](int port) {
            EXPECT_EQ(port, Port);
            ++calls;
            loop.quit();
        },
        3);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    ASSERT_EQ(::write(pty.master, "\x55\x00\xaa", 3), 3);
    loop.exec();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(serial.bytesQueued(Port), 3);
    EXPECT_EQ(serial.readByte(Port), 0x55);
    EXPECT_EQ(serial.readByte(Port), 0x00);
    EXPECT_EQ(serial.readByte(Port), 0xaa);
    EXPECT_EQ(serial.readByte(Port), -1);
    // A reply that comes in parts: the line keeps listening after a part.
    serial.setReceiveCallback(
        Port, [&](int) { loop.quit(); }, 1);
    for (const char part : {'\x01', '\x02'}) {
        ASSERT_EQ(::write(pty.master, &part, 1), 1);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(serial.readByte(Port), int(part));
    }

    EXPECT_EQ(serial.close(Port), SerialPort::Ok);
    EXPECT_TRUE(sameSettings(settingsOf(pty.slave), before));
    EXPECT_FALSE(QFile::exists(TtySerialPort::lockFileFor(pty.device)));
    EXPECT_EQ(serial.close(Port), SerialPort::Failed);
    EXPECT_EQ(serial.write(Port, "x"), SerialPort::Failed);
    EXPECT_EQ(serial.bytesQueued(Port), 0);
}

// A port held by another program is refused and its lock left alone; the lock of a program that
// is gone is taken over.
TEST(SerialPort, APortHeldElsewhereIsRefusedAndAStaleLockTakenOver)
{
    Pty pty;
    ASSERT_FALSE(pty.device.isEmpty());
    TtySerialPort first;
    TtySerialPort second;
    ASSERT_EQ(first.open(Port), SerialPort::Ok);
    const QByteArray held = lockOf(pty);
    EXPECT_EQ(second.open(Port), SerialPort::InUseOrMissing);
    EXPECT_EQ(lockOf(pty), held);
    EXPECT_EQ(first.write(Port, "still"), 5);
    EXPECT_EQ(first.close(Port), SerialPort::Ok);
    ASSERT_EQ(second.open(Port), SerialPort::Ok);
    EXPECT_EQ(second.close(Port), SerialPort::Ok);

    // The lock file of a process that has ended.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const QString lockFile = TtySerialPort::lockFileFor(pty.device);
    {
        QFile file(lockFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(child) + "\nother\n\n");
    }
    EXPECT_EQ(second.open(Port), SerialPort::Ok);
    EXPECT_TRUE(lockOf(pty).startsWith(QByteArray::number(::getpid()) + '\n'));
    EXPECT_EQ(second.close(Port), SerialPort::Ok);
    EXPECT_FALSE(QFile::exists(lockFile));
}

TEST(SerialPort, AMissingDeviceIsInUseOrMissingAndAPortWithoutOneIsBad)
{
    TempDir dir;
    SerialPortMap::setDevice(Port, dir.file(u"ttyNone"_s));
    TtySerialPort serial;
    EXPECT_EQ(serial.open(Port), SerialPort::InUseOrMissing);
    EXPECT_FALSE(QFile::exists(TtySerialPort::lockFileFor(dir.file(u"ttyNone"_s))));
    SerialPortMap::setDevice(Port, {});
    EXPECT_EQ(serial.open(SerialPortMap::MaxPort + 1), SerialPort::BadPort);
}
