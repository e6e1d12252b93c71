#pragma once
// Sending whole screens: the current screen of the tree selection (menu, toolbar, F6) and the
// screens of a group run. Each checks the layout, has the send data made, opens or checks the
// screen's link, locks the editing windows, checks the card, switches the screen off, clears the
// card, sends every program, asks the card what arrived, switches the screen on and unlocks.

#include <functional>

class ControllerLink;
class ProgramSender;
class SendHost;

class ScreenSender {
public:
    ScreenSender(ProgramSender &programs, SendHost &host);

    // NSendScrDataClick: sends the screen of the selected tree node.
    void SendSelectedScreen();
    // NSendAllDataClick: sends the screens listed in GroupSendList.
    void SendListedScreens();
    // The first halves, up to the last program; results in StepOk.
    void StartSendSelectedScreen();
    void StartSendScreen(int m);

    // A send is running; another one started meanwhile (a timer, a key) is ignored.
    bool running() const { return m_running; }
    // The program is ending: the send stops at once, sends nothing more and shows no box.
    void stop();
    int SendScrNo = 0;

private:
    bool openLink(int s);
    bool prepareCard(int s, std::function<void()> withCheck);
    void closeSerial(int s);
    bool sendPrograms(int s);
    bool screenOn(int s);
    void succeeded(int s);
    void failed(int s);
    // The stored area count of a program-query reply ("P<i>-<areas>-"); 0 without a number.
    static int storedCount(const class QString &reply);
    // The program query of program p; nullopt when no reply came.
    bool queryProgram(int s, int p, int *stored);
    bool anyAreasOverlap();

    ProgramSender &m_programs;
    ControllerLink &m_link;
    SendHost &m_host;
    bool m_running = false;
};
