// exec-to-map TITLE PROGRAM [ARGUMENT...]: starts PROGRAM and prints, once a top-level window
// titled TITLE is mapped, "PID MILLISECONDS": the program's process id and the time from just
// before it was started to the X server's MapNotify of that window. The program keeps running;
// its output goes to this tool's standard error.

#include <xcb/xcb.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply)
{
    return {reply, &std::free};
}

std::string Title(xcb_connection_t* connection, xcb_window_t window)
{
    const auto reply =
        Owned(xcb_get_property_reply(connection,
                                     xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME,
                                                      XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                     nullptr));
    if (!reply)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

bool Viewable(xcb_connection_t* connection, xcb_window_t window)
{
    const auto reply = Owned(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

void Watch(xcb_connection_t* connection, xcb_window_t window, std::uint32_t events)
{
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &events);
}

pid_t Start(char** command)
{
    const pid_t child = fork();
    if (child == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    return child;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: exec-to-map TITLE PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const std::string_view title = argv[1];
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fputs("exec-to-map: no X display\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Every new top-level window is announced on the root; its own map on the window itself.
    Watch(connection, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    xcb_flush(connection);

    const Clock::time_point start = Clock::now();
    const pid_t program = Start(argv + 2);
    const auto report = [&] {
        const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start);
        std::printf("%d %.1f\n", static_cast<int>(program), elapsed.count());
        return 0;
    };

    while (const auto event = Owned(xcb_wait_for_event(connection))) {
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const xcb_window_t window =
                reinterpret_cast<xcb_create_notify_event_t*>(event.get())->window;
            Watch(connection, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
            // Mapped before the watch began: it counts from now.
            if (Viewable(connection, window) && Title(connection, window) == title)
                return report();
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            if (map->event == map->window && Title(connection, map->window) == title)
                return report();
            break;
        }
        default:
            break;
        }
        if (waitpid(program, nullptr, WNOHANG) == program) {
            std::fputs("exec-to-map: the program ended before its window was mapped\n", stderr);
            return 1;
        }
    }
    std::fputs("exec-to-map: the X connection ended\n", stderr);
    return 1;
}
