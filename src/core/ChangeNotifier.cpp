#include "core/ChangeNotifier.h"

#include <algorithm>

namespace quillet {

ChangeNotifier::Token ChangeNotifier::subscribe(std::function<void()> callback) {
    const Token token = nextToken_++;
    subscribers_.push_back({token, std::move(callback)});
    return token;
}

void ChangeNotifier::unsubscribe(Token token) {
    std::erase_if(subscribers_, [token](const Subscriber& s) { return s.token == token; });
}

void ChangeNotifier::notify() {
    // Work on a copy so that a callback that changes the list does not invalidate the loop;
    // a subscriber removed during the round is skipped.
    const auto round = subscribers_;
    for (const auto& subscriber : round) {
        const bool stillSubscribed =
            std::any_of(subscribers_.begin(), subscribers_.end(),
                        [&](const Subscriber& s) { return s.token == subscriber.token; });
        if (stillSubscribed) {
            subscriber.callback();
        }
    }
}

} // namespace quillet
