#pragma once
// The card information read: the card's version, then its whole parameter list, decoded into
// one caption per label of the card information window, in the current language.

#include <QHash>
#include <QString>
#include <functional>

class ControllerLink;

class CardInfo {
public:
    // The language text of a key, with its built-in default.
    using Texts = std::function<QString(const QString &key, const QString &builtin)>;

    // The built-in texts of the card information captions, by language key.
    static const QHash<QString, QString> &builtinTexts();

    struct Captions {
        // Label objectName -> new caption; a label missing here keeps its caption.
        QHash<QString, QString> labels;
        // False when decoding stopped at a value that is no number where one is read; the
        // labels decoded before it are kept. An item without a closing comma ends the walk
        // without failing it.
        bool ok = true;
    };
    // Decodes a parameter reply (ShowCardInfo).
    static Captions ShowCardInfo(const QString &reply, const Texts &texts);

    struct Result {
        bool shown = false; // true: show the window with these captions
        Captions captions;
    };
    // Asks for the version and the parameter list of `screen` and decodes the reply. On failure
    // status panel 2 shows Read_CardInfo_Fail.
    static Result ReadCardInfo(ControllerLink &link, int screen);
};
