#pragma once
// The update program's serial link to one card: opens and closes a numbered port, builds request
// frames for the address chosen in the window, sends each request up to three times with a wait
// of 4000 ms and takes the reply apart byte by byte. Progress steps and the port messages go to
// the window through the host.

#include "link/replyparser.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class LinkTiming;
class QEventLoop;
class SerialPort;

class UpdateLink {
public:
    // What the window shows of the link: status panel 0 and the progress bar.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void setStatus(const QString &text) = 0;
        virtual void advanceProgress(int steps) = 0;
    };

    static constexpr unsigned WaitMs = 4000;
    static constexpr int Transmissions = 3;

    UpdateLink(SerialPort &serial, LinkTiming &timing, Host &host);
    ~UpdateLink();
    UpdateLink(const UpdateLink &) = delete;
    UpdateLink &operator=(const UpdateLink &) = delete;

    // The port opened by OpenCommPort and not closed since.
    bool PortOpen() const { return m_openPort > 0; }
    int openPort() const { return m_openPort; }

    // Opens port 1..8 at the speed of the baud list's position (0 9600 .. 4 115200).
    void OpenCommPort(int port, int baudIndex);
    void CloseCommPort(int port);

    // The request frame for `address`; advances the progress by 10 steps. Empty when a field
    // does not fit its four digits.
    QByteArray MakeFrame(QByteArrayView data, int address, int command);
    void ResetReceive();
    // Sends `frame` on the open port and waits for a reply with `expected`, at most three sends;
    // the caller judges the receive state.
    void SendAndWait(const QByteArray &frame, int expected);
    // Waits until a complete reply has arrived or `ms` have passed.
    void WaitReply(unsigned ms);

    const ReplyParser &receive() const { return m_recv; }
    // Every data byte of the reply since the last reset (ReplyText).
    const QByteArray &ReplyText() const { return m_recv.replyBytes(); }

private:
    void CommReceiveCallback(int port);

    SerialPort &m_serial;
    LinkTiming &m_timing;
    Host &m_host;
    ReplyParser m_recv;
    QEventLoop *m_wake = nullptr;
    int m_openPort = 0;
};
