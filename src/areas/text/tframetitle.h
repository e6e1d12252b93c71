#pragma once
// The title area's frame of the property window (FrameTitle1): the scrolling title's text with
// its fonts, sizes, colours and styles, its background and character spacing, and its entry
// effect. Every edit is stored at once: the text in the title's rich-text file, the settings in
// the area's keys; the area image follows.

#include "platform/canvas.h"

#include <QFrame>
#include <memory>

class QAction;
class QMenu;
class QTextCharFormat;
class QTextEdit;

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

    QTextEdit *titleBox() const;
    bool titleEdited() const { return TitleEdited; }

    QMenu *PopupMenu1 = nullptr;
    QAction *N2 = nullptr; // cut
    QAction *N3 = nullptr; // copy
    QAction *N4 = nullptr; // paste
    QAction *N5 = nullptr; // delete
    QAction *N6 = nullptr; // select all

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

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
    WinColor backColor() const;
    void followFormat(const QTextCharFormat &format);
    int sizeValue() const;

    bool TitleEdited = false;
    bool m_loading = false;
    bool m_formatting = false;
    std::unique_ptr<Ui::TFrameTitle> ui;
};
