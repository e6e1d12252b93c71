#pragma once
// Step 1 of the quick-start wizard: finds the controller card without asking anything. On the
// serial link every listed port is tried at every rate, fastest first, with the display-on
// request to the chosen card address (the ports-and-rates walk of the screen settings' card
// detection); on the network link the request goes once to the typed address. A card that
// answers is asked its version, parameters and identity.
//
// Offers: CardSearch::run (Button1Click's search), cancel (its second click), ProbeCard,
// ReadCardInfo, ParseParamReply, ListSerialPorts, SetBaudValue, and what was read (CardFacts).
// The window implements CardSearch::Host for its result line, buttons and the main window.

#include "wizard/wizardhost.h"

#include <QString>
#include <QStringList>

class WizardLink;

// The probe of the card search: "S1," (display on) to `address`, sent once with a wait of 2000 ms;
// true when the card accepted it. Card configuration and the send check use it too.
bool ProbeCard(WizardLink &link, WizardHost &host, int address);

// What the search read of the card: step 1's hidden controls and the identity reply.
struct CardFacts {
    QString CardVersion = QStringLiteral("1.00");
    QString name;                                   // Edit6: the card's name (empty: none read)
    int addressIndex = 0;                           // Combaddress: card address - 1 (0..8)
    int baudComboIndex = 0;                         // ComboBox1: the card's rate as it reports it
    QString gateway;                                // Edit10
    QString mask = QStringLiteral("255.255.255.0"); // Edit5
    // The identity reply: model (P), version (V), memory (D), hardware type code (p).
    QString model;
    QString version;
    QString memory;
    QString typeCode;
};

class CardSearch {
public:
    class Host : public WizardHost {
    public:
        // Label3, the result line.
        virtual void setResultLine(const QString &text) { (void)text; }
        // A search started (true: Button1 reads "取消扫描", the step's other controls off) or ended.
        virtual void searching(bool running) { (void)running; }
        // Before the wizard opens a port: the sending window lets its own port go.
        virtual void closeMainPort() {}
        // The main window's status bar and the screen settings' CardModel and CardType.
        virtual void setMainStatus(int panel, const QString &text) { (void)panel, (void)text; }
        virtual void setCardIdentity(const QString &model, const QString &typeCode) { (void)model, (void)typeCode; }
        virtual QString languageText(const QString &key, const QString &builtin) const
        {
            (void)key;
            return builtin;
        }
    };

    enum class Outcome {
        Found,         // serial: a card answered; "Scr" "Comm", BaudIndex and Delay_time "5" are left
        Failed,        // serial: no card on any port and rate ("串口查找失败")
        Cancelled,     // serial: a second click ended it ("串口查找失败", "读取失败 !")
        NetworkFound,  // network: the card at Edit8 answered
        NetworkFailed, // network: no answer ("读取失败!" line)
    };

    CardSearch(WizardLink &link, Host &host);

    // "COM" + k for every serial port of the machine, ascending (cb_comm); shows "没有查找到串口"
    // through `host` when there is none.
    static QStringList ListSerialPorts(WizardHost *host = nullptr);
    // 9600, 19200, 38400, 57600, 115200 for 0..4; 9600 for any other index.
    static int SetBaudValue(int baudIndex);

    // The search over `ports` (serial) or at the link's address (network).
    Outcome run(QStringList ports);
    // A click during a search: it ends at its next rate with "串口查找失败".
    void cancel() { m_running = false; }
    // The wizard closed during a search: it ends at its next request without a word, and a card
    // found meanwhile is asked nothing more.
    void stop();
    bool running() const { return m_running; }

    // "S1," to the chosen address, once, 2000 ms: true when accepted.
    bool ProbeCard();
    void ReadCardInfo();
    void ParseParamReply(const QString &text);

    CardFacts facts;
    int CurrentBaudRate = 9600;
    // cb_comm after the search moved the port used last to the front.
    QStringList ports;

private:
    WizardLink &m_link;
    Host &m_host;
    bool m_running = false;
    bool m_stopped = false;
};
