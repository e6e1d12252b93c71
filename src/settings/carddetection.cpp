/*
 * Finds the serial port and rate at which a card answers, working through the project keys that
 * the link reads when it opens. run tries the stored port and rate first, then hands two lambdas
 * to walkPortsAndRates, which only steps through rows and rates while the lambdas write keys, open
 * the port and query. They report back through the captured outcome and p. Keys must be written
 * before openPort, and every way out of the walk closes the port.
 */
#include "settings/carddetection.h"

#include "model/projectfile.h"
#include "platform/inifile.h"
#include "settings/screenwrite.h"

using namespace Qt::Literals::StringLiterals;

namespace CardDetection {

namespace {

QString rateText(int baudIndex)
{
    // An index outside the table gives empty text instead of a read past the end of Rates.
    return baudIndex >= 0 && baudIndex <= FastestBaudIndex ? QString::number(Rates[baudIndex]) : QString();
}

} // namespace

WalkEnd walkPortsAndRates(int portCount, const std::function<void(int portRow)> &enterPort,
                          const std::function<Attempt(int portRow, int baudIndex)> &attempt)
{
    for (int row = 0; row < portCount; ++row) {
        // enterPort may be left empty; calling an empty std::function would throw.
        if (enterPort)
            enterPort(row);
        for (int baud = FastestBaudIndex; baud >= 0; --baud) {
            const Attempt next = attempt(row, baud);
            if (next == Attempt::End)
                return {true, row, baud};
            // Leaves only the rate loop, so the next row starts again at the fastest rate.
            if (next == Attempt::NextPort)
                break;
        }
    }
    return {};
}

Outcome run(IniFile &ini, int s, const QStringList &ports, Host &host)
{
    const QString scr = ProjectFile::ScrSection(s);
    // What the walk may overwrite, put back when it finds no card's address.
    const int storedComm = ini.readInteger(scr, u"Comm"_s, 0);
    const int storedBaud = ini.readInteger(scr, u"Baud"_s, 4);
    const int storedAddress = ini.readInteger(scr, u"CardAddress"_s, 1);
    // With linkToo false, Comm and Baud keep what the walk wrote last and only the address goes
    // back.
    const auto restore = [&](bool linkToo) {
        ini.writeInteger(scr, u"CardAddress"_s, storedAddress);
        if (linkToo) {
            ini.writeInteger(scr, u"Comm"_s, storedComm);
            ini.writeInteger(scr, u"Baud"_s, storedBaud);
        }
    };
    // Comm holds the port number less one: a stored 2 means COM3.
    const int c = storedComm + 1;

    // The stored port at the stored rate.
    for (int i = 0; i < ports.size(); ++i) {
        if (ports.at(i) != u"COM"_s + QString::number(c))
            continue;
        host.select(i, storedBaud);
        host.status(u"正在扫描  串口COM"_s + QString::number(c) + u"波特率"_s + rateText(storedBaud));
        if (host.commOpen())
            host.closePort(s);
        host.openPort(s);
        host.progress(1);
        if (!host.commOpen())
            continue;
        host.progress(10);
        const bool valid = host.readModel(s, true);
        host.progress(10);
        // No valid model here is not final: the full walk follows, and its enterPort closes the
        // port that this pass leaves open.
        if (!valid) {
            host.progressFull();
            continue;
        }
        if (!host.readAddress(s)) {
            host.closePort(s);
            restore(false);
            return Outcome::AddressFailed;
        }
        host.closePort(s);
        host.progressFull();
        host.scanChanged();
        host.status(u"当前串口COM"_s + QString::number(c) + u"波特率"_s + rateText(storedBaud));
        return Outcome::Found;
    }

    // Every port at every rate, fast to slow.
    Outcome outcome = Outcome::NotFound;
    int p = 0;
    const auto enterPort = [&](int j) {
        host.progressReset();
        host.select(j, -1);
        host.closePort(s);
        p = ScreenWrite::portNumber(ports.at(j)).value_or(0);
        ini.writeInteger(scr, u"Comm"_s, p - 1);
        ini.writeInteger(scr, u"CardAddress"_s, 9999);
    };
    const auto attempt = [&](int j, int baud) {
        // The stop is looked at once per rate, before anything is written or opened, so a query
        // under way finishes first.
        if (!host.running()) {
            host.status(u"已停止自动检测！"_s);
            host.closePort(s);
            restore(true);
            outcome = Outcome::Stopped;
            return Attempt::End;
        }
        ini.writeInteger(scr, u"Baud"_s, baud);
        host.pause(500);
        host.openPort(s);
        // One port that does not open ends the whole walk, not just the rates of that port.
        if (!host.commOpen()) {
            host.closePort(s);
            restore(true);
            outcome = Outcome::PortBusy;
            return Attempt::End;
        }
        host.status(u"正在扫描  串口"_s + QString::number(p) + u"波特率"_s + rateText(baud));
        const bool valid = host.readModel(s, true);
        host.progress(1);
        if (!valid) {
            host.closePort(s);
            return Attempt::Next;
        }
        host.scanChanged();
        host.status(u"当前串口COM"_s + QString::number(p) + u"波特率"_s + rateText(baud));
        host.select(j, baud);
        if (!host.readAddress(s)) {
            host.closePort(s);
            // The port and rate that answered stay stored: a card on COM3 at 19200 leaves Comm 2
            // and Baud 1.
            restore(false);
            outcome = Outcome::AddressFailed;
            return Attempt::End;
        }
        host.closePort(s);
        outcome = Outcome::Found;
        return Attempt::End;
    };
    // Not ended means that every attempt asked for the next rate, or that the port list was empty.
    if (walkPortsAndRates(int(ports.size()), enterPort, attempt).ended)
        return outcome;
    restore(true);
    host.closePort(s);
    return Outcome::NotFound;
}

} // namespace CardDetection
