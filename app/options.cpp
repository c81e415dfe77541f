// The window program's command line and working folder; see options.h.
#include "app/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string joined(const std::string& dir, const std::string& name) {
    if (absolute(name) || dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

StartOptions refused(std::string why) {
    StartOptions o;
    o.action = StartOptions::Action::Refuse;
    o.error = std::move(why);
    return o;
}

// One folder of the path, made unless it is there already as a folder.
bool make_one(const std::string& dir, std::string& error) {
    if (mkdir(dir.c_str(), 0777) == 0) return true;
    const int why = errno;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = dir + " is not a folder";
        return false;
    }
    error = "cannot make the folder " + dir + ": " + std::strerror(why);
    return false;
}

}  // namespace

std::string user_data_folder(const char* xdg_data_home, const char* home) {
    if (xdg_data_home && xdg_data_home[0] == '/') return joined(xdg_data_home, "zorvak");
    if (home && *home) return joined(home, ".local/share/zorvak");
    return "";
}

StartOptions parse_start_options(int argc, const char* const* argv, const std::string& start_dir,
                                 const char* xdg_data_home, const char* home) {
    StartOptions o;
    bool folder_chosen = false;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!options_end && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                options_end = true;
            } else if (arg == "--version") {
                o.action = StartOptions::Action::ShowVersion;
                return o;
            } else if (arg == "--help" || arg == "-h") {
                o.action = StartOptions::Action::ShowHelp;
                return o;
            } else if (arg == "--dir" || arg.rfind("--dir=", 0) == 0 || arg == "--user-dir") {
                if (folder_chosen) return refused("choose the folder once: --dir DIR or --user-dir");
                folder_chosen = true;
                std::string dir;
                if (arg == "--user-dir") {
                    dir = user_data_folder(xdg_data_home, home);
                    if (dir.empty())
                        return refused("--user-dir: neither XDG_DATA_HOME nor HOME names the "
                                       "user's folder");
                } else if (arg == "--dir") {
                    if (i + 1 >= argc) return refused("--dir needs a folder");
                    dir = argv[++i];
                } else {
                    dir = arg.substr(6);
                }
                if (dir.empty()) return refused("--dir needs a folder");
                o.work_dir = joined(start_dir, dir);
            } else {
                return refused("unknown option " + arg);
            }
        } else {
            if (!o.game_file.empty()) return refused("only one game can be opened: " + arg);
            o.game_file = joined(start_dir, arg);
        }
    }
    return o;
}

bool enter_work_dir(const std::string& work_dir, std::string& error) {
    for (std::size_t slash = work_dir.find('/', 1); slash != std::string::npos;
         slash = work_dir.find('/', slash + 1)) {
        if (!make_one(work_dir.substr(0, slash), error)) return false;
    }
    if (!make_one(work_dir, error)) return false;
    if (chdir(work_dir.c_str()) != 0) {
        error = "cannot work in " + work_dir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

const char* start_usage() {
    return "usage: zorvak [--dir DIR | --user-dir] [FILE]\n"
           "       zorvak --version | --help\n"
           "  --dir DIR   keep the games, the learning base, client.sav and engine.sav in DIR\n"
           "              (made when missing); the working directory otherwise\n"
           "  --user-dir  the same in $XDG_DATA_HOME/zorvak (~/.local/share/zorvak)\n"
           "  FILE        a game (.icc or .pgn) to open, named from where zorvak starts\n";
}

int apply_start_options(int argc, char** argv, StartOptions& options) {
    char here[PATH_MAX];
    const std::string start_dir = getcwd(here, sizeof here) ? here : "";
    options = parse_start_options(argc, argv, start_dir, std::getenv("XDG_DATA_HOME"),
                                  std::getenv("HOME"));
    switch (options.action) {
    case StartOptions::Action::ShowVersion:
        std::printf("zorvak %s\n", ZORVAK_VERSION);
        return 0;
    case StartOptions::Action::ShowHelp:
        std::fputs(start_usage(), stdout);
        return 0;
    case StartOptions::Action::Refuse:
        std::fprintf(stderr, "zorvak: %s\n%s", options.error.c_str(), start_usage());
        return 2;
    case StartOptions::Action::Run:
        break;
    }
    std::string error;
    if (!options.work_dir.empty() && !enter_work_dir(options.work_dir, error)) {
        std::fprintf(stderr, "zorvak: %s\n", error.c_str());
        return 2;
    }
    return -1;
}
