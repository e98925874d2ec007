#pragma once
// A comma-decimal locale for the tests that prove numbers ignore LC_NUMERIC.
// de_DE.UTF-8 is taken from the system when it has it; otherwise it is built
// with localedef (the locales package) into the build tree and found
// through LOCPATH, which the programs a test starts inherit.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace tarvo::test {

inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Makes the comma locale loadable for this process and its children; a test
// that needs it fails (never skips) when it cannot be had.
inline bool CommaLocaleAvailable() {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    auto loads = [&] {
        const bool ok = std::setlocale(LC_ALL, kCommaLocale) != nullptr;
        std::setlocale(LC_ALL, saved.c_str());
        return ok;
    };
    if (loads()) return true;
    const std::string dir = std::string(TARVO_BINARY_DIR) + "/test-locales";
    const std::string command = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir + "/" +
                                kCommaLocale + "' >/dev/null 2>&1";
    // localedef exits with 1 on mere warnings; whether glibc loads it decides.
    (void)std::system(command.c_str());
    ::setenv("LOCPATH", dir.c_str(), 1);
    if (loads()) return true;
    ADD_FAILURE() << "no " << kCommaLocale
                  << " locale: install the locales package (scripts/install-deps.sh)";
    return false;
}

// This process under the comma locale for the scope's length.
class CommaLocaleScope {
public:
    CommaLocaleScope() : m_saved(std::setlocale(LC_ALL, nullptr)) {
        m_active = CommaLocaleAvailable() && std::setlocale(LC_ALL, kCommaLocale) != nullptr;
        if (m_active) {
            EXPECT_STREQ(std::localeconv()->decimal_point, ",");
        }
    }
    ~CommaLocaleScope() { std::setlocale(LC_ALL, m_saved.c_str()); }
    CommaLocaleScope(const CommaLocaleScope&) = delete;
    CommaLocaleScope& operator=(const CommaLocaleScope&) = delete;
    bool Active() const { return m_active; }

private:
    std::string m_saved;
    bool m_active = false;
};

}  // namespace tarvo::test
