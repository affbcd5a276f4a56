// write_manual: writes the manual page fuselark.6 from the program's table of options.
//
//   write_manual VERSION DATE OUT
#include <fstream>
#include <iostream>

#include "platform/host/usage.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: write_manual VERSION DATE OUT\n";
        return 2;
    }
    std::ofstream out(argv[3], std::ios::binary);
    out << ManualPage(argv[1], argv[2]);
    if (!out.flush()) {
        std::cerr << "write_manual: " << argv[3] << ": cannot write\n";
        return 2;
    }
    return 0;
}
