/* A plain C host, as an ERP program would be: it loads libbalanca.so, binds its own libpq
 * session and opens the register, and checks after each step that its own number formatting
 * (printf, strtod) is still what it was.
 *
 *   host_c LIBRARY CONNINFO|-
 *
 * Prints "loaded" after dlopen and "numbers ok" / "numbers changed" at the end; exits 0 when the
 * numbers never changed, 1 when they did, 3 when the library did not load. */
#include <dlfcn.h>
#include <libpq-fe.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int numbersOk(const char* when)
{
    char text[32];
    snprintf(text, sizeof text, "%.1f", 1234.5);
    const double parsed = strtod("2.5", NULL);
    if (strcmp(text, "1234.5") != 0 || parsed != 2.5) {
        printf("%s: printf gives %s, strtod gives %g\n", when, text, parsed);
        return 0;
    }
    return 1;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: host_c LIBRARY CONNINFO|-\n");
        return 2;
    }
    int ok = numbersOk("before loading");
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 3;
    }
    printf("loaded\n");
    fflush(stdout);
    ok &= numbersOk("after loading");

    void (*dbSync)(void*, PGconn*, void*) = (void (*)(void*, PGconn*, void*))dlsym(library, "DBSync");
    void (*exibe)(void*, unsigned int) = (void (*)(void*, unsigned int))dlsym(library, "Ex_F_Balancao");
    void (*libExit)(void) = (void (*)(void))dlsym(library, "LibExit");
    if (!dbSync || !exibe || !libExit) {
        fprintf(stderr, "entry points missing\n");
        return 3;
    }
    PGconn* conn = strcmp(argv[2], "-") != 0 ? PQconnectdb(argv[2]) : NULL;
    if (conn && PQstatus(conn) != CONNECTION_OK) {
        fprintf(stderr, "connection: %s", PQerrorMessage(conn));
        return 3;
    }
    dbSync(NULL, conn, NULL);
    ok &= numbersOk("after DBSync");
    exibe(NULL, 0);   /* not modal: returns at once */
    ok &= numbersOk("after Ex_F_Balancao");
    libExit();
    ok &= numbersOk("after LibExit");
    if (conn)
        PQfinish(conn);
    printf(ok ? "numbers ok\n" : "numbers changed\n");
    return ok ? 0 : 1;
}
