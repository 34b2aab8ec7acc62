// SPDX-License-Identifier: MIT
#include "toolkit/Gamepad.h"

#include <QFile>
#include <QHash>
#include <QSocketNotifier>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// SDL is opened as the program runs, as the sound does: nemori neither links nor maps it until
// the pads are looked for.
struct SdlLibrary {
    decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
    decltype(&::SDL_GetError) SDL_GetError = nullptr;
    decltype(&::SDL_PumpEvents) SDL_PumpEvents = nullptr;
    decltype(&::SDL_PeepEvents) SDL_PeepEvents = nullptr;
    decltype(&::SDL_GameControllerOpen) SDL_GameControllerOpen = nullptr;
    decltype(&::SDL_GameControllerClose) SDL_GameControllerClose = nullptr;
    decltype(&::SDL_GameControllerPath) SDL_GameControllerPath = nullptr;
    decltype(&::SDL_GameControllerGetJoystick) SDL_GameControllerGetJoystick = nullptr;
    decltype(&::SDL_JoystickInstanceID) SDL_JoystickInstanceID = nullptr;
    // True only when every function above was found; the virtual ones below do not count towards
    // it.
    bool loaded = false;
    // The virtual pads of the tests, from SDL 2.24 on; the real pads need none of them.
    decltype(&::SDL_JoystickAttachVirtualEx) SDL_JoystickAttachVirtualEx = nullptr;
    decltype(&::SDL_JoystickDetachVirtual) SDL_JoystickDetachVirtual = nullptr;
    decltype(&::SDL_JoystickIsVirtual) SDL_JoystickIsVirtual = nullptr;
    decltype(&::SDL_JoystickSetVirtualButton) SDL_JoystickSetVirtualButton = nullptr;
    decltype(&::SDL_JoystickSetVirtualAxis) SDL_JoystickSetVirtualAxis = nullptr;
    decltype(&::SDL_JoystickOpen) SDL_JoystickOpen = nullptr;
    decltype(&::SDL_JoystickClose) SDL_JoystickClose = nullptr;
    decltype(&::SDL_NumJoysticks) SDL_NumJoysticks = nullptr;
    decltype(&::SDL_JoystickGetDeviceInstanceID) SDL_JoystickGetDeviceInstanceID = nullptr;
    // True only when the functions of both groups were found, so it implies `loaded`.
    bool virtual_loaded = false;
};

// The library is looked for at the first call and the result, a failure too, is kept for the rest
// of the process. The handle is never closed, so the function pointers stay good until the end.
// Callers must check `loaded`, or `virtual_loaded` for the tests' functions, before they call
// through a pointer, as a name that was not found leaves it null.
const SdlLibrary& sdl()
{
    static const SdlLibrary library = [] {
        SdlLibrary l;
        void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return l;
        bool all = true;
        const auto find = [&](auto& function, const char* name) {
            // `function` is a reference to the member, so its type has to lose the reference
            // before dlsym's untyped pointer can be cast to it.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                ::dlsym(handle, name));
            all = all && function;
        };
        find(l.SDL_SetHint, "SDL_SetHint");
        find(l.SDL_InitSubSystem, "SDL_InitSubSystem");
        find(l.SDL_QuitSubSystem, "SDL_QuitSubSystem");
        find(l.SDL_GetError, "SDL_GetError");
        find(l.SDL_PumpEvents, "SDL_PumpEvents");
        find(l.SDL_PeepEvents, "SDL_PeepEvents");
        find(l.SDL_GameControllerOpen, "SDL_GameControllerOpen");
        find(l.SDL_GameControllerClose, "SDL_GameControllerClose");
        find(l.SDL_GameControllerPath, "SDL_GameControllerPath");
        find(l.SDL_GameControllerGetJoystick, "SDL_GameControllerGetJoystick");
        find(l.SDL_JoystickInstanceID, "SDL_JoystickInstanceID");
        // Taken before the second group is looked up: an SDL without the virtual pads' functions
        // still serves the real ones. `all` is not reset, so what is missing up to here also makes
        // `virtual_loaded` false.
        l.loaded = all;
        find(l.SDL_JoystickAttachVirtualEx, "SDL_JoystickAttachVirtualEx");
        find(l.SDL_JoystickDetachVirtual, "SDL_JoystickDetachVirtual");
        find(l.SDL_JoystickIsVirtual, "SDL_JoystickIsVirtual");
        find(l.SDL_JoystickSetVirtualButton, "SDL_JoystickSetVirtualButton");
        find(l.SDL_JoystickSetVirtualAxis, "SDL_JoystickSetVirtualAxis");
        find(l.SDL_JoystickOpen, "SDL_JoystickOpen");
        find(l.SDL_JoystickClose, "SDL_JoystickClose");
        find(l.SDL_NumJoysticks, "SDL_NumJoysticks");
        find(l.SDL_JoystickGetDeviceInstanceID, "SDL_JoystickGetDeviceInstanceID");
        l.virtual_loaded = all;
        return l;
    }();
    return library;
}

// Nullopt for a button that has no PadButton here, such as X or the right shoulder; take() then
// drops the event. The right trigger is absent because SDL reports it as an axis.
std::optional<PadButton> button_of(int sdl_button)
{
    switch (sdl_button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Select;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::Left_shoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::Right;
    default:
        return std::nullopt;
    }
}

// One pad: SDL's handle, the file it reads, and a watch on that file of our own. Every reader
// of an input device gets each event, so reading ours takes nothing from SDL's.
struct Pad {
    // Owned: remove() or the source's destructor closes it.
    SDL_GameController* controller = nullptr;
    // Stays -1 when SDL names no path for the pad or the file cannot be opened; such a pad cannot
    // wake the event loop itself, and its events wait for the next pump().
    int watch = -1;
    QSocketNotifier* notifier = nullptr;
    // The axes belong to the pad, so that one pad's stick at rest does not undo what another's is
    // doing.
    PadAxis stick_x{PadButton::Left, PadButton::Right};
    PadAxis stick_y{PadButton::Up, PadButton::Down};
    PadAxis trigger{PadButton::Right_trigger, PadButton::Right_trigger};
};

// The tests' pads say who they are by a USB id of their own, so that SDL can be told to take
// no other device for a game controller.
constexpr Uint16 Virtual_vendor = 0x1209;
constexpr Uint16 Virtual_product = 0x6e70;

// Turns SDL's event queue into the signals of GamepadSource without polling. A change in the
// device folder or bytes waiting on a pad's file wakes Qt's event loop, which runs pump(); that
// lets SDL read its devices and hands each queued event to take(), which opens or closes pads or
// emits button(). The pads are kept by SDL's instance id. SDL's controller subsystem must be
// started before one is built, as sdl_pads_open() does, and the destructor shuts it down.
class SdlGamepad final : public GamepadSource {
public:
    // Without `devices`, only the tests' virtual pads.
    SdlGamepad(QObject* parent, const QString* devices)
        : GamepadSource(parent)
        , only_virtual_(!devices)
    {
        if (devices) {
            auto* watch = new FolderWatch(*devices, this);
            connect(watch, &FolderWatch::changed, this, [this] { pump(); });
        }
        pump(); // the pads there at the start
    }

    ~SdlGamepad() override
    {
        // Each notifier goes before its descriptor is closed, since Qt must not watch a closed
        // one, and the controllers are closed while the subsystem still runs.
        for (Pad& pad : pads_) {
            delete pad.notifier;
            if (pad.watch >= 0)
                ::close(pad.watch);
            sdl().SDL_GameControllerClose(pad.controller);
        }
        // Pairs with the SDL_InitSubSystem in sdl_pads_open().
        sdl().SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // SDL reads what the files hold now; only ever called when one of them is ready, or when a
    // virtual pad has changed.
    void pump()
    {
        const SdlLibrary& s = sdl();
        s.SDL_PumpEvents();
        std::array<SDL_Event, 64> events;
        // Empties the queue in batches: with 100 events waiting, the rounds get 64, then 36, then
        // none, which ends the loop, as an error (-1) does. All event types are taken, so those of
        // no use here do not pile up.
        for (;;) {
            const int n = s.SDL_PeepEvents(
                events.data(), int(events.size()), SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
            if (n <= 0)
                break;
            for (int i = 0; i < n; ++i)
                take(events[std::size_t(i)]);
        }
    }

private:
    // Reads what waits on a pad's file; false once the device is gone (unplugged), whose file
    // would otherwise wake the event loop for ever until SDL has seen it go.
    static bool drain(int fd)
    {
        // The bytes are thrown away: SDL reads the same events through a descriptor of its own,
        // and this one only serves to wake the loop. It must be non-blocking, or the last read
        // would hang.
        std::array<char, 4096> bytes;
        for (;;) {
            const ssize_t n = ::read(fd, bytes.data(), bytes.size());
            if (n > 0)
                continue;
            // EAGAIN means the file is emptied. After EINTR bytes may be left, but they wake the
            // notifier again. End of file or any other error counts as the device being gone.
            return n < 0 && (errno == EAGAIN || errno == EINTR);
        }
    }

    void take(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is its index in SDL's present list, not an instance id.
            add(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is the instance id, the key of pads_.
            remove(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons are passed on without saying which pad they come from: all pads act as one.
            if (const std::optional<PadButton> b = button_of(e.cbutton.button))
                Q_EMIT button(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // Looked up by instance id; movement of a pad that is not in pads_ is ignored.
            auto it = pads_.find(e.caxis.which);
            if (it == pads_.end())
                break;
            // Handed to PadAxis::set, which reports through it the buttons that an axis position
            // stands for.
            const auto emit = [this](PadButton b, bool down) { Q_EMIT button(b, down); };
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                it->stick_x.set(e.caxis.value, emit);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                it->stick_y.set(e.caxis.value, emit);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                it->trigger.set(e.caxis.value, emit);
            break;
        }
        default:
            break;
        }
    }

    void add(int index)
    {
        const SdlLibrary& s = sdl();
        if (only_virtual_ && !s.SDL_JoystickIsVirtual(index))
            return;
        SDL_GameController* controller = s.SDL_GameControllerOpen(index);
        if (!controller)
            return;
        // The index may mean another device once one comes or goes; the instance id stays with
        // this one while it is connected.
        const SDL_JoystickID id
            = s.SDL_JoystickInstanceID(s.SDL_GameControllerGetJoystick(controller));
        // SDL counts the opens of a controller and gives the same handle again, so this close only
        // takes back the extra open and the pad in use stays open.
        if (pads_.contains(id)) {
            s.SDL_GameControllerClose(controller);
            return;
        }
        Pad& pad = pads_[id];
        pad.controller = controller;
        if (const char* path = s.SDL_GameControllerPath(controller)) {
            pad.watch = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (pad.watch >= 0) {
                pad.notifier = new QSocketNotifier(pad.watch, QSocketNotifier::Read, this);
                // The descriptor and the notifier are captured by value, not through `pad`: a
                // QHash may move its entries when another pad is added, which would leave the
                // reference dangling.
                const int fd = pad.watch;
                QSocketNotifier* notifier = pad.notifier;
                connect(pad.notifier, &QSocketNotifier::activated, this, [this, fd, notifier] {
                    // A gone device stays readable for ever, so its notifier is switched off;
                    // pump() still runs, for SDL to notice the loss and send the event that leads
                    // to remove().
                    if (!drain(fd))
                        notifier->setEnabled(false);
                    pump();
                });
            }
        }
        Q_EMIT pads_changed(int(pads_.size()));
    }

    void remove(SDL_JoystickID id)
    {
        auto it = pads_.find(id);
        if (it == pads_.end())
            return;
        // Its own wake may be what brought the news: it goes once that is over.
        if (it->notifier) {
            // Off at once, because the descriptor is closed just below, while the object itself
            // has to outlive the signal it may be in the middle of sending.
            it->notifier->setEnabled(false);
            it->notifier->deleteLater();
        }
        if (it->watch >= 0)
            ::close(it->watch);
        sdl().SDL_GameControllerClose(it->controller);
        // Erased before the signal, so that the count sent is of the pads that remain.
        pads_.erase(it);
        Q_EMIT pads_changed(int(pads_.size()));
    }

    bool only_virtual_;
    // By instance id, as SDL's button, axis and removal events name a pad.
    QHash<SDL_JoystickID, Pad> pads_;
};

} // namespace

// When inotify cannot be set up or the folder cannot be watched, the object is still usable but
// has no notifier and never emits changed().
FolderWatch::FolderWatch(const QString& folder, QObject* parent)
    : QObject(parent)
{
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return;
    // A device file comes and goes; udev then sets who may read it.
    if (::inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
            IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM)
        < 0) {
        ::close(fd_);
        // Keeps the destructor from closing the descriptor a second time.
        fd_ = -1;
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        std::array<char, 4096> bytes;
        // What happened is not looked at, only that something did: a burst of events read here
        // gives one changed(). Reading until nothing is left matters, as leftover bytes would wake
        // the notifier again at once.
        while (::read(fd_, bytes.data(), bytes.size()) > 0) { }
        Q_EMIT changed();
    });
}

FolderWatch::~FolderWatch()
{
    // Deleted here rather than left to QObject's destructor, which would run only after the
    // descriptor is closed.
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

// A null `devices` asks for the tests' virtual pads alone. Gives null, with the reason on stderr,
// when SDL cannot serve. The result has both a parent and a unique_ptr, so the unique_ptr must let
// go of it before the parent is destroyed, which deletes its remaining children.
std::unique_ptr<GamepadSource> sdl_pads_open(QObject* parent, const QString* devices)
{
    const SdlLibrary& s = sdl();
    if (!s.loaded) {
        std::fprintf(stderr, "nemori: no gamepads: libSDL2-2.0.so.0 cannot be loaded\n");
        return nullptr;
    }
    if (!devices && !s.virtual_loaded) {
        std::fprintf(stderr, "nemori: no virtual gamepads: they need SDL 2.24 or later\n");
        return nullptr;
    }
    // nemori ends on its own signals; the pads are read through the input device files, which
    // the event loop can watch (SDL's other ways to reach a pad would need polling).
    s.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The hints are set before SDL_InitSubSystem because SDL chooses its joystick drivers as the
    // subsystem starts.
    s.SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    s.SDL_SetHint(SDL_HINT_JOYSTICK_RAWINPUT, "0");
    // The windows are Qt's and SDL knows nothing of their focus, so its events must not depend on
    // it.
    s.SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL has no way to leave out its Linux devices: the tests' own make them no controllers,
    // and the real pads are opened only without it.
    const QByteArray only = QStringLiteral("0x%1/0x%2")
                                .arg(Virtual_vendor, 4, 16, QLatin1Char('0'))
                                .arg(Virtual_product, 4, 16, QLatin1Char('0'))
                                .toLatin1();
    // For the virtual pads the value is "0x1209/0x6e70": the ids that plug() gives its pad, each
    // padded to four hexadecimal digits.
    s.SDL_SetHint(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT, devices ? "" : only.constData());
    if (s.SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "nemori: no gamepads: %s\n", s.SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlGamepad>(parent, devices);
}

} // namespace

std::unique_ptr<GamepadSource> Gamepad_open(QObject* parent, const QString& devices)
{
    // The pointer is used only during this call, so the caller's string need not live on.
    return sdl_pads_open(parent, &devices);
}

std::unique_ptr<GamepadSource> Gamepad_open_virtual(QObject* parent)
{
    return sdl_pads_open(parent, nullptr);
}

// Any source but an SdlGamepad is dropped here, which leaves the pad without effect; pump() relies
// on this check for its static_cast.
VirtualPad::VirtualPad(GamepadSource* source, bool plugged)
    : source_(dynamic_cast<SdlGamepad*>(source) ? source : nullptr)
{
    if (plugged)
        plug();
}

VirtualPad::~VirtualPad()
{
    unplug();
}

void VirtualPad::plug()
{
    // Without a source, or when already plugged in, this does nothing, so a second call does not
    // attach a second pad.
    if (!source_ || joystick_)
        return;
    const SdlLibrary& s = sdl();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // One axis and one button for each that SDL's controllers have, so that set() can use the
    // controller's numbers as the joystick's.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = Virtual_vendor;
    desc.product_id = Virtual_product;
    desc.name = "nemori test pad";
    const int index = s.SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0)
        return;
    // A handle of the test's own, apart from the one the source opens in add(); setting buttons
    // and axes needs it.
    joystick_ = s.SDL_JoystickOpen(index);
    if (!joystick_) {
        // Takes the attached device away again, so that a failed plug() leaves nothing behind.
        s.SDL_JoystickDetachVirtual(index);
        return;
    }
    // Kept for unplug(), since the index can change as other devices come and go.
    id_ = s.SDL_JoystickInstanceID(joystick_);
    // The source takes the new pad in now, before plug() returns, rather than at some later wake.
    pump();
}

void VirtualPad::unplug()
{
    if (!joystick_)
        return;
    // A source gone took SDL's joysticks with it.
    if (source_) {
        const SdlLibrary& s = sdl();
        s.SDL_JoystickClose(joystick_);
        // Detaching wants the present index, so the list is searched for the id. The search stops
        // after the match because detaching shifts the list that `n` was counted from.
        for (int i = 0, n = s.SDL_NumJoysticks(); i < n; ++i)
            if (s.SDL_JoystickGetDeviceInstanceID(i) == id_) {
                s.SDL_JoystickDetachVirtual(i);
                break;
            }
        pump();
    }
    // Cleared even when the source went first: the handle is dead then, and a second unplug(), as
    // from the destructor, has to do nothing.
    joystick_ = nullptr;
    id_ = -1;
}

void VirtualPad::set(PadButton which, bool down)
{
    // The trigger is an axis to SDL, so a press is its full travel and a release is 0.
    if (which == PadButton::Right_trigger) {
        set(PadStick::Right_trigger, down ? 32767 : 0);
        return;
    }
    if (!source_ || !joystick_)
        return;
    // Right shares the return after the switch with Right_trigger, which never gets here as it was
    // dealt with above.
    const int button = [which] {
        switch (which) {
        case PadButton::A:
            return SDL_CONTROLLER_BUTTON_A;
        case PadButton::B:
            return SDL_CONTROLLER_BUTTON_B;
        case PadButton::Y:
            return SDL_CONTROLLER_BUTTON_Y;
        case PadButton::Start:
            return SDL_CONTROLLER_BUTTON_START;
        case PadButton::Select:
            return SDL_CONTROLLER_BUTTON_BACK;
        case PadButton::Left_shoulder:
            return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case PadButton::Up:
            return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::Down:
            return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::Left:
            return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadButton::Right:
        case PadButton::Right_trigger:
            break;
        }
        return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }();
    sdl().SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
    // SDL only notes the new state until it is next pumped; doing so here gets the source's signal
    // out before set() returns.
    pump();
}

void VirtualPad::set(PadStick which, int value)
{
    if (!source_ || !joystick_)
        return;
    // Every stick value but Left_y and Right_trigger moves the left stick's horizontal axis.
    int axis = SDL_CONTROLLER_AXIS_LEFTX;
    if (which == PadStick::Left_y)
        axis = SDL_CONTROLLER_AXIS_LEFTY;
    if (which == PadStick::Right_trigger) {
        // SDL reads a trigger's whole travel off the joystick's, from its lowest value up.
        axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // From 0..32767 to the joystick's range: 0 becomes -32768 (released), 16384 becomes 0
        // (half way) and 32767 becomes 32766 (all but the very end). Negative values count as
        // released.
        value = std::clamp(value, 0, 32767) * 2 - 32768;
    }
    // Clamped before the cast to 16 bits, where 40000 would otherwise wrap round to -25536, a push
    // the other way.
    sdl().SDL_JoystickSetVirtualAxis(joystick_, axis, Sint16(std::clamp(value, -32768, 32767)));
    pump();
}

// A virtual pad has no device file to wake the event loop, so each change to it has to run the
// source's pump() by hand.
void VirtualPad::pump()
{
    if (source_)
        static_cast<SdlGamepad*>(source_.data())->pump();
}
