#pragma once
// The screen settings' card detection (自动检测): the card is looked for first on the screen's
// stored port at its stored rate, then on every port at every rate from the fastest to the
// slowest, by a model query to the any-address and then a query of the card's own address. What
// the walk writes into the project (port, rate, address) is put back when it finds no address.
// The dialog shows the outcome; the quick-start wizard's search walks ports and rates the same way.

#include <QString>
#include <QStringList>
#include <functional>

class IniFile;

namespace CardDetection {

// The rates of the baud list, by index (index 4 is the fastest).
inline constexpr int Rates[] = {9600, 19200, 38400, 57600, 115200};
inline constexpr int FastestBaudIndex = 4;

// What the walk needs of the link and of the window that runs it.
class Host {
public:
    virtual ~Host() = default;
    // The link of screen s, which opens the port and rate stored in the project.
    virtual bool commOpen() const = 0;
    virtual void openPort(int s) = 0;
    virtual void closePort(int s) = 0;
    // The model query (to the any-address while anyAddress is set); true for a valid model.
    virtual bool readModel(int s, bool anyAddress) = 0;
    // The query of the card's address; false when it failed.
    virtual bool readAddress(int s) = 0;
    // False once the user stopped the walk.
    virtual bool running() const = 0;
    virtual void pause(unsigned ms) = 0;

    // What the window shows while the walk runs.
    virtual void status(const QString &text) = 0;
    virtual void progress(int steps) = 0;
    virtual void progressFull() {}
    virtual void progressReset() {}
    // The port list's row and the baud list's index being tried.
    virtual void select(int portRow, int baudIndex) = 0;
    // The found rate changed the scan settings shown (the scan list's change handler).
    virtual void scanChanged() {}
};

enum class Outcome {
    Found,         // a card answered with its model and address: the keys hold its port and rate
    AddressFailed, // a card answered but its address query failed ("请求卡地址失败!")
    PortBusy,      // a listed port could not be opened ("串口被占用或串口不可用!")
    Stopped,       // the user stopped the walk ("已停止自动检测！")
    NotFound,      // no card on any port at any rate ("检测失败！")
};

// The walk over ports and rates that the settings' detection and the wizard's card search share:
// each listed port in order, each at every rate from the fastest (index 4) to the slowest (0).
// `enterPort` runs before a port's first rate; `attempt` tries one rate and says how to go on.
enum class Attempt {
    Next,     // try the next rate (after the last, the next port)
    NextPort, // leave this port's other rates untried
    End,      // end the walk here (found, stopped or failed: the caller knows which)
};
struct WalkEnd {
    bool ended = false; // an attempt ended the walk; false: every port and rate was tried
    int portRow = -1;
    int baudIndex = -1;
};
WalkEnd walkPortsAndRates(int portCount, const std::function<void(int portRow)> &enterPort,
                          const std::function<Attempt(int portRow, int baudIndex)> &attempt);

// Runs the walk for screen s over the listed ports ("COM3", ...) of the window's port list.
Outcome run(IniFile &ini, int s, const QStringList &ports, Host &host);

} // namespace CardDetection
