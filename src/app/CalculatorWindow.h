// The main window: borderless and translucent, exactly the size of the calculator photo, with
// its own window buttons. Closing it ends the application.
#pragma once

#include "app/SettingsView.h"
#include "app/StandardMenus.h"
#include "app/WindowContainerView.h"
#include "core/DisplaySettings.h"
#include "core/Localization.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

namespace quillet {

class CalculatorWindow : public QMainWindow {
    Q_OBJECT

public:
    // Takes the calculator content, which covers the whole window.
    CalculatorWindow(QWidget* content, DisplaySettings& display, Localization& localization,
                     QWidget* parent = nullptr);

    WindowContainerView& container() const { return *container_; }
    // Only where the platform shows the menu bar outside the window; absent elsewhere.
    StandardMenus* standardMenus() const { return standardMenus_; }
    // Absent until the settings window is first opened.
    SettingsView* settingsView() const { return settings_; }

    // Centres the window on its screen, shows it and brings it to the front.
    void present();

public slots:
    // Restores the window when it is minimised and brings it to the front.
    void bringToFront();
    // Opens the settings window, or brings it to the front when it is open.
    void showSettings();
    // The calculator's context menu at a global position: the model, the settings and quitting,
    // which have no other place where the platform shows no menu bar.
    void showContextMenu(const QPoint& globalPosition);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DisplaySettings& display_;
    Localization& localization_;
    WindowContainerView* container_;
    StandardMenus* standardMenus_ = nullptr;
    QPointer<SettingsView> settings_;
};

} // namespace quillet
