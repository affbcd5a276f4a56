// Where the Windows edition's messages go. It is a program of the system's windows, so that
// Explorer opens no console for it: started from a console, it prints to that console (the
// parent's, attached); with its output redirected, there; with neither, what it writes to its
// error stream is shown in a message box. Calls the real system in its source; only plain C++
// types here.
#pragma once

#include <string>
#include <vector>

class ConsoleConnection {
 public:
    ConsoleConnection();
    // Shows what is left of the error text in a box, when there is no console to show it.
    ~ConsoleConnection();
    ConsoleConnection(const ConsoleConnection&) = delete;
    ConsoleConnection& operator=(const ConsoleConnection&) = delete;
};

// The arguments after the program's name, as UTF-8, from the system's own command line.
std::vector<std::string> ProgramArguments();
