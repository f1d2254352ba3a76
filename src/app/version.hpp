#pragma once
// The release and the commit the programs were built from, for --version.
namespace orrery {

extern const char* const kVersion;
extern const char* const kCommit;  // "unknown" outside a git checkout

}  // namespace orrery
