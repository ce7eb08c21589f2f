// The "About Quillet" window: the version and licence, the folders the program reads ROM files
// and photographs from, where programs and settings are kept, and the Qt version it runs on. Its
// texts follow the language as it changes; the folders can be selected and copied.
#pragma once

#include "core/calculator/Subscription.h"

#include <QDialog>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace quillet {

class Localization;

class AboutWindow : public QDialog {
    Q_OBJECT

public:
    struct Facts {
        std::string version;
        // An SPDX expression; shown by its name.
        std::string licence;
        // In search order.
        std::vector<std::filesystem::path> resourceFolders;
        std::filesystem::path userFolder;
        std::filesystem::path settingsFile;
        std::string qtVersion;

        friend bool operator==(const Facts&, const Facts&) = default;
    };

    AboutWindow(Facts facts, Localization& localization, QWidget* parent = nullptr);

    // The window's text, as rich text, in the interface language.
    static QString text(const Facts& facts);

    const QLabel& label() const { return *label_; }

private:
    void retranslate();

    Facts facts_;
    QLabel* label_;
    QPushButton* close_;
    Subscription languageChanges_;
};

} // namespace quillet
