#pragma once
// The controller code upload: asks the card which code it runs, chooses the code file in the
// program's "Configuration Files" folder that fits the card type and the screen's scan, colour
// and size, sends it in numbered blocks and ends the upload; and the vendor-parameter save that
// ends the screen parameter sequence. The quick-start wizard runs the same upload over its own
// link (a Channel of its own) with its few differences (Flavour::Wizard).

#include "link/linkreply.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class ControllerLink;
class LinkTiming;

struct CodeUploadInputs {
    QString cardType;      // the card's hardware type code
    QString codeBaseName;  // the card type's value in the card-type table
    QString codeScanPart;  // "L16l16" .. "L16l1"
    QString codeIPart;     // "I4" or "I8"
    QString codeColorPart; // "C1" or "C2"
    int scanRows = 0;
    int curScanLines = 0;
    int curScanPlay = 0;
    int width = 0;
    int height = 0;
    QString codeFolder; // the folder of the code files, ending in "/"
};

class CodeUpload {
public:
    // What the upload needs of a link: one exchange (receive state reset, frame, send and wait).
    class Channel {
    public:
        enum class Kind {
            Query,     // configuration, bank and save requests
            Block,     // one code block
            MainEnd,   // "MAINOVER"
            CpldEnd,   // "CPLDOVER..."
            CpldQuery, // the configuration query after "CPLDOVER"
        };
        virtual ~Channel() = default;
        virtual LinkReply exchange(const QByteArray &data, int command, Kind kind) = 0;
        virtual void pause(unsigned ms) = 0;
        // The transfer's progress; nothing shown by default.
        virtual void reading(qint64 /*bytes*/) {}
        virtual void sending(int /*blocks*/) {}
        virtual void blockSent() {}
    };

    // Where the wizard's upload differs: the newest code file is the highest version (not the
    // last one listed), a 512-pixel card is judged by the screen's height where the wizard's rules
    // say so, a card reporting no play lines counts as an unanswered query, and the logic-code end
    // is waited for and its configuration query tried twice, the file name compared exactly.
    enum class Flavour { Screen, Wizard };

    CodeUpload(ControllerLink &link, LinkTiming &timing, int screen);
    CodeUpload(Channel &channel, Flavour flavour);
    ~CodeUpload();

    // The six card types that run main code (the others run logic code).
    static bool isMainCodeType(const QString &cardType);

    // True when the card needs another code image; CodePath then names the file.
    bool UploadConfigFile(const CodeUploadInputs &in);
    // Sends the file in blocks of at most 1024 bytes ("MAINCODE", command 4902, for main-code
    // types; "CPLDCODE", command 4906, else). False when the file is missing or unreadable or a
    // block is not accepted; the later blocks are then not sent.
    bool UploadMainCode(const QString &path, const QString &cardType);
    // "MAINOVER" (command 4902) accepted.
    bool FinishMainCode();
    // Ends a logic-code upload and checks that the card now reports the configuration of the
    // chosen file (after a pause of 8 s for the card to load it).
    bool UploadCpldCode(const CodeUploadInputs &in);
    // The logic-code end: "CPLDOVER0000", the length of the size text as 4 digits, the size text.
    static QByteArray cpldOverText(qint64 fileSize);
    // "SAVE_VENDOE_CARD_PARA" (command 8) accepted.
    bool SaveVendorParamsByType();

    // The chosen code file (CodeFilePath); empty until UploadConfigFile chose one.
    QString CodePath;

    // The version chosen among a family of code files (in the given order), from `baseline`
    // major and minor; returns the version text and sets the best and last majors and minor.
    struct VersionChoice {
        QString text = QStringLiteral("1.0");
        int bestMajor = 0;
        int bestMinor = 0;
        int lastMajor = 0;
    };
    static VersionChoice chooseVersion(const QStringList &versions, int baseMajor, int baseMinor);
    // The highest version among the files, compared as numbers (major, then minor), whatever the
    // listing order; "1.0" and the baseline when there are none.
    static VersionChoice chooseHighestVersion(const QStringList &versions, int baseMajor, int baseMinor);

private:
    class LinkChannel;
    std::optional<QString> codeBank();
    QStringList family(const QString &folder, const QString &base, int width, int play) const;
    VersionChoice choose(const QStringList &versions, int baseMajor, int baseMinor) const;

    std::unique_ptr<Channel> m_own;
    Channel *m_channel;
    Flavour m_flavour;
};
