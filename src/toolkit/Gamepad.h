// SPDX-License-Identifier: MIT
// Game controllers: their buttons as the reader's pad shows them, whatever the make, through
// SDL's game controller mappings. Nothing polls: the device files' readiness wakes nemori, and
// only then does SDL read them.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdlib>
#include <memory>

class QSocketNotifier;
struct _SDL_Joystick;

// The buttons nemori uses, by their place on a standard pad. The left stick and the d-pad both
// give the four directions; the right trigger is a button pressed past half its travel.
enum class PadButton {
    A,
    B,
    Y,
    Start,
    Select,
    Left_shoulder,
    Right_trigger,
    Up,
    Down,
    Left,
    Right
};

// Where pad input comes from: the real pads, or a test's own.
class GamepadSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // A button went down or came up (a direction of the stick counts as its d-pad button).
    void button(PadButton which, bool down);
    // A pad came or went; `count` are connected now.
    void pads_changed(int count);
};

// Turns one axis (-32768 to 32767) into the two buttons at its ends: pressed past half of its
// travel, released back under a quarter, so that a stick resting near the middle never chatters.
class PadAxis {
public:
    PadAxis(PadButton low, PadButton high)
        : low_(low)
        , high_(high)
    {
    }
    // The buttons that change for a new value, in order: each given to `emit(button, down)`.
    template <class Emit> void set(int value, const Emit& emit)
    {
        const int now = value <= -Press ? -1
            : value >= Press            ? 1
            : std::abs(value) < Release ? 0
                                        : state_;
        if (now == state_)
            return;
        if (state_ != 0)
            emit(state_ < 0 ? low_ : high_, false);
        state_ = now;
        if (state_ != 0)
            emit(state_ < 0 ? low_ : high_, true);
    }

    static constexpr int Press = 16384;
    static constexpr int Release = 8192;

private:
    PadButton low_, high_;
    int state_ = 0;
};

// Wakes when something comes, goes or changes in a folder (the input devices), through the
// event loop: inotify, never a timer. Inert when the folder cannot be watched.
class FolderWatch final : public QObject {
    Q_OBJECT
public:
    FolderWatch(const QString& folder, QObject* parent);
    ~FolderWatch() override;
    bool watching() const { return fd_ >= 0; }

Q_SIGNALS:
    // Once for whatever has happened since the last time the event loop looked.
    void changed();

private:
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

// The real pads: SDL's game controllers, its built-in mappings and those of
// SDL_GAMECONTROLLERCONFIG(_FILE). `devices` is the folder of the input device files, watched for
// pads that come and go. Nullptr when SDL cannot be loaded or started (stderr says why, once).
std::unique_ptr<GamepadSource> Gamepad_open(
    QObject* parent, const QString& devices = QStringLiteral("/dev/input"));

// The tests' pads: SDL's controllers as Gamepad_open has them, but holding only the pads that a
// VirtualPad attaches. No device folder is watched, the machine's devices are no game
// controllers to it and none is opened. Nullptr as Gamepad_open.
std::unique_ptr<GamepadSource> Gamepad_open_virtual(QObject* parent);

// The axes of a pad that nemori reads.
enum class PadStick { Left_x, Left_y, Right_trigger };

// A pad of SDL's own virtual joystick driver with the standard controller's buttons and axes,
// on a source from Gamepad_open_virtual: what it is set to goes through SDL's controller mapping
// and events as a real pad's would. It has no device file to wake the event loop, so each change
// is read at once (SDL pumped), and its effect is over when the call returns.
class VirtualPad {
public:
    // Plugged in at once when `plugged`.
    explicit VirtualPad(GamepadSource* source, bool plugged = true);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Whether SDL has it: false also when its source is gone or SDL cannot make one.
    bool plugged() const { return joystick_ != nullptr; }
    void plug();
    void unplug(); // as a cable pulled: what is held comes up
    // A button down or up; the right trigger pressed all the way or let go.
    void set(PadButton which, bool down);
    // The sticks from -32768 to 32767, the trigger from 0 (at rest) to 32767.
    void set(PadStick which, int value);
    void click(PadButton which)
    {
        set(which, true);
        set(which, false);
    }

private:
    void pump();

    QPointer<GamepadSource> source_; // SDL's joysticks go with the last source
    _SDL_Joystick* joystick_ = nullptr;
    int id_ = -1;
};
