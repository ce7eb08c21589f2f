/*
 * Fixes visibility from the store's emptiness at construction; repeated dismiss() calls neither
 * store nor notify again.
 */
#include "core/settings/FirstStartHint.h"

namespace quillet {

FirstStartHint::FirstStartHint(SettingsStore& store) : store_(store), visible_(store.isEmpty()) {}

void FirstStartHint::dismiss() {
    if (visible_) {
        visible_ = false;
        store_.setBoolean(shownKey, true);
        changes_.notify();
    }
}

} // namespace quillet
