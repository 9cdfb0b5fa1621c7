// Where the running program's file is, so that a build or an install that
// was moved still finds its pictures.
#pragma once
#include <string>

// The folder holding the running program, without a separator at its end;
// empty when the system does not tell.
std::string ProgramFolder(void);
