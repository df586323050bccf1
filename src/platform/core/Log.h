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
    // Where lines go besides memory: nullptr for memory only.
    void setSink(std::FILE* f, bool owned);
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
    std::vector<std::string> lines_;
    std::FILE* sink_ = nullptr;
    bool owned_ = false;
    const double* time_ = nullptr;
    const int* scene_ = nullptr;
    int errors_ = 0;
    size_t limit_ = 200000;
};

} // namespace platform
