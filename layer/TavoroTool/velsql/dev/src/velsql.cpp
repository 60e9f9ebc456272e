/*
 * velsql.cpp: the program's entry.
 */
#include <ztq.h>

int main( int aArgc, char * aArgv[] )
{
    return ztqMain( aArgc, aArgv );
}
