// The settings window: the display style, the window's size (one of its scales), the
// calculators' speed and the interface language, each a group of radio buttons bound both ways
// to its shared setting. Its title and texts follow the language as it changes.
#pragma once

#include "core/calculator/Subscription.h"
#include "core/settings/AppSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/Localization.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <vector>

namespace quillet {

class SettingsView : public QDialog {
    Q_OBJECT

public:
    static constexpr int fixedWidth = 420;
    static constexpr int padding = 20;

    SettingsView(DisplaySettings& display, Localization& localization, AppSettings& settings,
                 QWidget* parent = nullptr);

    // In the order of the cases of DisplayStyle, Speed and Language.
    const std::vector<QRadioButton*>& styleButtons() const { return styleButtons_; }
    const std::vector<QRadioButton*>& speedButtons() const { return speedButtons_; }
    const std::vector<QRadioButton*>& languageButtons() const { return languageButtons_; }
    QLabel& styleLabel() const { return *styleLabel_; }
    // One button for each of DisplaySettings::scales, in that order.
    const std::vector<QRadioButton*>& sizeButtons() const { return sizeButtons_; }
    QLabel& sizeLabel() const { return *sizeLabel_; }
    QLabel& speedLabel() const { return *speedLabel_; }
    QLabel& languageLabel() const { return *languageLabel_; }

private:
    void retranslate();
    void showChoices();

    DisplaySettings& display_;
    Localization& localization_;
    AppSettings& settings_;
    QLabel* styleLabel_;
    QLabel* sizeLabel_;
    QLabel* speedLabel_;
    QLabel* languageLabel_;
    QButtonGroup styleGroup_;
    QButtonGroup sizeGroup_;
    QButtonGroup speedGroup_;
    QButtonGroup languageGroup_;
    std::vector<QRadioButton*> styleButtons_;
    std::vector<QRadioButton*> sizeButtons_;
    std::vector<QRadioButton*> speedButtons_;
    std::vector<QRadioButton*> languageButtons_;
    Subscription displayChanges_;
    Subscription languageChanges_;
    Subscription speedChanges_;
};

} // namespace quillet
