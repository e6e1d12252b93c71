// Opening and closing a serial port, as every one-exchange request of the controller tools does:
// open, set 115200 8N1, (the exchange), close; on a pseudo-terminal, so the time is the program's
// own. A few bytes are written before the close, so the close has something to drain.

#include "platform/serialport.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Port = 9;

struct Pty {
    int master = -1;
    Pty()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        SerialPortMap::setDevice(Port, QString::fromLocal8Bit(ptsname(master)));
    }
    ~Pty()
    {
        SerialPortMap::setDevice(Port, {});
        ::close(master);
    }
    void discard()
    {
        char buffer[256];
        const int flags = fcntl(master, F_GETFL);
        fcntl(master, F_SETFL, flags | O_NONBLOCK);
        while (::read(master, buffer, sizeof buffer) > 0) {
        }
        fcntl(master, F_SETFL, flags);
    }
};

QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_serialport";
    static char *argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

void OpenAndClose(benchmark::State &state)
{
    app();
    Pty pty;
    TtySerialPort serial;
    const QByteArray frame(16, '\x55');
    for (auto _ : state) {
        if (serial.open(Port) != SerialPort::Ok) {
            state.SkipWithError("open failed");
            break;
        }
        serial.setBaud(Port, SerialPort::codeOfBaud(115200), SerialPort::Line8N1);
        serial.write(Port, frame);
        serial.close(Port);
        state.PauseTiming();
        pty.discard();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenAndClose)->Unit(benchmark::kMillisecond);

void OpenOnly(benchmark::State &state)
{
    app();
    Pty pty;
    TtySerialPort serial;
    for (auto _ : state) {
        serial.open(Port);
        state.PauseTiming();
        serial.close(Port);
        state.ResumeTiming();
    }
}
BENCHMARK(OpenOnly)->Unit(benchmark::kMillisecond);

void CloseOnly(benchmark::State &state)
{
    app();
    Pty pty;
    TtySerialPort serial;
    for (auto _ : state) {
        state.PauseTiming();
        serial.open(Port);
        serial.setBaud(Port, SerialPort::codeOfBaud(115200), SerialPort::Line8N1);
        state.ResumeTiming();
        serial.close(Port);
    }
}
BENCHMARK(CloseOnly)->Unit(benchmark::kMillisecond);

} // namespace
