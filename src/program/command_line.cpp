// Reading the game's options with the C library's getopt_long.
#include "program/command_line.h"

#include "program/startup.h"

#include <cstdio>
#include <cstdlib>

#include <getopt.h>

namespace {

// readScale's bounds. Its error message spells out "0.25 to 8", so that text must change with
// these values.
constexpr double smallestScale = 0.25, largestScale = 8;

const char *const usage =
    "Usage: clodmere [--record DIR | --play DIR | --timedemo DIR] [--in-data-folder]\n"
    "                [--scale S] [--help] [--version]\n"
    "\n"
    "With no option, play. The console is the game's log.\n"
    "  --record DIR    play, and write the session into the folder DIR (made if\n"
    "                  missing) so that it can be played again exactly\n"
    "  --play DIR      play the session in DIR back in the window; close it to end\n"
    "  --timedemo DIR  play the session in DIR as fast as frames can be drawn and\n"
    "                  print how long the frames took\n"
    "  --in-data-folder  play in your data folder ($XDG_DATA_HOME/clodmere, by\n"
    "                  default ~/.local/share/clodmere, made if missing) instead\n"
    "                  of the working directory: the save goes there\n"
    "  --scale S       show the game's picture S times its size (2, or 1.5, or\n"
    "                  0.8) instead of at the desktop's scale; a scale that does\n"
    "                  not fit the screen is lowered until it does; with Fullscreen,\n"
    "                  the game is the screen's size divided by S, shown at S\n"
    "  --help          show this text\n"
    "  --version       show the game's version\n"
    "\n"
    "Playing back never touches ClodmereSave.wld: Save and Load act on a private\n"
    "copy of the session's own.\n";

// getopt_long returns these `val` values because each entry's flag is null. None may be ':' or
// '?', which mark a missing value and an unknown option. The short-option string has no letters,
// so a letter here arrives only through its long option.
enum OptionCode {
    optionRecord = 'r',
    optionPlay = 'p',
    optionTimeDemo = 't',
    optionInDataFolder = 'd',
    optionScale = 's',
    optionHelp = 'h',
    optionVersion = 'v'
};

// The all-zero entry ends the table for getopt_long.
const option longOptions[] = {
    {"record", required_argument, nullptr, optionRecord},
    {"play", required_argument, nullptr, optionPlay},
    {"timedemo", required_argument, nullptr, optionTimeDemo},
    {"in-data-folder", no_argument, nullptr, optionInDataFolder},
    {"scale", required_argument, nullptr, optionScale},
    {"help", no_argument, nullptr, optionHelp},
    {"version", no_argument, nullptr, optionVersion},
    {nullptr, 0, nullptr, 0},
};

// A second mode option fails even when it repeats the same mode. The check runs before anything is
// overwritten. The empty check catches a value such as "--play=".
void chooseMode(CommandLine &commandLine, bool &modeGiven, RunMode mode, const char *directory)
{
    if (modeGiven)
        failUsage("give only one of --record, --play and --timedemo");
    modeGiven = true;
    commandLine.mode = mode;
    commandLine.directory = directory;
    if (commandLine.directory.empty())
        failUsage("the session folder must not be empty");
}

// A scale as a player would write it, within what any screen could show.
double readScale(const char *text)
{
    // strtod parses the number. If `end` is still `text`, there were no digits. A non-NUL `*end`
    // rejects trailing text such as "2x". The negated range test also rejects NaN, since every
    // comparison with NaN is false. For example, "1.5" passes, while "9" and "0.1" fail.
    char *end = nullptr;
    const double scale = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(scale >= smallestScale && scale <= largestScale))
        failUsage(std::string("--scale takes a number from 0.25 to 8, not ") + text);
    return scale;
}

// The option getopt_long refused: a long one as it was given, a short one
// (there are none) by its letter.
std::string unknownOption(const char *lastTaken)
{
    // `lastTaken` is the argument getopt_long just refused. Text starting with "--", such as
    // "--colour" or "--colour=red", is shown whole. Anything else is shown as a dash and `optopt`.
    if (lastTaken[0] == '-' && lastTaken[1] == '-')
        return lastTaken;
    return "-" + std::string(1, static_cast<char>(optopt));
}

} // namespace

void failUsage(const std::string &problem)
{
    // Flushing stdout first makes earlier output appear before the error line on stderr. failUsage
    // never returns, so the switch cases that call it need no break.
    std::fflush(stdout);
    std::fprintf(stderr, "clodmere: %s (try --help)\n", problem.c_str());
    std::exit(usageStatus);
}

CommandLine parseCommandLine(int argc, char **argv)
{
    CommandLine commandLine;
    bool modeGiven = false;
    opterr = 0; // our own one-line messages instead of getopt's
    // Only long options: the leading colon tells a missing value from an
    // unknown option.
    for (int code; (code = getopt_long(argc, argv, ":", longOptions, nullptr)) != -1;) {
        switch (code) {
        case optionRecord:
            chooseMode(commandLine, modeGiven, RunMode::record, optarg);
            break;
        case optionPlay:
            chooseMode(commandLine, modeGiven, RunMode::playBack, optarg);
            break;
        case optionTimeDemo:
            chooseMode(commandLine, modeGiven, RunMode::timeDemo, optarg);
            break;
        case optionInDataFolder:
            commandLine.inDataFolder = true;
            break;
        case optionScale:
            commandLine.scale = readScale(optarg);
            break;
        // Help and version exit at once, so options after them are never checked. For example,
        // "--help --bogus" just prints the help.
        case optionHelp:
            std::fputs(usage, stdout);
            std::exit(0);
        case optionVersion:
            std::printf("%s\n", gameTitle);
            std::exit(0);
        // The leading colon in the option string makes a missing value come back as ':', and
        // `optopt` then holds that option's code. So "--scale" alone gives "--scale needs a
        // number", while each of the three mode options gives "needs a folder".
        case ':':
            failUsage(std::string(argv[optind - 1]) + (optopt == optionScale ? " needs a number" : " needs a folder"));
        // Reached for '?', which marks an unknown option.
        default:
            failUsage("unknown option " + unknownOption(argv[optind - 1]));
        }
    }
    // Arguments that are not options are ignored, as the game always has.
    return commandLine;
}
