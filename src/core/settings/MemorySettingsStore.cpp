/*
 * Holds each value in a variant under its key, so the type last written is the type that can be
 * read. The three readers share get(), and the three setters replace the value and count the
 * write, even when nothing changes.
 */
#include "core/settings/MemorySettingsStore.h"

namespace quillet {

template <typename T>
std::optional<T> MemorySettingsStore::get(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    // get_if gives null for another type: after setBoolean() on a key, text() finds nothing there.
    if (const T* value = std::get_if<T>(&found->second)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<std::string> MemorySettingsStore::text(const std::string& key) const {
    return get<std::string>(key);
}

std::optional<bool> MemorySettingsStore::boolean(const std::string& key) const {
    return get<bool>(key);
}

std::optional<SettingsStore::Bytes> MemorySettingsStore::data(const std::string& key) const {
    return get<Bytes>(key);
}

void MemorySettingsStore::setText(const std::string& key, const std::string& value) {
    values_[key] = value;
    ++writes_;
}

void MemorySettingsStore::setBoolean(const std::string& key, bool value) {
    values_[key] = value;
    ++writes_;
}

void MemorySettingsStore::setData(const std::string& key, const Bytes& value) {
    values_[key] = value;
    ++writes_;
}

} // namespace quillet
