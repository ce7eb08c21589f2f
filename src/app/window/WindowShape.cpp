#include "app/window/WindowShape.h"

#include <QBitmap>
#include <QWidget>
#include <utility>

namespace quillet {

bool WindowShape::isNeeded(QStringView platformName, bool compositing) {
    // Wayland compositors always blend; the offscreen and other platforms show no desktop.
    return platformName == u"xcb" && !compositing;
}

QRegion WindowShape::outline(const QImage& picture, const QSize& size) {
    if (picture.isNull() || size.isEmpty()) {
        return {};
    }
    if (!picture.hasAlphaChannel()) {
        return QRegion(QRect(QPoint(), size));
    }
    // Scaled first, so that the edge falls where the stretched picture puts it.
    const QImage scaled = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return QRegion(QBitmap::fromImage(scaled.createAlphaMask(Qt::ThresholdAlphaDither)));
}

WindowShape::WindowShape(QWidget& window, Outline outline, QString platformName, bool compositing)
    : window_(window), outline_(std::move(outline)), platformName_(std::move(platformName)),
      compositing_(compositing) {
    refresh();
}

void WindowShape::setCompositing(bool compositing) {
    if (compositing_ != compositing) {
        compositing_ = compositing;
        refresh();
    }
}

void WindowShape::refresh() {
    if (!isNeeded(platformName_, compositing_)) {
        window_.clearMask();
        return;
    }
    // A picture with nothing opaque in it would leave no window to click: no shape then.
    const QRegion region = outline_();
    if (region.isEmpty()) {
        window_.clearMask();
    } else {
        window_.setMask(region);
    }
}

} // namespace quillet
