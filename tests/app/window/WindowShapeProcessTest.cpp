// The built application on an X server of its own without a compositing manager: its window
// takes the calculator's outline, drops it while a compositor runs and takes it again when the
// compositor ends. The compositor is this test, owning the selection a compositor owns.
#include "PrivateUserFolders.h"
#include "VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace quillet {
namespace {

constexpr int startMilliseconds = 60000;
constexpr int changeMilliseconds = 30000;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

// A client of the virtual display that looks at the application's window from outside.
class Observer {
public:
    explicit Observer(const QString& display)
        : connection_(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {
        if (xcb_connection_has_error(connection_) == 0) {
            screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
            std::free(xcb_xfixes_query_version_reply(
                connection_, xcb_xfixes_query_version(connection_, 5, 0), nullptr));
        }
    }
    ~Observer() { xcb_disconnect(connection_); }
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    bool isConnected() const { return screen_ != nullptr; }

    // The mapped top-level window of the process, once it has one.
    std::optional<xcb_window_t> windowOf(qint64 processId) {
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        const auto tree = owned(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, screen_->root), nullptr));
        if (!tree) {
            return std::nullopt;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const auto attributes = owned(xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
            const auto pid = owned(xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                nullptr));
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && pid &&
                xcb_get_property_value_length(pid.get()) == 4 &&
                *static_cast<const std::uint32_t*>(xcb_get_property_value(pid.get())) ==
                    processId) {
                return children[i];
            }
        }
        return std::nullopt;
    }

    // Whether the window's top-left pixel belongs to its shape: the corner outside the
    // calculator's outline.
    bool showsTopLeftCorner(xcb_window_t window) {
        const xcb_xfixes_region_t region = xcb_generate_id(connection_);
        // Kind 0 is the bounding shape.
        xcb_xfixes_create_region_from_window(connection_, region, window, 0);
        const auto reply = owned(xcb_xfixes_fetch_region_reply(
            connection_, xcb_xfixes_fetch_region(connection_, region), nullptr));
        xcb_xfixes_destroy_region(connection_, region);
        if (!reply) {
            return false;
        }
        const xcb_rectangle_t* rectangles = xcb_xfixes_fetch_region_rectangles(reply.get());
        for (int i = 0; i < xcb_xfixes_fetch_region_rectangles_length(reply.get()); ++i) {
            if (rectangles[i].x == 0 && rectangles[i].y == 0 && rectangles[i].width > 0 &&
                rectangles[i].height > 0) {
                return true;
            }
        }
        return false;
    }

    // Takes the compositor's selection of screen 0, as a compositing manager starting does.
    void startCompositor() {
        owner_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, owner_, screen_->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(connection_, owner_, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    // The selection's window goes, as when a compositing manager ends.
    void stopCompositor() {
        xcb_destroy_window(connection_, owner_);
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const std::string& name) {
        const auto reply = owned(xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t owner_ = XCB_WINDOW_NONE;
};

bool waitFor(const std::function<bool()>& condition, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

TEST(WindowShapeProcessTest, TheWindowTakesTheOutlineExactlyWhileNoCompositorRuns) {
    if (!test::VirtualDisplay::toolsInstalled()) {
        GTEST_SKIP() << "Xvfb is needed for a window system without a compositor";
    }
    const test::VirtualDisplay display(startMilliseconds);
    ASSERT_TRUE(display.isRunning());
    Observer observer(display.name());
    ASSERT_TRUE(observer.isConnected());

    test::PrivateUserFolders folders;
    QProcess quillet;
    QProcessEnvironment environment = display.environmentFor(folders.environment());
    // The leaks that libraries of Qt's X11 platform keep at exit are theirs, not the program's.
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=" QUILLET_LSAN_SUPPRESSIONS));
    quillet.setProcessEnvironment(environment);
    quillet.setProcessChannelMode(QProcess::ForwardedChannels);
    quillet.start(QStringLiteral(QUILLET_EXECUTABLE), {});
    ASSERT_TRUE(quillet.waitForStarted(startMilliseconds));
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(waitFor(
        [&] {
            window = observer.windowOf(quillet.processId());
            return window.has_value();
        },
        startMilliseconds));

    // The first start opens on the HP-10C, whose drawn face has rounded corners.
    EXPECT_TRUE(waitFor([&] { return !observer.showsTopLeftCorner(*window); }, startMilliseconds));
    observer.startCompositor();
    EXPECT_TRUE(waitFor([&] { return observer.showsTopLeftCorner(*window); }, changeMilliseconds));
    observer.stopCompositor();
    EXPECT_TRUE(waitFor([&] { return !observer.showsTopLeftCorner(*window); }, changeMilliseconds));

    quillet.terminate();
    ASSERT_TRUE(quillet.waitForFinished(startMilliseconds));
    EXPECT_EQ(quillet.exitCode(), 0);
}

} // namespace
} // namespace quillet
