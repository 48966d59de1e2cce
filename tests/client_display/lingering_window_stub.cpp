// A second window that keeps running once its connection has ended, as a hung one would:
// started as "<stub> --window-server <socket> multi_window <id> <json>", it writes its process id to
// the file named by TARVELO_STUB_PID_FILE, names its window, drops the connection at the first
// call and then waits a minute.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 5) {
        return 2;
    }
    if (const char *pidFile = std::getenv("TARVELO_STUB_PID_FILE")) {
        if (FILE *file = std::fopen(pidFile, "w")) {
            std::fprintf(file, "%d\n", int(getpid()));
            std::fclose(file);
        }
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, argv[2], sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        return 1;
    }
    const std::string hello = std::string("{\"hello\":") + argv[4] + "}\n";
    if (write(fd, hello.data(), hello.size()) != ssize_t(hello.size())) {
        return 1;
    }
    char byte = 0;
    while (read(fd, &byte, 1) == 1 && byte != '\n') {
    }
    close(fd);
    sleep(60);
    return 0;
}
