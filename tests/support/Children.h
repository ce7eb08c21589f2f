// Several processes doing the same thing at the same moment.
#pragma once

#include <functional>
#include <vector>

namespace quillet::test {

// Forks count children at once, child i running body(i) and exiting with what it returns (0 to
// 255); waits for all. Their exit statuses in order, -1 for one that did not exit by itself.
std::vector<int> inChildren(int count, const std::function<int(int)>& body);

} // namespace quillet::test
