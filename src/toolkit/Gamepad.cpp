// SPDX-License-Identifier: MIT
#include "toolkit/Gamepad.h"

#include <QFile>
#include <QHash>
#include <QSocketNotifier>

#include <SDL.h>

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
    bool loaded = false;
};

const SdlLibrary& sdl()
{
    static const SdlLibrary library = [] {
        SdlLibrary l;
        void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return l;
        bool all = true;
        const auto find = [&](auto& function, const char* name) {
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
        l.loaded = all;
        return l;
    }();
    return library;
}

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
    SDL_GameController* controller = nullptr;
    int watch = -1;
    QSocketNotifier* notifier = nullptr;
    PadAxis stick_x{PadButton::Left, PadButton::Right};
    PadAxis stick_y{PadButton::Up, PadButton::Down};
    PadAxis trigger{PadButton::Right_trigger, PadButton::Right_trigger};
};

class SdlGamepad final : public GamepadSource {
public:
    SdlGamepad(QObject* parent, const QString& devices)
        : GamepadSource(parent)
        , devices_(new FolderWatch(devices, this))
    {
        connect(devices_, &FolderWatch::changed, this, [this] { pump(); });
        pump(); // the pads there at the start
    }

    ~SdlGamepad() override
    {
        for (Pad& pad : pads_) {
            delete pad.notifier;
            if (pad.watch >= 0)
                ::close(pad.watch);
            sdl().SDL_GameControllerClose(pad.controller);
        }
        sdl().SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

private:
    // Reads what waits on a pad's file; false once the device is gone (unplugged), whose file
    // would otherwise wake the event loop for ever until SDL has seen it go.
    static bool drain(int fd)
    {
        std::array<char, 4096> bytes;
        for (;;) {
            const ssize_t n = ::read(fd, bytes.data(), bytes.size());
            if (n > 0)
                continue;
            return n < 0 && (errno == EAGAIN || errno == EINTR);
        }
    }

    // SDL reads what the files hold now; only ever called when one of them is ready.
    void pump()
    {
        const SdlLibrary& s = sdl();
        s.SDL_PumpEvents();
        std::array<SDL_Event, 64> events;
        for (;;) {
            const int n = s.SDL_PeepEvents(
                events.data(), int(events.size()), SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
            if (n <= 0)
                break;
            for (int i = 0; i < n; ++i)
                take(events[std::size_t(i)]);
        }
    }

    void take(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            add(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            remove(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const std::optional<PadButton> b = button_of(e.cbutton.button))
                Q_EMIT button(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(e.caxis.which);
            if (it == pads_.end())
                break;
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
        SDL_GameController* controller = s.SDL_GameControllerOpen(index);
        if (!controller)
            return;
        const SDL_JoystickID id
            = s.SDL_JoystickInstanceID(s.SDL_GameControllerGetJoystick(controller));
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
                const int fd = pad.watch;
                QSocketNotifier* notifier = pad.notifier;
                connect(pad.notifier, &QSocketNotifier::activated, this, [this, fd, notifier] {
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
            it->notifier->setEnabled(false);
            it->notifier->deleteLater();
        }
        if (it->watch >= 0)
            ::close(it->watch);
        sdl().SDL_GameControllerClose(it->controller);
        pads_.erase(it);
        Q_EMIT pads_changed(int(pads_.size()));
    }

    FolderWatch* devices_;
    QHash<SDL_JoystickID, Pad> pads_;
};

} // namespace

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
        fd_ = -1;
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        std::array<char, 4096> bytes;
        while (::read(fd_, bytes.data(), bytes.size()) > 0) { }
        Q_EMIT changed();
    });
}

FolderWatch::~FolderWatch()
{
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

std::unique_ptr<GamepadSource> Gamepad_open(QObject* parent, const QString& devices)
{
    const SdlLibrary& s = sdl();
    if (!s.loaded) {
        std::fprintf(stderr, "nemori: no gamepads: libSDL2-2.0.so.0 cannot be loaded\n");
        return nullptr;
    }
    // nemori ends on its own signals; the pads are read through the input device files, which
    // the event loop can watch (SDL's other ways to reach a pad would need polling).
    s.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    s.SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    s.SDL_SetHint(SDL_HINT_JOYSTICK_RAWINPUT, "0");
    s.SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (s.SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "nemori: no gamepads: %s\n", s.SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlGamepad>(parent, devices);
}
