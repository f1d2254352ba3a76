#pragma once
// `orrery-lab run`: a physics scenario on the headless play scene, printed as JSON.
#include <iosfwd>
#include <string>

#include "app/lab/json_reader.hpp"

namespace orrery::lab {

// Runs the scenario text; on success writes the final state to out and returns 0, otherwise
// writes one line to err and returns 2, having written nothing to out. The text is let go once
// it is read, before the run.
int RunScenario(std::string text, std::ostream& out, std::ostream& err);
// The same for a script read as it is parsed.
int RunScenario(ScriptSource source, std::ostream& out, std::ostream& err);

}  // namespace orrery::lab
