// A console host: a Qt program with a QCoreApplication (no widgets) that loads the library given
// as its argument and ends normally.
#include <QCoreApplication>

#include <cstdio>

#include <dlfcn.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    void* biblioteca = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return 3;
    }
    std::puts("carregada");
    return 0;
}
