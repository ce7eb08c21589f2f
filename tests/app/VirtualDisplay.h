// An X server of the test's own (Xvfb) on a free display, for typing into another process with
// xdotool: the offscreen platform takes no keys from outside. Ended with the object.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quillet::test {

class VirtualDisplay {
public:
    static constexpr int width = 1024;
    static constexpr int height = 768;

    // Whether both Xvfb and xdotool are installed.
    static bool toolsInstalled();

    // Starts the server and waits for it to name its display; isRunning() tells whether it did.
    explicit VirtualDisplay(int waitMilliseconds);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool isRunning() const { return !name_.isEmpty(); }
    // The display, such as ":3".
    QString name() const { return name_; }
    // The environment with programs on this display through the X platform of Qt.
    QProcessEnvironment environmentFor(QProcessEnvironment environment) const;

    // Runs xdotool with these arguments; true when it ended well in time.
    bool xdotool(const QStringList& arguments, int waitMilliseconds) const;
    // Waits until the process shows a window.
    bool waitForWindowOf(qint64 processId, int waitMilliseconds) const;

private:
    QProcess server_;
    QString name_;
};

} // namespace quillet::test
