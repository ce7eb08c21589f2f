// A list of callbacks to run when something changes. subscribe() hands out a token that
// unsubscribe() takes back; the Qt front end bridges it to a signal.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace quillet {

class ChangeNotifier {
public:
    using Token = uint64_t;

    Token subscribe(std::function<void()> callback);
    void unsubscribe(Token token);
    // Runs every callback subscribed now; callbacks may subscribe or unsubscribe meanwhile.
    void notify();

private:
    struct Subscriber {
        Token token;
        std::function<void()> callback;
    };

    std::vector<Subscriber> subscribers_;
    Token nextToken_ = 1;
};

} // namespace quillet
