/*
 * Forwards each request to the program's globals at the moment of the call and stores nothing
 * itself. Both selection methods count from 1 and give 0 when there is no tree or no current item.
 * Status texts go through StatusPacer, so they may appear late while it is pacing.
 */
#include "app/mainlinkshell.h"

#include "app/statuspacer.h"
#include "app/tmainform.h"
#include "link/sendtoallstate.h"
#include "model/ttreevform.h"

#include <QTreeWidget>

IniFile *MainLinkShell::projectIni()
{
    return openProject().ProjectIni.get();
}

int MainLinkShell::selectedScreen() const
{
    if (!TreeVForm || !TreeVForm->TreeView1)
        return 0;
    const QTreeWidgetItem *node = TreeVForm->TreeView1->currentItem();
    if (!node)
        return 0;
    // Climbs to the top-level item: with the third child of the second top-level item selected,
    // this gives 2 and selectedNodeIndex gives 3.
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
    StatusPacer::main().set(panel, text);
}

QString MainLinkShell::languageText(const QString &key, const QString &builtin) const
{
    if (!MainForm)
        return builtin;
    // Each entry pairs a key with a pointer to a member of the language texts; an unknown key
    // falls through to builtin.
    for (const LanguageTexts::Entry &e : LanguageTexts::entries())
        if (key.compare(QString::fromUtf16(e.key), Qt::CaseInsensitive) == 0)
            return languageTexts().*(e.member);
    return builtin;
}

QString MainLinkShell::caption() const
{
    return languageInUse().Caption;
}

bool MainLinkShell::sendToAllRunning() const
{
    return MainForm && sendToAllState().SendToAllRunning;
}

MainLinkShell &MainLinkShell::instance()
{
    static MainLinkShell shell;
    return shell;
}
