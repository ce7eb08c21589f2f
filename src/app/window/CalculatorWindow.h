// The main window: borderless and translucent, exactly the size of the calculator photo at the
// chosen scale, with its own window buttons. Closing it ends the application.
#pragma once

#include "app/dialogs/AboutWindow.h"
#include "app/dialogs/SettingsView.h"
#include "app/keyboard/KeyboardWindow.h"
#include "app/menus/ApplicationActions.h"
#include "app/menus/CalculatorMenus.h"
#include "app/menus/StandardMenus.h"
#include "app/window/WindowContainerView.h"
#include "app/window/WindowPlacement.h"
#include "core/calculator/Subscription.h"
#include "core/settings/AppSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/Localization.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QPoint>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

namespace quillet {

class CalculatorWindow : public QMainWindow {
    Q_OBJECT

public:
    // Takes the calculator content, which covers the whole window.
    CalculatorWindow(QWidget* content, DisplaySettings& display, Localization& localization,
                     AppSettings& settings, QWidget* parent = nullptr);

    WindowContainerView& container() const { return *container_; }
    // Only where the platform shows the menu bar outside the window; absent elsewhere.
    StandardMenus* standardMenus() const { return standardMenus_; }
    // Settings, Keyboard and About open the window's own windows. The same actions stand in the
    // menu bar where there is one, else in the context menu.
    ApplicationActions& applicationActions() const { return *applicationActions_; }
    // Quits the application; its shortcut (Ctrl+Q) works wherever the window has focus.
    QAction& quitAction() const { return applicationActions_->quit(); }
    // Opens the context menu from the keyboard (Menu, Shift+F10, F10).
    QAction& contextMenuAction() const { return *contextMenuKeys_; }
    // Absent until the settings window is first opened.
    SettingsView* settingsView() const { return settings_; }

    // The menus of the context menu, and of the menu bar where there is one.
    void setMenus(CalculatorMenus& menus);
    // What the about window shows; until set, neither it nor the keyboard window opens.
    void setHelpSources(AboutWindow::Facts facts);
    // Absent until first opened.
    KeyboardWindow* keyboardWindow() const { return keyboard_; }
    AboutWindow* aboutWindow() const { return about_; }

    // Puts the window where it was last moved to, kept on a visible screen, or else centres it
    // on its screen; shows it and brings it to the front. From then on every move is stored.
    // Where the compositor places windows, it only shows the window and brings it to the front.
    void present();
    // The platform's rule unless set; set before present().
    void setPlacement(WindowPlacement placement) { placement_ = placement; }
    // Moves a window of the application's beside this one (SidePlacement), where the
    // application places its windows, and beside those of the others that are shown there.
    void placeBeside(QWidget& companion, const std::vector<const QWidget*>& others = {}) const;

public slots:
    // Restores the window when it is minimised and brings it to the front.
    void bringToFront();
    // Opens the settings window, or brings it to the front when it is open.
    void showSettings();
    // Open the keyboard window or the about window, or bring it to the front.
    void showKeyboard();
    void showAbout();
    // The calculator's context menu at a global position; where the platform shows no menu bar,
    // it also offers what that would.
    void showContextMenu(const QPoint& globalPosition);
    // The context menu as the Menu key, Shift+F10 and F10 open it: over the window, its first
    // entry chosen, so a screen reader reads it at once.
    void showContextMenuFromKeyboard();

signals:
    // A file from the file manager was dropped on the window: the first local one.
    void fileDropped(const QString& file);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Escape gives the focus back to the calculator's display, out of Tab's way over the keys.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Resizes the window to the scale as set.
    void showScale();

    DisplaySettings& display_;
    Localization& localization_;
    AppSettings& appSettings_;
    WindowPlacement placement_;
    WindowContainerView* container_;
    QMenuBar* menuBar_ = nullptr;
    ApplicationActions* applicationActions_;
    StandardMenus* standardMenus_ = nullptr;
    QAction* contextMenuKeys_ = nullptr;
    // Where the window was placed or last stored; absent until it is placed.
    std::optional<QPoint> knownPosition_;
    QPointer<CalculatorMenus> menus_;
    QPointer<SettingsView> settings_;
    std::optional<AboutWindow::Facts> aboutFacts_;
    QPointer<KeyboardWindow> keyboard_;
    QPointer<AboutWindow> about_;
    // Last, so that no notification reaches a window that is partly gone.
    Subscription displayChanges_;
};

} // namespace quillet
