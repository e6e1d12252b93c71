#pragma once
// Where the quick-start wizard's files live. Shipped files (template pictures, the scan variants,
// the stock clock pictures, the test picture) are read from the program folder; what the wizard
// writes (its program file "Configuration Files/Project.ini", the texts 字幕1.rtf and 字幕2.rtf,
// the frame folders zimu/zimuN, the clock pictures, "Image/字幕2.rtf") lies under the writable
// folder.

#include <QString>

class AppDirs;

class WizardFiles {
public:
    WizardFiles(QString programDir, QString writableDir);
    static WizardFiles of(const AppDirs &dirs);

    const QString &programDir() const { return m_program; }
    const QString &writableDir() const { return m_writable; }

    // ---- written
    QString wizardIni() const;             // "Configuration Files/Project.ini"
    QString imageDir() const;              // "Configuration Files/Image"
    QString textFile(int area) const;      // imageDir + "/字幕" + area + ".rtf"
    QString frameFolder(int area) const;   // imageDir + "/zimu/zimu" + area
    QString frameName(int area) const;     // "字幕" + area
    QString frameFile(int area, int frame) const; // frameFolder + "/字幕" + area + "b" + frame + ".bmp"
    QString clockDir() const;              // imageDir + "/Clock"
    QString lastHandPicture() const;       // "Configuration Files/clock.bmp"
    QString secondTextCopy() const;        // "Image/字幕2.rtf" (what RichEdit1Change saves)

    // ---- shipped
    QString templatePicture(int number) const; // "Configuration Files/Image/M" + number + ".jpg", 1 to 8
    QString testPicture() const;               // "Image/1.bmp", the scan test's picture
    QString clockPicture() const;              // "Configuration Files/Image/sj.bmp"
    QString dialPicture() const;               // "Configuration Files/Image/bp.bmp"
    QString scanVariants() const;              // "Configuration Files/saomiao.ini"

private:
    QString m_program;
    QString m_writable;
};
