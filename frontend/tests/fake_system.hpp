// A scripted stand-in for the system services: it answers from its fields and records what it
// was asked, so tests can check both the outcome and the questions put to the system.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "system.hpp"

namespace archfront::testing {

// Thrown by the fake's exit_process: unwinds to the test, which reads the status.
struct FakeExit {
    int status;
};

class FakeSystem final : public System {
public:
    struct Start {
        std::string path;
        std::vector<std::string> argv;
        bool search_path;
    };

    // What the fake answers.
    std::uint32_t cpu = 586;
    std::map<std::string, std::string> env;  // a name missing here is unset
    std::string cmdline = "archfront.exe";
    std::string cwd = "C:\\work\\";          // full_path answers cwd + name
    bool full_path_fails = false;
    std::deque<StartResult> start_results;   // one per start; none left means "not started"
    bool out_of_memory = false;

    // What it was asked.
    std::vector<std::string> env_reads;
    std::vector<Start> starts;
    std::vector<std::string> full_path_requests;
    std::vector<std::size_t> allocations;
    std::string err;

    std::uint32_t processor_type() override { return cpu; }

    const char *environment(const char *name) override {
        env_reads.emplace_back(name);
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    }

    const char *command_line() override { return cmdline.c_str(); }

    StartResult start_and_wait(const char *path, const char *const argv[], bool search_path) override {
        Start s{path, {}, search_path};
        for (const char *const *a = argv; *a != nullptr; ++a)
            s.argv.emplace_back(*a);
        starts.push_back(std::move(s));
        if (start_results.empty())
            return {false, 0};
        StartResult r = start_results.front();
        start_results.pop_front();
        return r;
    }

    std::optional<std::string> full_path(const char *name) override {
        full_path_requests.emplace_back(name);
        if (full_path_fails)
            return std::nullopt;
        return cwd + name;
    }

    void *allocate(std::size_t size) override {
        allocations.push_back(size);
        if (out_of_memory)
            return nullptr;
        blocks_.push_back(std::make_unique<char[]>(size));
        return blocks_.back().get();
    }

    void write_stderr(const char *text) override { err += text; }

private:
    void end_process(int status) override { throw FakeExit{status}; }

    std::vector<std::unique_ptr<char[]>> blocks_;
};

}  // namespace archfront::testing
