// Frames counted from DAMAGE events, spoken through Xlib itself: the protocol headers come with
// Xlib, and these three requests and one event are all the tests need of it.
#include "WindowFrames.h"

#include <stdexcept>
#include <type_traits>
// After the standard headers: Xlibint.h defines min and max as macros.
#include <X11/Xlibint.h>
#include <X11/extensions/damageproto.h>

namespace
{

// A DamageNotify event as the queue holds it; it fits in an XEvent, as Xlib requires.
struct DamageNotify
{
    int type;
    unsigned long serial;
    Bool sendEvent;
    Display* display;
    Window drawable;
    XRectangle area;     // what was drawn, in window coordinates
    XRectangle geometry; // the window
};
static_assert(sizeof(DamageNotify) <= sizeof(XEvent));

Bool toDamageNotify(Display* display, XEvent* event, xEvent* wire)
{
    const auto* in = reinterpret_cast<const xDamageNotifyEvent*>(wire);
    auto* out = reinterpret_cast<DamageNotify*>(event);
    out->type = in->type & 0x7f;
    out->serial = _XSetLastRequestRead(display, reinterpret_cast<xGenericReply*>(wire));
    out->sendEvent = (in->type & 0x80) != 0;
    out->display = display;
    out->drawable = in->drawable;
    out->area = {in->area.x, in->area.y, in->area.width, in->area.height};
    out->geometry = {in->geometry.x, in->geometry.y, in->geometry.width, in->geometry.height};
    return True;
}

// Sends one request of the extension, filled in by fill; with a reply of type Reply unless that
// is void. Xlib's own request macros, written out: they need a variable named dpy.
template <typename Request, typename Reply = void, typename Fill>
bool send(Display* dpy, int opcode, int request, Fill fill, Reply* reply = nullptr)
{
    LockDisplay(dpy);
    auto* sent = static_cast<Request*>(_XGetRequest(dpy, 0, sizeof(Request)));
    sent->reqType = static_cast<CARD8>(opcode);
    sent->damageReqType = static_cast<CARD8>(request);
    fill(*sent);
    bool answered = true;
    if constexpr (!std::is_void_v<Reply>)
    {
        answered = _XReply(dpy, reinterpret_cast<xReply*>(reply), 0, xTrue) != 0;
    }
    UnlockDisplay(dpy);
    SyncHandle();
    return answered;
}

struct DamageExtension
{
    int opcode = 0;
    int notifyEvent = 0;
};

// Asks for the version once per connection, as the extension wants before any other request,
// and makes Xlib keep the extension's events.
DamageExtension damageExtension(Display* display)
{
    static Display* ready = nullptr;
    static DamageExtension extension;
    if (display == ready)
    {
        return extension;
    }
    int error = 0;
    if (!XQueryExtension(display, DAMAGE_NAME, &extension.opcode, &extension.notifyEvent, &error))
    {
        throw std::runtime_error("the X server has no DAMAGE extension");
    }
    extension.notifyEvent += XDamageNotify;
    XESetWireToEvent(display, extension.notifyEvent, toDamageNotify);
    xDamageQueryVersionReply reply;
    const auto version = [](xDamageQueryVersionReq& request)
    {
        request.majorVersion = DAMAGE_MAJOR;
        request.minorVersion = DAMAGE_MINOR;
    };
    if (!send<xDamageQueryVersionReq>(display, extension.opcode, X_DamageQueryVersion, version,
                                      &reply))
    {
        throw std::runtime_error("the X server's DAMAGE extension did not answer");
    }
    ready = display;
    return extension;
}

} // namespace

WindowFrames::WindowFrames(Display* display, unsigned long window)
    : display(display), window(window)
{
    const DamageExtension extension = damageExtension(display);
    opcode = extension.opcode;
    notifyEvent = extension.notifyEvent;
    damage = XAllocID(display);
    send<xDamageCreateReq>(display, opcode, X_DamageCreate,
                           [&](xDamageCreateReq& request)
                           {
                               request.damage = static_cast<CARD32>(this->damage);
                               request.drawable = static_cast<CARD32>(window);
                               // One event a drawing, so that no frame merges into another.
                               request.level = XDamageReportRawRectangles;
                           });
}

WindowFrames::~WindowFrames()
{
    // An error here (the window, and with it the damage, already gone) is the handler's to drop.
    send<xDamageDestroyReq>(display, opcode, X_DamageDestroy,
                            [&](xDamageDestroyReq& request)
                            { request.damage = static_cast<CARD32>(damage); });
    XSync(display, False);
}

void WindowFrames::restart()
{
    // The server sends events and replies to a connection in the order it makes them: once the
    // reply is in, every frame put before the server read this request is in the queue.
    XSync(display, False);
    count();
    counted = 0;
}

int WindowFrames::count()
{
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        const auto& notify = reinterpret_cast<const DamageNotify&>(event);
        if (notify.type == notifyEvent && notify.drawable == window && notify.area.x == 0 &&
            notify.area.y == 0 && notify.area.width == notify.geometry.width &&
            notify.area.height == notify.geometry.height)
        {
            ++counted;
        }
    }
    return counted;
}
