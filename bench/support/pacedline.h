#pragma once
// The paced serial line of the send harnesses: a line at `baud` between the program's
// pseudo-terminal and the card's. Each block written arrives when its last byte would have
// crossed the line, one direction at a time busy like a real line. It counts the bytes each way,
// the card's own time between a request and its reply, and the gaps the program leaves between a
// reply handed to it and its next bytes.

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

class PacedLine {
public:
    using Clock = std::chrono::steady_clock;

    PacedLine(const QString &cardPty, int baud) : m_baud(baud)
    {
        char name[256] = {};
        ::openpty(&m_programMaster, &m_programSlave, name, nullptr, nullptr);
        setRaw(m_programSlave);
        programDevice = QString::fromLocal8Bit(name);
        m_card = ::open(cardPty.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        setRaw(m_card);
        ::fcntl(m_programMaster, F_SETFL, ::fcntl(m_programMaster, F_GETFL) | O_NONBLOCK);
        m_thread = std::thread([this] { loop(); });
    }
    ~PacedLine()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_card);
        ::close(m_programSlave);
        ::close(m_programMaster);
    }
    PacedLine(const PacedLine &) = delete;
    PacedLine &operator=(const PacedLine &) = delete;

    // Forgets what the line counted, for the next run.
    void reset()
    {
        std::lock_guard g(lock);
        up = down = 0;
        cardMs = 0;
        any = false;
        gaps.clear();
        sent.reset();
        m_replied = false;
    }

    static double msSince(Clock::time_point t0, Clock::time_point t1)
    {
        return std::chrono::duration<double, std::milli>(t1 - t0).count();
    }

    QString programDevice;
    std::mutex lock;                   // held while reading what follows
    qint64 up = 0, down = 0;           // bytes each way
    double cardMs = 0;                 // the card's own time between a request and its reply
    Clock::time_point firstByte{};     // the first byte the program wrote
    Clock::time_point lastDelivered{}; // the last reply's last byte handed to the program
    bool any = false;                  // whether the program wrote anything
    struct Gap {
        double ms;
        QByteArray head; // the first bytes the program wrote after it
    };
    QList<Gap> gaps;                                  // from a reply handed to the program to its next bytes
    QCryptographicHash sent{QCryptographicHash::Md5}; // every byte the program wrote

private:
    struct Pending {
        Clock::time_point due;
        QByteArray bytes;
    };

    static void setRaw(int fd)
    {
        termios tio{};
        ::tcgetattr(fd, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
    }

    void loop()
    {
        std::deque<Pending> toCard, toProgram;
        Clock::time_point lineFree[2] = {Clock::now(), Clock::now()};
        Clock::time_point deliveredToCard{};
        bool awaitingCard = false;
        char buf[4096];
        while (!m_stop) {
            const auto now = Clock::now();
            auto deliver = [&](std::deque<Pending> &q, int fd) {
                while (!q.empty() && q.front().due <= now) {
                    ::write(fd, q.front().bytes.constData(), size_t(q.front().bytes.size()));
                    q.pop_front();
                    if (fd == m_card) {
                        deliveredToCard = Clock::now();
                        awaitingCard = true;
                    } else {
                        std::lock_guard g(lock);
                        lastDelivered = Clock::now();
                        m_replied = true;
                    }
                }
            };
            deliver(toCard, m_card);
            deliver(toProgram, m_programMaster);
            int timeout = 5;
            for (auto *q : {&toCard, &toProgram})
                if (!q->empty())
                    timeout = std::min<int>(
                        timeout, int(std::max<qint64>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                             q->front().due - Clock::now())
                                                             .count())));
            pollfd fds[2] = {{m_programMaster, POLLIN, 0}, {m_card, POLLIN, 0}};
            ::poll(fds, 2, timeout);
            const auto perByte = std::chrono::nanoseconds(qint64(10e9 / m_baud));
            if (fds[0].revents & POLLIN) {
                const ssize_t n = ::read(m_programMaster, buf, sizeof buf);
                if (n > 0) {
                    const auto t = Clock::now();
                    std::lock_guard g(lock);
                    if (!any) {
                        firstByte = t;
                        any = true;
                    } else if (m_replied) {
                        gaps.append({msSince(lastDelivered, t), QByteArray(buf, int(std::min<ssize_t>(n, 20)))});
                    }
                    m_replied = false;
                    up += n;
                    sent.addData(QByteArrayView(buf, n));
                    lineFree[0] = std::max(t, lineFree[0]) + perByte * n;
                    toCard.push_back({lineFree[0], QByteArray(buf, n)});
                }
            }
            if (fds[1].revents & POLLIN) {
                const ssize_t n = ::read(m_card, buf, sizeof buf);
                if (n > 0) {
                    const auto t = Clock::now();
                    std::lock_guard g(lock);
                    if (awaitingCard) {
                        cardMs += msSince(deliveredToCard, t);
                        awaitingCard = false;
                    }
                    down += n;
                    lineFree[1] = std::max(t, lineFree[1]) + perByte * n;
                    toProgram.push_back({lineFree[1], QByteArray(buf, n)});
                }
            }
        }
    }

    int m_baud;
    int m_programMaster = -1, m_programSlave = -1, m_card = -1;
    bool m_replied = false; // a reply was handed to the program since its last bytes
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
