#pragma once
// The screen groups window (群组管理): the groups of the project on the left, its screens with
// check boxes on the right; checking a screen puts it into the selected group. Opened to edit the
// groups (编组) or to send one (组发送), which shows the send button. Every edit goes to the
// project file at once.

#include "platform/lazywindow.h"
#include <QDialog>
#include <functional>
#include <memory>

class IniFile;
class QListWidgetItem;

namespace Ui {
class TManage;
}

class TManage : public QDialog {
    Q_OBJECT
public:
    explicit TManage(QWidget *parent = nullptr);
    ~TManage() override;

    // The main window's send of the screens listed in GroupSendList (NSendAllDataClick).
    std::function<void()> NSendAllData;

    // The handlers, public for the main window and tests.
    void FormShow();
    void TreeView1Change();
    void CheckListBox1Click(int item);
    void bt_addClick();
    void bt_DeleteClick();
    void bt_updateClick();
    void bt_allClick();
    void bt_NowClick();
    void bt_DallClick();
    void bt_sendClick();
    void bt_colseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LockControls();
    void UnlockControls();
    // The selected group (1-based); 0 without one.
    int selectedGroup() const;
    // Sets an item's check mark and whether it can be clicked, without running the click handler.
    void setItem(int screen, bool checked, bool enabled);
    IniFile *ini() const;

    std::unique_ptr<Ui::TManage> ui;
    bool m_filling = false; // the code sets check marks: no click handler
};

extern LazyWindow<TManage> Manage;
