/*
 * Measures the time to the window's first paint. An event filter on the window waits for the first
 * paint event and queues report() for the next turn of the event loop; report() then removes the
 * filter, works out the times and passes one line to the sink. The age of the process comes from
 * the kernel's start time for it, and when that cannot be had the line gives only the time since
 * main.
 */
#include "app/startup/FirstFrameReport.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace quillet {

namespace {

// The name in parentheses may hold spaces and parentheses itself; the fields after the last
// ')' are plain numbers and words.
constexpr int fieldsAfterName = 20; // state is field 3, the start time field 22

double millisecondsBetween(FirstFrameReport::Clock::time_point from,
                           FirstFrameReport::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

FirstFrameReport* FirstFrameReport::installIfRequested(QWidget& window,
                                                       Clock::time_point mainStarted) {
    if (qgetenv(variable) != "1") {
        return nullptr;
    }
    // The window is the QObject parent and deletes the report, so the caller need not keep the
    // pointer.
    return new FirstFrameReport(window, mainStarted, [](const std::string& line) {
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    });
}

FirstFrameReport::FirstFrameReport(QWidget& window, Clock::time_point mainStarted, Sink sink)
    : QObject(&window), window_(window), mainStarted_(mainStarted), sink_(std::move(sink)) {
    window_.installEventFilter(this);
}

std::optional<double> FirstFrameReport::millisecondsSinceProcessStart() {
    std::ifstream file("/proc/self/stat");
    // Reads the whole file rather than one line, as the process name may hold a line break. If the
    // file cannot be opened the text is empty and startTicks() finds nothing.
    const std::string line((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const auto ticks = startTicks(line);
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    timespec now{};
    // The kernel counts the start time on the boot clock.
    if (!ticks || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return std::nullopt;
    }
    const double nowMilliseconds =
        static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
    // Both times count from boot. At 100 ticks a second, a start at tick 500000 is 5000000 ms;
    // with the clock at 5000250 ms the process is 250 ms old.
    return nowMilliseconds -
           static_cast<double>(*ticks) * 1000.0 / static_cast<double>(ticksPerSecond);
}

std::optional<unsigned long long> FirstFrameReport::startTicks(std::string_view statLine) {
    // Searching from the end skips any ')' inside the name: in "7 (a) b) S 1" the fields start at
    // "S".
    const auto nameEnd = statLine.rfind(')');
    if (nameEnd == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = statLine.substr(nameEnd + 1);
    for (int field = 0;; ++field) {
        const auto start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            return std::nullopt;
        }
        rest.remove_prefix(start);
        // The last word has no space after it; find() then gives npos, and the minimum takes the
        // rest of the text.
        const auto end = std::min(rest.find(' '), rest.size());
        // Counting starts at 0 with field 3, so index 19 is field 22.
        if (field == fieldsAfterName - 1) {
            unsigned long long value = 0;
            const std::string_view text = rest.substr(0, end);
            const auto [last, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole word must be a number that fits: "12x" or an overflowing value gives no
            // result.
            if (error != std::errc() || last != text.data() + text.size()) {
                return std::nullopt;
            }
            return value;
        }
        rest.remove_prefix(end);
    }
}

bool FirstFrameReport::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the window handles it, so nothing is painted yet. The flag
    // keeps further paints before report() runs from queuing a second one.
    if (watched == &window_ && event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        // The paint and the flush to the window system finish before the next turn of the loop.
        QTimer::singleShot(0, this, &FirstFrameReport::report);
    }
    // The event is passed on, so the window still paints as usual.
    return QObject::eventFilter(watched, event);
}

void FirstFrameReport::report() {
    window_.removeEventFilter(this);
    const double sinceMain = millisecondsBetween(mainStarted_, Clock::now());
    char line[128];
    if (const auto sinceStart = millisecondsSinceProcessStart()) {
        std::snprintf(line, sizeof line,
                      "quillet: first frame %.1f ms after process start (%.1f ms after main)\n",
                      *sinceStart, sinceMain);
    } else {
        std::snprintf(line, sizeof line, "quillet: first frame %.1f ms after main\n", sinceMain);
    }
    sink_(line);
}

} // namespace quillet
