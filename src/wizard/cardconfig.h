#pragma once
// The quick-start wizard's card configuration: the scan values of the chosen unit board and the
// screen size are checked against the card's hardware type, new controller code is uploaded when
// the card needs it (the link's CodeUpload over the wizard's link), and the screen parameter block
// is written and stored in the card. The board walk of step 2 and the send-and-save call it.
//
// Offers: ScanValues, CardSetup (what the window's fields hold), CardConfigurator with
// ConfigureCard, RequestCardModel, WriteScreenParams, SaveVendorParamsByType, ProgressPause,
// parameterBlock (the block's text), and the code-file choice it leaves (CardType, ScanRows,
// CodeScanPart, CodeColorPart, CodeIPart, CodeBaseName, CodeFilePath).

#include "link/codeupload.h"
#include "wizard/wizardhost.h"

#include <QString>
#include <QStringList>

class WizardLink;

// The scan values of a unit board (fixed boards or a scan variant); Lines = 2^ScanLines,
// Play = 2^ScanPlay.
struct ScanValues {
    int ScanLines = 4;
    int ScanPlay = 2;
    int ScanSnap = 1;
    int ScanMove = 1;
    int CodingType = 0;
    bool operator==(const ScanValues &) const = default;
};

// What the configuration reads of the wizard window.
struct CardSetup {
    ScanValues scan;
    int ScreenWidth = 64;
    int ScreenHeight = 32;
    bool twoColour = false; // RadioButton2: the two-colour board
    QString cardName;       // item N: the new screen's name (发送并保存), the card's own in the walk
    QString ip;             // Edit8
    QString gateway;        // Edit10
    QString mask;           // Edit5
    int probeAddress = 1;   // Combaddress + 1: the card of the code upload and the probes
    QString configFolder;   // the program's "Configuration Files" folder, ending in "/"
};

class CardConfigurator {
public:
    CardConfigurator(WizardLink &link, WizardHost &host);
    ~CardConfigurator();

    // True when the card took the configuration and stored its parameters (also ConfigOk).
    bool ConfigureCard(const CardSetup &setup);
    // The hardware type code: "p," then "P," (Delay_time waits); empty when none came.
    QString RequestCardModel();
    // The parameter block to card 1, up to four attempts: accepted.
    bool WriteScreenParams(const CardSetup &setup);
    // "SAVE_VENDOE_CARD_PARA" (8), 3000 ms: accepted.
    bool SaveVendorParamsByType(int address);
    // Five pauses of ms / 10, the progress advanced after each.
    void ProgressPause(unsigned ms);

    // "W..,H..,N..,A1,L..,l..,Z..,z..,V7,S1,c..,m0,f1,s0,o0,M.." (values held to their fields; a
    // comma in the card's name is left out, as it would end the item).
    static QString parameterBlock(const CardSetup &setup);

    // What the last run left for the code-file choice, and its outcome.
    QString CardType;
    int ScanRows = 0;
    QString CodeScanPart;
    QString CodeColorPart;
    QString CodeIPart;
    QString CodeBaseName;
    QString CodeFilePath;
    int ColorCount = 0;
    bool ConfigOk = false;
    // The card-type table's lines as last loaded (ListBox1).
    QStringList tableLines;

private:
    class Channel;
    bool fail();

    WizardLink &m_link;
    WizardHost &m_host;
};
