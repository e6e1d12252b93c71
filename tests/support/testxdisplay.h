#pragma once
// A test's own X display: an Xvfb with openbox on it, for what only a real window manager shows
// (focus, stacking, minimising), with a runtime folder of its own. Both stop when the object goes,
// and with the test program however it ends.

#include "testchild.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

class TestXDisplay {
public:
    enum class Start { Ready, NoXvfb, XvfbFailed, NoManager };

    // Starts the server on a free display, then openbox on it, and waits until openbox runs its
    // start-up command. env() then names the display, the xcb platform and the runtime folder.
    Start start()
    {
        using namespace Qt::Literals::StringLiterals;
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
        if (xvfb.isEmpty())
            return Start::NoXvfb;
        endWithTheTest(m_server);
        m_server.start(xvfb,
                       {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1024x768x24"_s, u"-nolisten"_s, u"tcp"_s});
        if (!m_server.waitForStarted(10000) || !m_server.waitForReadyRead(20000))
            return Start::XvfbFailed;
        m_env.insert(u"DISPLAY"_s, u":"_s + QString::fromLatin1(m_server.readLine().trimmed()));
        m_env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        m_env.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        m_manager.setProcessEnvironment(m_env);
        endWithTheTest(m_manager);
        m_manager.start(QStandardPaths::findExecutable(u"openbox"_s), {u"--startup"_s, u"echo ready"_s});
        if (!m_manager.waitForStarted(10000) || !m_manager.waitForReadyRead(20000))
            return Start::NoManager;
        return Start::Ready;
    }

    QProcessEnvironment &env() { return m_env; }
    // A file in the runtime folder.
    QString runtimeFile(const QString &name) const { return m_runtime.filePath(name); }

    ~TestXDisplay()
    {
        for (QProcess *p : {&m_manager, &m_server}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
        }
    }

private:
    QProcess m_server;
    QProcess m_manager;
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
    QTemporaryDir m_runtime;
};
