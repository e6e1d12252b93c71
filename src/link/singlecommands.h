#pragma once
// The single controller requests: screen off and on, clear the programs, save the display and
// vendor parameters, set the clock, lock, unlock, change the lock password, send a control text,
// and the reads of the two brightness values and the timed on/off schedule. Each sends one
// request over the link of the screen (opened by the caller) and answers with a flag or a number;
// several write progress and result texts into status panel 2.

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

class ControllerLink;

class SingleCommands {
public:
    explicit SingleCommands(ControllerLink &link) : m_link(link) {}

    bool ScreenOff(int screen);
    bool ScreenOn(int screen);
    bool ClearPrograms(int screen);
    bool SaveDisplayParams(int screen);
    bool SaveVendorParams(int screen);
    // The time of day from `time`, the date and weekday from `date`.
    bool SetCardTime(int screen, const QTime &time, const QDate &date);
    bool SendControlText(const QString &text, int screen);
    // Passwords and days are refused (false, nothing sent) when they hold "," (or, for the days,
    // "-"): they would add items to the request.
    bool LockCard(int screen, const QString &password, const QString &days);
    bool UnlockCard(int screen, const QString &password);
    bool ChangeLockPassword(int screen, const QString &oldPassword, const QString &newPassword);
    int ReadLevelSmallL(int screen);
    int ReadLevelBigL(int screen);
    // The same reads told apart from silence: nullopt when no complete reply came or its first
    // item holds no whole number after its letter; the value keeps its sign ("L-1," gives -1).
    std::optional<int> ReadLevelSmallLAnswer(int screen);
    std::optional<int> ReadLevelBigLAnswer(int screen);
    // True when a complete reply with code 5021 came; the schedule is then in ReplyText.
    bool ReadOnOffSchedule(int screen);

    // The request data of SetCardTime.
    static QString cardTimeText(const QTime &time, const QDate &date);

private:
    struct Texts {
        const char16_t *progressKey;
        const char16_t *progressDefault;
        int squares;
        const char16_t *okKey = nullptr;
        const char16_t *okDefault = nullptr;
        const char16_t *failKey = nullptr;
        const char16_t *failDefault = nullptr;
    };
    bool change(int screen, const QString &data, int command, const Texts *texts);
    int readLevel(int screen, const QString &data);
    std::optional<int> readLevelAnswer(int screen, const QString &data);
    void status(const char16_t *key, const char16_t *def, int squares = 0);

    ControllerLink &m_link;
};
