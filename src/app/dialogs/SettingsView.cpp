/*
 * Binds four groups of radio buttons to the shared display, speed and language settings. A click's
 * button id is the index of a case or scale, which goes to the setting's setter; change notices
 * come back to showChoices(), which checks the matching buttons. The groups are heard through
 * idClicked, which Qt sends for clicks and not for setChecked(), so the two directions do not set
 * each other off. A language change also runs retranslate(), which renews the texts and then fits
 * the window's height to them.
 */
#include "app/dialogs/SettingsView.h"

#include "core/text/Strings.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace quillet {

namespace {

// One radio button per case, stacked under each other; the button's id in the group is the
// case's index.
template <typename E>
std::vector<QRadioButton*> addChoices(QButtonGroup& group, QVBoxLayout& column, QWidget* owner) {
    std::vector<QRadioButton*> buttons;
    for (std::size_t i = 0; i < allCases<E>.size(); ++i) {
        auto* button = new QRadioButton(owner);
        // The id is given explicitly because the click handlers use it as an index; QButtonGroup
        // would otherwise hand out negative ids, from -2 downwards.
        group.addButton(button, static_cast<int>(i));
        column.addWidget(button);
        buttons.push_back(button);
    }
    return buttons;
}

// The way back from a setting to its button: the value's place in allCases is the button's id. A
// value that is not in allCases gives -1, which is no button's id, so showChoices() relies on the
// settings holding listed cases.
template <typename E>
int indexOf(E value) {
    for (std::size_t i = 0; i < allCases<E>.size(); ++i) {
        if (allCases<E>[i] == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

SettingsView::SettingsView(DisplaySettings& display, Localization& localization,
                           AppSettings& settings, QWidget* parent)
    : QDialog(parent), display_(display), localization_(localization), settings_(settings),
      styleLabel_(new QLabel(this)), sizeLabel_(new QLabel(this)), speedLabel_(new QLabel(this)),
      languageLabel_(new QLabel(this)) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(padding, padding, padding, padding);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);

    auto* styles = new QVBoxLayout;
    styleButtons_ = addChoices<DisplayStyle>(styleGroup_, *styles, this);
    form->addRow(styleLabel_, styles);
    // Radio buttons like the other choices, not a drop-down list: an X server without a
    // compositor shows a popup that lies wholly inside this window as a black box.
    auto* sizes = new QVBoxLayout;
    // The scales are an array of values rather than the cases of a type, so this loop does for
    // them what addChoices() does for the others. The order must stay that of the array, as button
    // 2 sets scales[2].
    for (std::size_t i = 0; i < DisplaySettings::scales.size(); ++i) {
        auto* button = new QRadioButton(this);
        sizeGroup_.addButton(button, static_cast<int>(i));
        sizes->addWidget(button);
        sizeButtons_.push_back(button);
    }
    form->addRow(sizeLabel_, sizes);
    auto* speeds = new QVBoxLayout;
    speedButtons_ = addChoices<Speed>(speedGroup_, *speeds, this);
    form->addRow(speedLabel_, speeds);
    auto* languages = new QVBoxLayout;
    languageButtons_ = addChoices<Language>(languageGroup_, *languages, this);
    form->addRow(languageLabel_, languages);

    connect(&styleGroup_, &QButtonGroup::idClicked, this, [this](int index) {
        display_.setStyle(allCases<DisplayStyle>[static_cast<std::size_t>(index)]);
    });
    connect(&sizeGroup_, &QButtonGroup::idClicked, this, [this](int index) {
        display_.setScale(DisplaySettings::scales[static_cast<std::size_t>(index)]);
    });
    connect(&speedGroup_, &QButtonGroup::idClicked, this, [this](int index) {
        settings_.setSpeed(allCases<Speed>[static_cast<std::size_t>(index)]);
    });
    connect(&languageGroup_, &QButtonGroup::idClicked, this, [this](int index) {
        localization_.setLanguage(allCases<Language>[static_cast<std::size_t>(index)]);
    });
    // These keep the buttons in step with changes made outside this window. The subscriptions are
    // the last members declared and so the first destroyed, before the button groups that their
    // callbacks reach.
    displayChanges_ = display_.changes().subscribe([this] { showChoices(); });
    speedChanges_ = settings_.speedChanges().subscribe([this] { showChoices(); });
    languageChanges_ = localization_.changes().subscribe([this] {
        showChoices();
        retranslate();
    });

    // The first fill. The buttons and labels were made without texts, and the window has no fixed
    // size until retranslate() has run.
    showChoices();
    retranslate();
}

// Texts are set here alone, so that the first showing and a later change of language take the same
// path. Index i pairs a button with its case or scale because the button lists were filled in that
// order.
void SettingsView::retranslate() {
    setWindowTitle(QString::fromStdString(translated(Strings::settingsTitle)));
    styleLabel_->setText(QString::fromStdString(translated(Strings::displayStyle)));
    sizeLabel_->setText(QString::fromStdString(translated(Strings::windowSize)));
    speedLabel_->setText(QString::fromStdString(translated(Strings::speed)));
    languageLabel_->setText(QString::fromStdString(translated(Strings::languageMenu)));
    for (std::size_t i = 0; i < sizeButtons_.size(); ++i) {
        sizeButtons_[i]->setText(
            QString::fromStdString(Strings::percentage(DisplaySettings::scales[i])));
    }
    for (std::size_t i = 0; i < styleButtons_.size(); ++i) {
        styleButtons_[i]->setText(QString::fromStdString(Strings::name(allCases<DisplayStyle>[i])));
    }
    for (std::size_t i = 0; i < speedButtons_.size(); ++i) {
        speedButtons_[i]->setText(QString::fromStdString(Strings::name(allCases<Speed>[i])));
    }
    for (std::size_t i = 0; i < languageButtons_.size(); ++i) {
        languageButtons_[i]->setText(QString::fromStdString(Strings::name(allCases<Language>[i])));
    }
    // The width is fixed; the height follows the texts of this language.
    setFixedWidth(fixedWidth);
    // Measured once the texts are in, as they decide the height. If an item's height depends on
    // its width, the layout is asked for the height at the fixed width; otherwise its size hint
    // will do.
    const QLayout& form = *layout();
    setFixedHeight(form.hasHeightForWidth() ? form.totalHeightForWidth(fixedWidth)
                                            : form.totalSizeHint().height());
}

// Sets all four groups whichever setting changed. Checking a button that is already checked
// changes nothing, and checking another one unchecks the rest of its exclusive group.
void SettingsView::showChoices() {
    styleGroup_.button(indexOf(display_.style()))->setChecked(true);
    const auto& scales = DisplaySettings::scales;
    // A scale found at the third place gives id 2. One that is not among the scales checks the
    // first button, while the setting itself keeps its value.
    const auto shown = std::ranges::find(scales, display_.scale());
    sizeGroup_.button(shown == scales.end() ? 0 : static_cast<int>(shown - scales.begin()))
        ->setChecked(true);
    speedGroup_.button(indexOf(settings_.speed()))->setChecked(true);
    languageGroup_.button(indexOf(localization_.language()))->setChecked(true);
}

} // namespace quillet
