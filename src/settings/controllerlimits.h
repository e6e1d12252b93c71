#pragma once
// What a controller card can drive: the size, colour, baud rate and scan checks made before a
// screen's parameters are written to a card, and the parts of the controller code file name
// that the card type and the screen's scan choose.

#include <QString>
#include <optional>

namespace ControllerLimits {

struct Inputs {
    QString cardModel; // model name the card reported ("T16KR")
    QString cardType;  // hardware type code ("3851")
    int width = 0;
    int height = 0;
    int color = 1; // 0 single colour, 1 dual colour
    QString baudText;
    int scanLines = 0; // exponents 0..4
    int scanPlay = 0;
};

// The code parts; a check sets only those its card type chooses, the others keep their values.
struct CodeParts {
    QString scanPart;
    QString iPart;
    QString colorPart;
    int scanRows = 0;
};

// The capacity number of a model name: its 2nd and 3rd characters as a number ("T16KR" 16,
// "T128KR" 12); nullopt when they are not two digits.
std::optional<int> capacityNumber(const QString &model);

// Whether a model must be switched on again after its parameters were written.
bool turnsOnAfterWrite(const QString &model);

// The checks in order; the message of the first failure, or nullopt when the screen fits.
std::optional<QString> check(const Inputs &in, CodeParts &parts);

} // namespace ControllerLimits
