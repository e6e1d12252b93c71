#pragma once
// What the sending window wants of the screen settings dialog during a link action: the link
// the user chose, the dialog's flags, the values of the parameter block, and where a read shows
// what it found (the address, colour, size and name, the model, the parameter list, the read
// line and the progress bar). The screen settings dialog implements it; tests give their own.

#include "link/cardqueries.h"
#include "link/screenparams.h"

#include <QString>
#include <QStringList>
#include <optional>

class LinkSettings {
public:
    virtual ~LinkSettings() = default;

    // The serial link is chosen (else the network link).
    virtual bool serialChosen() const = 0;
    // The one-shot request to sleep after the first wait of the next UDP request: returns the
    // flag and clears it.
    virtual bool takeWaitAfterFirstSend() = 0;
    // When the read-parameters command asked for it, sets the baud list to `baudIndex`, clears
    // the request and returns the list's resulting index (-1 for none); otherwise nullopt.
    virtual std::optional<int> syncBaudCombo(int baudIndex) = 0;
    // Re-enables the dialog's parameter controls (after a failed UDP send).
    virtual void unlockParamControls() = 0;
    // The model query asks the any-address 9999 (card detection).
    virtual bool queryAnyAddress() const = 0;
    // The network settings window shows: its own messages report a MAC write.
    virtual bool netSettingsOpen() const = 0;

    // The parameter block's values as the dialog and its network settings window hold them.
    virtual ScreenParamInputs screenParamInputs() const = 0;
    // The model names of the dialog's model list, in order.
    virtual QStringList modelList() const = 0;

    // The line that says how a read or write went.
    virtual void showReadState(const QString &text) = 0;
    // The reply of the parameter list read.
    virtual void paramListRead(const QString &reply) = 0;
    // The model list shows entry `index` (-1: none).
    virtual void selectModel(int index) = 0;
    // The connected card's model name and hardware type code, as a model query read them.
    virtual void setCardModel(const QString &model) = 0;
    virtual void setCardType(const QString &typeCode) = 0;
    // The card address list shows entry `index` (address - 1).
    virtual void addressRead(int index) = 0;
    // The size, name and colour a basic read found (each when the card reported it).
    virtual void basicParamsRead(const CardQueries::BasicParams &params) = 0;
    // The progress bar runs to its end and starts over (a MAC write is through).
    virtual void progressDone() = 0;
};
