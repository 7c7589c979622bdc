/*
 * Sends each line to stderr and to the attached sinks, all under one process-wide mutex, so lines
 * from several threads do not interleave. LogCapture is a sink tied to an object's lifetime: it
 * registers on construction and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = true;
};

LogState& State() {
    // Built on first use, so logging works even from the initializers of other static objects.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The text is copied into a string because a string_view need not end in a null, which the %s
    // below requires.
    LogLine line{level, std::string(text)};
    if (state.echo) {
        std::fprintf(stderr, "[%s] %s\n", Prefix(level), line.text.c_str());
    }
    // Sinks run in order of their ids with the mutex held, so a sink must not log, add or remove
    // sinks: the mutex is not recursive.
    for (auto& [id, sink] : state.sinks) {
        sink(line);
    }
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

void Log::SetEcho(bool echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

// m_lines is declared before m_sink and so exists before the first line can arrive. The sink keeps
// this object's address, which is why copying is deleted.
LogCapture::LogCapture() : m_sink(Log::AddSink([this](const LogLine& line) { m_lines.push_back(line); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(m_sink); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    for (const LogLine& line : m_lines) {
        if (line.level == level && line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const LogLine& line : m_lines) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}
