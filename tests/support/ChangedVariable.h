// Sets or unsets an environment variable while it lives, and puts back what was there.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace quillet::test {

class ChangedVariable {
public:
    ChangedVariable(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) {
            previous_ = before;
        }
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }
    ~ChangedVariable() {
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ChangedVariable(const ChangedVariable&) = delete;
    ChangedVariable& operator=(const ChangedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

} // namespace quillet::test
