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
    // Returns false when interrupt() ended the pause early.
    virtual bool pause_until(qint64 deadline, PauseInput input = PauseInput::Handle) = 0;

    // Runs the events that are pending now, then returns (the original's DoEvents).
    bool process_events() { return pause_until(now()); }

    // Moves `deadline` on by `step` ms and pauses until it. Text typed on one schedule keeps
    // its pace whatever the lateness of each pause; a pause that ran long (a dialog opened
    // meanwhile) starts the schedule anew. Returns what pause_until returns.
    bool pause_step(qint64& deadline, int step)
    {
        deadline += step;
        if (deadline <= now())
            deadline = now() + step;
        return pause_until(deadline);
    }

    // Ends every pause that is running now; each returns false. A window that closes calls it
    // so that no interrupted typing or reading draws again.
    virtual void interrupt() = 0;

protected:
    friend class ClockTimer;
    virtual void timer_armed(ClockTimer& timer) = 0;
    virtual void timer_disarmed(ClockTimer& timer) = 0;
    virtual void timer_destroyed(ClockTimer& timer) { timer_disarmed(timer); }
    static void fire(ClockTimer& timer) { timer.fire(); }
};

// Qt timers against deadlines: a typed line follows its schedule instead of adding up the
// lateness of every pause.
class RealClock final : public Clock {
public:
    RealClock();
    ~RealClock() override;
    qint64 now() const override;
    bool pause_until(qint64 deadline, PauseInput input = PauseInput::Handle) override;
    void interrupt() override;

protected:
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
    bool pause_until(qint64 deadline, PauseInput input = PauseInput::Handle) override;
    void interrupt() override { interrupted_ = true; }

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
    void timer_armed(ClockTimer& timer) override;
    void timer_disarmed(ClockTimer& timer) override;

private:
    void move_to(qint64 t);
    ClockTimer* next_due(qint64 until) const;

    qint64 now_ = 0;
    bool interrupted_ = false;
    std::vector<ClockTimer*> armed_;
};
