// The program's command line, read by the table of options (options.h) into HostOptions.
//
// Promises: any list of arguments gives either options to run with, a wish to see the help or
// the version (as soon as --help or --version comes, whatever follows), or one line saying
// what is wrong with it.
#pragma once

#include <string>
#include <vector>

#include "platform/host/host_options.h"

struct CommandLine {
    enum class Then { Run, ShowHelp, ShowVersion };
    Then then = Then::Run;
    HostOptions options;
    std::string error;  // what is wrong, one line; empty when the command line is good
};

// Reads the arguments that follow the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
