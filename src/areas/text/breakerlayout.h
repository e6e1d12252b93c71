#pragma once
// The page editor's line layout: the editor shows its text in the lines the page renderer draws,
// breaking every paragraph with the program's one line breaker at the same width and with the
// same character widths, so a line ends on the same character in the editor as on the sign.
// The document's text is never changed; only its display lines are placed. A change breaks only
// the paragraphs it touches again; the ones after it only move. The title box shows its title in
// these lines too: each line is found looking no further than the line's width, however long a
// run without a break point is. Text that looks the same shaped or not is laid out unshaped.

#include <QAbstractTextDocumentLayout>
#include <QList>
#include <QTextBlock>

class FontMetricsProvider;

class BreakerTextLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
public:
    // Breaks at the document's page width less its margins (the renderer's break width); lines
    // are aligned within alignWidth pixels (the area's width), or the break width when it is 0
    // or less.
    explicit BreakerTextLayout(QTextDocument *doc);
    ~BreakerTextLayout() override;

    void setAlignWidth(int width);

    // The display lines of a block as [start, end) positions inside the block, laid out.
    static QList<QPair<int, int>> blockLines(const QTextBlock &block);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void relayout();
    // Plain text (see drawnOneGlyphACharacter) is laid out and drawn without shaping: Qt shapes
    // every run of one script on its own, and mixed Chinese and Latin text is thousands of runs a
    // paragraph, reshaped at every key. The document's font says which it is; returns whether the
    // change [first, last] changed it.
    bool followShaping(const QTextBlock &first, const QTextBlock &last);
    // Lays out the blocks first to last again and places every block from first on.
    void layoutBlocks(const QTextBlock &first, const QTextBlock &last);
    void layoutBlock(const QTextBlock &block, int width, int alignWidth);
    int breakWidth() const;

    int m_alignWidth = 0;
    qreal m_height = 0;
    bool m_layingOut = false;
    FontMetricsProvider *m_metrics = nullptr;
};
