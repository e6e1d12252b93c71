#pragma once
// The page editor (TextPaperForm): the modal window in which a user writes and formats one
// rich-text page of a text-and-picture area, with its background colour and three spacings.
// The opener loads the page file and shows it; saving writes the file and the page's keys and
// redraws the area image.

#include "platform/lazywindow.h"
#include "platform/canvas.h"

#include <QDialog>
#include <optional>
#include <memory>

class QButtonGroup;
class QTextEdit;

namespace Ui {
class TTextPaperForm;
}

class TTextPaperForm : public QDialog {
    Q_OBJECT
public:
    explicit TTextPaperForm(QWidget *parent = nullptr);
    ~TTextPaperForm() override;

    QTextEdit *RichEdit1 = nullptr;

    // The opener's load: clears the text and reads the page file into it when it exists.
    void loadPageFile(const QString &path);
    // The page's background index and two spacings, as the page list loads them.
    void setPageSettings(int backColor, int lineSpace, int scrSpace);
    bool pageModified() const { return PageModified; }

    void ToolButNewClick();
    void ToolButOpenClick();
    void ToolButSaveClick();
    void ToolBBoldClick();
    void ToolBItalicClick();
    void ToolBUnderClick();
    void ToolBLeftClick();
    void ToolBCenterClick();
    void ToolBRightClick();
    void CombFontNameChange();
    void CombFontSizeChange();
    void CombFontColorChange();
    void CombBackColorChange();
    void EditLineSpaceChange();
    void RichEdit1Change();
    void RichEdit1SelectionChange();

protected:
    void showEvent(QShowEvent *event) override;   // FormShow
    void closeEvent(QCloseEvent *event) override; // FormCloseQuery
    void done(int result) override;

private:
    // Writes the page file and its four keys and redraws the page; false when nothing is selected.
    void savePage();
    void startTyping();
    void mirrorSelection(bool full);
    void applyCharFormat(const class QTextCharFormat &format);
    void setAlignment(Qt::Alignment alignment);
    void setBackground(int index);

    // What the format controls show now, so that a change or a cursor move that leaves it as it
    // was touches no control.
    struct Shown {
        FontSpec font;
        int colour = -1; // -1: not shown by a full mirror
        int alignment = -1;
        bool operator==(const Shown &) const = default;
    };
    std::optional<Shown> m_shown;

    bool PageModified = false;
    bool m_closing = false;
    QButtonGroup *m_alignment = nullptr;
    std::unique_ptr<Ui::TTextPaperForm> ui;
};

extern LazyWindow<TTextPaperForm> TextPaperForm;
