// A stand-in librarian for the end-to-end tests (not part of the product). It echoes the
// command line it received, appends a record of it to the file named by ARC_STANDIN_LOG, and
// ends with the status given in ARC_STANDIN_STATUS (0 when unset; 4294967295 is -1).
//
// Record: "<name>\t<length>\n<command line>\n", so that any command line reads back exactly and
// a second start shows up as a second record.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef STANDIN_NAME
#error "STANDIN_NAME must name the librarian this stand-in plays"
#endif

int main() {
    const char *line = GetCommandLineA();
    std::printf("%s\n", line);
    std::fflush(stdout);

    if (const char *log = std::getenv("ARC_STANDIN_LOG")) {
        if (std::FILE *f = std::fopen(log, "ab")) {
            std::fprintf(f, "%s\t%u\n", STANDIN_NAME, static_cast<unsigned>(std::strlen(line)));
            std::fwrite(line, 1, std::strlen(line), f);
            std::fputc('\n', f);
            std::fclose(f);
        }
    }

    const char *status = std::getenv("ARC_STANDIN_STATUS");
    return status ? static_cast<int>(std::strtoul(status, nullptr, 10)) : 0;
}
