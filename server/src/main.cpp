/*
 * Starts the server program: parses the command line, then either copies the database to a backup
 * file and ends, or binds, optionally creates the demo user and serves until run returns. The exit
 * code is 0 for success or help text, 2 for bad options and 1 for any exception.
 */
#include "database.h"
#include "demo.h"
#include "server.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace {

void backUp(const mirvo::server::ServerOptions &options)
{
    // These checks keep a backup from running against a missing database or overwriting an
    // existing file.
    if (!std::filesystem::exists(options.databasePath))
        throw std::runtime_error("no database at " + options.databasePath);
    if (std::filesystem::exists(options.backupPath))
        throw std::runtime_error(options.backupPath + " exists already; choose a new file");
    mirvo::server::Database(options.databasePath).backupTo(options.backupPath);
    std::cout << "Αντίγραφο της βάσης: " << options.backupPath << std::endl;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace mirvo::server;
    const auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        (parsed.isError ? std::cerr : std::cout) << parsed.message << std::endl;
        return parsed.isError ? 2 : 0;
    }
    try {
        if (!parsed.options->backupPath.empty()) {
            backUp(*parsed.options);
            return 0;
        }
        Server server(*parsed.options);
        // Binding comes before the demo user and the banner, so the printed line can show the port
        // actually bound.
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
