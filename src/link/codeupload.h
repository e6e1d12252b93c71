#pragma once
// The controller code upload: asks the card which code it runs, chooses the code file in the
// program's "Configuration Files" folder that fits the card type and the screen's scan, colour
// and size, sends it in numbered blocks and ends the upload; and the vendor-parameter save that
// ends the screen parameter sequence.

#include <QString>
#include <QStringList>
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
    CodeUpload(ControllerLink &link, LinkTiming &timing, int screen);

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

private:
    bool accepted(int code) const;
    std::optional<QString> codeBank();
    QStringList family(const QString &folder, const QString &base, int width, int play) const;

    ControllerLink &m_link;
    LinkTiming &m_timing;
    int m_screen;
};
