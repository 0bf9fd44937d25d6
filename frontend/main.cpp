// archfront: starts the librarian built for this machine's processor with our own command
// tail, and ends with its status.
#include "handoff.hpp"
#include "windows_system.hpp"

int main() {
    archfront::WindowsSystem sys;
    return archfront::run(sys);
}
