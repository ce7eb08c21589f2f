#include "core/calculator/ChangeNotifier.h"

#include <algorithm>

namespace quillet {

ChangeNotifier::ChangeNotifier() : subscribers_(std::make_shared<Subscribers>()) {}

Subscription ChangeNotifier::subscribe(std::function<void()> callback) {
    const uint64_t token = subscribers_->nextToken++;
    subscribers_->list.push_back({token, std::move(callback)});
    return Subscription([weak = std::weak_ptr<Subscribers>(subscribers_), token] {
        if (const auto subscribers = weak.lock()) {
            std::erase_if(subscribers->list,
                          [token](const Subscriber& s) { return s.token == token; });
        }
    });
}

void ChangeNotifier::notify() {
    // Work on a copy so that a callback that changes the list does not invalidate the loop;
    // a subscriber removed during the round is skipped. Holding the list keeps it alive even if
    // a callback destroys the notifier.
    const auto subscribers = subscribers_;
    const auto round = subscribers->list;
    for (const auto& subscriber : round) {
        const bool stillSubscribed =
            std::any_of(subscribers->list.begin(), subscribers->list.end(),
                        [&](const Subscriber& s) { return s.token == subscriber.token; });
        if (stillSubscribed) {
            subscriber.callback();
        }
    }
}

} // namespace quillet
