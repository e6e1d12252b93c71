#pragma once
// The card model query: one command-1 request "P,D,V,p," for the model name, the memory
// capacity, the firmware version and the hardware type code.

#include <QString>
#include <QStringList>
#include <optional>

class ControllerLink;

class CardModelQuery {
public:
    struct Result {
        bool valid = false;              // a complete reply with code 5001 (ModelValid)
        std::optional<QString> model;    // P
        std::optional<QString> memory;   // D, as received
        std::optional<QString> version;  // V
        std::optional<QString> typeCode; // p
        int modelIndex = -1;             // position of the model in the model list, or its last entry; -1 without P
    };

    // The capacity as shown: from its second character on, followed by its first.
    static QString memoryText(const QString &capacity);

    // ReadCardModel: while `detecting`, writes 9999 as "CardAddress" first and sends once; else up
    // to three sends. Writes "xinghao" and the status panels 2 and 4, and ModelValid.
    static Result ReadCardModel(ControllerLink &link, int screen, bool detecting, const QStringList &modelList);
    // ShowCardModel: the same query without writing "CardAddress"; on success also sets the
    // link's ModelText, VersionText, TypeCodeText and MemoryText (the caller then shows the
    // model window).
    static Result ShowCardModel(ControllerLink &link, int screen, bool detecting, const QStringList &modelList);

private:
    static Result query(ControllerLink &link, int screen, bool detecting, const QStringList &modelList);
};
