// A key of the photograph as a screen reader sees it: a push button named by the legend on its
// cap as it is said ("square root of x" for √x), described by that legend where it is said in
// words and as its tooltip explains it (its f and g functions, the computer keys that play it),
// whose press action plays the key.
#pragma once

#include "core/keys/KeyCode.h"

#include <QAccessibleWidget>
#include <optional>

namespace quillet {

class CalculatorView;
class PhotoKey;

class AccessibleKey : public QAccessibleWidget {
public:
    explicit AccessibleKey(PhotoKey* key);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    PhotoKey* key() const;
    // The view the key belongs to, absent for a key on its own.
    CalculatorView* view() const;
    std::optional<KeyCode> code() const;
};

} // namespace quillet
