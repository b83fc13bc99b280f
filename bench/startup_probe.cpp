// Starts a program on the current X display and reports how long it took to map its first
// window and how much memory it holds a while later:
//
//   startup_probe SETTLE_MS PROGRAM [ARGUMENTS...]
//   -> map_ms=312.4 rss_kib=28160
//
// The probe watches the root window itself, so it sees the map as the server does, with no
// polling interval in the figure. It expects a private X server with no other clients mapping
// windows. The program is ended after the reading.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a cold start under load; a program that maps nothing by then counts as failed.
constexpr std::chrono::seconds kMapTimeout{60};

struct XcbDisconnect {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "startup_probe: %s\n", message.c_str());
    std::exit(1);
}

// Map events of top-level windows arrive on the root once it selects substructure events; the
// round trip makes sure the selection holds before the program starts.
void watchTopLevelMaps(xcb_connection_t *connection)
{
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t *error = xcb_request_check(
        connection, xcb_change_window_attributes_checked(connection, screen->root, XCB_CW_EVENT_MASK, &mask));
    if (error) {
        std::free(error);
        fail("cannot watch the root window");
    }
}

pid_t launch(char **argv)
{
    const pid_t pid = fork();
    if (pid < 0)
        fail("cannot fork");
    if (pid == 0) {
        execvp(argv[0], argv);
        std::fprintf(stderr, "startup_probe: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    return pid;
}

bool exited(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// The moment of the first top-level map; the probe fails if the program ends or times out first.
Clock::time_point waitForFirstMap(xcb_connection_t *connection, pid_t pid, const char *program)
{
    const Clock::time_point deadline = Clock::now() + kMapTimeout;
    pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped)
                return Clock::now();
        }
        if (xcb_connection_has_error(connection))
            fail("lost the X server");
        if (exited(pid))
            fail(std::string(program) + " ended before mapping a window");
        poll(&watched, 1, 50);
    }
    stop(pid);
    fail(std::string(program) + " mapped no window in time");
}

long residentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string field = "VmRSS:";
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, field.size(), field) == 0)
            return std::strtol(line.c_str() + field.size(), nullptr, 10);
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        fail("usage: startup_probe SETTLE_MS PROGRAM [ARGUMENTS...]");
    const std::chrono::milliseconds settle{std::atol(argv[1])};

    Connection connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()))
        fail("cannot open the X display");
    watchTopLevelMaps(connection.get());

    const Clock::time_point start = Clock::now();
    const pid_t pid = launch(argv + 2);
    const Clock::time_point mapped = waitForFirstMap(connection.get(), pid, argv[2]);
    std::this_thread::sleep_for(settle);
    if (exited(pid))
        fail(std::string(argv[2]) + " ended before its memory was read");
    const long rss = residentKib(pid);
    stop(pid);
    if (rss < 0)
        fail("cannot read the resident memory");

    const double mapMs = std::chrono::duration<double, std::milli>(mapped - start).count();
    std::printf("map_ms=%.1f rss_kib=%ld\n", mapMs, rss);
    return 0;
}
