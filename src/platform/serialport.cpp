#include "platform/serialport.h"

#include <QFileInfo>
#include <QMutex>
#include <QSerialPort>
#include <QSerialPortInfo>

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

// Puts what the port still holds onto the line, so that a frame counts as sent when write()
// returns, also when no event loop runs before the next wait or the close. A line that takes
// nothing for a while (a stalled device) ends the attempt; the request then times out.
void drain(QSerialPort *serial)
{
    while (serial->bytesToWrite() > 0) {
        // Enough for 4 KB at 9600 baud; a healthy line needs far less.
        if (!serial->waitForBytesWritten(5000))
            break;
    }
}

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
    static QtSerialPort standard;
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

QtSerialPort::QtSerialPort() = default;

QtSerialPort::~QtSerialPort()
{
    qDeleteAll(m_ports);
}

QSerialPort *QtSerialPort::find(int port) const
{
    return m_ports.value(port, nullptr);
}

int QtSerialPort::open(int port)
{
    const QString device = SerialPortMap::deviceFor(port);
    if (device.isEmpty())
        return BadPort;
    auto *serial = find(port);
    if (serial && serial->isOpen()) {
        // Opening a port this program holds starts it afresh.
        serial->disconnect();
        serial->close();
    }
    if (!serial) {
        serial = new QSerialPort;
        m_ports.insert(port, serial);
    }
    serial->setPortName(device);
    if (!serial->open(QIODevice::ReadWrite)) {
        const auto error = serial->error();
        return (error == QSerialPort::DeviceNotFoundError || error == QSerialPort::PermissionError) ? InUseOrMissing
                                                                                                    : Failed;
    }
    return Ok;
}

int QtSerialPort::close(int port)
{
    QSerialPort *serial = find(port);
    if (!serial || !serial->isOpen())
        return Failed;
    serial->disconnect();
    drain(serial);
    serial->close();
    return Ok;
}

int QtSerialPort::setBaud(int port, int baudCode, int lineMode)
{
    QSerialPort *serial = find(port);
    const int baud = baudOfCode(baudCode);
    if (!serial || !serial->isOpen() || baud < 0 || lineMode != Line8N1)
        return Failed;
    const bool ok = serial->setBaudRate(baud) && serial->setDataBits(QSerialPort::Data8) &&
                    serial->setParity(QSerialPort::NoParity) && serial->setStopBits(QSerialPort::OneStop) &&
                    serial->setFlowControl(QSerialPort::NoFlowControl);
    return ok ? Ok : Failed;
}

int QtSerialPort::setReceiveCallback(int port, ReceiveCallback callback, int threshold)
{
    QSerialPort *serial = find(port);
    if (!serial || !serial->isOpen())
        return Failed;
    serial->disconnect();
    const qint64 wanted = std::max(1, threshold);
    QObject::connect(serial, &QSerialPort::readyRead, serial, [serial, port, callback, wanted] {
        if (callback && serial->bytesAvailable() >= wanted)
            callback(port);
    });
    return Ok;
}

int QtSerialPort::bytesQueued(int port)
{
    QSerialPort *serial = find(port);
    return serial && serial->isOpen() ? int(std::min<qint64>(serial->bytesAvailable(), INT_MAX)) : 0;
}

int QtSerialPort::readByte(int port)
{
    QSerialPort *serial = find(port);
    char c = 0;
    if (!serial || !serial->isOpen() || !serial->getChar(&c))
        return -1;
    return int(static_cast<unsigned char>(c));
}

int QtSerialPort::write(int port, QByteArrayView bytes)
{
    QSerialPort *serial = find(port);
    if (!serial || !serial->isOpen())
        return Failed;
    const qint64 n = serial->write(bytes.data(), bytes.size());
    if (n < 0)
        return Failed;
    drain(serial);
    return int(n);
}
