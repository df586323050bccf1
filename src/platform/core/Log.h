// The debug log: one line per entry, "<game seconds, 3 decimals> <scene number> <text>", kept in
// memory (for tests and the dump) and written to a file or standard output as it comes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
  public:
    ~Log();
    // Where lines go besides memory: nullptr for memory only. Each line is flushed as it is written,
    // so a run that is killed keeps its lines; name is the file in the failure's message.
    void setSink(std::FILE* f, bool owned, std::string name = "the log");
    // Flushes and, when owned, closes the sink; false (and failure() set) when any line or the
    // close failed. The log then writes to memory only.
    bool closeSink();
    // Set once a line could not be written in full: "<file>: cannot write the log: <reason>".
    // Lines after it are kept in memory only.
    const std::string& failure() const { return failure_; }
    void setClock(const double* seconds, const int* scene) { time_ = seconds, scene_ = scene; }
    void write(std::string_view text);
    // Texts (without time and scene) of all lines so far.
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    // Number of lines whose text starts with "error:".
    int errorCount() const { return errors_; }
    void clear() { lines_.clear(), errors_ = 0; }
    // Bounds the memory kept (oldest lines dropped); the sink still gets every line.
    void setMemoryLimit(size_t lines) { limit_ = lines; }

  private:
    void sinkFailed(int error);
    std::vector<std::string> lines_;
    std::FILE* sink_ = nullptr;
    bool owned_ = false;
    std::string name_, failure_;
    const double* time_ = nullptr;
    const int* scene_ = nullptr;
    int errors_ = 0;
    size_t limit_ = 200000;
};

} // namespace platform
