// Stands in for quillaro-check.exe where the disk service's schedule runs it: exits with 10 plus
// the position for "--self-test short POSITION", 20 plus the position for "--self-test extended
// POSITION", and 99 for anything else.

#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4 || std::strcmp(argv[1], "--self-test") != 0 || std::strlen(argv[3]) != 1 ||
        argv[3][0] < '0' || argv[3][0] > '3')
        return 99;
    const int position = argv[3][0] - '0';
    if (std::strcmp(argv[2], "short") == 0)
        return 10 + position;
    if (std::strcmp(argv[2], "extended") == 0)
        return 20 + position;
    return 99;
}
