/*
 * Resolves a port number to a device path and opens it. DevicePath decides, in this order: the
 * range 1 to 29, an entry in TARVO_PORT_MAP, the directory in TARVO_PORT_DIR, then the position in
 * the scanned /dev list. OpenPort and DeviceName both go through it. Nothing is cached, so the
 * answer can change between calls when the environment or the devices do.
 */
#include "platform/PortMap.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/PosixSerialDevice.h"

namespace tarvo {

namespace {

// A variable set to an empty string counts as unset.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Whole decimal number or -1.
long ParseNumber(const std::string& s) {
    // Six digits at most keep n below 1000000, so it cannot overflow.
    if (s.empty() || s.size() > 6) return -1;
    long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::map<int, std::string> PortMap::ParseOverride(const std::string& text) {
    std::map<int, std::string> out;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t end = text.find_first_of(",;", pos);
        const std::string entry = text.substr(pos, end == std::string::npos ? end : end - pos);
        // Splitting at the first '=' lets the path itself contain one.
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos) {
            std::string key = Trim(entry.substr(0, eq));
            if (key.size() > 3 && (key.compare(0, 3, "COM") == 0 || key.compare(0, 3, "com") == 0))
                key.erase(0, 3);
            const long n = ParseNumber(key);
            const std::string path = Trim(entry.substr(eq + 1));
            // A later entry for the same port replaces an earlier one; "COM30=/dev/x" is dropped
            // by the range check.
            if (n >= 1 && n <= 29 && !path.empty()) out[static_cast<int>(n)] = path;
        }
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return out;
}

std::vector<std::string> PortMap::DefaultDevices() {
    static const char* const kGroups[] = {"ttyUSB", "ttyACM", "ttyS"};
    std::vector<std::string> out;
    for (const char* prefix : kGroups) {
        const std::string p(prefix);
        std::vector<std::pair<long, std::string>> group;
        if (DIR* dir = ::opendir("/dev")) {
            while (const dirent* e = ::readdir(dir)) {
                const std::string name(e->d_name);
                if (name.compare(0, p.size(), p) != 0) continue;
                // The rest of the name must be a number, so the prefix "ttyS" does not pick up a
                // name such as "ttySTM0".
                const long n = ParseNumber(name.substr(p.size()));
                if (n >= 0) group.emplace_back(n, "/dev/" + name);
            }
            ::closedir(dir);
        }
        // Pairs compare by number first, which puts ttyUSB2 before ttyUSB10; sorting the names as
        // text would reverse them.
        std::sort(group.begin(), group.end());
        for (auto& g : group) out.push_back(std::move(g.second));
    }
    return out;
}

std::string PortMap::DevicePath(int number) const {
    // Port 0 (an unreadable port file) and anything past the search leads
    // nowhere.
    if (number < 1 || number > 29) return {};
    if (const char* map = Env("TARVO_PORT_MAP")) {
        const auto over = ParseOverride(map);
        if (auto it = over.find(number); it != over.end()) return it->second;
    }
    // The path is returned without a look at whether it exists, and the /dev list is not consulted
    // once the directory is set.
    if (const char* dir = Env("TARVO_PORT_DIR")) return std::string(dir) + "/COM" + std::to_string(number);
    const auto devices = DefaultDevices();
    // With ttyUSB0, ttyUSB1 and ttyS0 present, port 3 is index 2, /dev/ttyS0.
    const std::size_t i = static_cast<std::size_t>(number - 1);
    return i < devices.size() ? devices[i] : std::string();
}

std::unique_ptr<ISerialDevice> PortMap::OpenPort(int number) {
    const std::string path = DevicePath(number);
    if (path.empty()) return nullptr;
    return PosixSerialDevice::Open(path);
}

std::string PortMap::DeviceName(int number) const {
    const std::string path = DevicePath(number);
    return path.empty() ? "COM" + std::to_string(number) : path;
}

}  // namespace tarvo
