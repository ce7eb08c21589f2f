// Gives the calculator's own widgets the accessibility interfaces a screen reader needs; Qt's
// interfaces serve every other widget.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace quillet {

struct AccessibleFactory {
    // Once per process, before the first window is shown; later calls do nothing.
    static void install();
    // The interface for an object of the class named, or nothing for a class of Qt's.
    static QAccessibleInterface* interfaceFor(const QString& className, QObject* object);
};

} // namespace quillet
