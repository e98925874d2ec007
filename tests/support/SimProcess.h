#pragma once
// Runs tarvo-collector-sim from the build tree for a test: a private port
// directory, the simulator's log, and its end when the test ends.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tarvo::test {

class SimProcess {
public:
    // args: the simulator's options after --dir and --log.
    explicit SimProcess(const std::vector<std::string>& args) {
        char tmpl[] = "/tmp/tarvo-sim-XXXXXX";
        m_dir = ::mkdtemp(tmpl);
        m_log = m_dir + "/sim.log";
        const std::string exe = std::string(TARVO_BINARY_DIR) + "/tools/tarvo-collector-sim";
        std::vector<std::string> argv = {exe, "--dir", m_dir, "--log", m_log};
        argv.insert(argv.end(), args.begin(), args.end());
        int out[2];
        if (::pipe(out) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            std::vector<char*> cargs;
            for (auto& a : argv) cargs.push_back(a.data());
            cargs.push_back(nullptr);
            ::execv(exe.c_str(), cargs.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // Ready once it has printed where the collector is.
        char c;
        while (::read(out[0], &c, 1) == 1) {
            m_banner.push_back(c);
            if (c == '\n') break;
        }
        m_out = out[0];
    }
    ~SimProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_out >= 0) ::close(m_out);
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    bool Ready() const { return m_banner.rfind("collector on", 0) == 0; }
    const std::string& Dir() const { return m_dir; }
    // The log so far.
    std::string Log() const {
        std::ifstream in(m_log);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The logged lines of one kind ("CMD", "FRAMES", "REPLY"): their last field.
    std::vector<std::string> Logged(const std::string& kind) const {
        std::vector<std::string> out;
        std::istringstream in(Log());
        std::string t, k, rest;
        while (in >> t >> k) {
            std::getline(in, rest);
            if (k == kind) out.push_back(rest.empty() ? rest : rest.substr(1));
        }
        return out;
    }
    // Waits until the log holds n lines of a kind (the simulator logs as it goes).
    bool WaitLogged(const std::string& kind, std::size_t n, int ms = 2000) const {
        for (int i = 0; i < ms / 5; ++i) {
            if (Logged(kind).size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    std::string m_dir, m_log, m_banner;
    pid_t m_pid = -1;
    int m_out = -1;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = ::getenv(name)) {
            m_had = true;
            m_old = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// Runs a test in a fresh temporary current directory (the port file lives
// in the current directory).
class ScopedTempCwd {
public:
    ScopedTempCwd() {
        char tmpl[] = "/tmp/tarvo-cwd-XXXXXX";
        m_dir = ::mkdtemp(tmpl);
        char buf[4096];
        m_old = ::getcwd(buf, sizeof buf) ? buf : "/";
        if (::chdir(m_dir.c_str()) != 0) m_dir.clear();
    }
    ~ScopedTempCwd() {
        if (::chdir(m_old.c_str()) != 0) return;
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    const std::string& Dir() const { return m_dir; }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << bytes;
    }

private:
    std::string m_dir, m_old;
};

}  // namespace tarvo::test
