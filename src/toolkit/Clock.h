// SPDX-License-Identifier: MIT
// The one source of time: every timer and every pause of the player goes through a Clock,
// so tests can run a whole chapter on a manual clock without sleeping.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QEventLoop;
class QTimer;

class Clock;

// A timer in the style of the original's: an interval and an enabled flag. Every handler of
// the player disables its own timer first, so a ClockTimer fires once per enabling and is then
// disabled. Setting the interval while enabled restarts it with the full interval.
class ClockTimer {
public:
    ClockTimer(Clock& clock, std::function<void()> handler);
    ~ClockTimer();
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;

    void set_interval(int ms);
    int interval() const { return interval_; }
    // An interval of 0 or less never fires, as the original's timers do.
    void set_enabled(bool on);
    bool enabled() const { return enabled_; }

    // Stops the timer where it stands, keeping what was left of its interval; resume() starts
    // it again with that rest. Holds nest; while held the timer stays enabled and never fires,
    // and enabling it again or setting its interval only sets the rest it will start with.
    void hold();
    void resume();

private:
    friend class Clock;
    friend class ManualClock;
    friend class RealClock;
    void arm();
    void fire();

    Clock& clock_;
    std::function<void()> handler_;
    int interval_ = 0;
    bool enabled_ = false;
    int holds_ = 0;
    qint64 rest_ = 0; // while held: what is left to run
    qint64 deadline_ = 0;
    void* native_ = nullptr; // the clock's own handle for this timer
};

enum class PauseInput {
    Handle, // input events run during the pause, as when the original processed events
    Defer, // input waits until the pause ends (a synchronous sound blocks the reader)
};

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds on a monotonic scale.
    virtual qint64 now() const = 0;

    // Runs pending events until `deadline`; the window repaints and handlers may run inside.
    // Returns false when interrupt() ended the pause early. `owner`, when given, is the window
    // that runs the pause: its own closing ends it too (see interrupt()).
    bool pause_until(
        qint64 deadline, PauseInput input = PauseInput::Handle, const QObject* owner = nullptr);

    // Runs the events that are pending now, then returns (the original's DoEvents).
    bool process_events() { return pause_until(now()); }

    // Moves `deadline` on by `step` ms and pauses until it. Text typed on one schedule keeps
    // its pace whatever the lateness of each pause; a pause that ran long (a dialog opened
    // meanwhile) starts the schedule anew. Returns what pause_until returns.
    bool pause_step(qint64& deadline, int step, const QObject* owner = nullptr)
    {
        deadline += step;
        if (deadline <= now())
            deadline = now() + step;
        return pause_until(deadline, PauseInput::Handle, owner);
    }

    // How a window that closes ends the pauses it is in. interrupt() ends every pause running
    // now, however deeply nested, and each returns false: the game window calls it when it
    // closes, so that no interrupted typing or reading draws again, also when it closes from
    // inside one of its dialogs. interrupt(owner) ends only the pauses that `owner` runs: a
    // dialog that closes stops its own typing and leaves the game window's typing to go on.
    void interrupt(const QObject* owner = nullptr);

protected:
    friend class ClockTimer;
    // A pause running now.
    struct Pause {
        const QObject* owner = nullptr;
        bool ended = false; // by interrupt()
        void* native = nullptr; // the clock's own handle for it
    };
    // Runs events until `deadline` or until interrupt() ends `pause`, however the clock waits.
    virtual void pause_run(qint64 deadline, PauseInput input, Pause& pause) = 0;
    // interrupt() has just ended `pause`; a clock that waits in an event loop leaves it.
    virtual void pause_ended(Pause& pause) { (void)pause; }
    virtual void timer_armed(ClockTimer& timer) = 0;
    virtual void timer_disarmed(ClockTimer& timer) = 0;
    virtual void timer_destroyed(ClockTimer& timer) { timer_disarmed(timer); }
    static void fire(ClockTimer& timer) { timer.fire(); }

private:
    std::vector<Pause*> pauses_; // running now, innermost last
};

// Qt timers against deadlines: a typed line follows its schedule instead of adding up the
// lateness of every pause.
class RealClock final : public Clock {
public:
    RealClock();
    ~RealClock() override;
    qint64 now() const override;

protected:
    void pause_run(qint64 deadline, PauseInput input, Pause& pause) override;
    void pause_ended(Pause& pause) override;
    void timer_armed(ClockTimer& timer) override;
    void timer_disarmed(ClockTimer& timer) override;
    void timer_destroyed(ClockTimer& timer) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Time moves only when a test says so. A pause moves it straight to its deadline (firing the
// timers due on the way), then runs pending events and the test's hook, so a test can act
// "while" the player waits.
class ManualClock final : public Clock {
public:
    qint64 now() const override { return now_; }

    // Moves time on by `ms`, firing due timers in deadline order.
    void advance(qint64 ms);
    // Moves time to the next armed timer and fires it; false when none is armed.
    bool run_next_timer();
    // Fires timers until none is armed or `limit_ms` have passed.
    void run_timers(qint64 limit_ms);
    bool any_timer_armed() const { return !armed_.empty(); }

    // Called inside every pause after time has moved; the pause's input mode is passed.
    std::function<void(PauseInput)> on_pause;
    qint64 paused_total = 0; // the sum of all pause lengths, for pace checks

protected:
    void pause_run(qint64 deadline, PauseInput input, Pause& pause) override;
    void timer_armed(ClockTimer& timer) override;
    void timer_disarmed(ClockTimer& timer) override;

private:
    void move_to(qint64 t);
    ClockTimer* next_due(qint64 until) const;

    qint64 now_ = 0;
    std::vector<ClockTimer*> armed_;
};
