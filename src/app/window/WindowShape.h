// Cuts the calculator window to the calculator's outline where nothing else would show its
// transparent parts as transparent: on X11 without a compositing manager the window system
// paints them black. With a compositor, and on other window systems, the window keeps no shape,
// so that its soft edge is blended.
#pragma once

#include <QImage>
#include <QObject>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringView>
#include <functional>

class QWidget;

namespace quillet {

class WindowShape : public QObject {
    Q_OBJECT

public:
    // What the window shows, in its own coordinates; asked only while a shape is needed.
    using Outline = std::function<QRegion()>;

    // Whether a window on this platform (Qt's platform name) needs a shape to look right.
    static bool isNeeded(QStringView platformName, bool compositing);
    // The part of the picture drawn stretched over size that is at least half opaque.
    static QRegion outline(const QImage& picture, const QSize& size);

    WindowShape(QWidget& window, Outline outline, QString platformName, bool compositing);

    bool compositing() const { return compositing_; }

public slots:
    // A compositing manager started or stopped.
    void setCompositing(bool compositing);
    // What the window shows changed its outline.
    void refresh();

private:
    QWidget& window_;
    Outline outline_;
    QString platformName_;
    bool compositing_;
};

} // namespace quillet
