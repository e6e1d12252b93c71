#pragma once
// The property frame FrameCartoon1 of the property window: the animation area's clip (GIF or
// AVI), its frame count, play speed, frame step, inversion and the clip's own size.

#include "areas/clock/clockframes.h"

#include <QFrame>
#include <memory>

namespace Ui {
class TFrameCartoon;
}

class TFrameCartoon : public QFrame {
    Q_OBJECT
public:
    explicit TFrameCartoon(QWidget *parent = nullptr);
    ~TFrameCartoon() override;

    void LoadCartoonArea(const QString &section); // writes nothing
    // Shows the clip's frame count and draws its first frame (or the placeholder).
    void DrawCartoonArea(const QString &section, const QString &path, bool invert);

    void BitOpenCartoonClick();
    void CombCartSpeedChange();
    void CheckBInvertClick();
    void ButUserSizeClick();

    ClockFrames::CartoonFrame values() const;
    // The frame's controls (ui_tframecartoon.h): the tree window and the redraw after a mouse
    // edit read the clip's path and inversion.
    const Ui::TFrameCartoon &controls() const;

private:
    std::unique_ptr<Ui::TFrameCartoon> ui;
    bool m_loading = false;
};
