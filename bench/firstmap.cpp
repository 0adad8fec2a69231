// The start as a person meets it: from starting a program until the X server
// maps its first window, for the program and for a window of the same
// controls (bench_sameform), started in turn on the display DISPLAY names
// (an Xvfb of its own, see run_firstmap.sh), so that both meet the same
// machine. Each program ends before the next starts; the first pair warms
// the caches and is not counted. Prints every time, each program's median
// and the ratio of the medians.
//
//   bench_firstmap RUNS PROGRAM REFERENCE
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

struct TFreeEvent
{
    void operator()(xcb_generic_event_t *event) const { std::free(event); }
};
using TEvent = std::unique_ptr<xcb_generic_event_t, TFreeEvent>;

// The next event within `deadline`, or nothing.
TEvent nextEvent(xcb_connection_t *connection, TClock::time_point deadline)
{
    for (;;) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            return TEvent(event);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
        if (left <= 0 || xcb_connection_has_error(connection))
            return nullptr;
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&readable, 1, int(left));
    }
}

// Milliseconds from starting `program` until a window of its is mapped on
// the root window; nothing if none came within 60 s or it could not start.
std::optional<double> timeToFirstMap(xcb_connection_t *connection, xcb_window_t root, const char *program)
{
    // Whatever the last program left (its windows going) is not this one's.
    while (TEvent event{xcb_poll_for_event(connection)}) {
    }
    const TClock::time_point started = TClock::now();
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::execl(program, program, static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    std::optional<double> time;
    for (const auto deadline = started + std::chrono::seconds(60); !time;) {
        const TEvent event = nextEvent(connection, deadline);
        if (!event)
            break;
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
        if (map->event == root && !map->override_redirect)
            time = std::chrono::duration<double, std::milli>(TClock::now() - started).count();
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return time;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: bench_firstmap RUNS PROGRAM REFERENCE\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char *const programs[2] = {argv[2], argv[3]};
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "bench_firstmap: no X display to start the programs on\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    std::vector<double> times[2];
    // In pairs, the pair's order alternating, so that neither program always
    // follows the other.
    for (int pair = 0; pair <= runs; ++pair) {
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (pair + turn) % 2;
            const std::optional<double> time = timeToFirstMap(connection, root, programs[which]);
            if (!time) {
                std::fprintf(stderr, "bench_firstmap: %s mapped no window\n", programs[which]);
                return 1;
            }
            if (pair > 0)
                times[which].push_back(*time);
            std::printf("%s %s: %.1f ms\n", pair == 0 ? "warm-up" : "run", programs[which], *time);
        }
    }
    const double program = median(times[0]);
    const double reference = median(times[1]);
    std::printf("first map, median of %d: %s %.1f ms, %s %.1f ms\n", runs, programs[0], program, programs[1],
                reference);
    std::printf("ratio first map %s / %s = %.3f\n", programs[0], programs[1], program / reference);
    xcb_disconnect(connection);
    return 0;
}
