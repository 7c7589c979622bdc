#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace game {

/// The save-file tool, for players' support and for tests. args are what follows "savetool":
///   decode FILE              prints the file's JSON text
///   encode JSON_FILE FILE    writes a save file holding the record that the JSON text maps to
///   check FILE               says whether the file reads, and why not
/// Returns 0 when it went well, 1 for a file that cannot be read or written, 2 for a wrong command line.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace game
