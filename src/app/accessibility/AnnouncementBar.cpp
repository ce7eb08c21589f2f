#include "app/accessibility/AnnouncementBar.h"

namespace quillet {

AnnouncementBar::AnnouncementBar(QWidget* parent) : QWidget(parent) {
    // Heard, never seen, never clicked and never focused.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    notification_.setParent(this);
}

} // namespace quillet
