// Stands in for quillaro-check.exe where the disk service's schedule runs it: exits with 10 for
// "--self-test short", 20 for "--self-test extended", and 99 for anything else.

#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--self-test") != 0)
        return 99;
    if (std::strcmp(argv[2], "short") == 0)
        return 10;
    if (std::strcmp(argv[2], "extended") == 0)
        return 20;
    return 99;
}
