// The opt-in start-up report: reading the start time from a process status line, one line
// after the first paint and none after later ones, and nothing unless asked for.
#include "app/startup/FirstFrameReport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace quillet {
namespace {

// One status line and the ticks expected from it; nullopt means the line must be rejected.
struct StatCase {
    std::string_view line;
    std::optional<unsigned long long> ticks;
};

// Counting the process number as field 1 and the name in parentheses as field 2, the start time is
// field 22, here 987654.
constexpr std::string_view plainLine =
    "4242 (quillet) S 1 4242 4242 0 -1 4194560 3012 0 0 0 12 5 0 0 20 0 1 0 987654 3000 100";

// The name "(a) b (c))" shows that fields can only be counted from the last closing parenthesis.
// 18446744073709551615 is the largest 64-bit value, and one more must give nullopt rather than
// wrap to 0. The rejected lines lack the parentheses, end at field 20, or have "-5" or "9x" as the
// start time.
constexpr std::array statCases = {
    StatCase{plainLine, 987654ULL},
    // A process may name itself with spaces and parentheses.
    StatCase{"7 (a) b (c)) R 1 7 7 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 55 1 1\n", 55ULL},
    StatCase{"7 (x) R 1 7 7 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 18446744073709551615",
             18446744073709551615ULL},
    StatCase{"", std::nullopt},
    StatCase{"4242 quillet S 1 4242 4242 0 -1 4194560 3012 0 0 0 12 5 0 0 20 0 1 0 9",
             std::nullopt},
    StatCase{"4242 (quillet) S 1 4242 4242 0 -1 4194560 3012 0 0 0 12 5 0 0 20 0 1", std::nullopt},
    StatCase{"4242 (quillet) S 1 4242 4242 0 -1 4194560 3012 0 0 0 12 5 0 0 20 0 1 0 -5",
             std::nullopt},
    StatCase{"4242 (quillet) S 1 4242 4242 0 -1 4194560 3012 0 0 0 12 5 0 0 20 0 1 0 9x",
             std::nullopt},
    StatCase{"7 (x) R 1 7 7 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 18446744073709551616", std::nullopt},
};

TEST(FirstFrameReport, ReadsTheStartTimeFieldOfAStatusLine) {
    for (const StatCase& stat : statCases) {
        SCOPED_TRACE(stat.line);
        EXPECT_EQ(FirstFrameReport::startTicks(stat.line), stat.ticks);
    }
}

TEST(FirstFrameReport, KnowsThisProcesssAge) {
    // The assertion ends the test on an empty result, since the next check dereferences it.
    const auto age = FirstFrameReport::millisecondsSinceProcessStart();
    ASSERT_TRUE(age.has_value());
    EXPECT_GE(*age, 0.0);
}

// Runs the event loop until the report has come or a generous deadline has passed.
void waitForLines(const std::vector<std::string>& lines) {
    const QDeadlineTimer deadline(10000);
    // Stops at the first line, so a caller that wants to rule out a second one must run the event
    // loop again afterwards.
    while (lines.empty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

TEST(FirstFrameReport, ReportsOnceAfterTheFirstPaint) {
    QWidget window;
    window.resize(120, 80);
    std::vector<std::string> lines;
    new FirstFrameReport(window, FirstFrameReport::Clock::now(),
                         [&lines](const std::string& line) { lines.push_back(line); });
    // Events are run once before the window is shown, so a report triggered by construction alone
    // would be caught here.
    QCoreApplication::processEvents();
    EXPECT_TRUE(lines.empty()) << "reported before the window was shown";

    window.show();
    waitForLines(lines);
    // repaint() paints at once while update() leaves a paint to the event loop, so both ways of
    // painting again are tried. The passes that follow give a wrong second report time to arrive
    // before the lines are counted.
    window.repaint();
    window.update();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    // Must be an assertion, because front() on an empty vector is undefined.
    ASSERT_EQ(lines.size(), 1U);
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix.
    EXPECT_EQ(lines.front().rfind("quillet: first frame ", 0), 0U) << lines.front();
    EXPECT_NE(lines.front().find(" ms after process start ("), std::string::npos) << lines.front();
    EXPECT_EQ(lines.front().back(), '\n');
}

TEST(FirstFrameReport, IsInstalledOnlyWhenAskedFor) {
    // The environment belongs to the whole process, so the old value is kept for later tests. The
    // optional tells an unset variable from one set to an empty value.
    const std::optional<QByteArray> previous =
        qEnvironmentVariableIsSet(FirstFrameReport::variable)
            ? std::optional(qgetenv(FirstFrameReport::variable))
            : std::nullopt;
    struct Case {
        const char* value; // null: unset
        bool installed;
    };
    for (const Case& request : {Case{nullptr, false}, Case{"", false}, Case{"0", false},
                                Case{"yes", false}, Case{"1", true}}) {
        SCOPED_TRACE(request.value ? request.value : "(unset)");
        if (request.value) {
            qputenv(FirstFrameReport::variable, request.value);
        } else {
            qunsetenv(FirstFrameReport::variable);
        }
        QWidget window;
        const FirstFrameReport* report =
            FirstFrameReport::installIfRequested(window, FirstFrameReport::Clock::now());
        EXPECT_EQ(report != nullptr, request.installed);
        if (report) {
            // As a child of the window, the report is deleted with it at the end of each pass, so
            // nothing is deleted here.
            EXPECT_EQ(report->parent(), &window);
        }
    }
    // Failed EXPECT checks do not leave the test, so the variable is still put back after them; an
    // ASSERT in the loop would skip this.
    if (previous) {
        qputenv(FirstFrameReport::variable, *previous);
    } else {
        qunsetenv(FirstFrameReport::variable);
    }
}

} // namespace
} // namespace quillet
