/*
 * Runs an Xvfb server as a child process, learns its display number through a pipe and puts the
 * name into DISPLAY for clients started later. The two queries each open a short-lived xcb
 * connection by that name, so they share nothing with the connection of the application under
 * test. The destructor ends the server, so whatever draws on the display has to be gone before the
 * object is.
 */
#include "support/VirtualDisplay.h"

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// xcb allocates its replies with malloc and leaves them to the caller, so they go back through
// free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

/// A connection to the server, closed when it goes.
class Connection {
public:
    explicit Connection(const QByteArray& name) : m_connection(xcb_connect(name.constData(), &m_screenNumber)) {}
    // xcb_connect returns an object even when it fails, and that one has to be released as well.
    ~Connection() { xcb_disconnect(m_connection); }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsOpen() const { return xcb_connection_has_error(m_connection) == 0; }
    xcb_connection_t* operator*() const { return m_connection; }

    xcb_window_t Root() const
    {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        // The display name may choose a screen; ":99" names none, which leaves the number at 0 and
        // takes the first.
        for (int i = 0; i < m_screenNumber && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        return screens.data->root;
    }

private:
    // Has to stand before m_connection: members are initialised in this order, and a later "= 0"
    // would overwrite the number that xcb_connect has stored.
    int m_screenNumber = 0;
    xcb_connection_t* m_connection;
};

/// Ends the server, by force if it has not gone a few seconds after it was asked to.
void StopServer(pid_t server)
{
    kill(server, SIGTERM);
    for (int waited = 0; waited < 100; ++waited) {
        // Zero means still running. The server's id means that it is gone and reaped, and -1 that
        // there is no such child; both end the wait, which lasts 100 times 50 ms, about five
        // seconds.
        if (waitpid(server, nullptr, WNOHANG) != 0)
            return;
        usleep(50'000);
    }
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
}

} // namespace

VirtualDisplay::VirtualDisplay()
{
    // A server that neither reports a display nor exits is ended and another one started.
    for (int attempt = 0; attempt < 3 && m_name.isEmpty(); ++attempt) {
        int ends[2];
        if (pipe(ends) != 0)
            qFatal("Cannot make a pipe for Xvfb");

        const QByteArray reportTo = QByteArray::number(ends[1]);
        m_server = fork();
        if (m_server == 0) {
            // Outlasts the exec, so the server goes even when the test process dies without
            // running the destructor.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(open("/dev/null", O_WRONLY), STDERR_FILENO); // It complains about every display number that is taken.
            // With -displayfd the server picks a free number itself. -noreset keeps it from
            // resetting whenever its last client disconnects.
            execlp("Xvfb", "Xvfb", "-displayfd", reportTo.constData(), "-screen", "0", "1920x1080x24", "-nolisten",
                   "tcp", "-noreset", nullptr);
            _exit(1);
        }
        // While the parent held a writing end too, a server that exits early would bring no end of
        // file, and the read below would wait out its 30 seconds.
        close(ends[1]);

        // The server writes its display number and a line feed once it accepts clients.
        QByteArray number;
        pollfd report{ends[0], POLLIN, 0};
        for (char digit = 0; poll(&report, 1, 30'000) == 1 && read(ends[0], &digit, 1) == 1 && digit != '\n';)
            number += digit;
        close(ends[0]);
        if (number.isEmpty()) {
            StopServer(m_server);
            continue;
        }
        m_name = ':' + number;
    }
    if (m_name.isEmpty())
        qFatal("Xvfb did not start");
    qputenv("DISPLAY", m_name);
}

VirtualDisplay::~VirtualDisplay()
{
    StopServer(m_server);
}

bool VirtualDisplay::HasWindowManager() const
{
    const Connection connection(m_name);
    if (!connection.IsOpen())
        return false;
    static constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
    const ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(*connection, xcb_intern_atom(*connection, 0, sizeof kName - 1, kName), nullptr));
    if (!atom)
        return false;
    // A property that nobody has set still brings a reply, with a value of length zero.
    const ReplyPtr<xcb_get_property_reply_t> property(xcb_get_property_reply(
        *connection, xcb_get_property(*connection, 0, connection.Root(), atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return property && xcb_get_property_value_length(property.get()) > 0;
}

QImage VirtualDisplay::Screenshot(std::uint32_t window) const
{
    const Connection connection(m_name);
    if (!connection.IsOpen())
        return {};
    const xcb_drawable_t drawable = window ? window : connection.Root();
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(*connection, xcb_get_geometry(*connection, drawable), nullptr));
    if (!geometry || geometry->depth != 24)
        return {};
    const ReplyPtr<xcb_get_image_reply_t> image(xcb_get_image_reply(
        *connection,
        xcb_get_image(*connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, 0, 0, geometry->width, geometry->height, ~0U),
        nullptr));
    // At 24 bits the server sends four bytes a pixel, blue first: Qt's RGB32 on this machine's byte order.
    if (!image || xcb_get_image_data_length(image.get()) != geometry->width * geometry->height * 4)
        return {};
    // The QImage only borrows the reply's memory, which is freed on return, hence the deep copy. A
    // row of 1920 pixels takes 7680 bytes.
    return QImage(xcb_get_image_data(image.get()), geometry->width, geometry->height, geometry->width * 4,
                  QImage::Format_RGB32)
        .copy();
}
