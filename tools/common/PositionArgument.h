#pragma once
// A drive position as the console tools take it on their command lines: 0 to 3, or its name
// with '-' for ' ' in any case ("primary-master").

#include "CommandLine.h"

#include <string>

// Throws a CommandLineError that lists the choices for anything else.
int ParsePosition(const std::string& text);
