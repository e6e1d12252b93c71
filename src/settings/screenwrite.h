#pragma once
// Writing a screen's parameters: the keys the screen settings store from their controls
// (修改参数 and 确定), fitting the screen's areas to a new size, and the controller sequence of
// 修改参数: link, screen off, model, limits, card-type table, code upload, parameter block,
// screen on where the model needs it, vendor save.

#include "link/screenparams.h"
#include "settings/controllerlimits.h"

#include <QString>
#include <QStringList>

class ControllerLink;
class IniFile;
class LinkTiming;

namespace ScreenWrite {

// A typed or read size: cut toward zero to a multiple of 8 and kept within 8..4096; a text that is
// no number gives `fallback` (the up-down's value).
int cutSize(const QString &text, int fallback);
// True when areas may be fitted to a width x height screen: no screen is smaller than 8 x 8, and
// fitting to less would shrink every area to nothing.
bool fitsAreas(int width, int height);

// Every area of every program of screen s is kept inside a W x H screen (missing keys read as
// 110 x 60 at 0, 0): too wide or high areas shrink, areas reaching over the edge move to 0.
void FitAreasToScreen(IniFile &ini, int s, int width, int height);

// The values of the screen settings that the two commit buttons store.
struct Keys {
    QString frameLength;
    int color = 1;
    QString width, height;
    QString name;
    int scanType = 0;
    int scanLines = 0, scanPlay = 0, snap = 0, move = 0, split = 0;
    QString delayTime;
    int abcd = 0, rowAdjust = 7, dataDirection = 0;
    QString rowClear, colorAdjust;
    int dotClock = 0;
    // Link keys.
    int sendMode = 0;
    int addressIndex = 0;
    QString portItem; // "COM3"; empty when the port list is empty ("Comm" then stays)
    int baudIndex = 3;
    QString port;
    QString ip;
};
// 修改参数 before the send: scan choice, display keys and "Split".
void storeDisplayKeys(IniFile &ini, int s, const Keys &k);
// The link keys (after a successful write, and by 确定); a network screen's "IP" too.
void storeLinkKeys(IniFile &ini, int s, const Keys &k);
// What is wrong with a network screen's address or port ("IP或者端口错误"); nullopt when both are
// sound or the screen is on a serial line.
std::optional<QString> linkProblem(const Keys &k);
// The port number of a port item ("COM12" gives 12); nullopt when it has none.
std::optional<int> portNumber(const QString &item);

// What the sequence needs of the screen settings window.
class Host {
public:
    virtual ~Host() = default;
    virtual void showMessage(const QString &text) = 0;
    virtual void advanceProgress(int steps) {}
    virtual void setWaitAfterFirstSend(bool on) {}
    // The model query's answer (for the model list).
    virtual void modelRead(const QString &model, int modelIndex) {}
    virtual void codeFileChosen(const QString &path) {}
    virtual void enableForms() {}
};

struct Inputs {
    int screen = 1;
    bool serial = true;
    int width = 0, height = 0, color = 1;
    QString baudText;
    int baudIndex = 4;
    int addressIndex = 0;
    QString ip;
    int curScanLines = 0, curScanPlay = 0;
    QString tablePath;  // "Configuration Files/Setting.ini" of the program
    QString codeFolder; // "Configuration Files/" of the program
    QStringList modelList;
    ScreenParamInputs block;
};

// The dialog's state the sequence leaves: the card's identity, the code parts and the table.
struct State {
    QString cardModel;
    QString cardType;
    ControllerLimits::CodeParts parts;
    QString codeBaseName;
    QStringList tableLines;
    QString codeFilePath;
};

bool SendScreenParams(ControllerLink &link, LinkTiming &timing, const Inputs &in, State &state, Host &host);

} // namespace ScreenWrite
