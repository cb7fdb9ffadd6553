/*
 * Fetches a screen's ICC profile from a property of the X root window: the property's name is
 * turned into an atom, and the atom into the bytes. A failure on the way, or an empty property,
 * gives null, and so does a platform other than xcb.
 */
#include "ovlib/color/MonitorProfileBytes.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

template <typename Reply>
auto Owned(Reply* reply)
{
    return std::unique_ptr<Reply, decltype(&std::free)>(reply, std::free);
}

} // namespace

IccProfileBytes MonitorProfileBytes(int screenIndex)
{
    if (QGuiApplication::platformName() != "xcb")
        return nullptr;

    // A connection of our own, since Qt's belongs to the GUI thread.
    static const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                         xcb_disconnect);
    xcb_connection_t* x = connection.get();
    if (xcb_connection_has_error(x))
        return nullptr;

    const QByteArray name =
        screenIndex > 0 ? "_ICC_PROFILE_" + QByteArray::number(screenIndex) : QByteArray("_ICC_PROFILE");
    // Asks only for an existing atom, so a name that nobody has used gives none instead of being
    // created on the server.
    const auto atom = Owned(xcb_intern_atom_reply(x, xcb_intern_atom(x, true, name.size(), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return nullptr;

    // Counted in 32-bit words, so at most 16 MiB are read.
    constexpr std::uint32_t kMaxWords = 4 << 20;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const auto property = Owned(
        xcb_get_property_reply(x, xcb_get_property(x, false, root, atom->atom, XCB_ATOM_ANY, 0, kMaxWords), nullptr));
    const int size = property ? xcb_get_property_value_length(property.get()) : 0;
    if (size <= 0)
        return nullptr;
    const auto* bytes = static_cast<const unsigned char*>(xcb_get_property_value(property.get()));
    return std::make_shared<const std::vector<unsigned char>>(bytes, bytes + size);
}
