#pragma once
// The title area's frame of the property window (FrameTitle1): the scrolling title's text with
// its fonts, sizes, colours and styles, its background and character spacing, and its entry
// effect. The settings are stored in the area's keys at once and the area image follows every
// edit; typed text is written to the title's rich-text file at the end of a burst of keys, on a
// switch to another area, when the frame is hidden and before anything reads the file.

#include "platform/canvas.h"

#include <QFrame>
#include <memory>

class QAction;
class QMenu;
class QTextCharFormat;
class QTextEdit;
class QTimer;

namespace Ui {
class TFrameTitle;
}

class TFrameTitle : public QFrame {
    Q_OBJECT
public:
    explicit TFrameTitle(QWidget *parent = nullptr);
    ~TFrameTitle() override;

    // Fills the frame from the area's keys and title file; writes nothing.
    void LoadTitleArea(const QString &areaSection);
    // Draws the beginning of the title into the area image.
    void DrawTitleArea(const QString &areaSection, WinColor background, const QString &titleFile);

    void CombScrWayChange();
    void Fontselchange();
    void Sizechange();
    void Colorchange();
    void Blodchange();
    void Bblod();
    void Italic();
    void Underline();
    void Edit1Change();
    // Every change of the title text (also called by the main window's hidden button).
    void RichEdtTitleChange();
    void RichEdtTitleKeyDown();
    void RichEdtTitleKeyUp();
    void RichEdtTitleSelectionChange();

    // Writes the title file now when typed text is still held back; does nothing otherwise.
    void saveHeldTitle();
    bool titleSaveHeld() const;

    QTextEdit *titleBox() const;
    // The frame's controls (ui_tframetitle.h): the tree window reads the background list when it
    // draws the title, the language pass selects the entry effect.
    const Ui::TFrameTitle &controls() const;
    // A new title starts without bold, italic and underline: the editor's typing format and the
    // three style buttons are cleared.
    void clearStyle();
    bool titleEdited() const { return TitleEdited; }

    QMenu *PopupMenu1 = nullptr;
    QAction *N2 = nullptr; // cut
    QAction *N3 = nullptr; // copy
    QAction *N4 = nullptr; // paste
    QAction *N5 = nullptr; // delete
    QAction *N6 = nullptr; // select all

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Target {
        QString section;
        QString fileName; // "字幕" + s + p + a + ".rtf"
        QString path;     // project folder + "File" + fileName
    };
    std::optional<Target> preamble() const;
    void formatHandler(const std::function<void(const Target &)> &apply, bool writeSize);
    void styleHandler(int which);
    void applyToSelection(const QTextCharFormat &format);
    void saveTitle(const QString &path);
    // The title as the box holds it, drawn into the area image.
    void drawFromBox(const QString &section);
    // Starts (or restarts) the wait after which the typed title is written.
    void holdSave(const QString &section);
    // The format new text is typed in when the box is empty: the font, size and colour shown.
    void startTyping(int size);
    WinColor backColor() const;
    void followFormat(const QTextCharFormat &format);
    int sizeValue() const;

    // Idle time after the last key before the typed title is written.
    static constexpr int SaveDelayMs = 800;

    bool TitleEdited = false;
    QTimer *m_saveTimer = nullptr;
    QString m_heldSection;       // the area whose title is held back
    const void *m_heldProject = nullptr;
    QString m_heldFolder;
    bool m_loading = false;
    bool m_formatting = false;
    std::unique_ptr<Ui::TFrameTitle> ui;
};
