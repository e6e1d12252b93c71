#pragma once
// A program a test runs beside it (a child process), which never outlives the test: the object
// kills it and waits for it on every way out of its scope, a failed assertion included, and the
// system kills it when the test program itself goes (killed at a timeout, crashed), where no
// destructor runs. A child that prints "step <what>" lines as it goes is waited for stage by stage:
// the budget starts again at every line, so a run slowed down by a loaded machine is told from one
// that stopped, and the stage it stopped after is known.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

// Has the system kill the process started by `process` when the test program ends.
inline void endWithTheTest(QProcess &process)
{
    process.setChildProcessModifier([parent = getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) // the test ended before the line above
            ::_exit(1);
    });
}

class TestChild {
public:
    explicit TestChild(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(env);
        endWithTheTest(m_process);
    }
    ~TestChild()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(60000);
        }
    }
    TestChild(const TestChild &) = delete;
    TestChild &operator=(const TestChild &) = delete;

    bool start(const QString &program, const QStringList &args, int budgetMs)
    {
        m_process.start(program, args);
        return m_process.waitForStarted(budgetMs);
    }

    // The child's next line that is not a progress line; none when it printed nothing for
    // `stageMs` or ended first.
    std::optional<QByteArray> report(int stageMs)
    {
        for (;;) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (!takeStep(line))
                    return line;
            }
            if (!m_process.waitForReadyRead(stageMs))
                return std::nullopt;
        }
    }

    // Waits for the child's end, each line it prints starting the budget again; false when it
    // printed nothing for `stageMs` and has not ended since.
    bool finish(int stageMs)
    {
        QElapsedTimer quiet;
        quiet.start();
        const auto left = [&] { return int(std::max<qint64>(0, stageMs - quiet.elapsed())); };
        for (;;) {
            while (m_process.canReadLine())
                takeStep(m_process.readLine().trimmed());
            if (m_process.state() == QProcess::NotRunning)
                return true;
            if (m_process.waitForReadyRead(left())) {
                quiet.restart();
                continue;
            }
            // Ended, nothing within the budget, or nothing more to come (its output closed).
            if (m_process.state() != QProcess::NotRunning)
                m_process.waitForFinished(left());
            while (m_process.canReadLine())
                takeStep(m_process.readLine().trimmed());
            return m_process.state() == QProcess::NotRunning;
        }
    }

    QProcess &process() { return m_process; }
    // The last progress line, for a message: where the child was when it stopped.
    std::string lastStep() const { return m_lastStep.isEmpty() ? "(no step yet)" : m_lastStep.toStdString(); }

private:
    bool takeStep(const QByteArray &line)
    {
        if (!line.startsWith("step "))
            return false;
        m_lastStep = line;
        return true;
    }

    QProcess m_process;
    QByteArray m_lastStep;
};
