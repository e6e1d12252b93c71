#pragma once
// The text-and-picture area's frame of the property window (FrameText1): the page list of the
// selected area, the buttons that add rich-text, picture and table pages, move and delete them,
// and the entry-effect settings of the selected page. Every action reads and writes the project
// file at once.

#include <QFrame>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class TFrameText;
}

class TFrameText : public QFrame {
    Q_OBJECT
public:
    explicit TFrameText(QWidget *parent = nullptr);
    ~TFrameText() override;

    // The page adders: a rich-text, picture or table page appended to the selected area.
    void ToolButTextClick();
    void ToolButImageClick();
    void ToolButTableClick();
    // Double click in the page list: opens the selected page (openPage).
    void TreeVTextDblClick();
    void ToolButUpClick();
    void ToolButDownClick();
    // Deletes the selected page (also the Delete key released in the page list).
    void ToolButDelClick();
    // Selection change in the page list: loads the page's settings and draws it.
    void TreeVTextChange();
    // Any of the five effect controls changed: writes the page's five effect keys.
    void CombScrWayChange();

    // Shows page k's effect keys in the controls (and its background and spacings in the page
    // editor) without writing anything.
    void LoadPageSettings(const QString &areaSection, int k);
    // Draws page k of the area into its area image (placeholder when the file does not exist).
    void DrawPage(const QString &areaSection, const QString &pageFile, int k);

    // Opens page k of the selected area in its editor: a rich-text page in the page editor, a
    // picture page through the picture dialog, a table page in the table editor. The screen
    // window's double click on an area image calls this with the selected page.
    void openPage(int k);

    // The page list and its selected page (1-based; 0 when none).
    QTreeWidget *pageList() const;
    int selectedPage() const;
    // The frame's controls (ui_tframetext.h): the language pass fills the entry effects.
    const Ui::TFrameText &controls() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addPage(int type);
    void movePage(int delta);
    void rebuildList();
    void attachEffectEvents(bool on);

    std::unique_ptr<Ui::TFrameText> ui;
};
