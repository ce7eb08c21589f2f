// A settings store that lives in memory only: for tests and the command-line tool. It counts
// its writes so tests can tell whether something was stored.
#pragma once

#include "core/settings/SettingsStore.h"

#include <map>
#include <variant>

namespace quillet {

class MemorySettingsStore : public SettingsStore {
public:
    using Value = std::variant<std::string, bool, Bytes>;

    std::optional<std::string> text(const std::string& key) const override;
    std::optional<bool> boolean(const std::string& key) const override;
    std::optional<Bytes> data(const std::string& key) const override;
    bool isEmpty() const override { return values_.empty(); }

    void setText(const std::string& key, const std::string& value) override;
    void setBoolean(const std::string& key, bool value) override;
    void setData(const std::string& key, const Bytes& value) override;

    // Everything stored, by key.
    const std::map<std::string, Value>& values() const { return values_; }
    // How many set calls the store has taken.
    int writes() const { return writes_; }

private:
    template <typename T>
    std::optional<T> get(const std::string& key) const;

    std::map<std::string, Value> values_;
    int writes_ = 0;
};

} // namespace quillet
