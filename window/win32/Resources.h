#pragma once
// Resource numbers of the main program, shared by Quillaro.rc and the code that loads them.

#define IDI_PROGRAM 1
#define IDI_HELP_SYMBOL 2
