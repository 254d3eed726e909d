/*
 * Runs the lx command line and returns its exit status. It builds a CLI11 app, and each parse and
 * dictionary subcommand registered on it stores a deferred action. A first word that is not a
 * known command is rejected before parsing. Help, version and parse errors become output and exit
 * codes. Only after a successful parse does the stored action run, and any exception it throws is
 * reported as a failure.
 */
#include "LxApp.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <ostream>

#include "DictCommand.h"
#include "LxEscape.h"
#include "ParseCommand.h"
#include "ParseRunner.h"

namespace lxtool {

using lxfront::kExitFailed;
using lxfront::kExitUsage;

int RunLx(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{
      "lx parses North-American name and address lines with a Lexorin dictionary.\n"
      "The parse commands apply the extended rules (docs/RULES.md), which parse real mailing\n"
      "lists better; --strict applies only the library's strict rules, exactly as LxApi.\n"
      "Run 'lx COMMAND --help' for the options of one command.",
      "lx"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "lx " LX_VERSION_TEXT, "print lx's version and exit");
  std::function<int()> action;
  AddParseCommands(app, action, out, err);
  AddDictCommand(app, action, out, err);

  // A mistyped command is named as such, not as an argument nobody expected.
  if (!args.empty() && !args.front().empty() && args.front().front() != '-') {
    bool known = false;
    std::string commands;
    // With an empty filter this lists every registered subcommand, not just the ones parsed, so
    // the list of command names is complete.
    for (const CLI::App* sub : app.get_subcommands({})) {
      known = known || sub->get_name() == args.front();
      commands += (commands.empty() ? "" : ", ") + sub->get_name();
    }
    if (!known) {
      err << "lx: unknown command '" << lx::TerminalSafe(args.front())
          << "' (the commands are: " << commands << ")\nRun 'lx --help' for usage.\n";
      return kExitUsage;
    }
  }
  // CLI11's vector overload of parse takes the arguments in reverse order, last one first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    out << "lx " LX_VERSION_TEXT "\n";
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& e) {
    // Subcommand help comes as a ParseError whose exit code is success.
    if (e.get_exit_code() == 0) {
      const CLI::App* shown = &app;
      while (!shown->get_subcommands().empty()) shown = shown->get_subcommands().front();
      out << shown->help();
      return 0;
    }
    err << "lx: " << lx::TerminalSafe(e.what()) << "\nRun 'lx --help' for usage.\n";
    return kExitUsage;
  }
  try {
    // If parsing chose no command that set an action, this is a usage error.
    return action ? action() : kExitUsage;
  } catch (const std::exception& e) {
    err << "lx: " << lx::TerminalSafe(e.what()) << "\n";
    return kExitFailed;
  }
}

}  // namespace lxtool
