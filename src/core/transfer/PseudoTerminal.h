#pragma once

#include <string>

namespace corvane {

// A pseudo-terminal pair: the master end for a simulated instrument, the
// slave's path for the program to open as its serial line. One slave
// descriptor stays open for the pair's life, so the master never sees a
// hang-up when the program closes and reopens the line.
class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal() { Close(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Opens the pair with the line in raw mode; false (with `error`) on failure.
    bool Open(std::string* error = nullptr);
    void Close();

    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }

private:
    int master_ = -1;
    int keepSlave_ = -1;
    std::string slavePath_;
};

}  // namespace corvane
