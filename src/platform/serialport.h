#pragma once
// Serial lines, with the operations and result codes the controller link was written against:
// open and close a numbered port, set one of the line speeds at 8 data bits, no parity and
// 1 stop bit, report waiting bytes through a callback with the port number, read single bytes
// and write a block.
//
// Port k is "COM" + k in every text and key. The device behind it comes from SerialPortMap
// (see docs/serial-ports.md).

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class SerialPort {
public:
    // Results of open() and close().
    static constexpr int Ok = 0;
    static constexpr int Failed = -1;
    static constexpr int InUseOrMissing = -5; // another program holds the port, or it does not exist
    static constexpr int BadPort = -8;
    // The line mode the link uses: 8 data bits, no parity, 1 stop bit.
    static constexpr int Line8N1 = 3;

    using ReceiveCallback = std::function<void(int port)>;

    virtual ~SerialPort() = default;
    virtual int open(int port) = 0;
    virtual int close(int port) = 0;
    // baudCode: the code of a line speed (codeOfBaud()).
    virtual int setBaud(int port, int baudCode, int lineMode) = 0;
    // The callback runs on the GUI thread whenever at least `threshold` received bytes wait.
    virtual int setReceiveCallback(int port, ReceiveCallback callback, int threshold) = 0;
    virtual int bytesQueued(int port) = 0;
    // The next received byte (0-255), or -1 when none waits.
    virtual int readByte(int port) = 0;
    virtual int write(int port, QByteArrayView bytes) = 0;

    // The code table of the line speeds: 50 0, 75 1, ... 9600 12, 19200 13, 38400 14, 57600 15,
    // 115200 16; -1 for a speed without a code.
    static int codeOfBaud(int baud);
    static int baudOfCode(int code);

    // The serial lines of this run (TtySerialPort by default); tests may replace them.
    static SerialPort &instance();
    static SerialPort *setInstance(SerialPort *port);
};

// Which device port k opens. Stable across runs:
//   COM1..COM4   /dev/ttyS0../dev/ttyS3
//   COM5..COM12  /dev/ttyUSB0../dev/ttyUSB7
//   COM13..COM20 /dev/ttyACM0../dev/ttyACM7
// The environment variable QUORVALINE_COM<k> (for example QUORVALINE_COM3=/dev/ttyUSB2) and
// setDevice() override single ports.
class SerialPortMap {
public:
    static constexpr int MaxPort = 20;
    // The device of port k; empty when k has none.
    static QString deviceFor(int port);
    // The port number whose device is `device`, 0 when none.
    static int portFor(const QString &device);
    // Overrides port k (tests point it at a pseudo-terminal); an empty device removes the override.
    static void setDevice(int port, const QString &device);
    // The ports whose device exists on this machine, ascending (or the list a test fixed).
    static QList<int> availablePorts();
    // Fixes the port list that availablePorts() reports, so tests never see the machine's own
    // ports; nullopt gives the machine's list back.
    static void setPortList(std::optional<QList<int>> ports);
};

// SerialPort over the system's terminal devices, read through a notifier on the GUI thread. A port
// is held as QSerialPort holds one, so that other programs (and QSerialPort programs) see it taken:
// a lock file "LCK..<device>" in the system's lock folder, locked while held, and the terminal in
// exclusive use. Unlike QSerialPort's, the lock file is not synced to disk: it is a marker for
// running programs, and the sync cost milliseconds on every open of a one-request link.
// The line's settings from before the open are given back at the close.
class TtySerialPort : public SerialPort {
public:
    TtySerialPort();
    ~TtySerialPort() override;
    int open(int port) override;
    int close(int port) override;
    int setBaud(int port, int baudCode, int lineMode) override;
    int setReceiveCallback(int port, ReceiveCallback callback, int threshold) override;
    int bytesQueued(int port) override;
    int readByte(int port) override;
    int write(int port, QByteArrayView bytes) override;

    // The lock file that holds the device (the name QSerialPort uses for it).
    static QString lockFileFor(const QString &device);

private:
    struct Line;
    Line *find(int port) const;
    void readLine(int port);
    QHash<int, Line *> m_ports;
};
