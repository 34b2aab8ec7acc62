// SPDX-License-Identifier: MIT
// Starts a program on an X display and times it from the exec: the mapping of its first window,
// the marks it prints, its peak memory; then ends it.
//   bench_launch [--until MARK] [--hold MS] [--timeout S] PROGRAM [ARGS...]
// Prints "mapped_ms T", "NAME_ms T" for each "mark NAME NS" line the program writes to its
// standard output (NS on CLOCK_MONOTONIC, so both sides read one clock) until the mark MARK,
// and "vmhwm_kb K".

#include "XWindowPid.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long now_ns()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long vmhwm_kb(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

int usage()
{
    std::fprintf(
        stderr, "usage: bench_launch [--until MARK] [--hold MS] [--timeout S] PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    const char* until = nullptr;
    int hold_ms = 0, timeout_s = 30;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (!std::strcmp(argv[i], "--until"))
            until = argv[i + 1];
        else if (!std::strcmp(argv[i], "--hold"))
            hold_ms = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--timeout"))
            timeout_s = std::atoi(argv[i + 1]);
        else
            return usage();
    }
    if (i >= argc)
        return usage();

    // A server busy with the clients just ended may turn a connection away for a moment.
    Display* display = nullptr;
    for (int tries = 0; tries < 50 && !display; ++tries) {
        display = XOpenDisplay(nullptr);
        if (!display)
            usleep(20000);
    }
    if (!display) {
        std::fprintf(stderr, "bench_launch: cannot open the display\n");
        return 1;
    }
    const int xfd = ConnectionNumber(display);
    fcntl(xfd, F_SETFD, FD_CLOEXEC);
    // Top-level windows are children of the root; without a window manager their mapping is
    // reported here directly.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return 1;
    const long long t0 = now_ns();
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        execvp(argv[i], argv + i);
        std::perror("bench_launch: exec");
        _exit(127);
    }
    close(out[1]);

    const long long deadline = t0 + timeout_s * 1000000000LL;
    long long mapped = -1;
    bool until_seen = !until;
    std::string pending;
    bool failed = false;
    while (mapped < 0 || !until_seen) {
        // Every event is read, also after the mapping: one left unread keeps the connection
        // readable, and poll would return at once, spinning through the figure being timed.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (mapped < 0 && event.type == MapNotify
                && Window_pid(display, event.xmap.window) == child)
                mapped = now_ns();
        }
        if (mapped >= 0 && until_seen)
            break;
        const long long left = deadline - now_ns();
        if (left <= 0) {
            std::fprintf(stderr, "bench_launch: timed out\n");
            failed = true;
            break;
        }
        pollfd fds[2] = {{xfd, POLLIN, 0}, {out[0], POLLIN, 0}};
        const int n = poll(fds, 2, int(left / 1000000) + 1);
        if (n < 0 && errno != EINTR)
            break;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buffer[4096];
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0) {
                std::fprintf(stderr, "bench_launch: the program ended early\n");
                failed = true;
                break;
            }
            pending.append(buffer, std::size_t(got));
            for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                char name[64];
                long long ns = 0;
                if (std::sscanf(line.c_str(), "mark %63s %lld", name, &ns) == 2) {
                    std::printf("%s_ms %.2f\n", name, double(ns - t0) / 1e6);
                    until_seen = until_seen || !std::strcmp(name, until);
                }
            }
        }
    }
    if (mapped >= 0)
        std::printf("mapped_ms %.2f\n", double(mapped - t0) / 1e6);
    if (!failed && hold_ms > 0)
        usleep(useconds_t(hold_ms) * 1000);
    std::printf("vmhwm_kb %ld\n", vmhwm_kb(child));
    std::fflush(stdout);

    kill(child, SIGTERM);
    for (int tries = 0; tries < 200; ++tries) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return failed ? 1 : 0;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return failed ? 1 : 0;
}
