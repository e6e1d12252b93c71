/*
 * Carries requests to a card over one serial port and collects the replies. A caller opens the
 * port, builds a frame and passes it to SendAndWait, which writes it and waits while
 * CommReceiveCallback feeds the arriving bytes to m_recv. That parser is the shared state: it is
 * reset before each transmission and still holds the last reply when SendAndWait returns, so
 * results must be read before the next request.
 */
#include "update/updatelink.h"

#include "link/protocolframe.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"

#include <QEventLoop>

using namespace Qt::StringLiterals;

namespace {
constexpr int BaudOfIndex[] = {9600, 19200, 38400, 57600, 115200};
}

UpdateLink::UpdateLink(SerialPort &serial, LinkTiming &timing, Host &host)
    : m_serial(serial), m_timing(timing), m_host(host)
{
}

UpdateLink::~UpdateLink()
{
    // The callback captures this, so it is removed before the port closes. The host is not called
    // here, as it may already be partly destroyed.
    if (m_openPort > 0) {
        m_serial.setReceiveCallback(m_openPort, {}, 1);
        m_serial.close(m_openPort);
    }
}

void UpdateLink::OpenCommPort(int port, int baudIndex)
{
    // A position outside 0..4 falls back to entry 3, 57600 baud.
    const int baud = BaudOfIndex[baudIndex >= 0 && baudIndex < 5 ? baudIndex : 3];
    const int result = m_serial.open(port);
    if (result == SerialPort::Ok) {
        m_serial.setBaud(port, SerialPort::codeOfBaud(baud), SerialPort::Line8N1);
        m_host.setStatus(u"串口"_s + QString::number(port) + u" 已经打开"_s);
        m_serial.setReceiveCallback(port, [this](int p) { CommReceiveCallback(p); }, 1);
        m_openPort = port;
        return;
    }
    if (result == SerialPort::BadPort)
        m_host.setStatus(u"WIN32函数内部调用异常，请再试一次"_s);
    else if (result == SerialPort::Failed)
        m_host.setStatus(u"您要打开的PC串口可能已经损坏"_s);
    else
        m_host.setStatus(u"串口打开失败，请重试"_s);
}

void UpdateLink::CloseCommPort(int port)
{
    const int result = m_serial.close(port);
    // Failed here means the port was not open, so the link forgets it as after a real close. After
    // other results m_openPort stays set and PortOpen remains true.
    if (result == SerialPort::Ok || result == SerialPort::Failed) {
        m_host.setStatus(result == SerialPort::Ok ? u"串口"_s + QString::number(port) + u"已经关闭"_s
                                                  : u"您的PC串口还没有打开"_s);
        if (port == m_openPort)
            m_openPort = 0;
    } else if (result == SerialPort::BadPort) {
        m_host.setStatus(u"WIN32函数内部调用异常，请再试一次"_s);
    } else {
        m_host.setStatus(u"您的PC串口关闭失败，请重试"_s);
    }
}

QByteArray UpdateLink::MakeFrame(QByteArrayView data, int address, int command)
{
    m_host.advanceProgress(10);
    return Protocol::buildFrame(data, address, command);
}

void UpdateLink::ResetReceive()
{
    m_recv.reset();
}

void UpdateLink::SendAndWait(const QByteArray &frame, int expected)
{
    // Frames go to the port this link opened, whatever the port list shows meanwhile.
    const int port = m_openPort;
    for (int send = 1; send <= Transmissions; ++send) {
        // The reply to the previous transmission is judged before sending again, and an accepted
        // one is left in m_recv. The third reply is not judged here. With no answer at all, the
        // three waits take up to 12000 ms.
        if (send > 1) {
            const bool accepted = m_recv.RecvState == ReplyParser::RecvComplete && m_recv.RecvLength != 0 &&
                                  m_recv.firstDataByte() != '1' && m_recv.RecvCode == expected;
            if (accepted)
                return;
            m_host.advanceProgress(2);
        }
        m_recv.reset();
        if (port > 0 && !frame.isEmpty())
            m_serial.write(port, frame);
        WaitReply(WaitMs);
        if (send == 1)
            m_host.advanceProgress(8);
    }
    m_host.advanceProgress(2);
}

void UpdateLink::WaitReply(unsigned ms)
{
    m_timing.wait(ms, [this] { return m_recv.complete(); }, m_wake);
}

void UpdateLink::CommReceiveCallback(int port)
{
    const int n = m_serial.bytesQueued(port);
    for (int i = 0; i < n; ++i) {
        const int b = m_serial.readByte(port);
        // A negative value means no byte could be read, so the loop ends before the count taken at
        // entry is reached.
        if (b < 0)
            break;
        m_recv.feed(char(b));
    }
    if (m_recv.complete() && m_wake)
        m_wake->quit();
}
