#include "database.h"
#include "demo.h"
#include "server.h"

#include <iostream>

int main(int argc, char **argv)
{
    using namespace mirvo::server;
    const auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        (parsed.isError ? std::cerr : std::cout) << parsed.message << std::endl;
        return parsed.isError ? 2 : 0;
    }
    try {
        Server server(*parsed.options);
        const int port = server.bind();
        if (parsed.options->demo) {
            const auto lock = std::lock_guard(server.database().mutex());
            if (const auto demo = createDemoUser(server.database(), server.options())) {
                std::cout << "Χρήστης επίδειξης: " << demo->email << "\nΚωδικός: " << demo->password << std::endl;
            } else {
                std::cout << "Ο χρήστης επίδειξης υπάρχει ήδη: " << kDemoEmail << std::endl;
            }
        }
        std::cout << "mirvo-server ακούει στο " << server.publicUrl() << " (θύρα " << port << ")" << std::endl;
        server.run();
    } catch (const std::exception &error) {
        std::cerr << "mirvo-server: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
