/*
 * Forks in one loop and waits in a second, so that the bodies can overlap rather than run in turn.
 */
#include "support/Children.h"

#include <sys/wait.h>
#include <unistd.h>

namespace quillet::test {

std::vector<int> inChildren(int count, const std::function<int(int)>& body) {
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::_exit(body(i));
        }
        children.push_back(child);
    }
    std::vector<int> statuses;
    for (const pid_t child : children) {
        int status = 0;
        // A failed fork is stored as -1, and waitpid would take that to mean any child.
        const bool exited = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status);
        statuses.push_back(exited ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

} // namespace quillet::test
