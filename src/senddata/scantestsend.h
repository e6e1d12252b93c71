#pragma once
// The scan test send of the scan detection window: it replaces the programs on the card by a
// test program with one 64 x 32 text-and-picture area at the top left that shows the test
// picture "Image/1.bmp" beside the program, then switches the screen on, so that the user can
// judge each scan type tried afterwards by that picture. It sends through the program sender's
// save request and data packets.

#include <QByteArray>
#include <QString>

class ProgramSender;

class ScanTestSend {
public:
    explicit ScanTestSend(ProgramSender &programs);

    // The texts of the test program: one area, fixed length 500, no border; the area at 0,0,
    // 64 x 32, text and pictures, one picture.
    static QString programText();
    static QString areaText();
    // The test picture beside the program.
    static QString picturePath(const QString &programFolder);

    // Screen s (1-based) is the screen being set; `serial` is the settings' serial choice.
    // Sends the test program, asks the card for it and switches the screen on when it answers.
    void SendTestScreen(int s, bool serial);
    // Connects, switches the screen off, clears the card and sends the test program; the outcome
    // is in the sender's StepOk (false also when it stops before sending the program).
    void SendTestProgram(int s, bool serial);
    bool SendTestAreas(int s);
    bool SendTestProgramParams(int s);
    bool SendTestAreaParams(int s);
    // False when the picture cannot be read (nothing is sent) or a packet is not taken.
    bool SendTestPicture(int s);

private:
    void closeSerial(int s);

    ProgramSender &m_programs;
};
