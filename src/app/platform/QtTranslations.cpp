/*
 * Each language change leads to follow(), which compares the wanted state with installed_ and adds
 * or removes the one translator.
 */
#include "app/platform/QtTranslations.h"

#include "core/settings/Localization.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>

namespace quillet {

QtTranslations::QtTranslations(Localization& localization) : localization_(localization) {
    // If loading fails, hasGerman_ stays false and follow() never installs the empty translator.
    hasGerman_ =
        german_.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    languageChanges_ = localization_.changes().subscribe([this] { follow(); });
    // The interface may already be German before any change is announced.
    follow();
}

QtTranslations::~QtTranslations() {
    if (installed_) {
        QCoreApplication::removeTranslator(&german_);
    }
}

void QtTranslations::follow() {
    const bool german = hasGerman_ && localization_.isGerman();
    // Stopping here keeps the translator from being installed twice.
    if (german == installed_) {
        return;
    }
    installed_ = german;
    if (german) {
        QCoreApplication::installTranslator(&german_);
    } else {
        QCoreApplication::removeTranslator(&german_);
    }
}

} // namespace quillet
