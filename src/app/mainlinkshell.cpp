#include "app/mainlinkshell.h"

#include "app/tmainform.h"
#include "model/ttreevform.h"

#include <QTreeWidget>

IniFile *MainLinkShell::projectIni()
{
    return MainForm ? MainForm->ProjectIni.get() : nullptr;
}

int MainLinkShell::selectedScreen() const
{
    if (!TreeVForm || !TreeVForm->TreeView1)
        return 0;
    const QTreeWidgetItem *node = TreeVForm->TreeView1->currentItem();
    if (!node)
        return 0;
    while (node->parent())
        node = node->parent();
    return TreeVForm->TreeView1->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(node)) + 1;
}

int MainLinkShell::selectedNodeIndex() const
{
    if (!TreeVForm || !TreeVForm->TreeView1)
        return 0;
    QTreeWidgetItem *node = TreeVForm->TreeView1->currentItem();
    if (!node)
        return 0;
    if (QTreeWidgetItem *parent = node->parent())
        return parent->indexOfChild(node) + 1;
    return TreeVForm->TreeView1->indexOfTopLevelItem(node) + 1;
}

void MainLinkShell::setStatusText(int panel, const QString &text)
{
    if (MainForm)
        MainForm->setStatusText(panel, text);
}

QString MainLinkShell::languageText(const QString &key, const QString &builtin) const
{
    if (!MainForm)
        return builtin;
    for (const LanguageTexts::Entry &e : LanguageTexts::entries())
        if (key.compare(QString::fromUtf16(e.key), Qt::CaseInsensitive) == 0)
            return static_cast<const LanguageTexts &>(*MainForm).*(e.member);
    return builtin;
}

QString MainLinkShell::caption() const
{
    return MainForm ? MainForm->windowTitle() : QString();
}

bool MainLinkShell::sendToAllRunning() const
{
    return MainForm && MainForm->SendToAllRunning;
}

MainLinkShell &MainLinkShell::instance()
{
    static MainLinkShell shell;
    return shell;
}
