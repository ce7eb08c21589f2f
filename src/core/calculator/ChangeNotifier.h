// A list of callbacks to run when something changes. subscribe() hands out a Subscription that
// unsubscribes when it is destroyed, so an observer that goes away is never called again; the
// Qt front end bridges it to a signal.
#pragma once

#include "core/calculator/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quillet {

class ChangeNotifier {
public:
    ChangeNotifier();
    ChangeNotifier(const ChangeNotifier&) = delete;
    ChangeNotifier& operator=(const ChangeNotifier&) = delete;

    [[nodiscard]] Subscription subscribe(std::function<void()> callback);
    // Runs every callback subscribed now; callbacks may subscribe or unsubscribe meanwhile.
    void notify();

private:
    struct Subscriber {
        uint64_t token;
        std::function<void()> callback;
    };
    struct Subscribers {
        std::vector<Subscriber> list;
        uint64_t nextToken = 1;
    };

    // Shared with the subscriptions so that one outliving the notifier unsubscribes safely.
    std::shared_ptr<Subscribers> subscribers_;
};

} // namespace quillet
