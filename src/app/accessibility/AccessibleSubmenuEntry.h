// An entry of a menu that opens a submenu, as a screen reader sees it: a menu item named as one
// that opens a submenu ("Speed, submenu"), where Qt's own interface names it like any other
// entry. It stays a menu item, since Qt's menus count only menu items among their children and a
// screen reader ignores an object its parent does not count. Its one child is the submenu.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QWidget;

namespace quillet {

class AccessibleSubmenuEntry : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit AccessibleSubmenuEntry(QAction* entry);

    bool isValid() const override;
    QObject* object() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    // The menu or menu bar that lists the entry.
    QWidget* owner() const;

    QPointer<QAction> entry_;
};

} // namespace quillet
