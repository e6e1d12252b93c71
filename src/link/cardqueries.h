#pragma once
// Reads of what identifies a card and its basic screen settings, the comparison of a card with
// the project before a send, and the read and write of the card's MAC address. The routines
// return what the windows show; the sending window puts it into the controls.

#include <QString>
#include <optional>

class ControllerLink;
class IniFile;

class CardQueries {
public:
    explicit CardQueries(ControllerLink &link) : m_link(link) {}

    // The parameter read lists; versions above 1.09 are asked for the coding type M as well.
    static QString paramReadList(bool withCodingType);
    // Whether the version text, read as a decimal number, is above 1.09. nullopt when the text is
    // no decimal number.
    static std::optional<bool> versionAbove109(const QString &version);

    // "V," as command 1: CardVersion becomes "1.00", then the V value of a complete 5001 reply.
    // False when no such reply came or the reply is malformed.
    bool ReadVersion(int screen);
    // The full parameter list as command 11, chosen by CardVersion; the reply data, nullopt on
    // failure (no reply, or a version that is no number).
    std::optional<QString> ReadParamList(int screen);
    // "P," as command 1: the model name (the first item's value); also left in CardVersion.
    std::optional<QString> ReadModelName(int screen);

    // "A" as command 11: writes each A value to "CardAddress"; *found is the last one, 0 when the
    // reply has none (the address list shows address n at index n - 1). False when no complete
    // reply with code 5011 came, or a malformed one.
    bool ReadCardAddress(int screen, int *found);

    struct BasicParams {
        std::optional<QString> width;
        std::optional<QString> height;
        std::optional<QString> name;
        std::optional<int> colorIndex; // c value - 1
    };
    // "W,H,N,c," as command 11; nullopt when no complete reply with code 5011 (or a malformed one)
    // came: the caller shows Prompt_Connect_Fail.
    std::optional<BasicParams> ReadBasicParams(int screen);

    enum class Match { Matches, Differs, NoReply };
    // The guard of every screen send. Writes the progress text, and empties panel 2 on a failure
    // unless a send-to-many run is in progress; the caller shows the message.
    Match CheckScreenMatchesCard(int screen, bool compareName);
    // The fixed message of a mismatch.
    static QString mismatchMessage();

    struct MacText {
        QString netSettings; // every group followed by "-" (the network settings window)
        QString macWindow;   // without the last "-" (the MAC window)
    };
    // "M," as command 1; nullopt when no complete reply with code 5001, no M item, or digits that
    // are no groups of three came.
    std::optional<MacText> ReadMac(int screen);
    // The display form of 18 MAC digits: each three-digit group as two upper-case hexadecimal
    // digits, each followed by "-". nullopt for a digit count that is no multiple of 3 or a group
    // that is no number of 0-255.
    static std::optional<QString> macDisplay(const QString &digits);

    enum class MacWrite { Written, Failed, FailedBeforeSave };
    // "M" + the 18 digits as command 0, then the vendor-parameter save; written only when both
    // replies are complete, carry their codes and start with "0". Digits that are no 18 decimal
    // digits are refused without sending.
    MacWrite WriteMac(int screen, const QString &macDigits);

private:
    ControllerLink &m_link;
};
