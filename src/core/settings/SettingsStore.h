// The per-user key-value store that keeps settings and continuous memory between runs: texts,
// booleans and binary values under text keys. A value read as another type than it was stored
// as is absent. The application backs it with its settings file; tests use MemorySettingsStore.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

class SettingsStore {
public:
    using Bytes = std::vector<uint8_t>;

    virtual ~SettingsStore() = default;

    virtual std::optional<std::string> text(const std::string& key) const = 0;
    virtual std::optional<bool> boolean(const std::string& key) const = 0;
    virtual std::optional<Bytes> data(const std::string& key) const = 0;
    // Nothing stored under any key: the program has not run before for this user.
    virtual bool isEmpty() const = 0;

    virtual void setText(const std::string& key, const std::string& value) = 0;
    virtual void setBoolean(const std::string& key, bool value) = 0;
    virtual void setData(const std::string& key, const Bytes& value) = 0;

    // The store the shared settings objects are created over. Every program installs one before
    // the first use of any shared object (the application its settings file, tools and tests an
    // in-memory store); asked before that, it ends the process with a message instead of binding
    // the shared objects to a store nobody keeps.
    static SettingsStore& standard();
    // Installs the store for standard(); nullptr takes it away again.
    static void setStandard(SettingsStore* store);
};

} // namespace quillet
