// An opt-in start-up measure: with QUILLET_REPORT_FIRST_FRAME=1 it says once on standard error
// how long after the process started the window's first frame was painted and handed over.
#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace quillet {

class FirstFrameReport : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;
    using Sink = std::function<void(const std::string&)>;

    static constexpr char variable[] = "QUILLET_REPORT_FIRST_FRAME";

    // Watches the window and reports on standard error when the variable is 1; otherwise does
    // nothing and returns null. The report belongs to the window.
    static FirstFrameReport* installIfRequested(QWidget& window, Clock::time_point mainStarted);

    // Passes one line to the sink after the window's first paint.
    FirstFrameReport(QWidget& window, Clock::time_point mainStarted, Sink sink);

    // Milliseconds since this process was started, from /proc/self/stat (to the kernel's clock
    // tick, 10 ms on most systems); absent where that cannot be read.
    static std::optional<double> millisecondsSinceProcessStart();
    // The start time (field 22, in clock ticks after boot) of a /proc/PID/stat line.
    static std::optional<unsigned long long> startTicks(std::string_view statLine);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report();

    QWidget& window_;
    Clock::time_point mainStarted_;
    Sink sink_;
    bool painted_ = false;
};

} // namespace quillet
