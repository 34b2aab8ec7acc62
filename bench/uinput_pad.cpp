// SPDX-License-Identifier: MIT
// A gamepad made by the kernel's uinput, for the figure of nemori waiting with a pad connected:
// an evdev device with a standard pad's buttons, sticks, triggers and d-pad, which sends
// nothing, as a pad lying on the table.
//   uinput_pad           makes it, prints "ready DEVICE" (its /dev/input/event file) once the
//                        file is there, keeps it until stdin closes or a signal comes
//   uinput_pad --check   only says whether one can be made here (exit 0), or why not (exit 3)
// Exit status 3, with the reason on stderr, when /dev/uinput cannot be used or the device's file
// never appears (a container without devtmpfs or udev); 2 on wrong arguments.
#include <linux/uinput.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int cannot(const char* what)
{
    std::fprintf(stderr, "uinput_pad: %s: %s\n", what, std::strerror(errno));
    return 3;
}

bool add_axis(int fd, int code, int low, int high)
{
    uinput_abs_setup axis{};
    axis.code = std::uint16_t(code);
    axis.absinfo.minimum = low;
    axis.absinfo.maximum = high;
    return ::ioctl(fd, UI_SET_ABSBIT, code) == 0 && ::ioctl(fd, UI_ABS_SETUP, &axis) == 0;
}

// The event file of the device uinput made, found by its name in sysfs.
std::string event_file(const std::string& sysname)
{
    const std::string folder = "/sys/devices/virtual/input/" + sysname;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return {};
    std::string found;
    while (const dirent* entry = ::readdir(dir))
        if (std::strncmp(entry->d_name, "event", 5) == 0)
            found = "/dev/input/" + std::string(entry->d_name);
    ::closedir(dir);
    return found;
}

volatile std::sig_atomic_t stop = 0;

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 2 && std::strcmp(argv[1], "--check") == 0;
    if (argc > 2 || (argc == 2 && !check)) {
        std::fprintf(stderr, "usage: uinput_pad [--check]\n");
        return 2;
    }
    const int fd = ::open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return cannot("/dev/uinput");
    if (check) {
        ::close(fd);
        return 0;
    }
    bool ok = ::ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 && ::ioctl(fd, UI_SET_EVBIT, EV_ABS) == 0;
    for (const int key : {BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_TL, BTN_TR, BTN_SELECT,
             BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR})
        ok = ok && ::ioctl(fd, UI_SET_KEYBIT, key) == 0;
    for (const int stick : {ABS_X, ABS_Y, ABS_RX, ABS_RY})
        ok = ok && add_axis(fd, stick, -32768, 32767);
    ok = ok && add_axis(fd, ABS_Z, 0, 255) && add_axis(fd, ABS_RZ, 0, 255);
    ok = ok && add_axis(fd, ABS_HAT0X, -1, 1) && add_axis(fd, ABS_HAT0Y, -1, 1);
    uinput_setup setup{};
    setup.id.bustype = BUS_USB;
    setup.id.vendor = 0x1209; // an id of our own
    setup.id.product = 0x6e71;
    setup.id.version = 1;
    std::snprintf(setup.name, sizeof setup.name, "nemori bench pad");
    ok = ok && ::ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ::ioctl(fd, UI_DEV_CREATE) == 0;
    if (!ok)
        return cannot("making the device");

    char sysname[64] = {};
    if (::ioctl(fd, UI_GET_SYSNAME(sizeof sysname), sysname) < 0)
        return cannot("the device's name");
    // The file comes from devtmpfs or udev, a moment after the device.
    std::string file;
    for (int i = 0; i < 50; ++i) {
        file = event_file(sysname);
        if (!file.empty() && ::access(file.c_str(), R_OK) == 0)
            break;
        file.clear();
        ::usleep(100 * 1000);
    }
    if (file.empty()) {
        errno = ENOENT;
        ::ioctl(fd, UI_DEV_DESTROY);
        return cannot("no /dev/input file appeared for the device");
    }
    std::printf("ready %s\n", file.c_str());
    std::fflush(stdout);

    std::signal(SIGTERM, [](int) { stop = 1; });
    std::signal(SIGINT, [](int) { stop = 1; });
    pollfd in{STDIN_FILENO, POLLIN, 0};
    while (!stop) {
        const int n = ::poll(&in, 1, -1);
        if (n > 0) {
            char bytes[64];
            if (::read(STDIN_FILENO, bytes, sizeof bytes) <= 0)
                break; // stdin closed
        } else if (n < 0 && errno != EINTR) {
            break;
        }
    }
    ::ioctl(fd, UI_DEV_DESTROY);
    ::close(fd);
    return 0;
}
