#include "screen/arearules.h"

#include "link/fieldranges.h"

#include <algorithm>
#include <optional>

namespace AreaRules {

namespace {

// Lower bound first: an empty range gives the lower bound.
int clampLow(int c, int lo, int hi)
{
    if (c < lo)
        return lo;
    if (c > hi)
        return hi;
    return c;
}

struct Box {
    int L, T, W, H;
};

void moveRule(Box &b, int dx, int dy, const Screen &s)
{
    const int B = s.borderShown ? s.border : 0;
    b.L = clampLow(b.L + dx, B, s.width - b.W - B);
    b.T = clampLow(b.T + dy, B, s.height - b.H - B);
}

void leftGeneral(Box &b, int dx, const Screen &s)
{
    const int B = s.border;
    if (s.borderShown) {
        if (dx < B)
            dx = clampLow(b.L + dx, B, s.width - b.W) - b.L;
        else
            dx = std::min(dx, b.W - 10 - B);
        b.W -= dx;
        b.L += dx;
        // Made even by one more pixel leftwards, never over the border.
        if (b.W % 2 != 0 && b.L > B) {
            b.W += 1;
            b.L -= 1;
        }
    } else {
        if (dx < 0)
            dx = clampLow(b.L + dx, 0, s.width - b.W) - b.L;
        else
            dx = std::min(dx, b.W - 10);
        b.W -= dx;
        b.L += dx;
        // Made even by one more pixel leftwards; at the screen's edge it stays odd, so the
        // right edge, which the mouse does not hold, stays where it is.
        if (b.W % 2 != 0 && b.L != 0) {
            b.W += 1;
            b.L -= 1;
        }
        b.W = std::min(b.W, s.width);
    }
    if (b.W < 10)
        b.W = 11;
}

void rightGeneral(Box &b, int dx, int startWidth, const Screen &s)
{
    const int B = s.border;
    b.W = startWidth + dx;
    const int room = s.borderShown ? s.width - b.L - B : s.width - b.L;
    if (s.borderShown) {
        if (b.W <= B)
            b.W = B;
        else if (b.W > room)
            b.W = room;
    } else {
        if (b.W <= 10)
            b.W = 10;
        else if (b.W > room)
            b.W = room;
    }
    // Made even where the room allows: an area reaches the edge even from an odd left.
    if (b.W % 2 != 0 && b.W < room)
        b.W += 1;
    if (b.W < 10)
        b.W = 11;
}

void topGeneral(Box &b, int dy, const Screen &s)
{
    const int B = s.border;
    if (s.borderShown) {
        if (dy < B) {
            int c = b.T + dy;
            if (c < B)
                c = B; // up to the border's inner edge
            else if (c > s.height - b.H - B)
                c = s.height - b.H - B;
            dy = c - b.T;
        } else {
            dy = std::min(dy, b.H - 10);
        }
    } else {
        if (dy < 0)
            dy = clampLow(b.T + dy, 0, s.height - b.H) - b.T;
        else
            dy = std::min(dy, b.H - 10);
    }
    b.H -= dy;
    b.T += dy;
    if (b.H < 10)
        b.H = 11;
}

void bottomGeneral(Box &b, int dy, int startHeight, const Screen &s)
{
    const int B = s.border;
    b.H = startHeight + dy;
    if (s.borderShown) {
        if (b.H <= B)
            b.H = B;
        else if (b.H > s.height - b.T - B)
            b.H = s.height - b.T - B;
    } else {
        if (b.H <= 10)
            b.H = 10;
        else if (b.H > s.height - b.T)
            b.H = s.height - b.T;
    }
    if (b.H < 10)
        b.H = 11;
}

// After a dial rule: an odd grabbed size grows both sides by one (moving back the left and top
// rules' corner) where the grown dial stays on the screen and off the border, and neither side
// stays below 10.
void dialEven(Box &b, bool grabbedWidth, bool movesCorner, const Screen &s)
{
    if ((grabbedWidth ? b.W : b.H) % 2 != 0) {
        const int back = movesCorner ? 1 : 0;
        const Box grown{b.L - back, b.T - back, b.W + 1, b.H + 1};
        const int B = s.borderShown ? s.border : 0;
        if (grown.L >= B && grown.T >= B && grown.L + grown.W <= s.width - B && grown.T + grown.H <= s.height - B)
            b = grown;
    }
    if (b.W <= 10)
        b.W = 10;
    if (b.H <= 10)
        b.H = 10;
}

void leftDial(Box &b, int dx, const Screen &s)
{
    const int B = s.border;
    const int bottom = b.T + b.H, right = b.L + b.W;
    if (s.borderShown) {
        if (dx < B)
            dx = clampLow(b.L + dx, B, s.width - b.W) - b.L;
        else
            dx = std::min(dx, b.W - 10 - B);
    } else {
        if (dx < 0)
            dx = clampLow(b.L + dx, 0, s.width - b.W) - b.L;
        else
            dx = std::min(dx, b.W - 10);
    }
    b.W -= dx;
    b.L += dx;
    b.H -= dx;
    b.T += dx;
    if (s.borderShown && b.T < B) {
        b.T = B;
        b.H = bottom - b.T;
        b.W = b.H;
        b.L = right - b.W;
    } else if (!s.borderShown && b.T <= 0) {
        b.T = 0;
        b.H = bottom;
        b.W = b.H;
        b.L = right - b.W;
    }
    dialEven(b, true, true, s);
}

void rightDial(Box &b, int dx, QSize start, const Screen &s)
{
    const int B = s.border;
    b.W = start.width() + dx;
    b.H = start.height() + dx;
    if (s.borderShown) {
        if (b.T + b.H > s.height - B)
            b.W = b.H = s.height - B - b.T;
        if (b.W <= B)
            b.W = B;
        else if (b.W > s.width - b.L - B)
            b.W = s.width - b.L - B;
    } else {
        if (b.T + b.H > s.height)
            b.W = b.H = s.height - b.T;
        if (b.W <= 10)
            b.W = 10;
        else if (b.W > s.width - b.L)
            b.W = b.H = s.width - b.L;
    }
    dialEven(b, true, false, s);
}

void topDial(Box &b, int dy, const Screen &s)
{
    const int B = s.border;
    const int bottom = b.T + b.H, right = b.L + b.W;
    if (s.borderShown) {
        if (dy < B)
            dy = clampLow(b.T + dy, B, s.height - b.H - B) - b.T;
        else
            dy = std::min(dy, b.H - 10);
    } else {
        if (dy <= 0)
            dy = clampLow(b.T + dy, 0, s.height - b.H) - b.T;
        else
            dy = std::min(dy, b.H - 10);
    }
    b.H -= dy;
    b.T += dy;
    b.W -= dy;
    b.L += dy;
    if (s.borderShown && b.L < B) {
        b.W = right - B;
        b.H = b.W;
        b.L = right - b.W;
        b.T = bottom - b.H;
    } else if (!s.borderShown && b.L <= 0) {
        b.W = right;
        b.H = b.W;
        b.L = 0;
        b.T = bottom - b.H;
    }
    dialEven(b, false, true, s);
}

void bottomDial(Box &b, int dy, QSize start, const Screen &s)
{
    const int B = s.border;
    b.H = start.height() + dy;
    b.W = start.width() + dy;
    if (s.borderShown) {
        if (b.L + b.W > s.width - B)
            b.W = b.H = s.width - B - b.L;
        if (b.H <= B)
            b.H = B;
        else if (b.H > s.height - b.T - B)
            b.H = b.W = s.height - b.T - B;
    } else {
        if (b.L + b.W > s.width)
            b.W = b.H = s.width - b.L;
        if (b.H <= 10)
            b.H = 10;
        else if (b.H > s.height - b.T)
            b.H = b.W = s.height - b.T;
    }
    dialEven(b, false, false, s);
}

} // namespace

int edgesAt(int x, int y, int w, int h)
{
    int edges = 0;
    if (y < 5)
        edges |= Top;
    else if (y >= h - 5)
        edges |= Bottom;
    if (x < 5)
        edges |= Left;
    else if (x >= w - 5)
        edges |= Right;
    return edges;
}

Qt::CursorShape cursorFor(int edges)
{
    const bool vertical = edges & (Top | Bottom);
    const bool horizontal = edges & (Left | Right);
    if (vertical && !horizontal)
        return Qt::SizeVerCursor;
    if (horizontal && !vertical)
        return Qt::SizeHorCursor;
    if (edges == (Top | Left) || edges == (Bottom | Right))
        return Qt::SizeFDiagCursor;
    if (edges == (Top | Right) || edges == (Bottom | Left))
        return Qt::SizeBDiagCursor;
    return Qt::SizeAllCursor;
}

DragStep dragStep(int type, const QRect &area, int edges, QSize start, int dx, int dy, const Screen &screen)
{
    Box b{area.left(), area.top(), area.width(), area.height()};
    DragStep step;
    const bool dial = type == 7;
    if (edges == 0) {
        moveRule(b, dx, dy, screen);
        step.edits |= EditX | EditY;
    }
    if ((edges & Left) && b.W >= 10) {
        dial ? leftDial(b, dx, screen) : leftGeneral(b, dx, screen);
        step.edits |= EditX | EditWidth;
    } else if ((edges & Right) && b.W >= 10) {
        dial ? rightDial(b, dx, start, screen) : rightGeneral(b, dx, start.width(), screen);
        step.edits |= EditWidth;
    }
    if ((edges & Top) && b.H >= 10) {
        dial ? topDial(b, dy, screen) : topGeneral(b, dy, screen);
        step.edits |= EditY | EditHeight;
    } else if ((edges & Bottom) && b.H >= 10) {
        dial ? bottomDial(b, dy, start, screen) : bottomGeneral(b, dy, start.height(), screen);
        step.edits |= EditHeight;
    }
    if (dial)
        step.edits = EditX | EditY | EditWidth | EditHeight;
    step.rect = QRect(b.L, b.T, b.W, b.H);
    return step;
}

int align(Direction direction, const QRect &area, const QList<QRect> &others, int screenWidth, int screenHeight)
{
    const int L = area.left(), T = area.top(), W = area.width(), H = area.height();
    // Spans overlap when an edge lies strictly inside the other span or the other lies within.
    const auto overlap = [](int a, int aw, int b, int bw) {
        return (b < a && a < b + bw) || (b >= a && a + aw >= b + bw) || (b < a + aw && a + aw < b + bw);
    };
    switch (direction) {
    case Direction::Up: {
        int value = 0;
        for (const QRect &o : others)
            if (overlap(L, W, o.left(), o.width()) && o.top() + o.height() < T && o.top() + o.height() > value)
                value = o.top() + o.height();
        return value;
    }
    case Direction::Down: {
        int y = screenHeight;
        for (const QRect &o : others)
            if (overlap(L, W, o.left(), o.width()) && o.top() > T + H && o.top() < y)
                y = o.top();
        return y - H;
    }
    case Direction::Left: {
        int value = 0;
        for (const QRect &o : others)
            if (overlap(T, H, o.top(), o.height()) && o.left() + o.width() < L && o.left() + o.width() > value)
                value = o.left() + o.width();
        return value;
    }
    case Direction::Right: {
        int x = screenWidth;
        for (const QRect &o : others)
            if (overlap(T, H, o.top(), o.height()) && o.left() > L + W && o.left() < x)
                x = o.left();
        return x - W;
    }
    }
    return 0;
}

} // namespace AreaRules

namespace AreaRules {

namespace {

// A whole number typed into a location edit, held to what an area's place and size can be
// (a run of digits too long for any integer is as far out as that); nullopt for other text.
std::optional<int> placeNumber(const QString &text)
{
    const qint64 far = FieldRanges::AreaPlace.max;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok)
        return int(std::clamp(value, -far, far));
    const bool negative = text.startsWith(u'-');
    const QStringView digits = QStringView(text).sliced(negative ? 1 : 0);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return int(negative ? -far : far);
}

} // namespace

LocationResult applyLocation(const LocationInput &in)
{
    LocationResult r;
    r.width = in.width;
    r.height = in.height;
    r.x = in.x;
    r.y = in.y;
    QString *edits[] = {&r.width, &r.height, &r.x, &r.y};
    for (QString *edit : edits)
        if (edit->isEmpty()) {
            *edit = QStringLiteral("0");
            r.status = LocationResult::Status::EmptyEdit;
            return r;
        }
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> value = placeNumber(*edits[i]);
        if (!value) {
            r.status = LocationResult::Status::NotANumber;
            return r;
        }
        values[i] = *value;
    }
    int &w = values[0], &h = values[1], &x = values[2], &y = values[3];
    // A size is never below 0; what is left below 0 is a position, which the rules below move.
    w = std::max(w, 0);
    h = std::max(h, 0);
    const int SW = in.screen.width(), SH = in.screen.height();
    // An image wholly past the edge (a screen made smaller) leaves no room: the size is then cut
    // to the screen's and the position below brings the area back onto it, never a size below 0.
    if (w + in.image.left() > SW)
        w = SW - in.image.left() > 0 ? SW - in.image.left() : std::min(w, SW);
    // The height is cut to the room below the image's top, never a row past the edge.
    if (h + in.image.top() > SH)
        h = SH - in.image.top() > 0 ? SH - in.image.top() : std::min(h, SH);
    // The position is clamped with the size being applied, so the new rectangle stays inside.
    if (x < 0)
        x = 1;
    else if (x + w > SW)
        x = SW - w;
    if (y < 0)
        y = 1;
    else if (y + h > SH)
        y = SH - h;
    r.width = QString::number(w);
    r.height = QString::number(h);
    r.x = QString::number(x);
    r.y = QString::number(y);
    r.rect = QRect(x, y, w, h);
    return r;
}

} // namespace AreaRules

#include "model/layerlist.h"

namespace AreaRules {

QString layerToFront(const QString &line, int a)
{
    QStringList entries = LayerList::split(line);
    const QString entry = QString::number(a);
    const qsizetype at = entries.indexOf(entry);
    if (at >= 0)
        entries.removeAt(at);
    entries.insert(0, entry);
    return LayerList::join(entries);
}

} // namespace AreaRules
