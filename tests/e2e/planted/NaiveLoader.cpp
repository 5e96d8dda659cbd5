// A program that loads a DLL by its bare name, the way that finds a planted one: the
// planting test's proof that its set-up would catch a program that does so.
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    return ::LoadLibraryA(argv[1]) ? 0 : 1;
}
