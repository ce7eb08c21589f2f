// Qt's own texts - the file dialog's labels and columns, the edit menu of text fields, key names
// in shortcuts - in the interface language: Qt's German translation is installed exactly while
// the interface is German.
#pragma once

#include "core/calculator/Subscription.h"

#include <QTranslator>

namespace quillet {

class Localization;

class QtTranslations {
public:
    explicit QtTranslations(Localization& localization);
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // False where Qt's German translation is not installed; Qt then speaks English.
    bool hasGerman() const { return hasGerman_; }

private:
    void follow();

    Localization& localization_;
    QTranslator german_;
    bool hasGerman_ = false;
    bool installed_ = false;
    Subscription languageChanges_;
};

} // namespace quillet
